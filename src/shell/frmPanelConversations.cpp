// The conversations node, its view, and the search box over the list.
#include "ConversationView.h"
#include "PanelListModel.h"
#include "frmPanel.h"
#include "platform/LibFunction.h"

#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace dm {

namespace {

// Column order of every conversation row; kNumber and kPosition are hidden, and kPosition holds
// the row's index into m_conversations so a filtered row can still find its conversation.
enum ConversationColumn { kWith, kNumber, kLast, kTime, kUnread, kPosition };
constexpr int kSearchDelayMs = 200;  // a search waits for a pause in the typing

}  // namespace

// Each change of the text restarts a single-shot timer, so the list is refilled only after 200 ms
// without typing; typing three letters quickly refills once, not three times.
QLineEdit* frmPanel::buildSearchBox(QWidget* parent) {
    txtSearch = new QLineEdit(parent);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setClearButtonEnabled(true);
    tmrSearch.setSingleShot(true);
    tmrSearch.setInterval(kSearchDelayMs);
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { tmrSearch.start(); });
    connect(&tmrSearch, &QTimer::timeout, this, [this] { tmrSearch_Timer(); });
    return txtSearch;
}

QWidget* frmPanel::buildConversationView(QWidget* parent) {
    conversationView = new ConversationView(m_ctx, parent);
    conversationView->setVisible(false);
    conversationView->send = [this](const QString& number, const QString& text) {
        return conversationReply(number, text);
    };
    return conversationView;
}

void frmPanel::applySearchTexts() {
    const QString hint = Get_Text(m_ctx, QStringLiteral("SEARCH_HINT"));
    txtSearch->setPlaceholderText(hint);
    txtSearch->setAccessibleName(hint);
    conversationView->applyTexts();
}

// Rebuilds the message index from allMessageEntries only when m_searchStale is set, so repeated
// searches reuse one index until a sent reply marks it stale.
const MessageSearch& frmPanel::messageIndex() {
    if (m_searchStale) {
        m_search.setEntries(allMessageEntries(m_ctx));
        m_searchStale = false;
    }
    return m_search;
}

// The null check covers calls made before the search box is built; trimming makes a query of only
// spaces count as empty.
QString frmPanel::searchText() const {
    return txtSearch ? txtSearch->text().trimmed() : QString();
}

// Refills whichever list is showing, with the search applied; message lists are sorted newest
// first again, since a refill does not keep the order.
void frmPanel::tmrSearch_Timer() {
    tmrSearch.stop();
    if (m_listCode == kConversationsCode) {
        fillConversations();
    } else if (isMessageList(m_listCode)) {
        fillMessages(m_listCode);
        sortByDate(Qt::DescendingOrder);
    } else {
        fillPhonebook(m_listCode);
    }
    Global_ClearPanelDisplay();
}

// Keeps only items whose key, the location and index joined by a colon (location A, index 3 gives
// "A:3"), the index found in the given box; an empty query leaves the list as it is.
void frmPanel::filterMessages(QList<SMSListItem>& items, const QString& box) {
    const QString query = searchText();
    if (query.isEmpty()) return;
    const QSet<QString> found = messageIndex().findKeys(query, box);
    items.removeIf([&](const SMSListItem& i) { return !found.contains(i.loc + u':' + i.index); });
}

// Keeps rows whose first two cells match the query; QList::value gives an empty string for a
// missing cell, so short rows match only on what they have.
void frmPanel::filterContacts(QList<PanelListModel::Row>& rows) const {
    const QString query = searchText();
    if (query.isEmpty()) return;
    rows.removeIf([&](const PanelListModel::Row& r) {
        return !MessageSearch::matches(query, r.cells.value(0), r.cells.value(1));
    });
}

// Shows the conversation view only for the conversations node. The message frames are swapped only
// on the way into conversations or into a message list, so the phonebook views leave them alone.
void frmPanel::showConversationPane(const QString& code) {
    const bool on = code == kConversationsCode;
    // Already in the wanted state: returning here keeps the view's current conversation from being
    // cleared.
    if (on == !conversationView->isHidden()) return;
    conversationView->clear();
    conversationView->setVisible(on);
    if (on || isMessageList(code))
        for (QWidget* w : {static_cast<QWidget*>(fraSMS), static_cast<QWidget*>(fraTopBarSMS)}) w->setVisible(!on);
}

bool frmPanel::fillConversations() {
    const QStringList headers{Get_Text(m_ctx, QStringLiteral("FRMPANEL_lvwDetail_phone")),
                              Get_Text(m_ctx, QStringLiteral("FRMPANEL_lvwDetail_phoneno")),
                              Get_Text(m_ctx, QStringLiteral("FRMPANEL_lvwDetail_message")),
                              Get_Text(m_ctx, QStringLiteral("FRMPANEL_lvwDetail_datetime")),
                              Get_Text(m_ctx, QStringLiteral("CONVERSATION_UNREAD")),
                              QString()};
    lvwModel->setColumns(headers);
    lvwDetail->setColumnHidden(kNumber, true);
    lvwDetail->setColumnHidden(kPosition, true);
    for (int c : {kWith, kLast, kTime, kUnread}) lvwDetail->setColumnHidden(c, false);
    // Wide enough for a name or an international number and a date; the order is by the newest message.
    const int charWidth = lvwDetail->fontMetrics().averageCharWidth();
    lvwDetail->setColumnWidth(kWith, 18 * charWidth);
    lvwDetail->setColumnWidth(kLast, 36 * charWidth);
    lvwDetail->setColumnWidth(kTime, 20 * charWidth);
    // An index of -1 clears the sort indicator, so the rows keep the order groupConversations
    // gives them.
    lvwDetail->header()->setSortIndicator(-1, Qt::AscendingOrder);
    const MessageSearch& index = messageIndex();
    // m_conversations is replaced on every fill; any row index from before the fill must be read
    // again through its kPosition cell.
    m_conversations = groupConversations(index.entries());
    // Over every box and folder at once: a conversation is listed when its contact or any of
    // its messages answers the search.
    const QString query = searchText();
    // Message keys are looked up only for a non-empty query; an empty query lists every
    // conversation.
    const QSet<QString> found = query.isEmpty() ? QSet<QString>() : index.findKeys(query);
    QList<PanelListModel::Row> rows;
    for (int c = 0; c < m_conversations.size(); ++c) {
        const Conversation& conv = m_conversations[c];
        if (!query.isEmpty() && !MessageSearch::matches(query, conv.name, conv.number) &&
            std::none_of(conv.messages.cbegin(), conv.messages.cend(),
                         [&](int i) { return found.contains(index.entries().at(i).key()); }))
            continue;
        // Relies on each grouped conversation holding at least one message index, since last() is
        // taken unchecked.
        const MessageEntry& last = index.entries().at(conv.messages.last());
        // Cells follow ConversationColumn; the unread count is blank at zero, and the trailing
        // flag is set for conversations with unread messages.
        rows.append({{conv.name, conv.number, smsFirstLine(last.text), smsDateDisplay(last.dateTime),
                      conv.unread > 0 ? QString::number(conv.unread) : QString(), QString::number(c)},
                     conv.unread > 0});
    }
    lvwModel->setRows(std::move(rows));
    return true;
}

void frmPanel::showConversation(int row) {
    // toInt gives 0 for a blank cell, and the bounds check drops any position outside
    // m_conversations.
    const int c = lvwModel->row(row).cells.value(kPosition).toInt();
    if (c < 0 || c >= m_conversations.size()) return;
    conversationView->showConversation(m_conversations[c], m_search.entries());
}

// Sends through the message pane: the number is set in txtSMSNo for the send and cleared
// afterwards whether or not it succeeded; a result of zero counts as sent.
bool frmPanel::conversationReply(const QString& number, const QString& text) {
    txtSMSNo->setText(number);
    const bool sent = sendToRecipients(text, true) == 0;
    txtSMSNo->clear();
    if (!sent) return false;
    // The reply is in the outbox now: the conversation is read again and shown with it.
    m_searchStale = true;
    // On other lists only the index is marked stale; it is rebuilt the next time a search or fill
    // asks for it.
    if (m_listCode != kConversationsCode) return true;
    fillConversations();
    // Selects and opens the first listed conversation with the reply's number; value() gives an
    // empty Conversation for a position out of range, which matches no number.
    for (int r = 0; r < lvwModel->rowCount(); ++r) {
        const Conversation& conv = m_conversations.value(lvwModel->row(r).cells.value(kPosition).toInt());
        if (conv.number == number) {
            lvwDetail->setCurrentIndex(lvwModel->index(r, 0));
            showConversation(r);
            break;
        }
    }
    return true;
}

}  // namespace dm
