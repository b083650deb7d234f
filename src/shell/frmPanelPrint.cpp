// Printing a message or a business card, and the edit commands on the message text.
#include "frmPanel.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Printer.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace dm {

namespace {

// Point sizes of the body lines and of the bold heading.
constexpr int kBodyPoints = 12;
constexpr int kHeadingPoints = 14;

}  // namespace

// kind is compared with the translated print-SMS text; any other value prints the business card.
// Nothing prints when the chosen source is empty or no printer is set.
void frmPanel::Panel_Print(const QString& kind) {
    const bool sms = kind == Get_Text(m_ctx, QStringLiteral("STA_PRINT_SMS"));
    // An SMS needs message text and a card needs a name; the warning says which one is missing.
    if (sms ? txtMsg->toPlainText().isEmpty() : lblBCNameData->text().isEmpty()) {
        message(sms ? QStringLiteral("MBOX_NO_SMS_FOR_PRINTING") : QStringLiteral("MBOX_NO_BC_FOR_PRINTING"),
                Prompter::Exclamation);
        return;
    }
    if (!m_ctx.printer) return;
    Printer& printer = *m_ctx.printer;
    // Cancel in the printer dialog prints nothing and is no error.
    if (!printer.begin(QStringLiteral("Deskmate"))) return;
    // While printing, the status bar shows kind; afterwards it goes back to Ready.
    setStatus(kind);
    // The heading is bold at 14 points; each part below sets its own body font.
    printer.setFont(QString(), kHeadingPoints, true);
    printer.printLine(QStringLiteral("Deskmate"));
    printer.printLine(QString());
    if (sms)
        Panel_PrintSMS();
    else
        Panel_PrintBusinessCard();
    printer.end();
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
}

// Expects m_ctx.printer to be set and begun, as Panel_Print ensures. Prints the list title, the
// from and time captions as shown, then the message.
void frmPanel::Panel_PrintSMS() {
    Printer& printer = *m_ctx.printer;
    printer.setFont(txtMsg->font().family(), kBodyPoints, false);
    for (const QString& line :
         {m_listTitle, QString(), lblSMSFrom->text(), lblSMSRecvTime->text(), QString(), QStringLiteral("Content")})
        printer.printLine(line);
    const QString text = txtMsg->toPlainText();
    // Splitting on newlines keeps the message's own line breaks on paper.
    for (const QString& line : text.split(u'\n')) printer.printLine(line);
}

// Same printer state as Panel_PrintSMS. Every field is printed with its caption, empty values
// included.
void frmPanel::Panel_PrintBusinessCard() {
    Printer& printer = *m_ctx.printer;
    printer.setFont(QString(), kBodyPoints, false);
    printer.printLine(QStringLiteral("Business Card"));
    const std::pair<const char*, QString> fields[] = {{"Name: ", lblBCNameData->text()},
                                                      {"Phone No.: ", lblBCPhoneData->text()},
                                                      {"Company Name: ", lblCompanyData->text()},
                                                      {"Office Tel: ", lblOffTelData->text()},
                                                      {"Office Fax: ", lblOffFaxData->text()},
                                                      {"Mobile No.: ", lblMobileNoData->text()},
                                                      {"Home Tel: ", lblHomeTelData->text()},
                                                      {"Email: ", lblEmailData->text()},
                                                      {"URL: ", lblURLData->text()}};
    for (const auto& [caption, value] : fields) printer.printLine(QLatin1String(caption) + value);
}

void frmPanel::Panel_EditCopyProc() {
    // Without a selection the user is warned rather than the copy silently doing nothing.
    if (!txtMsg->textCursor().hasSelection()) {
        message(QStringLiteral("MBOX_NO_TEXT_FOR_COPY"), Prompter::Exclamation);
        return;
    }
    txtMsg->copy();
}

void frmPanel::Panel_EditCutProc() {
    // Same selection rule as copy.
    if (!txtMsg->textCursor().hasSelection()) {
        message(QStringLiteral("MBOX_NO_TEXT_FOR_CUT"), Prompter::Exclamation);
        return;
    }
    txtMsg->cut();
}

void frmPanel::Panel_EditPasteProc() {
    txtMsg->paste();
}

void frmPanel::Panel_EditDeleteProc() {
    // Deleting the selected messages is the list's Delete key.
    if (const auto& remove = m_commands.value(QStringLiteral("ssrDelete"))) remove();
}

}  // namespace dm
