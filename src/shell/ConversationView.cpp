/*
 * Builds the conversation pane: a bold heading, the message list taking the spare height, and a
 * reply label, box and send button stacked below. showConversation fills the pane from a
 * Conversation and the entry list its indices point into. clear empties it and disables sending
 * until a conversation is shown again. The send button passes the number and the reply text to the
 * send callback, and the reply is emptied only when that callback reports success. Captions come
 * from Get_Text in applyTexts, so calling it again relabels every widget.
 */
#include "ConversationView.h"

#include "PanelListModel.h"
#include "platform/LibFunction.h"
#include "store/SmsFolders.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dm {

ConversationView::ConversationView(Deskmate& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("fraConversation"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    lblConversationWith = new QLabel(this);
    lblConversationWith->setObjectName(QStringLiteral("lblConversationWith"));
    QFont bold = lblConversationWith->font();
    bold.setBold(true);
    lblConversationWith->setFont(bold);
    lstConversation = new QListWidget(this);
    lstConversation->setObjectName(QStringLiteral("lstConversation"));
    lstConversation->setWordWrap(true);
    lstConversation->setAlternatingRowColors(true);
    lstConversation->setSelectionMode(QAbstractItemView::SingleSelection);
    lblConversationReply = new QLabel(this);
    lblConversationReply->setObjectName(QStringLiteral("lblConversationReply"));
    txtConversationReply = new QPlainTextEdit(this);
    txtConversationReply->setObjectName(QStringLiteral("txtConversationReply"));
    txtConversationReply->setTabChangesFocus(true);
    // The reply box grows to at most five line heights of this widget's font, leaving the rest to
    // the list.
    txtConversationReply->setMaximumHeight(fontMetrics().lineSpacing() * 5);
    // The buddy lets the label's mnemonic move focus into the reply box.
    lblConversationReply->setBuddy(txtConversationReply);
    cmdConversationSend = new QPushButton(this);
    cmdConversationSend->setObjectName(QStringLiteral("cmdConversationSend"));
    v->addWidget(lblConversationWith);
    v->addWidget(lstConversation, 1);
    v->addWidget(lblConversationReply);
    v->addWidget(txtConversationReply);
    v->addWidget(cmdConversationSend, 0, Qt::AlignRight);
    connect(cmdConversationSend, &QPushButton::clicked, this, [this] { cmdConversationSend_Click(); });
    // Captions are set first; clear() then leaves the button disabled and m_number empty until
    // showConversation runs.
    applyTexts();
    clear();
}

void ConversationView::applyTexts() {
    const auto text = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    lblConversationReply->setText(text("CONVERSATION_REPLY"));
    txtConversationReply->setAccessibleName(text("CONVERSATION_REPLY"));
    lstConversation->setAccessibleName(text("CONVERSATIONS"));
    cmdConversationSend->setText(text("FRMPANEL_ssrSendMsg"));
    // The accessible name follows the translated button text, so a later applyTexts keeps the two
    // equal.
    cmdConversationSend->setAccessibleName(cmdConversationSend->text());
}

void ConversationView::clear() {
    m_number.clear();
    lblConversationWith->clear();
    lstConversation->clear();
    txtConversationReply->clear();
    cmdConversationSend->setEnabled(false);
}

// The three fixed box codes map to their translated names. Otherwise each folder's key, with its
// last three characters chopped and the rest read as an integer, goes to smsFolderBox, and the
// first folder giving this code supplies its text. An unknown code is shown as it stands.
QString ConversationView::boxName(const QString& box) const {
    if (box == QLatin1String("IBX")) return Get_Text(m_ctx, QStringLiteral("STA_INBOX"));
    if (box == QLatin1String("OBX")) return Get_Text(m_ctx, QStringLiteral("STA_OUTBOX"));
    if (box == QLatin1String("DFT")) return Get_Text(m_ctx, QStringLiteral("STA_DRAFT"));
    for (const SmsFolderNode& f : sms_folder_tree(m_ctx))
        if (smsFolderBox(f.key.chopped(3).toInt()) == box) return f.text;
    return box;
}

void ConversationView::showConversation(const Conversation& conversation, const QList<MessageEntry>& entries) {
    // This is compared before m_number is overwritten, so redrawing the same conversation keeps a
    // half-written reply while switching numbers clears it.
    const bool same = m_number == conversation.number;
    m_number = conversation.number;
    // When no contact name differs from the number, the number alone is shown; otherwise the
    // heading reads "name (number)".
    lblConversationWith->setText(conversation.name == conversation.number
                                     ? isolated(conversation.number)
                                     : conversation.name + QStringLiteral(" (") + isolated(conversation.number) + u')');
    lstConversation->clear();
    // boxName may walk the whole folder tree, so each box code is resolved once per call and
    // reused for later messages.
    QHash<QString, QString> boxes;
    for (int i : conversation.messages) {
        // The indices must be valid positions in entries, since at() is used without a check.
        const MessageEntry& e = entries.at(i);
        auto box = boxes.constFind(e.box);
        if (box == boxes.cend()) box = boxes.insert(e.box, boxName(e.box));
        auto* item = new QListWidgetItem(
            isolated(smsDateDisplay(e.dateTime)) + QStringLiteral("  ·  ") + *box + u'\n' + e.text, lstConversation);
        // What came in keeps to the leading side, what went out to the trailing side.
        const bool received = e.status.startsWith(QLatin1String("REC"));
        item->setTextAlignment(received ? Qt::AlignLeading : Qt::AlignTrailing);
        // The entry's key travels with the row under Qt::UserRole, so a row can be matched back to
        // its message.
        item->setData(Qt::UserRole, e.key());
    }
    // Messages run oldest first, so scrolling to the bottom brings the newest into view.
    lstConversation->scrollToBottom();
    if (!same) txtConversationReply->clear();
    cmdConversationSend->setEnabled(true);
}

void ConversationView::cmdConversationSend_Click() {
    // With no number or no callback the click does nothing. When send returns false the text stays
    // in the box for another try.
    if (m_number.isEmpty() || !send) return;
    if (send(m_number, txtConversationReply->toPlainText())) txtConversationReply->clear();
}

}  // namespace dm
