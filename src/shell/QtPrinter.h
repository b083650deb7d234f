#pragma once

#include "platform/Printer.h"

#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <memory>

class QPrinter;

namespace dm {

// Prints through QPrinter after the printer dialog, one text line under the other, on as many
// pages as it takes. With a PDF path the document goes to that file without a dialog.
class QtPrinter : public Printer {
  public:
    explicit QtPrinter(QWidget* parent = nullptr, QString pdfPath = QString());
    ~QtPrinter() override;

    bool begin(const QString& documentName) override;
    void setFont(const QString& family, int pointSize, bool bold) override;
    void printLine(const QString& text) override;
    bool end() override;

  private:
    QPointer<QWidget> m_parent;
    QString m_pdfPath;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_font;
    int m_y = 0;
};

}  // namespace dm
