// Writing, sending, saving, deleting, exporting and filing messages from the message pane.
#include "Global.h"
#include "PanelListModel.h"
#include "codec/Concat.h"
#include "frmPanel.h"
#include "gsm/ModemSMS.h"
#include "link/clsWMModem.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/ContactLookup.h"
#include "store/GlobalSMS.h"
#include "store/SMSRecord.h"
#include "store/SmsFolders.h"
#include "store/SmsStoredText.h"
#include "store/clsWMContact.h"
#include "store/clsWMSMS.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

namespace dm {

namespace {

// Order of a message row's cells: selectedMessages, the export and the row helpers read each cell
// by these positions, kIndex giving the message number and kLoc its location ("SIM" or otherwise
// the PC).
enum MessageColumn { kStatus, kParty, kDateTime, kMessage, kIndex, kLoc };

// What the message field holds: three 7-bit parts of 153 septets or six UCS2 parts of 67.
constexpr qsizetype kMaxSeptets = 459;
// fits checks these part limits as well as the unit limits, since the unit count alone does not
// bound the part count tz_message_size reports.
constexpr int16_t kMaxSevenBitParts = 3;
constexpr qsizetype kMaxUcs2Units = 402;
constexpr int16_t kMaxUcs2Parts = 6;
// Pause before every send after the very first in sendToRecipients, across entries as well as
// within one.
constexpr int kSecondsBetweenNumbers = 2;

// The capacity in the text's own encoding: 402 units once the text is UCS2, else 459 septets. The
// counter shows this minus the units used.
qsizetype maxUnits(const MessageSize& size) {
    return size.ucs2 ? kMaxUcs2Units : kMaxSeptets;
}

// Both the unit count and the part count must be within the limits of the encoding; a 7-bit text
// of 460 septets fails whatever its part count.
bool fits(const MessageSize& size) {
    return size.units <= maxUnits(size) && size.parts <= (size.ucs2 ? kMaxUcs2Parts : kMaxSevenBitParts);
}

// The sender trims the text, so the counter measures what it will send.
MessageSize sizeToSend(const Deskmate& ctx, const QString& text) {
    // Blanks at either end are trimmed before measuring, so they neither count against the limit
    // nor cause a cut.
    return tz_message_size(ctx, text.trimmed());
}

// The length of the longest beginning of the text that still fits. Adding a character can turn
// a text into UCS2 and so make a shorter beginning fit where a longer one does not; the search
// therefore runs down from the longest candidate.
qsizetype fittingLength(const Deskmate& ctx, const QString& text) {
    // lead counts the leading blanks the sender drops, and the search's upper bound is raised by
    // them. With 2 leading spaces and 500 letters, lead is 2 and n starts at min(502, 461) = 461.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead].isSpace()) ++lead;
    // A text that fits holds at most kMaxSeptets characters besides the blanks the sender trims.
    for (qsizetype n = std::min(text.size(), lead + kMaxSeptets); n > 0; --n) {
        // A length ending between a high and a low surrogate would leave half a character, so it
        // is skipped and the next shorter length is tried.
        const bool splitsPair = n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate();
        if (!splitsPair && fits(sizeToSend(ctx, text.left(n)))) return n;
    }
    // No non-empty beginning fits, so the cutter removes the whole text.
    return 0;
}

// Any answer other than Yes counts as no.
bool answeredYes(Deskmate& ctx, const char* questionKey) {
    return ctx.prompter->messageBox(Get_Text(ctx, QLatin1String(questionKey)), Prompter::Question | Prompter::YesNo,
                                    Get_Text(ctx, QStringLiteral("VANTOR_DESKMATE"))) == Prompter::Yes;
}

// One field of an export line, quoted the way CSV readers expect when it needs it.
QString csvField(const QString& text, bool alwaysQuoted) {
    // Quoting is forced by a double quote, a comma or either line-break character.
    static const QString kSpecial = QStringLiteral("\",\r\n");
    const bool quote =
        alwaysQuoted || std::any_of(text.begin(), text.end(), [](QChar c) { return kSpecial.contains(c); });
    if (!quote) return text;
    // Inner quotes are doubled, so a"b is written as "a""b".
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// Takes the message list's rows dropped on the tree's nodes.
class TreeDropFilter : public QObject {
  public:
    // The tree is the filter's Qt parent, so the filter is destroyed along with the tree.
    TreeDropFilter(frmPanel& panel, QTreeWidget& tree) : QObject(&tree), m_panel(panel), m_tree(tree) {}

    // Installed on the tree's viewport. A drag is accepted only when it carries the list's row
    // format; any other event goes to the default handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (drag->mimeData()->hasFormat(PanelListModel::kRowsMime))
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                // Returning true keeps the tree's own drag handling from overruling the decision
                // just made.
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                // draggedOf unpacks the source list code and each row's {id, loc}. The node under
                // the drop point may be null, and tvwSMSPhone_DropMessages refuses that case.
                const PanelListModel::Dragged dragged = PanelListModel::draggedOf(drop->mimeData());
                m_panel.tvwSMSPhone_DropMessages(m_tree.itemAt(drop->position().toPoint()), dragged.source,
                                                 dragged.keys);
                // The drop is accepted whether or not anything was filed; refusals reach the user
                // through the panel's own messages.
                drop->acceptProposedAction();
                return true;
            }
            default:
                return QObject::eventFilter(watched, event);
        }
    }

  private:
    frmPanel& m_panel;
    QTreeWidget& m_tree;
};

}  // namespace

// Each entry is bound through setCommand, which also enables its control; the lambda calls the
// member through its pointer.
void frmPanel::connectCompose() {
    const std::pair<const char*, void (frmPanel::*)()> commands[] = {
        {"ssrSendMsg", &frmPanel::ssrSendMsg_Click},
        {"ssrNewMsg", &frmPanel::ssrNewMsg_Click},
        {"ssrReply", &frmPanel::ssrReply_Click},
        {"ssrForward", &frmPanel::ssrForward_Click},
        {"ssrSave", &frmPanel::Panel_Save},
        {"ssrDelete", &frmPanel::Panel_DelSMSList},
        {"ssrExportSMS", &frmPanel::ssrExportSMS_Click},
        {"ssrSendBusinessCard", &frmPanel::ssrSendBusinessCard_Click}};
    for (const auto& [name, handler] : commands)
        setCommand(QLatin1String(name), [this, handler] { (this->*handler)(); });
    connect(cmdSMSTo, &QPushButton::clicked, this, [this] { cmdSMSTo_Click(); });
    connect(cmdSaveContact, &QPushButton::clicked, this, [this] { cmdSaveContact_Click(); });
    connect(lblSaveContact, &QPushButton::clicked, this, [this] { lblSaveContact_Click(); });
    connect(txtSMSNo, &QLineEdit::textEdited, this, [this] { txtSMSNo_KeyPress(); });
    connect(txtMsg, &QPlainTextEdit::textChanged, this, [this] { txtMsg_Change(); });
    // The list only starts drags and the tree's viewport only takes them; the filter decides what
    // a drop does.
    lvwDetail->setDragEnabled(true);
    lvwDetail->setDragDropMode(QAbstractItemView::DragOnly);
    tvwSMSPhone->setAcceptDrops(true);
    tvwSMSPhone->viewport()->setAcceptDrops(true);
    tvwSMSPhone->viewport()->installEventFilter(new TreeDropFilter(*this, *tvwSMSPhone));
    // Run once so the counter shows the empty field's capacity before anything is typed.
    txtMsg_Change();
}

void frmPanel::setContactSaver(std::function<bool(const QString& number)> saver) {
    saveContact = std::move(saver);
    // An empty saver disables both save buttons; setting one enables them.
    for (QPushButton* b : {cmdSaveContact, lblSaveContact}) b->setEnabled(bool(saveContact));
}

void frmPanel::saveAsContact(const QString& number) {
    // The new name is shown wherever the number is.
    if (saveContact && saveContact(number.trimmed())) Panel_ScreenInit(m_listCode);
}

void frmPanel::cmdSaveContact_Click() {
    saveAsContact(lblReplySMSNo->text());
}

void frmPanel::lblSaveContact_Click() {
    saveAsContact(txtPhoneNo->text());
}

void frmPanel::setRecipientPicker(std::function<QStringList()> picker) {
    // An empty picker leaves cmdSMSTo disabled.
    pickRecipients = std::move(picker);
    cmdSMSTo->setEnabled(bool(pickRecipients));
}

// Recipients and sending.

int frmPanel::sendToRecipients(const QString& text, bool completedBox) {
    const auto tr = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    // Commas work as separators because they become semicolons, so "a, b; c" splits into three
    // entries.
    const QString recipients = txtSMSNo->text().trimmed().replace(u',', u';');
    // Empty recipients or a blank text return -1 before the modem is touched.
    if (recipients.isEmpty()) {
        message(QStringLiteral("MBOX_ENTER_SMS_NO"), Prompter::Exclamation);
        return -1;
    }
    if (text.trimmed().isEmpty()) {
        message(QStringLiteral("MBOX_ENTER_MESSAGE"), Prompter::Exclamation);
        return -1;
    }
    // Without a modem every number would wait out the reply time on a port that is gone.
    const auto refusedWithoutModem = [this] {
        // modemUsable may force a link-watch tick. When it reports no modem, the user is told the
        // message was kept and the status is reset.
        if (modemUsable()) return false;
        message(QStringLiteral("MBOX_SMS_KEPT_NO_MODEM"), Prompter::Exclamation);
        setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
        return true;
    };
    if (refusedWithoutModem()) return -1;
    ModemSMS& sms = ModemSMS::of(m_ctx);
    // sent counts send attempts, not successes; failures counts those where Modem_SendSMS2 did not
    // return 1.
    int sent = 0;
    int failures = 0;
    for (const QString& entry : recipients.split(u';')) {
        const QString recipient = entry.trimmed();
        if (recipient.isEmpty()) continue;
        // An entry recipientKind cannot place is reported and skipped; the other entries are still
        // sent.
        if (recipientKind(m_ctx, recipient) == RecipientUnknown) {
            gFunct_DispMsg(m_ctx, recipient + u' ' + tr("IS_INVALID"), Prompter::Exclamation, 1);
            continue;
        }
        // recipientNumbers expands one entry into its numbers, so one entry can lead to several
        // sends. An empty expansion is reported and skipped.
        const QStringList numbers = recipientNumbers(m_ctx, recipient);
        if (numbers.isEmpty()) {
            gFunct_DispMsg(m_ctx, recipient + u' ' + tr("HAS_NO_MEMBERS"), Prompter::Exclamation, 1);
            continue;
        }
        // The box above let the modem go away.
        if (refusedWithoutModem()) return sent == 0 ? -1 : failures;
        // Each number of the entry is sent separately.
        for (QString number : numbers) {
            // A number is recognised with its blanks, but the modem takes digits only.
            number.remove(u' ');
            if (sent > 0) Global(m_ctx).Global_DelayInSec(kSecondsBetweenNumbers);
            const QString line = tr("SENDING_MESSAGE_TO") + u' ' + recipient + QStringLiteral(" (") + number + u')';
            setStatus(line);
            int32_t codePage = 0;
            // Only a return of 1 counts as sent.
            const bool ok = sms.Modem_SendSMS2(number, text, codePage) == 1;
            setStatus(line + QStringLiteral("   ") + tr(ok ? "SENDING_MESSAGE_TO_OK" : "SENDING_MESSAGE_TO_FAILED"));
            // The summary shows failures over attempts, for example "(1/3)" when one of three
            // numbers failed.
            ++sent;
            if (!ok) ++failures;
        }
    }
    setStatus(tr("STA_READY"));
    // Every recipient was reported invalid: nothing went out, so nothing is completed.
    if (sent == 0) return -1;
    // The completion box appears only when completedBox is set and nothing failed. The business
    // card passes false, and its caller shows the box itself.
    if (failures > 0)
        gFunct_DispMsg(m_ctx, tr("UNABLE_TO_SEND") + QStringLiteral("(%1/%2)").arg(failures).arg(sent),
                       Prompter::Information, 1);
    else if (completedBox)
        message(QStringLiteral("SEND_MESSAGE_COMPLETED"), Prompter::Information);
    // When the outbox or draft list is shown, it is rebuilt from the stores after the sends.
    if (m_listCode == QLatin1String("OBX") || m_listCode == QLatin1String("DFT")) Panel_ScreenInit(m_listCode);
    // Zero means every attempt went, and Panel_SendBusinessCard treats only that as success.
    return failures;
}

void frmPanel::ssrSendMsg_Click() {
    // The result is dropped because sendToRecipients reports everything itself.
    sendToRecipients(txtMsg->toPlainText(), true);
}

void frmPanel::ssrForward_Click() {
    // The message shown, as the user may have changed it, goes to the recipients typed.
    ssrSendMsg_Click();
}

void frmPanel::ssrNewMsg_Click() {
    Global_ClearPanelDisplay();
    // Focus moves to the recipient field once the display is cleared.
    txtSMSNo->setFocus();
}

void frmPanel::ssrReply_Click() {
    // Only the recipient field is filled with the shown message's number; txtMsg is left as it is.
    txtSMSNo->setText(lblReplySMSNo->text());
}

void frmPanel::cmdSMSTo_Click() {
    if (pickRecipients) {
        const QStringList picked = pickRecipients();
        if (!picked.isEmpty()) {
            QString to = txtSMSNo->text().trimmed();
            if (!to.isEmpty())
                to += to.endsWith(u';') || to.endsWith(u',') ? QStringLiteral(" ") : QStringLiteral("; ");
            txtSMSNo->setText(to + picked.join(QStringLiteral("; ")));
        }
    }
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
}

void frmPanel::txtSMSNo_KeyPress() {
    // Bound to textEdited, so only typing sets the input status; setText from a reply or the
    // picker does not.
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_INPUT")));
}

void frmPanel::showMessageText(const QString& text) {
    // setPlainText fires textChanged. While m_reading is set, txtMsg_Change counts the text but
    // does not cut it.
    m_reading = true;
    txtMsg->setPlainText(text);
    m_reading = false;
}

void frmPanel::txtMsg_Change() {
    // The cut below fires textChanged again; this guard stops that call from re-entering.
    if (m_cutting) return;
    const QString text = txtMsg->toPlainText();
    MessageSize size = sizeToSend(m_ctx, text);
    // Only what is written is cut; a long message shown for reading stays whole.
    if (!fits(size) && !m_reading) {
        m_cutting = true;
        QTextCursor cut(txtMsg->document());
        // The selection runs from the longest fitting length to the end and is removed.
        cut.setPosition(int(fittingLength(m_ctx, text)));
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        m_cutting = false;
        // Measured again after the cut, since removing characters can change the encoding and so
        // the capacity.
        size = sizeToSend(m_ctx, txtMsg->toPlainText());
    }
    // Shows remaining units over parts used. A 100-septet text that tz_message_size puts in one
    // part shows "359/1".
    lblMsgCounter->setText(QString::number(maxUnits(size) - size.units) + u'/' + QString::number(size.parts));
}

// Drafts, deleting and export.

void frmPanel::Panel_Save() {
    const QString text = txtMsg->toPlainText();
    if (text.trimmed().isEmpty()) {
        message(QStringLiteral("NO_MESSAGE_TO_SAVE"), Prompter::Exclamation);
        return;
    }
    if (!answeredYes(m_ctx, "MBOX_SAVE_SMS_TO_DRAFT")) return;
    // The untrimmed text is turned into the stored form by smsComposedText and filed in "DFT" as
    // "STO UNSENT" with the trimmed recipients.
    Global_PrepareSaveSMSToList(m_ctx, smsComposedText(m_ctx, text), QStringLiteral("DFT"),
                                QStringLiteral("STO UNSENT"), QString(), txtSMSNo->text().trimmed());
    // Only the draft list, when it is the one shown, is redrawn.
    if (m_listCode == QLatin1String("DFT")) Panel_ScreenInit(m_listCode);
}

QList<frmPanel::MessageRef> frmPanel::selectedMessages() const {
    QList<MessageRef> chosen;
    // Empty when the current list is not a message list.
    if (!isMessageList(m_listCode)) return chosen;
    QModelIndexList rows = lvwDetail->selectionModel()->selectedRows();
    // Sorted so the refs follow list order, whatever order the rows were selected in.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& i : rows) {
        const QStringList& cells = lvwModel->row(i.row()).cells;
        chosen.append({cells.value(kIndex), cells.value(kLoc)});
    }
    return chosen;
}

clsWMSMS* frmPanel::listHolding(const QString& box, const QString& loc, clsWMSMS& stored) const {
    // SIM messages live in the three in-memory lists chosen by box; a SIM message of any other box
    // gives null.
    if (loc == QLatin1String("SIM")) {
        if (box == QLatin1String("OBX")) return m_ctx.gclsSMSOutbox.get();
        if (box == QLatin1String("DFT")) return m_ctx.gclsSMSDraft.get();
        if (box == QLatin1String("IBX")) return m_ctx.gclsSMSInbox.get();
        return nullptr;
    }
    // Other locations read box again into stored, which the caller owns and which the pointer
    // returned refers to. The result is null without a database or when the query fails.
    if (!m_ctx.db || !stored.QueryToArray(box)) return nullptr;
    return &stored;
}

bool frmPanel::modemUsable() {
    // With state 0 and the link watch running, one watch tick is forced now, so a port that went
    // away changes gintModemState before the test below.
    if (m_ctx.gintModemState == 0 && tmrLinkWatch.isActive()) tmrLinkWatch_Timer();
    // A modem without a usable SIM still answers at once; only a missing one would be waited for.
    return m_ctx.gintModemState != 1;
}

void frmPanel::Panel_DelSMSList() {
    if (!isMessageList(m_listCode)) return;
    const QString box = m_listCode;
    // Refs are taken before the question, because rows can move while it is open.
    const QList<MessageRef> chosen = selectedMessages();
    if (chosen.isEmpty()) {
        message(QStringLiteral("MBOX_NO_RECORD"), Prompter::Information);
        return;
    }
    if (!answeredYes(m_ctx, "MBOX_CONFIRM_DELETE_SMS")) return;
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_DELETING_SMS")));
    // The SIM's count is of stored parts; a part the modem did not delete stays in its list.
    const auto simEntries = [this] {
        // Totals the in-memory SIM lists. The difference before and after the deletes is what the
        // modem really removed.
        int n = 0;
        for (const auto& list : {m_ctx.gclsSMSInbox, m_ctx.gclsSMSOutbox, m_ctx.gclsSMSDraft})
            if (list) n += list->NoOfSMS();
        return n;
    };
    const int simBefore = simEntries();
    bool simKept = false;
    clsWMSMS stored(m_ctx);
    // Each ref is found again by number in its list; one that has gone is skipped without a
    // message.
    for (const auto& [id, loc] : chosen) {
        // Found again after the question: a message deleted meanwhile is not there any more.
        const clsWMSMS* list = listHolding(box, loc, stored);
        if (!list || list->GetLocalIndex(id) < 0) continue;
        // PC messages go from the database. SIM ones go through the modem only when it is usable;
        // otherwise they are kept and reported once at the end.
        if (loc != QLatin1String("SIM"))
            Panel_DelSMSfromPC(id, box);
        else if (modemUsable())
            ModemSMS::of(m_ctx).Modem_DelSMS(id);
        else
            simKept = true;
    }
    if (m_ctx.gclsModem)
        m_ctx.gclsModem->intSMSCnt = int16_t(std::max(0, m_ctx.gclsModem->intSMSCnt - (simBefore - simEntries())));
    if (isMessageList(m_listCode)) Panel_ScreenInit(m_listCode);
    // Cleared because the message shown may have been among those deleted.
    Global_ClearPanelDisplay();
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
    if (simKept) message(QStringLiteral("MBOX_SIM_SMS_KEPT_NO_MODEM"), Prompter::Exclamation);
}

bool frmPanel::Panel_DelSMSfromPC(const QString& id, const QString& box) {
    // The boxes and the folders hold PC messages; anything else is no list of them.
    if (!isMessageList(box)) {
        gFunct_DispMsg(m_ctx,
                       Get_Text(m_ctx, QStringLiteral("MBOX_INVALID_LIST_TITLE")) + QStringLiteral("  (") + box + u')',
                       Prompter::Exclamation, 1);
        return false;
    }
    // The shared PC list is created on first use.
    if (!m_ctx.gclsSMS) m_ctx.gclsSMS = std::make_shared<clsWMSMS>(m_ctx);
    // On a failed delete the array is left as it was.
    if (!m_ctx.gclsSMS->DeleteDB(id, QStringLiteral("PC"))) return false;
    // The array is emptied and reloaded with box, so it matches the database after the delete.
    m_ctx.gclsSMS->DeleteSMSArray();
    m_ctx.gclsSMS->QueryToArray(box);
    return true;
}

void frmPanel::ssrExportSMS_Click() {
    QModelIndexList rows;
    // Only the selected rows of a message list are exported.
    if (isMessageList(m_listCode)) rows = lvwDetail->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        gFunct_DispMsg(m_ctx, QStringLiteral("No messages selected!"), Prompter::Exclamation, 1);
        return;
    }
    std::sort(rows.begin(), rows.end());
    // The lines are made before the dialog opens: the rows may move while it is open.
    QString lines;
    // The sort puts the lines in list order.
    for (const QModelIndex& i : rows) {
        const QStringList& cells = lvwModel->row(i.row()).cells;
        // Status, party and date are quoted only when needed; the full text from the store is
        // always quoted, and the line ends with CRLF. A text He said "hi" is written as "He said
        // ""hi""".
        for (int column : {kStatus, kParty, kDateTime}) lines += csvField(cells.value(column), false) + u',';
        lines += csvField(messageTextOfRow(i.row()), true) + QStringLiteral("\r\n");
    }
    // The dialog starts in the program folder with a default name.
    QString path =
        m_ctx.prompter->saveFileName(Get_Text(m_ctx, QStringLiteral("EXPORT_SMS")), QStringLiteral("txt Files (*.txt)"),
                                     QDir(m_ctx.programFolder).filePath(QStringLiteral("export sms")));
    if (path.isEmpty()) return;
    // The filter names text files; a name typed without an extension gets theirs.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
    QFile file(path);
    // Written as UTF-8, replacing any existing file. An open or write failure goes both to the
    // error report and to the user.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(lines.toUtf8()) < 0) {
        gFunct_ErrorReport(m_ctx, QStringLiteral("frmPanel"), QStringLiteral("ssrExportSMS_Click"),
                           {0, path, file.errorString()});
        gFunct_DispMsg(m_ctx, path + QStringLiteral(": ") + file.errorString(), Prompter::Exclamation, 1);
    }
}

// Business cards.

bool frmPanel::Panel_SendBusinessCard() {
    // A card without a name is not sent.
    if (lblBCNameData->text().trimmed().isEmpty()) {
        message(QStringLiteral("MBOX_NO_BC_FOR_SENDING"), Prompter::Information);
        return false;
    }
    clsWMContact card(m_ctx);
    ContactRecord fields;
    // Fields come from the labels shown rather than the store; the record is marked PC and
    // formatted into strBusinessCard.
    fields.loc = QStringLiteral("PC");
    fields.name = lblBCNameData->text();
    fields.number = lblBCPhoneData->text();
    fields.company = lblCompanyData->text();
    fields.officeTel = lblOffTelData->text();
    fields.officeFax = lblOffFaxData->text();
    fields.mobile = lblMobileNoData->text();
    fields.homeTel = lblHomeTelData->text();
    fields.email = lblEmailData->text();
    fields.url = lblURLData->text();
    card.append(fields);
    // A formatting failure ends the send with no message here.
    if (!card.FormatBusinessCard(true)) return false;
    // The card pane has no recipient field of its own: the recipients are asked for.
    if (!txtSMSNo->isVisibleTo(this) && !card.strBusinessCard.trimmed().isEmpty()) {
        const std::optional<QString> to =
            m_ctx.prompter->askText(Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")), cmdSMSTo->text(), false);
        if (!to || to->trimmed().isEmpty()) return false;
        txtSMSNo->setText(*to);
    }
    // True only when no send failed; -1 or any failure gives false.
    return sendToRecipients(card.strBusinessCard, false) == 0;
}

void frmPanel::ssrSendBusinessCard_Click() {
    if (Panel_SendBusinessCard()) message(QStringLiteral("SEND_MESSAGE_COMPLETED"), Prompter::Information);
}

// Filing by drag and drop.

clsWMSMS* frmPanel::messageListOf(int row) const {
    // Null for a row out of range or a list that is not a message list.
    if (row < 0 || row >= lvwModel->rowCount() || !isMessageList(m_listCode)) return nullptr;
    // Rows not on the SIM belong to the shared PC list, gclsSMS.
    if (lvwModel->row(row).cells.value(kLoc) != QLatin1String("SIM")) return m_ctx.gclsSMS.get();
    if (m_listCode == QLatin1String("OBX")) return m_ctx.gclsSMSOutbox.get();
    if (m_listCode == QLatin1String("DFT")) return m_ctx.gclsSMSDraft.get();
    // SIM rows of any message list other than the outbox or drafts resolve to the inbox.
    return m_ctx.gclsSMSInbox.get();
}

const SMSRecord* frmPanel::recordOfRow(int row) const {
    const clsWMSMS* list = messageListOf(row);
    if (!list) return nullptr;
    // -1 means the row's number is not in that list, which gives null.
    const int16_t k = list->GetLocalIndex(lvwModel->row(row).cells.value(kIndex));
    return k >= 0 ? &list->records().at(k) : nullptr;
}

QString frmPanel::messageTextOfRow(int row) const {
    clsWMSMS* list = messageListOf(row);
    const QStringList& cells = lvwModel->row(row).cells;
    // The whole text comes from the list when one is found; otherwise the row's own message cell
    // is used.
    return list ? list->GetSMSText(cells.value(kIndex)) : cells.value(kMessage);
}

bool frmPanel::tvwSMSPhone_DropMessages(QTreeWidgetItem* node, const QString& source,
                                        const QList<QStringList>& messages) {
    // Refused when there is no node, nothing was dropped, or the source is not a message list.
    if (!node || messages.isEmpty() || !isMessageList(source)) return false;
    const QString key = node->data(0, Qt::UserRole).toString();
    static const QHash<QString, QString> kRefusals{{QStringLiteral("1X"), QStringLiteral("CANNOT_COPY_SMS_TO_INBOX")},
                                                   {QStringLiteral("2X"), QStringLiteral("CANNOT_COPY_SMS_TO_OUTBOX")},
                                                   {QStringLiteral("3X"), QStringLiteral("CANNOT_COPY_SMS_TO_DRAFT")}};
    // Nodes 1X, 2X and 3X take no messages; the user is told why and nothing is filed.
    if (kRefusals.contains(key)) {
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, kRefusals.value(key)) + u'.', Prompter::Information, 1);
        return false;
    }
    // Folder nodes are keyed by the folder's number followed by "SMS", so "12SMS" gives folder 12.
    // Other nodes are ignored.
    if (!key.endsWith(QLatin1String("SMS"))) return false;
    const int32_t folder = key.chopped(3).toInt();
    // A source code starting with F is a folder; the box codes do not start with F.
    const bool fromFolder = source.startsWith(u'F');
    // Dropping onto the folder the messages came from does nothing.
    if (source == smsFolderBox(folder)) return false;
    bool filed = false;
    clsWMSMS stored(m_ctx);
    for (const QStringList& message : messages) {
        const QString id = message.value(0);
        // Each message is found again by number in its list; one that is no longer there is
        // skipped.
        clsWMSMS* list = listHolding(source, message.value(1), stored);
        const int16_t k = list ? list->GetLocalIndex(id) : -1;
        if (k < 0) continue;
        // The record is copied, since stored may be read again for the next message.
        const SMSRecord record = list->records().at(k);
        // Messages in the boxes are copied into the folder; a folder's own messages move.
        if (fromFolder)
            filed |= sms_msg_move_to_folder(m_ctx, folder, record.SMSid);
        else
            filed |= sms_msg_add_to_folder(m_ctx, folder, list->GetSMSText(id), record.SMSPhoneNo, record.SMSDateTime,
                                           record.SMSStatus);
    }
    // The shown list is redrawn only when something was filed.
    if (filed && isMessageList(m_listCode)) Panel_ScreenInit(m_listCode);
    return filed;
}

}  // namespace dm
