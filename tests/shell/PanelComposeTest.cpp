/*
 * Tests the panel's message composer and its list actions against the simulated modem and the
 * database. These cover sending to numbers, groups and names, refusals and failures, drafts, the
 * character counter, reply and forward, deletion, drag and drop between boxes and folders, CSV
 * export, and picking recipients. The PanelCompose fixture's ready() loads the panel and logs
 * every later window title into statusLines, which serves as the record of sending progress. Sent
 * messages are read back from the simulated modem's state JSON, stored ones through pcTexts, and
 * dialogs through the fake prompter.
 */
#include "PanelFixture.h"
#include "gsm/ModemSMS.h"
#include "link/clsWMModem.h"
#include "modemsim/Pdu.h"
#include "store/clsWMContact.h"
#include "store/clsWMSMS.h"

#include <QDropEvent>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace dm;
using namespace dm::test;

namespace {

// Column positions of a box's message list.
enum Col { kStatus, kParty, kDateTime, kMessage, kIndex, kLoc };

class PanelCompose : public PanelFixture {
  protected:
    void ready() {
        start();
        loadToReady();
        prompter->clear();
        // Connected after loading, so statusLines holds only titles caused by the test; the "Modem
        // - " prefix is cut so each entry is the status text alone.
        QObject::connect(panel.get(), &QWidget::windowTitleChanged,
                         [this](const QString& title) { statusLines << title.mid(QStringLiteral("Modem - ").size()); });
    }
    // Fills the recipient and text boxes without sending, so the next button click acts on them.
    void write(const QString& to, const QString& text) {
        find<QLineEdit>("txtSMSNo")->setText(to);
        find<QPlainTextEdit>("txtMsg")->setPlainText(text);
    }
    void click(const char* button) { find<QToolButton>(button)->click(); }

    QJsonArray sent() { return modem().stateJson()[QStringLiteral("sent")].toArray(); }
    // One value per message sent, in the order the modem received them.
    QStringList sentField(const char* field) {
        QStringList values;
        for (const auto& p : sent()) values << p.toObject()[QLatin1String(field)].toString();
        return values;
    }
    QStringList statusLinesWith(const QString& part) const { return statusLines.filter(part); }

    void storePcContact(const QString& name, const QString& number) {
        clsWMContact c(ctx);
        c.append({QStringLiteral("PC"), QString(), name, number, QStringLiteral("129")});
        ASSERT_TRUE(c.InsertDB());
    }
    // A group of the PC contacts with the given IDs.
    void storeGroup(const QString& name, const QList<int>& members) {
        // Each insert must touch exactly one row. The member rows take max(GroupID), the group
        // inserted just before, so a group's members must be stored before another group is added.
        ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into tblgroup (GroupType, GroupName) values "
                                                    "('UserGroup', ?)"),
                                     {name}),
                  1);
        for (int id : members)
            ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into tblusergrp (GroupID, ContactCardID, ContactID) "
                                                        "select max(GroupID), 'PC', ? from tblgroup"),
                                         {id}),
                      1);
    }
    // Finds a tree node by the key in column 0's UserRole data; an unknown key records a non-fatal
    // failure and returns nullptr.
    QTreeWidgetItem* node(const QString& key) {
        for (QTreeWidgetItemIterator it(find<QTreeWidget>("tvwSMSPhone")); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
        ADD_FAILURE() << key.toStdString();
        return nullptr;
    }
    void select(const QList<int>& rows) {
        auto* view = find<QTreeView>("lvwDetail");
        // The selection is cleared first, then each given row is added as a whole row, so several
        // rows can be selected at once.
        view->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(panel->lvwModel->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Returns -1 when no listed message has the text.
    int rowWithText(const QString& text) { return int(listColumn(kMessage).indexOf(text)); }
    // The list's selected rows dragged and dropped on a node, as the desktop delivers it.
    void dropSelectionOn(const QString& key) {
        QTreeWidget* tree = find<QTreeWidget>("tvwSMSPhone");
        // The MIME data is built by the list model from the selected indexes; the unique_ptr owns
        // it because no real drag takes it over.
        std::unique_ptr<QMimeData> data(
            panel->lvwModel->mimeData(find<QTreeView>("lvwDetail")->selectionModel()->selectedIndexes()));
        const QPointF at = tree->visualItemRect(node(key)).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        // In a real drag the drop only arrives after an accepted enter, so the enter is sent and
        // checked first.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &drop);
    }

    // Window titles seen since ready(), in order; see ready() for the format.
    QStringList statusLines;
};

QString repeated(const QString& piece, int times) {
    QString s;
    // Plain concatenation; a count of 0 gives an empty string.
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

}  // namespace

TEST_F(PanelCompose, NumbersSeparatedByCommasEachGetTheTextTwoSecondsApart) {
    ready();
    write(QStringLiteral("0611111111, +33622222222"), QStringLiteral("Dinner at eight"));
    const qint64 before = clock->seconds();
    click("ssrSendMsg");
    EXPECT_EQ(sentField("number"), QStringList({"0611111111", "+33622222222"}));
    EXPECT_EQ(sentField("text"), QStringList(2, "Dinner at eight"));
    // The test clock must move at least two seconds between the two sends.
    EXPECT_GE(clock->seconds() - before, 2);
    // Each recipient gets its own "Sent:" line, and the final title returns to Ready.
    EXPECT_EQ(statusLines.filter("Sent:"), QStringList({"Sending the message to 0611111111 (0611111111)   Sent:",
                                                        "Sending the message to +33622222222 (+33622222222)   Sent:"}));
    EXPECT_EQ(statusLines.last(), QStringLiteral("Ready"));
    EXPECT_EQ(shownMessages(), QStringList({"Sending is complete."}));
    EXPECT_EQ(pcTexts(QStringLiteral("OBX")), QStringList(2, "Dinner at eight"));
}

TEST_F(PanelCompose, GroupsContactsAndUnknownNames) {
    for (const auto& [name, number] : {std::pair{"Ann", "0611000001"}, {"Ben", "0611000002"}, {"Cid", "0611000003"}})
        storePcContact(QLatin1String(name), QLatin1String(number));
    // The three contacts are the first stored in this test, so IDs 1 to 3 make them the group's
    // members.
    storeGroup(QStringLiteral("Team"), {1, 2, 3});
    ready();
    // SIM contacts come from the modem's phonebook once it is read.
    find<QToolButton>("ssrPhone")->click();
    find<QToolButton>("ssrSMS")->click();
    // "Team" expands to its three members, "Nobody" matches no contact or number, and the last
    // name is a SIM contact.
    write(QStringLiteral("Team; Nobody; Alice"), QStringLiteral("Stand-up moved"));
    click("ssrSendMsg");
    EXPECT_EQ(sentField("number"), QStringList({"0611000001", "0611000002", "0611000003", "+33612345678"}));
    EXPECT_EQ(statusLinesWith("Team (").filter("Sent:").size(), 3);
    // The unknown name is reported before sending goes on for the others, and the completion
    // message still follows.
    EXPECT_EQ(shownMessages(), QStringList({"Nobody is not valid.", "Sending is complete."}));
    EXPECT_EQ(prompter->shown().first().style, Prompter::Exclamation);

    // Only unknown names: nothing goes out, and nothing claims it did.
    prompter->clear();
    write(QStringLiteral("Nobody"), QStringLiteral("x"));
    click("ssrSendMsg");
    EXPECT_EQ(shownMessages(), QStringList({"Nobody is not valid."}));
    // Still the four sent earlier: when only unknown names are given, nothing is sent and no
    // completion is reported.
    EXPECT_EQ(sent().size(), 4);
}

TEST_F(PanelCompose, EmptyRecipientsMessagesAndDraftsAreRefused) {
    ready();
    const struct {
        const char* to;
        const char* text;
        const char* button;
        const char* shown;
    } cases[] = {{"", "Hello", "ssrSendMsg", "Please enter the recipient's number."},
                 {"0611111111", "   ", "ssrSendMsg", "Please enter the message."},
                 {"0611111111", "\n", "ssrSave", "There is no message to save."}};
    for (const auto& c : cases) {
        prompter->clear();
        write(QLatin1String(c.to), QLatin1String(c.text));
        click(c.button);
        EXPECT_EQ(shownMessages(), QStringList({QLatin1String(c.shown)})) << c.shown;
    }
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(pcTexts(QStringLiteral("DFT")).isEmpty());
}

TEST_F(PanelCompose, TwoRefusalsOutOfFiveAreCountedAndKeptInTheDrafts) {
    ready();
    // The modem is set to refuse two of the sends.
    modem().failSends(500, 2);
    write(QStringLiteral("0611000001;0611000002;0611000003;0611000004;0611000005"), QStringLiteral("Notice"));
    click("ssrSendMsg");
    EXPECT_EQ(sent().size(), 3);
    EXPECT_EQ(statusLines.filter("Sending failed:").size(), 2);
    // The refusal count is shown against the total as "failed/total"; the refused texts go to the
    // drafts and the three sent ones to the outbox.
    EXPECT_EQ(shownMessages(), QStringList({"Unable to send.(2/5)"}));
    EXPECT_EQ(prompter->shown().last().style, Prompter::Information);
    EXPECT_EQ(pcTexts(QStringLiteral("DFT")), QStringList(2, "Notice"));
    EXPECT_EQ(pcTexts(QStringLiteral("OBX")).size(), 3);
}

TEST_F(PanelCompose, SavedDraftIsListedWhenTheDraftsAreShown) {
    ready();
    // The drafts node is shown first so that a save refreshes the list the test then reads.
    panel->tvwSMSPhone_NodeClick(node(QStringLiteral("3X")));
    write(QStringLiteral("0611111111"), QStringLiteral("Not yet \u20ac"));
    prompter->answerMessage(Prompter::No);
    click("ssrSave");
    // With the prompter answering No, the first save stores nothing; the second save stores the
    // draft.
    EXPECT_TRUE(pcTexts(QStringLiteral("DFT")).isEmpty());
    click("ssrSave");
    EXPECT_EQ(pcTexts(QStringLiteral("DFT")), QStringList({"Not yet \u20ac"}));
    EXPECT_EQ(listColumn(kMessage), QStringList({"Not yet \u20ac"}));
    EXPECT_EQ(listColumn(kParty), QStringList({"0611111111"}));
}

TEST_F(PanelCompose, CounterShowsWhatIsLeftAndCutsAtTheLimits) {
    ready();
    auto* msg = find<QPlainTextEdit>("txtMsg");
    auto* counter = find<QLabel>("lblMsgCounter");
    // The counter shows "left/parts", where left is counted against the whole message's limit. For
    // 7-bit text three parts hold 3×153 = 459, so 160 letters leave 299 in one part and 200
    // letters leave 259 in two. In UCS2 six parts hold 6×67 = 402. An extension character counts
    // as two: 81 braces are 162, which leaves 297.
    const struct {
        QString text;
        QString shown;
        qsizetype kept;
    } cases[] = {
        {repeated("a", 160), "299/1", 160},
        {repeated("a", 200), "259/2", 200},
        {repeated("a", 306), "153/2", 306},  // two full parts, as the sender sends it
        {repeated("a", 459), "0/3", 459},
        {repeated("a", 460), "0/3", 459},                      // the 460th 7-bit character is refused
        {repeated("{", 81), "297/2", 81},                      // an extension character takes two septets
        {repeated("\u4f60", 402), "0/6", 402},                 // UCS2
        {repeated("\u4f60", 403), "0/6", 402},                 // the 403rd UCS2 character is refused
        {repeated("a", 400) + "\u4f60", "1/6", 401},           // one character outside the alphabet makes it UCS2
        {repeated("\u4f60", 401) + "\U0001F600", "1/6", 401},  // an emoji is never cut in half
    };
    // A case with more than the limit checks both that the counter stops at zero and that the
    // extra text is removed.
    for (const auto& c : cases) {
        msg->clear();
        msg->insertPlainText(c.text);
        EXPECT_EQ(counter->text(), c.shown) << c.text.size();
        EXPECT_EQ(msg->toPlainText().size(), c.kept) << c.text.size();
    }
    // A long message shown for reading is not cut; the counter says it is over.
    storeMessage(QStringLiteral("OBX"), QStringLiteral("STO SENT"), QStringLiteral("0611"),
                 QStringLiteral("26/01/01 10:00:00"), repeated("a", 600));
    panel->tvwSMSPhone_NodeClick(node(QStringLiteral("2X")));
    panel->lvwDetail_ItemClick(0);
    EXPECT_EQ(msg->toPlainText().size(), 600);
    // Six hundred letters are 141 over the limit of 459 and take four 153-letter parts, so the
    // counter shows -141/4 and the text is left whole.
    EXPECT_EQ(counter->text(), QStringLiteral("-141/4"));
    // Typing past the limit keeps what was there.
    msg->setPlainText(repeated("b", 459));
    // The cursor is put at the end so the key press tries to add a 460th character.
    QTextCursor end = msg->textCursor();
    end.movePosition(QTextCursor::End);
    msg->setTextCursor(end);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    QCoreApplication::sendEvent(msg, &key);
    EXPECT_EQ(msg->toPlainText(), repeated("b", 459));
}

// The counter's part count is the number of messages the sender sends, whatever the language
// and the text: extension characters, characters outside the GSM alphabet, emoji, blanks at
// the ends that the sender trims.
TEST_F(PanelCompose, CounterAgreesWithTheSenderOnRandomTexts) {
    ready();
    const QStringList pieces{
        QStringLiteral("a"),      QStringLiteral("Z"),      QStringLiteral("7"),      QStringLiteral(" "),
        QStringLiteral("{"),      QStringLiteral("\u20ac"), QStringLiteral("^"),      QStringLiteral("\u00e9"),
        QStringLiteral("\u00c4"), QStringLiteral("\n"),     QStringLiteral("\u0142"), QStringLiteral("\u4f60"),
        QStringLiteral("\u660e"), QStringLiteral("\u0e01"), QStringLiteral("\u05d0"), QStringLiteral("\U0001F600")};
    auto* msg = find<QPlainTextEdit>("txtMsg");
    auto* counter = find<QLabel>("lblMsgCounter");
    // A copy of every message goes to the outbox; the disk need not keep up with them.
    ctx.db->ExecuteSQL(QStringLiteral("PRAGMA synchronous = OFF"));
    // A fixed seed makes a failing text come back the same on every run.
    QRandomGenerator random(20261212);
    // The same check runs under each of the panel's language codes.
    for (const char* language : {"EN", "CH", "CHT", "THAI", "HEBREW"}) {
        ctx.gstrLanguageCode = QLatin1String(language);
        for (int n = 0; n < 200; ++n) {
            // Mostly one script with a few others mixed in, lengths around the part boundaries.
            const int main = int(random.bounded(pieces.size()));
            // Lengths up to 479 cover the 7-bit limit of 459 and the UCS2 part boundaries.
            const int length = int(random.bounded(1, 480));
            QString text;
            for (int i = 0; i < length; ++i)
                text += random.bounded(10) < 8 ? pieces[main] : pieces[int(random.bounded(pieces.size()))];
            msg->clear();
            msg->insertPlainText(text);
            // Text that trims to nothing is skipped, because the sender trims blanks at the ends
            // and would have nothing to send.
            if (msg->toPlainText().trimmed().isEmpty()) continue;
            // The part count is the number after the slash in the counter.
            const int shownParts = counter->text().section(u'/', 1).toInt();
            const qsizetype before = modem().sentPdus().size();
            int32_t codePage = 0;
            // The send must succeed, and the modem must have received as many PDUs as the counter
            // showed parts.
            ASSERT_EQ(ModemSMS::of(ctx).Modem_SendSMS2(QStringLiteral("0611111111"), msg->toPlainText(), codePage), 1);
            ASSERT_EQ(modem().sentPdus().size() - before, shownParts)
                << language << " " << counter->text().toStdString() << " " << msg->toPlainText().toStdString();
        }
    }
}

TEST_F(PanelCompose, ReplyFillsTheNumberAndForwardSendsTheEditedText) {
    ready();
    const int row = rowWithText(QStringLiteral("Can you call me back?"));
    ASSERT_GE(row, 0);
    panel->lvwDetail_ItemClick(row);
    click("ssrReply");
    // Reply fills the number of the selected message's sender.
    EXPECT_EQ(find<QLineEdit>("txtSMSNo")->text(), QStringLiteral("0612345679"));

    panel->lvwDetail_ItemClick(rowWithText(QStringLiteral("Meeting moved to 3pm")));
    find<QLineEdit>("txtSMSNo")->setText(QStringLiteral("0633333333"));
    find<QPlainTextEdit>("txtMsg")->setPlainText(QStringLiteral("FYI: Meeting moved to 4pm"));
    // Forward sends whatever the boxes hold after editing, not the stored message's text or
    // number.
    click("ssrForward");
    EXPECT_EQ(sentField("text"), QStringList({"FYI: Meeting moved to 4pm"}));
    EXPECT_EQ(sentField("number"), QStringList({"0633333333"}));

    // A new message empties both boxes.
    click("ssrNewMsg");
    EXPECT_TRUE(find<QLineEdit>("txtSMSNo")->text().isEmpty());
    EXPECT_TRUE(find<QPlainTextEdit>("txtMsg")->toPlainText().isEmpty());
}

TEST_F(PanelCompose, DeletingSimAndPcMessages) {
    const QList<QByteArray> parts =
        sim::pdu::deliver(setup.sim.smsc, QStringLiteral("+33699999999"), repeated("long ", 80),
                          QDateTime(QDate(2026, 1, 2), QTime(9, 0)), 42);
    ASSERT_EQ(parts.size(), 3);
    // The long text makes three PDU parts, stored in SIM slots 5 to 7; with the fixture's two SIM
    // messages the modem counts five.
    for (int i = 0; i < 3; ++i) setup.sim.sms.insert(5 + i, sim::SmsSlot{1, parts[i]});
    ready();
    EXPECT_EQ(ctx.gclsModem->intSMSCnt, 5);

    click("ssrDelete");
    // Deleting with nothing selected is refused.
    EXPECT_EQ(shownMessages(), QStringList({"No records."}));

    select({rowWithText(repeated("long ", 80))});
    // Marks how much has been heard, so only the delete commands that follow are compared.
    const qsizetype mark = heard().size();
    click("ssrDelete");
    // The long message is listed as one row, but deleting it removes each of its three slots.
    EXPECT_EQ(heard().mid(mark), QList<QByteArray>({"AT+CMGD=5", "AT+CMGD=6", "AT+CMGD=7"}));
    EXPECT_EQ(ctx.gclsModem->intSMSCnt, 2);
    EXPECT_EQ(modem().stateJson()["sim"].toObject()["messages"].toArray().size(), 2);
    EXPECT_EQ(listColumn(kMessage), QStringList({"Can you call me back?", "Meeting moved to 3pm"}));

    // PC messages go from the database; the answer no keeps them.
    storeMessage(QStringLiteral("OBX"), QStringLiteral("STO SENT"), QStringLiteral("0611"),
                 QStringLiteral("26/01/01 10:00:00"), QStringLiteral("Gone"));
    // Two outbox messages, so the one kept afterwards proves the delete removed only the selected
    // one.
    storeMessage(QStringLiteral("OBX"), QStringLiteral("STO SENT"), QStringLiteral("0611"),
                 QStringLiteral("26/01/01 11:00:00"), QStringLiteral("Kept"));
    panel->tvwSMSPhone_NodeClick(node(QStringLiteral("2X")));
    select({rowWithText(QStringLiteral("Gone"))});
    prompter->answerMessage(Prompter::No);
    // Answered No, the first delete keeps both messages; the second removes the selected one.
    panel->Panel_EditDeleteProc();
    EXPECT_EQ(pcTexts(QStringLiteral("OBX")).size(), 2);
    panel->Panel_EditDeleteProc();
    EXPECT_EQ(pcTexts(QStringLiteral("OBX")), QStringList({"Kept"}));
    EXPECT_EQ(listColumn(kMessage), QStringList({"Kept"}));
    EXPECT_EQ(ctx.gclsModem->intSMSCnt, 2);
    // A list code that is not a message box is refused and reported.
    EXPECT_FALSE(panel->Panel_DelSMSfromPC(QStringLiteral("1"), QStringLiteral("SPBK")));
    EXPECT_EQ(shownMessages().last(), QStringLiteral("Invalid list  (SPBK)"));
}

TEST_F(PanelCompose, DropsAreRefusedByTheBoxesCopiedIntoFoldersAndMovedBetweenThem) {
    ready();
    const int32_t first = sms_folder_create(ctx, 0);
    const int32_t second = sms_folder_create(ctx, 0);
    panel->Form_Resize();
    panel->tvwSMSPhone_NodeClick(node(QStringLiteral("1X")));
    const QStringList inbox = listColumn(kMessage);
    select({rowWithText(QStringLiteral("Meeting moved to 3pm"))});

    // Dropping on the inbox or the drafts is refused with a message, and neither the list nor the
    // PC inbox changes.
    for (const auto& [key, refusal] : {std::pair{"1X", "The message cannot be copied to the inbox."},
                                       {"3X", "The message cannot be copied to the drafts."}}) {
        prompter->clear();
        dropSelectionOn(QLatin1String(key));
        EXPECT_EQ(shownMessages(), QStringList({QLatin1String(refusal)}));
    }
    EXPECT_EQ(listColumn(kMessage), inbox);
    EXPECT_TRUE(pcTexts(QStringLiteral("IBX")).isEmpty());

    // Dropping an inbox message on a folder copies it, so the inbox list stays the same.
    dropSelectionOn(smsFolderKey(first));
    EXPECT_EQ(listColumn(kMessage), inbox) << "a copy leaves the inbox as it was";
    panel->tvwSMSPhone_NodeClick(node(smsFolderKey(first)));
    EXPECT_EQ(listColumn(kMessage), QStringList({"Meeting moved to 3pm"}));
    // The copy keeps its sender, shown as the contact's name.
    EXPECT_EQ(listColumn(kParty), QStringList({"Alice"}));

    select({0});
    // Between folders the drop moves the message, so the first folder is left empty.
    dropSelectionOn(smsFolderKey(second));
    EXPECT_TRUE(listColumn(kMessage).isEmpty()) << "a move takes it out of the first folder";
    panel->tvwSMSPhone_NodeClick(node(smsFolderKey(second)));
    EXPECT_EQ(listColumn(kMessage), QStringList({"Meeting moved to 3pm"}));
    EXPECT_EQ(pcTexts(smsFolderBox(second)), QStringList({"Meeting moved to 3pm"}));
}

TEST_F(PanelCompose, ExportedMessagesReadBackWithACsvReader) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The export is read back by Python's csv module, so a test run without python3 fails here.
    ASSERT_FALSE(python.isEmpty()) << "python3 reads the export back";
    ready();
    // These texts hold a quote, a comma, a line break and CJK characters, which the CSV quoting
    // must survive.
    const QStringList texts{QStringLiteral("He said \"hi\", then left"), QStringLiteral("Two\nlines"),
                            QStringLiteral("\u4f60\u597d")};
    // The stored dates run from the first to the third day, one per text.
    for (int i = 0; i < texts.size(); ++i)
        storeMessage(QStringLiteral("OBX"), QStringLiteral("STO SENT"), QStringLiteral("0611"),
                     QStringLiteral("26/01/0%1 10:00:00").arg(i + 1), texts[i]);
    panel->tvwSMSPhone_NodeClick(node(QStringLiteral("2X")));
    click("ssrExportSMS");
    // Exporting with no rows selected is refused.
    EXPECT_EQ(shownMessages(), QStringList({"No messages selected!"}));

    select({0, 1, 2});
    const QString path = dir.filePath(QStringLiteral("export.txt"));
    prompter->answerFile(path);
    click("ssrExportSMS");
    EXPECT_EQ(prompter->shown().last().kind, FakePrompter::Kind::SaveFile);
    // The save dialog's default is "export sms" in the program folder; the prompter answers with
    // the test's path.
    EXPECT_EQ(prompter->shown().last().text, ctx.programFolder + QStringLiteral("/export sms"));

    QProcess reader;
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv, json, sys\n"
                                         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                         "    print(json.dumps(list(csv.reader(f))))"),
                          path});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), 3) << reader.readAllStandardError().toStdString();
    QStringList read;
    for (const auto& r : rows) {
        const QJsonArray fields = r.toArray();
        // Each row has four fields: the first is the box's status word, "Sent" for the outbox, and
        // the last is the text.
        EXPECT_EQ(fields.size(), 4);
        EXPECT_EQ(fields[0].toString(), QStringLiteral("Sent"));
        read << fields[3].toString();
    }
    // Both lists are sorted, so the rows may come out in any order.
    read.sort();
    QStringList expected = texts;
    expected.sort();
    EXPECT_EQ(read, expected);
}

TEST_F(PanelCompose, RecipientsPickedFromThePhonebookAndABusinessCardSent) {
    ready();
    auto* to = find<QPushButton>("cmdSMSTo");
    // The pick button stays disabled until a recipient picker is set.
    EXPECT_FALSE(to->isEnabled()) << "nothing to pick from until the phonebook is there";
    panel->setRecipientPicker([] { return QStringList{"Alice", "Bob"}; });
    EXPECT_TRUE(to->isEnabled());
    auto* number = find<QLineEdit>("txtSMSNo");
    number->setText(QStringLiteral("061111111"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    // Typing into the number box shows the recipients hint in the status label.
    QCoreApplication::sendEvent(number, &key);
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("Enter the recipients"));
    to->click();
    // Picked names are appended after what was typed, separated by "; ", and the status goes back
    // to Ready.
    EXPECT_EQ(number->text(), QStringLiteral("0611111111; Alice; Bob"));
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("Ready"));

    // The card pane asks for its recipients.
    find<QToolButton>("ssrPhone")->click();
    panel->lvwDetail_ItemClick(0);
    const QString name = find<QLabel>("lblBCNameData")->text();
    ASSERT_FALSE(name.isEmpty());
    prompter->clear();
    // The prompter supplies the card's recipient number when it is asked.
    prompter->answerText(QStringLiteral("0644444444"));
    click("ssrSendBusinessCard");
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sentField("number"), QStringList({"0644444444"}));
    // The sent text carries the name shown on the card.
    EXPECT_TRUE(sentField("text").first().contains(name));
    EXPECT_EQ(shownMessages(), QStringList({"Sending is complete."}));
}
