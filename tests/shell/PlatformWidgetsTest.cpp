/*
 * Tests the Qt prompter and printer against real dialogs and a real PDF file. A modal dialog
 * blocks the call that opens it. So whenShown first queues a zero-delay timer; the timer then
 * fires inside the dialog's own event loop, finds the dialog as the active modal widget, checks it
 * and answers it. The file filter conversion is tested as a plain function. The printer writes a
 * temporary PDF whose pages are counted.
 */
#include "shell/QtPrinter.h"
#include "shell/QtPrompter.h"
#include "support/GuiApp.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace dm;
using namespace dm::test;

namespace {

// Runs act on the modal dialog as soon as it shows.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> act) {
    // A zero-delay single shot runs on the next pass of the event loop. That pass is the modal
    // dialog's own loop, so the timer must be queued before the blocking call.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

TEST(QtPrompter, MessageBoxStylesGiveIconsButtonsAndAnswers) {
    ensureGuiApp();
    QtPrompter prompter;
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton click;
        int answer;
    };
    // Styles are flags combined with |. Adding 256 to Yes/No/Cancel makes No the default button
    // instead of Yes.
    const Case cases[] = {
        {Prompter::Exclamation,
         QMessageBox::Warning,
         {QMessageBox::Ok},
         QMessageBox::Ok,
         QMessageBox::Ok,
         Prompter::Ok},
        {Prompter::Question | Prompter::YesNo,
         QMessageBox::Question,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::Yes,
         QMessageBox::No,
         Prompter::No},
        {Prompter::Critical | Prompter::YesNoCancel | 256,
         QMessageBox::Critical,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::No,
         QMessageBox::Cancel,
         Prompter::Cancel},
        {Prompter::Information | Prompter::OkCancel,
         QMessageBox::Information,
         {QMessageBox::Ok, QMessageBox::Cancel},
         QMessageBox::Ok,
         QMessageBox::Ok,
         Prompter::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        whenShown<QMessageBox>([&c](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Deskmate"));
            // Each carriage return is shown as a line feed. The plain text format shows "<b>"
            // literally instead of as markup.
            EXPECT_EQ(box->text(), QStringLiteral("Enter\n\n SIM PIN <b>"));
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), c.icon);
            QList<QMessageBox::StandardButton> shown;
            for (QAbstractButton* b : box->buttons()) shown << box->standardButton(b);
            EXPECT_EQ(shown.size(), c.buttons.size());
            for (auto b : c.buttons) EXPECT_TRUE(shown.contains(b));
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
            box->button(c.click)->click();
        });
        // The return value is the answer code of the button the timer clicked.
        EXPECT_EQ(prompter.messageBox(QStringLiteral("Enter\r\r SIM PIN <b>"), c.style, QStringLiteral("Deskmate")),
                  c.answer);
    }
}

TEST(QtPrompter, AskTextGivesTheTextOrNothingWhenCancelled) {
    ensureGuiApp();
    QtPrompter prompter;
    whenShown<QInputDialog>([](QInputDialog* d) {
        EXPECT_EQ(d->textEchoMode(), QLineEdit::Password);
        EXPECT_EQ(d->labelText(), QStringLiteral("Enter\n\n SIM PIN"));
        d->setTextValue(QStringLiteral("1234"));
        d->accept();
    });
    EXPECT_EQ(prompter.askText(QStringLiteral("Deskmate"), QStringLiteral("Enter\r\r SIM PIN"), true),
              QStringLiteral("1234"));
    // A new timer is queued for each dialog. Cancelling gives std::nullopt instead of an empty
    // string.
    whenShown<QInputDialog>([](QInputDialog* d) { d->reject(); });
    EXPECT_EQ(prompter.askText(QStringLiteral("Deskmate"), QStringLiteral("Name"), false), std::nullopt);
}

TEST(QtPrompter, FileFiltersInTheBarFormBecomeQtFilters) {
    // In the bar form, descriptions and patterns alternate. A semicolon between patterns becomes a
    // space, and pairs are joined by ";;". A filter already in Qt form is returned as it is.
    EXPECT_EQ(qtFileFilter(QStringLiteral("exe Files (*.exe)|*.exe")), QStringLiteral("exe Files (*.exe)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("Text|*.txt;*.csv|All Files (*.*)|*.*")),
              QStringLiteral("Text (*.txt *.csv);;All Files (*.*)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("Text (*.txt)")), QStringLiteral("Text (*.txt)"));
}

TEST(QtPrinter, PrintsLinesToPdfOverAsManyPagesAsNeeded) {
    ensureGuiApp();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sms.pdf"));
    QtPrinter printer(nullptr, pdf);
    ASSERT_TRUE(printer.begin(QStringLiteral("Deskmate")));
    printer.setFont(QString(), 12, true);
    printer.printLine(QStringLiteral("Deskmate"));
    printer.printLine(QString());
    printer.setFont(QString(), 12, false);
    for (int i = 0; i < 120; ++i) printer.printLine(QStringLiteral("Content line %1").arg(i));
    ASSERT_TRUE(printer.end());

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The newline after "/Type /Page" keeps "/Type /Pages" out of the count, so only page objects
    // are counted.
    EXPECT_GE(bytes.count("/Type /Page\n"), 2) << "120 lines of 12 points fill more than one page";
}

}  // namespace
