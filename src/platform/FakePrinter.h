#pragma once

#include "Printer.h"

#include <QList>

namespace dm {

// Records the printed lines with their fonts; begin() answers as scripted.
class FakePrinter : public Printer {
  public:
    struct Line {
        QString text;
        QString family;
        int pointSize;
        bool bold;
    };

    void setCancel(bool cancel) { m_cancel = cancel; }
    const QList<Line>& lines() const { return m_lines; }
    QString documentName() const { return m_name; }
    bool ended() const { return m_ended; }

    bool begin(const QString& documentName) override {
        // A cancelled begin leaves the previous document's name, lines and ended flag as they
        // were.
        if (m_cancel) return false;
        m_name = documentName;
        // Only the latest document's lines are kept, and ended turns true again only when end() is
        // called.
        m_lines.clear();
        m_ended = false;
        return true;
    }
    void setFont(const QString& family, int pointSize, bool bold) override {
        m_family = family;
        m_size = pointSize;
        m_bold = bold;
    }
    // Until setFont is called, lines carry an empty family, 10 points and no bold.
    void printLine(const QString& text) override { m_lines.append({text, m_family, m_size, m_bold}); }
    bool end() override {
        m_ended = true;
        return true;
    }

  private:
    bool m_cancel = false;
    bool m_ended = false;
    QString m_name;
    QList<Line> m_lines;
    QString m_family;
    int m_size = 10;
    bool m_bold = false;
};

}  // namespace dm
