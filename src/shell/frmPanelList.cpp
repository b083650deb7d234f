// The list of the selected box or phonebook, its sorting, and the detail pane.
#include "PanelListModel.h"
#include "desktop/LoadOutlook.h"
#include "frmPanel.h"
#include "gsm/DeliveryReports.h"
#include "gsm/Phonebook.h"
#include "link/Melody.h"
#include "link/clsWMModem.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/ContactLookup.h"
#include "store/clsWMContact.h"
#include "store/clsWMSMS.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

namespace dm {

namespace {

// Column keys and widths in twips; a width of 0 is a column that only carries data.
struct ColumnSpec {
    // Text key that Get_Text turns into the header caption.
    const char* key;
    // Width in twips; Panel_PrepareListView divides it by 15 with integer division before scaling,
    // so 900 becomes 60 pixels at scale 1.0.
    int twips;
};
// Order must match MessageColumn, since rows are built and read by those positions. The index and
// loc columns are hidden and only hold the message id and where it is stored.
constexpr ColumnSpec kMessageColumns[] = {{"FRMPANEL_lvwDetail_status", 900},    {"FRMPANEL_lvwDetail_phone", 1500},
                                          {"FRMPANEL_lvwDetail_datetime", 2220}, {"FRMPANEL_lvwDetail_message", 2310},
                                          {"FRMPANEL_lvwDetail_index", 0},       {"FRMPANEL_lvwDetail_loc", 0}};
// Order must match PhoneColumn; the hidden last column holds the contact id that showContact
// passes to ShowBusinessCard.
constexpr ColumnSpec kPhoneColumns[] = {{"FRMPANEL_lvwDetail_name", 1980},
                                        {"FRMPANEL_lvwDetail_phoneno", 1500},
                                        {"FRMPANEL_lvwDetail_loc", 550},
                                        {"FRMPANEL_lvwDetail_index", 0}};
// Cell positions in a message row: fillMessages writes cells in this order, and showMessage,
// markRead, sorting and setDragKeys read them back by these values.
enum MessageColumn { kStatus, kParty, kDateTime, kMessage, kIndex, kLoc };
// Cell positions in a contact row, in the order of kPhoneColumns.
enum PhoneColumn { kName, kNumber, kContactLoc, kContactId };

// Collects the contact store's items as list rows.
class PhoneRows : public PhoneListView {
  public:
    void clearItems() override { rows.clear(); }
    // Each item becomes one row whose first cell is the text and whose other cells are the
    // sub-items; no row is bold.
    void addItem(const QString& text, const QStringList& subItems) override {
        rows.append({QStringList{text} + subItems, false});
    }
    // Passed to filterContacts and then moved into the list model.
    QList<PanelListModel::Row> rows;
};

}  // namespace

// Codes that count are the inbox, outbox, drafts and F followed by a positive number, such as
// "F12". "F", "F0" and "FX" fail, because toInt gives 0 for them.
bool frmPanel::isMessageList(const QString& code) const {
    return code == QLatin1String("IBX") || code == QLatin1String("OBX") || code == QLatin1String("DFT") ||
           (code.startsWith(u'F') && code.size() > 1 && code.mid(1).toInt() > 0);
}

// Sets headers, hidden data columns and widths for the kind of list that code names. An unknown
// code shows a warning, leaves the columns as they were and returns false.
bool frmPanel::Panel_PrepareListView(const QString& code) {
    QList<ColumnSpec> specs;
    if (isMessageList(code)) {
        specs = {std::begin(kMessageColumns), std::end(kMessageColumns)};
    } else if (code == QLatin1String("SPBK") || code == QLatin1String("PCPBK") || isAddressBookFolder(code)) {
        specs = {std::begin(kPhoneColumns), std::end(kPhoneColumns)};
    } else {
        message(QStringLiteral("MBOX_INVALID_LIST_TITLE"), Prompter::Exclamation);
        return false;
    }
    QStringList headers;
    for (const ColumnSpec& c : specs) headers << Get_Text(m_ctx, QLatin1String(c.key));
    lvwModel->setColumns(headers);
    QHeaderView* header = lvwDetail->header();
    // Stretch goes to the last visible column below, not to a hidden data column at the end.
    header->setStretchLastSection(false);
    int lastShown = 0;
    // The widths were made for an 8-point font about 5 pixels a character wide; today's faces
    // are wider, and a number cut to "+4477..." is no use.
    const double scale = std::max(1.0, lvwDetail->fontMetrics().averageCharWidth() / 5.0);
    // For example, the 2220-twip date column is 148 pixels at scale 1.0. With an average character
    // width of 7 the scale is 1.4, so it becomes 207 pixels.
    for (int i = 0; i < specs.size(); ++i) {
        lvwDetail->setColumnHidden(i, specs[i].twips == 0);
        if (specs[i].twips > 0) {
            lvwDetail->setColumnWidth(i, int(specs[i].twips / 15 * scale));
            lastShown = i;
        }
    }
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Every column can be resized by hand; the last visible one takes the leftover width.
    header->setSectionResizeMode(lastShown, QHeaderView::Stretch);
    // Section -1 clears the indicator, so a new list shows no sort column until sortByDate or a
    // column click sets one.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    return true;
}

// Gathers the SIM messages of the inbox, outbox or drafts, then the stored messages of code, and
// fills the list. With no database, or a failed query or load, it returns false and empties the
// list, even if SIM messages were found.
bool frmPanel::fillMessages(const QString& code) {
    QList<SMSListItem> items;
    const std::shared_ptr<clsWMSMS> simLists[] = {m_ctx.gclsSMSInbox, m_ctx.gclsSMSOutbox, m_ctx.gclsSMSDraft};
    const QString simBoxes[] = {QStringLiteral("IBX"), QStringLiteral("OBX"), QStringLiteral("DFT")};
    // Only the SIM list whose box matches code adds items; folder codes take none.
    for (int i = 0; i < 3; ++i)
        if (code == simBoxes[i] && simLists[i]) simLists[i]->LoadToSMSList(items, false);
    // Made on first use and kept in the shared context, where markRead also uses it.
    if (!m_ctx.gclsSMS) m_ctx.gclsSMS = std::make_shared<clsWMSMS>(m_ctx);
    // The order of the && tests matters: with no database the store is never queried.
    const bool loaded = m_ctx.db && m_ctx.gclsSMS->QueryToArray(code) && m_ctx.gclsSMS->LoadToSMSList(items, false);
    // A message sent asking for delivery reports shows what became of it instead of "Sent".
    const QHash<QString, QString> delivery =
        loaded && code == QLatin1String("OBX") ? DeliveryReports::of(m_ctx).outboxStates() : QHash<QString, QString>();
    // Filtering runs on the SIM and stored items together, before they become rows.
    filterMessages(items, code);
    QList<PanelListModel::Row> rows;
    if (loaded) {
        rows.reserve(items.size());
        for (const SMSListItem& i : items) {
            // Only stored rows (loc "PC") look up a delivery state, keyed by message index; with
            // no entry the item's own status text stays.
            const QString status = i.loc == QLatin1String("PC") ? delivery.value(i.index, i.statusText) : i.statusText;
            rows.append({{status, i.party, smsDateDisplay(i.dateTime), i.message, i.index, i.loc}, i.bold});
        }
    }
    // Replaces all rows in one step.
    lvwModel->setRows(std::move(rows));
    return loaded;
}

// Address book folders are read from the desktop contacts, while the SIM and PC phonebooks come
// from the Phonebook loader. Only a loader result of 0 makes this return false.
bool frmPanel::fillPhonebook(const QString& code) {
    PhoneRows rows;
    if (isAddressBookFolder(code)) {
        // The key without the address book suffix is the folder id; each item's first field
        // becomes the row text.
        for (const QStringList& item : outlookContacts(m_ctx, code.chopped(kAddressBookSuffix.size())))
            rows.addItem(item.first(), item.mid(1));
        filterContacts(rows.rows);
        lvwModel->setRows(std::move(rows.rows));
        // An address book folder always counts as filled, even when it has no contacts.
        return true;
    }
    const QString title =
        Get_Text(m_ctx, code == QLatin1String("SPBK") ? QStringLiteral("FRMCONTACT__STA_SIM_PHONEBOOK")
                                                      : QStringLiteral("FRMCONTACT__STA_PC_PHONEBOOK"));
    // The title tells the loader whether to read SIM or PC entries; any nonzero result counts as
    // loaded.
    const bool loaded = Phonebook(m_ctx).Global_LoadToPhoneList(rows, title) != 0;
    filterContacts(rows.rows);
    // On failure the list is emptied rather than showing partial rows.
    lvwModel->setRows(loaded ? std::move(rows.rows) : QList<PanelListModel::Row>());
    // m_listStamp keeps its old value when there is no database.
    if (m_ctx.db) m_listStamp = databaseStamp(*m_ctx.db);
    return loaded;
}

// Rebuilds the list for code. Conversations take their own path; every other code gets columns,
// drag keys and rows. Returns false for an unknown code or a failed load.
bool frmPanel::Panel_ScreenInit(const QString& code) {
    // Set before any early return, so even a failed load leaves the search marked stale.
    m_searchStale = true;
    showConversationPane(code);
    if (code == kConversationsCode) return fillConversations();
    if (!Panel_PrepareListView(code)) return false;
    // Message rows are dragged with their index and loc cells; contact rows carry no drag keys.
    lvwModel->setDragKeys(isMessageList(code) ? QList<int>{kIndex, kLoc} : QList<int>{}, code);
    if (!isMessageList(code)) return fillPhonebook(code);
    if (!fillMessages(code)) return false;
    // Newest first, so that a message that just came is on top.
    sortByDate(Qt::DescendingOrder);
    return true;
}

// Switches the panel between phonebook and message mode. It swaps the visible frames, rebuilds the
// tree, selects the first node and loads the SIM phonebook or the inbox straight away.
void frmPanel::Panel_EnableDisable(bool phonebook) {
    for (QWidget* w : {static_cast<QWidget*>(fraDialPad), static_cast<QWidget*>(fraBusinessCard),
                       static_cast<QWidget*>(fraTopBarBC)})
        w->setVisible(phonebook);
    for (QWidget* w : {static_cast<QWidget*>(fraSMS), static_cast<QWidget*>(fraTopBarSMS)}) w->setVisible(!phonebook);
    lblBusinessCard->setText(Get_Text(m_ctx, QStringLiteral("BIZCARD_title")));
    lblPhoneBook->setVisible(phonebook);
    if (phonebook) {
        Panel_PrepareTreeView(Get_Text(m_ctx, QStringLiteral("FRMPANEL_tvwSMSPhone_simphonebook")));
        m_listTitle = Get_Text(m_ctx, QStringLiteral("STA_SIM_PHONEBOOK"));
        m_listCode = QStringLiteral("SPBK");
    } else {
        Panel_PrepareTreeView(Get_Text(m_ctx, QStringLiteral("STA_INBOX")));
        m_listTitle = Get_Text(m_ctx, QStringLiteral("STA_INBOX"));
        m_listCode = QStringLiteral("IBX");
    }
    lblListViewTitle->setText(m_listTitle);
    // The flag is raised around the selection change, as around every other tree change in this
    // panel; the list is then loaded directly below.
    m_buildingTree = true;
    if (QTreeWidgetItem* first = tvwSMSPhone->topLevelItem(0)) tvwSMSPhone->setCurrentItem(first);
    m_buildingTree = false;
    Panel_ScreenInit(m_listCode);
    // Runs after the list is filled, so no message or card from the previous mode stays in the
    // detail pane.
    Global_ClearPanelDisplay();
}

// Stores the order so that the next column click toggles from it. Rows are compared through
// smsDateSortKey, not by the displayed date text.
void frmPanel::sortByDate(Qt::SortOrder order) {
    m_sortOrder = order;
    lvwModel->sortRows(kDateTime, order, smsDateSortKey);
    lvwDetail->header()->setSortIndicator(kDateTime, order);
}

void frmPanel::lvwDetail_ColumnClick(int column) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One order is shared by all columns and flips on every click. After the newest-first load,
    // for example, the first click on any column sorts ascending.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The date column of a message list sorts by time through sortByDate; other columns use the
    // model's default ordering.
    if (isMessageList(m_listCode) && column == kDateTime)
        sortByDate(m_sortOrder);
    else
        lvwModel->sortRows(column, m_sortOrder);
    // For the date column this repeats what sortByDate set; for other columns it is the only place
    // the indicator is set.
    lvwDetail->header()->setSortIndicator(column, m_sortOrder);
    QApplication::restoreOverrideCursor();
}

// Empties the message text and the business card, and puts back the plain received-message
// captions.
void frmPanel::Global_ClearPanelDisplay() {
    txtMsg->clear();
    txtSMSNo->clear();
    lblReplySMSNo->clear();
    lblSMSFrom->setText(Get_Text(m_ctx, QStringLiteral("FRMPANEL_lblSMSFrom")));
    lblSMSRecvTime->setText(Get_Text(m_ctx, QStringLiteral("FRMPANEL_lblSMSRecvTime")));
    // An empty card blanks every business card field.
    setBusinessCard({});
    lblBCNameData->clear();
    lblBCPhoneData->setText(QString());
}

// Ignores rows out of range, then shows a conversation, message or contact, depending on the kind
// of list now open.
void frmPanel::Panel_ShowDetail(int row) {
    if (row < 0 || row >= lvwModel->rowCount()) return;
    if (m_listCode == kConversationsCode)
        showConversation(row);
    else if (isMessageList(m_listCode))
        showMessage(row);
    else
        showContact(row);
}

void frmPanel::showMessage(int row) {
    const PanelListModel::Row& item = lvwModel->row(row);
    const QString id = item.cells.value(kIndex);
    showMessageText(messageTextOfRow(row));
    // A folder holds both kinds: the captions follow the message, not the list.
    const SMSRecord* record = recordOfRow(row);
    // Without a record, the captions follow the list, and only the inbox counts as received; a row
    // in "F3" with no record, for example, gets the sent captions.
    const bool received =
        record ? record->SMSStatus.startsWith(QLatin1String("REC")) : m_listCode == QLatin1String("IBX");
    lblSMSFrom->setText(
        Get_Text(m_ctx, received ? QStringLiteral("FRMPANEL_lblSMSFrom") : QStringLiteral("FRMPANEL_lblSMSto")) + u' ' +
        item.cells.value(kParty));
    lblSMSRecvTime->setText(Get_Text(m_ctx, received ? QStringLiteral("FRMPANEL_lblSMSRecvTime")
                                                     : QStringLiteral("FRMPANEL_lblSMSSendTime")) +
                            u' ' + item.cells.value(kDateTime));
    if (record) lblReplySMSNo->setText(record->SMSPhoneNo);
    Label4->setText(QStringLiteral("SMS ID = ") + id);
    // The test compares the displayed, translated status, so a New message is marked read as soon
    // as it is opened.
    if (item.cells.value(kStatus) == Get_Text(m_ctx, QStringLiteral("STA_SMS_STATUS_NEW"))) markRead(row);
}

// Updates the row first, then the store. SIM messages go through the SIM inbox list; stored
// messages are changed and written back to the database at the record index that
// ChgStatusSMSToRead puts in k.
void frmPanel::markRead(int row) {
    const PanelListModel::Row& item = lvwModel->row(row);
    const QString id = item.cells.value(kIndex);
    lvwModel->setCell(row, kStatus, Get_Text(m_ctx, QStringLiteral("STA_SMS_STATUS_READ")));
    lvwModel->setBold(row, false);
    // Stays -1 unless ChgStatusSMSToRead sets it.
    int16_t k = -1;
    if (item.cells.value(kLoc) == QLatin1String("SIM")) {
        if (m_ctx.gclsSMSInbox) m_ctx.gclsSMSInbox->ChgStatusSMSToRead(id, k);
    } else if (m_ctx.gclsSMS && m_ctx.gclsSMS->ChgStatusSMSToRead(id, k)) {
        // Relies on k having been set by the call that just returned true.
        m_ctx.gclsSMS->UpdateDB(m_ctx.gclsSMS->records().at(k));
    }
    // The alert stops once the message is read, but a ringing call keeps its melody.
    if (!m_ctx.gclsModem || m_ctx.gclsModem->strSendCmdHdr != QLatin1String("RING"))
        Melody(m_ctx).Global_ClosePCBuzzle();
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
}

// Fills the name and number from the row. clsWMContact fills the rest of the card from the hidden
// id and the location cell, writing into this panel.
void frmPanel::showContact(int row) {
    const PanelListModel::Row& item = lvwModel->row(row);
    const QString location = item.cells.value(kContactLoc);
    lblBCNameData->setText(item.cells.value(kName));
    lblBCPhoneData->setText(item.cells.value(kNumber));
    clsWMContact card(m_ctx);
    card.ShowBusinessCard(item.cells.value(kContactId), location, *this);
}

// Name and phone labels are not touched here; callers set or clear them separately.
void frmPanel::setBusinessCard(const BusinessCardFields& card) {
    lblCompanyData->setText(card.company);
    lblOffTelData->setText(card.officeTel);
    lblOffFaxData->setText(card.officeFax);
    lblMobileNoData->setText(card.mobile);
    lblHomeTelData->setText(card.homeTel);
    lblEmailData->setText(card.email);
    lblURLData->setText(card.url);
}

}  // namespace dm
