#pragma once

#include "platform/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace dm {

// A file filter of the form "exe Files (*.exe)|*.exe|All (*.*)|*.*" in Qt's form
// ("exe Files (*.exe);;All (*.*)"); a filter already in Qt's form passes unchanged.
QString qtFileFilter(const QString& filter);

// The prompts as the desktop shows them: QMessageBox, QInputDialog and QFileDialog, modal
// over the given window. Texts are shown as plain text; a CR breaks the line.
class QtPrompter : public Prompter {
  public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    int messageBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> askText(const QString& title, const QString& prompt, bool secret) override;
    QString openFileName(const QString& title, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& suggested) override;

  private:
    QPointer<QWidget> m_parent;
};

}  // namespace dm
