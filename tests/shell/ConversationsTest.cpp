/*
 * Tests the conversation view and the search box. The conversation view groups stored messages by
 * number across the inbox, the outbox and the folders, and the search box filters whatever list is
 * shown. The Conversations fixture stores a PC contact, a folder and four messages before the
 * panel starts, then drives the tree and the lists with real mouse clicks. For that reason ready()
 * must run first and leave the panel shown. MessageSearchRules tests the matcher on its own, with
 * its entries set directly and no panel.
 */
#include "PanelFixture.h"
#include "shell/ConversationView.h"
#include "store/MessageSearch.h"
#include "store/clsWMContact.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace dm;
using namespace dm::test;

namespace {

// Column positions of the conversation list, passed to listColumn to read one column's texts.
enum ConversationCol { kWith, kNumber, kLast, kTime, kUnread };
// Column positions of a box's message list; kMessage is the message text.
enum MessageCol { kStatus, kParty, kDateTime, kMessage };

// Messages with one Singapore number in its international and national forms, in the outbox,
// the inbox and a folder, and a second number, beside the simulated SIM's two messages.
class Conversations : public PanelFixture {
  protected:
    // Order matters: the contact, the folder and the messages are written to the database before
    // start(), so the panel's load reads them; the prompter is cleared after loading so
    // shownMessages() later holds only what each test causes.
    void ready() {
        clsWMContact contact(ctx);
        contact.append({QStringLiteral("PC"), QString(), QStringLiteral("Mei Ling"), QStringLiteral("+6591234567"),
                        QStringLiteral("145")});
        ASSERT_TRUE(contact.InsertDB());
        // The new folder's ID is expected to be 1, and the third message below is stored under box
        // "F1", which the conversation shows as a folder line.
        ASSERT_EQ(sms_folder_create(ctx, 0), 1);
        // The first three messages carry one number in its international and its national form,
        // spread over inbox, outbox and the folder, so they must merge into one conversation; the
        // fourth is a different number with its own conversation.
        storeMessage(QStringLiteral("IBX"), QStringLiteral("REC UNREAD"), QStringLiteral("+6591234567"),
                     QStringLiteral("26/03/02 09:00:00"), QStringLiteral("Lunch on Friday?"));
        storeMessage(QStringLiteral("OBX"), QStringLiteral("STO SENT"), QStringLiteral("91234567"),
                     QStringLiteral("26/03/02 09:05:00"), QStringLiteral("Yes, noon at the usual place"));
        storeMessage(QStringLiteral("F1"), QStringLiteral("REC READ"), QStringLiteral("+6591234567"),
                     QStringLiteral("26/03/01 18:00:00"), QStringLiteral("Welcome back to Singapore"));
        storeMessage(QStringLiteral("IBX"), QStringLiteral("REC READ"), QStringLiteral("+6598765432"),
                     QStringLiteral("26/02/27 08:00:00"), QStringLiteral("Parcel delivered"));
        start();
        loadToReady();
        prompter->clear();
        panel->show();  // laid out, so that clicks land on the rows
    }
    // Walks every node of the tree and matches the key kept in column 0's UserRole data; an
    // unknown key records a non-fatal failure and returns nullptr.
    QTreeWidgetItem* node(const QString& key) {
        for (QTreeWidgetItemIterator it(find<QTreeWidget>("tvwSMSPhone")); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
        ADD_FAILURE() << key.toStdString();
        return nullptr;
    }
    // A click on a tree node or a list row, where a person clicks.
    void clickNode(const QString& key) {
        auto* tree = find<QTreeWidget>("tvwSMSPhone");
        // The click point is the node's rectangle centre in viewport coordinates, so the tree's
        // own click handling runs as for a user; the rectangle is only valid once the panel has
        // been shown and laid out.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node(key)).center());
    }
    void clickRow(int row) {
        auto* list = find<QTreeView>("lvwDetail");
        // Rows are located through the panel's model index in column 0, so the row number is the
        // model's row as listed.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(panel->lvwModel->index(row, 0)).center());
    }
    void search(const QString& text) {
        auto* box = find<QLineEdit>("txtSearch");
        // Clearing first makes the query replace the previous one rather than extend it.
        box->clear();
        QTest::keyClicks(box, text);
        // Typing must have started the search timer; its slot is then called directly, so the
        // filter runs now instead of after the delay.
        EXPECT_TRUE(panel->tmrSearch.isActive());
        panel->tmrSearch_Timer();
    }
    QStringList shownConversation() {
        QStringList lines;
        auto* list = find<QListWidget>("lstConversation");
        // One string per conversation entry, exactly as displayed, including the separators and
        // the newline between header and text.
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    // The simulated modem keeps every message it was asked to send under "sent" in its state JSON,
    // one object per message.
    QJsonArray sent() { return modem().stateJson()[QStringLiteral("sent")].toArray(); }
};

}  // namespace

TEST_F(Conversations, FormsOfOneNumberAndFoldersMakeOneConversationOldestFirst) {
    ready();
    clickNode(QStringLiteral("CONVX"));
    // The CONVX node switches the list to the "CONV" code, and the conversation view replaces the
    // composer frame fraSMS.
    ASSERT_EQ(panel->currentListCode(), QStringLiteral("CONV"));
    EXPECT_FALSE(panel->conversationView->isHidden());
    EXPECT_TRUE(find<QFrame>("fraSMS")->isHidden());
    // Newest conversation first, under the contact's name (SIM contacts too) or the longest form of the
    // number.
    EXPECT_EQ(listColumn(kWith), QStringList({"Mei Ling", "+6598765432", "Bob", "Alice"}));
    EXPECT_EQ(listColumn(kLast).first(), QStringLiteral("Yes, noon at the usual place"));
    // Unread counts per conversation: "1" for the contact's conversation from its REC UNREAD inbox
    // message, empty where every message has been read.
    EXPECT_EQ(listColumn(kUnread), QStringList({"1", "", "1", ""}));

    clickRow(0);
    EXPECT_EQ(find<QLabel>("lblConversationWith")->text(),
              QStringLiteral("Mei Ling (") + isolated("+6591234567") + u')');
    // Builds one expected entry: the time as isolated() formats it, a separator, the box name, a
    // newline, then the text.
    const auto line = [](const char* time, const char* box, const char* text) {
        return isolated(QString::fromUtf8(time)) + QStringLiteral("  ·  ") + QString::fromUtf8(box) + u'\n' +
               QString::fromUtf8(text);
    };
    // Oldest first: the folder message of the first day, then the inbox and outbox messages of the
    // second day; the outbox one was stored under the national form yet joins the same
    // conversation.
    EXPECT_EQ(shownConversation(), QStringList({line("01 Mar 26 18:00:00", "folder", "Welcome back to Singapore"),
                                                line("02 Mar 26 09:00:00", "Inbox", "Lunch on Friday?"),
                                                line("02 Mar 26 09:05:00", "Outbox", "Yes, noon at the usual place")}));
    auto* list = find<QListWidget>("lstConversation");
    // Received lines align to the leading edge and sent lines to the trailing edge.
    EXPECT_EQ(list->item(1)->textAlignment(), int(Qt::AlignLeading));
    EXPECT_EQ(list->item(2)->textAlignment(), int(Qt::AlignTrailing));

    // Back to a box: the composer is there again.
    clickNode(QStringLiteral("1X"));
    // Choosing a box again hides the conversation view and brings back the composer frame.
    EXPECT_TRUE(panel->conversationView->isHidden());
    EXPECT_FALSE(find<QFrame>("fraSMS")->isHidden());
}

TEST_F(Conversations, ReplySentFromAConversationGoesToItsNumberAndJoinsIt) {
    ready();
    clickNode(QStringLiteral("CONVX"));
    clickRow(0);
    auto* reply = find<QPlainTextEdit>("txtConversationReply");
    QTest::keyClicks(reply, QStringLiteral("See you there"));
    QTest::mouseClick(find<QPushButton>("cmdConversationSend"), Qt::LeftButton);
    ASSERT_EQ(sent().size(), 1);
    // The reply goes to the conversation's international form, although the outbox message was
    // stored under the national one.
    EXPECT_EQ(sent()[0].toObject()[QStringLiteral("number")].toString(), QStringLiteral("+6591234567"));
    EXPECT_EQ(sent()[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("See you there"));
    EXPECT_EQ(shownMessages(), QStringList({"Sending is complete."}));
    EXPECT_TRUE(reply->toPlainText().isEmpty());
    // Dated by the modem's clock, which is earlier than the messages stored for the test.
    EXPECT_EQ(shownConversation().size(), 4);
    // Exactly one entry for the new reply, listed under Outbox.
    EXPECT_EQ(shownConversation().filter(QStringLiteral("Outbox\nSee you there")).size(), 1);
    EXPECT_TRUE(pcTexts(QStringLiteral("OBX")).contains(QStringLiteral("See you there")));

    // Nothing typed: the composer's refusal, and nothing sent.
    QTest::mouseClick(find<QPushButton>("cmdConversationSend"), Qt::LeftButton);
    // The count stays at one: an empty reply box is refused before anything reaches the modem.
    EXPECT_EQ(sent().size(), 1);
    EXPECT_EQ(shownMessages().last(), QStringLiteral("Please enter the message."));
}

TEST_F(Conversations, SearchFiltersTheShownBoxByTextContactAndNumber) {
    ready();
    clickNode(QStringLiteral("1X"));
    // The inbox lists four messages: the two stored by ready() and the two from the simulated SIM.
    ASSERT_EQ(listColumn(kMessage).size(), 4);
    // Each case pairs a query with the message texts expected to remain, in list order.
    const struct {
        const char* query;
        QStringList messages;
    } cases[] = {
        {"lunch", {"Lunch on Friday?"}},               // text, case folded
        {"MEI", {"Lunch on Friday?"}},                 // PC contact's name
        {"6598765432", {"Parcel delivered"}},          // part of a number
        {"+33612345678", {"Meeting moved to 3pm"}},    // whole number
        {"+6591234567 friday", {"Lunch on Friday?"}},  // every word must match
        {"welcome", {}},                               // in a folder, not the inbox
        {"", {"Lunch on Friday?", "Parcel delivered", "Can you call me back?", "Meeting moved to 3pm"}},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the query that caused it.
        SCOPED_TRACE(c.query);
        search(QString::fromUtf8(c.query));
        EXPECT_EQ(listColumn(kMessage), c.messages);
    }
    // The phonebooks are filtered by name and number.
    panel->ssrPhone_Click();
    clickNode(QStringLiteral("5X"));
    search(QStringLiteral("ling"));
    // Column 0 of the phonebook list holds the name.
    EXPECT_EQ(listColumn(0), QStringList({"Mei Ling"}));
    search(QStringLiteral("0612"));
    EXPECT_EQ(panel->lvwModel->rowCount(), 0);
}

TEST_F(Conversations, SearchOnConversationsCoversEveryBoxAndFolder) {
    ready();
    clickNode(QStringLiteral("CONVX"));
    search(QStringLiteral("singapore"));  // only in the folder
    // A match in any box or folder brings up the whole conversation it belongs to.
    EXPECT_EQ(listColumn(kWith), QStringList({"Mei Ling"}));
    search(QStringLiteral("+6598765432"));
    EXPECT_EQ(listColumn(kWith), QStringList({"+6598765432"}));
    search(QStringLiteral("call back"));  // a SIM message
    EXPECT_EQ(listColumn(kWith), QStringList({"Bob"}));
    search(QStringLiteral("nowhere"));
    // With no match anywhere, the list is left empty.
    EXPECT_EQ(panel->lvwModel->rowCount(), 0);
}

TEST(MessageSearchRules, WordsNumbersAndBoxes) {
    MessageSearch s;
    // Each entry's first string is the box, which the second argument of find() restricts; the
    // last string is the text.
    s.setEntries({{"IBX", "PC", "1", "REC READ", "+6591234567", "Zoë", "", "Strasse gesperrt"},
                  {"OBX", "PC", "2", "STO SENT", "91234567", "91234567", "", "好的，明天见"},
                  {"F3", "SIM", "3", "REC READ", "+4412345", "Ann", "", "\"quoted\" % _ text"}});
    const struct {
        const char* query;
        const char* box;
        QList<int> found;
    } cases[] = {
        {"ZOË", "", {0}},         {"GESPERRT", "", {0}},       {"明天", "", {1}},
        {"91234567", "", {0, 1}}, {"+6591234567", "", {0, 1}}, {"91234567", "OBX", {1}},
        {"% _", "", {2}},         {"\"quoted\"", "", {2}},     {"zoë ann", "", {}},
        {"  ", "", {0, 1, 2}},
    };
    // find() returns the indexes of the matching entries in order. For example, "+6591234567"
    // finds 0 and 1 because the outbox entry's national 91234567 counts as the same number, while
    // "91234567" with box OBX keeps only 1. "zoë ann" finds nothing because both words must match
    // a single entry, and a blank query returns every entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(s.find(QString::fromUtf8(c.query), QString::fromUtf8(c.box)), c.found);
    }
}
