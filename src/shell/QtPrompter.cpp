/*
 * Shows the program's prompts with Qt dialogs parented to the given window. messageBox turns the
 * style number into an icon, a set of buttons and a default button, and turns the button pressed
 * back into the Prompter answer values. The file dialogs take the bar-separated filter form
 * converted by qtFileFilter.
 */
#include "QtPrompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace dm {

namespace {

QString lineBreaks(QString text) {
    // CRLF is replaced first so it becomes one break, not two.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
}

QMessageBox::Icon iconOf(int style) {
    // Only the bits compared against the icon constants are kept; any other value gives no icon.
    switch (style & 0x70) {
        case Prompter::Critical:
            return QMessageBox::Critical;
        case Prompter::Question:
            return QMessageBox::Question;
        case Prompter::Exclamation:
            return QMessageBox::Warning;
        case Prompter::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QList<QMessageBox::StandardButton> buttonsOf(int style) {
    switch (style & Prompter::kButtonsMask) {
        case Prompter::OkCancel:
            return {QMessageBox::Ok, QMessageBox::Cancel};
        case Prompter::AbortRetryIgnore:
            return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
        case Prompter::YesNoCancel:
            return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        case Prompter::YesNo:
            return {QMessageBox::Yes, QMessageBox::No};
        case Prompter::RetryCancel:
            return {QMessageBox::Retry, QMessageBox::Cancel};
        default:
            return {QMessageBox::Ok};
    }
}

int answerOf(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return Prompter::Ok;
        case QMessageBox::Abort:
            return Prompter::Abort;
        case QMessageBox::Retry:
            return Prompter::Retry;
        case QMessageBox::Ignore:
            return Prompter::Ignore;
        case QMessageBox::Yes:
            return Prompter::Yes;
        case QMessageBox::No:
            return Prompter::No;
        default:
            // Cancel, Escape and any button not listed here all come back as Cancel.
            return Prompter::Cancel;
    }
}

}  // namespace

QString qtFileFilter(const QString& filter) {
    // A filter with no bar is taken as already being in Qt's form.
    if (!filter.contains(u'|')) return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are taken in pairs of description and patterns, and an odd last part is dropped;
    // "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // A description that already shows its patterns in parentheses is kept unchanged.
        out << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

int QtPrompter::messageBox(const QString& text, int style, const QString& title) {
    QMessageBox box(iconOf(style), title, lineBreaks(text), QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    const QList<QMessageBox::StandardButton> buttons = buttonsOf(style);
    for (QMessageBox::StandardButton b : buttons) box.addButton(b);
    // 256 and 512 make the second or the third button the default.
    const qsizetype preferred = (style >> 8) & 3;
    // With YesNo, 256 picks No; an index past the buttons, as 512 with two buttons, falls back to
    // the first.
    box.setDefaultButton(buttons.value(preferred, buttons.first()));
    return answerOf(box.exec());
}

std::optional<QString> QtPrompter::askText(const QString& title, const QString& prompt, bool secret) {
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(lineBreaks(prompt));
    dialog.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    // Cancel gives no value, while OK with an empty box gives an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString QtPrompter::openFileName(const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, title, QString(), qtFileFilter(filter));
}

QString QtPrompter::saveFileName(const QString& title, const QString& filter, const QString& suggested) {
    return QFileDialog::getSaveFileName(m_parent, title, suggested, qtFileFilter(filter));
}

}  // namespace dm
