/*
 * Drives the message panel end to end through the fixture. Each TEST_F starts the panel with or
 * without the simulated modem on COM1, then calls its timer, click and print handlers directly
 * instead of running an event loop. The results are read back from the widgets, the list model,
 * the database, the fake sound, printer and prompter, and the command lines written to the port.
 * The plain TESTs check the panel's pure helpers and the list model without any panel. Order
 * matters: start or startWithoutModem builds the panel, load ticks it to the end of loading, and
 * loadToReady adds one run of the message timer.
 */
#include "PanelFixture.h"
#include "link/clsWMModem.h"
#include "modemsim/Control.h"
#include "store/clsWMContact.h"
#include "store/clsWMSMS.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace dm;
using namespace dm::test;

namespace {

// Column positions of the list in message mode; kIndex and kLoc are hidden columns, as the node
// test checks. Phonebook mode has its own layout, so those tests use raw column numbers instead.
enum Col { kStatus, kParty, kDateTime, kMessage, kIndex, kLoc };

// Unread rows are told apart only by the font the model returns for column 0, so this reads
// Qt::FontRole rather than any widget.
bool bold(const frmPanel& panel, int row) {
    return panel.lvwModel->data(panel.lvwModel->index(row, 0), Qt::FontRole).value<QFont>().bold();
}

// Names are collected in this fixed order, so tests compare against lists in the same order. A
// launcher counts as on only when its button is enabled.
QStringList launcherStates(const frmPanel& panel) {
    QStringList on;
    for (const char* name :
         {"ssrContact", "ssrSMS", "ssrPhone", "ssrSetting", "ssrInternet", "ssrEmail", "ssrFax", "ssrCallData"})
        if (panel.findChild<QToolButton*>(QLatin1String(name))->isEnabled()) on << QLatin1String(name);
    return on;
}

// A launcher whose window hook is unset stays disabled, as the first test shows. Setting all six
// hooks to no-ops lets the launchers follow the modem state alone.
void setEveryOpener(frmPanel& panel) {
    for (auto* hook : {&panel.openContacts, &panel.openCallRegisters, &panel.openSettings, &panel.startInternet,
                       &panel.startEmail, &panel.startFax})
        *hook = [] {};
}

}  // namespace

TEST_F(PanelFixture, LoadsToReadyWithTheSimInboxListed) {
    start();
    // Before load() runs, every launcher and the message list are disabled.
    EXPECT_TRUE(launcherStates(*panel).isEmpty()) << "busy until loading ends";
    EXPECT_FALSE(find<QTreeView>("lvwDetail")->isEnabled());
    loadToReady();
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("Ready"));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Modem - Ready"));
    EXPECT_EQ(find<QLabel>("lblNetOperName")->text(), QStringLiteral("Orange F"));
    EXPECT_TRUE(find<QLabel>("imgGPRS")->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->tmrGPRS.isActive());
    // A successful listing stops tmr_SMS, so the SIM is read only once.
    EXPECT_FALSE(panel->tmr_SMS.isActive()) << "the SIM is listed once";
    // Newest first: the unread one came ten minutes after the other.
    EXPECT_EQ(listColumn(kMessage), QStringList({"Can you call me back?", "Meeting moved to 3pm"}));
    // The SIM's contacts are read while loading, so its numbers are named from the start.
    EXPECT_EQ(listColumn(kParty), QStringList({"Bob", "Alice"}));
    EXPECT_EQ(listColumn(kStatus), QStringList({"Unread", "Read"}));
    EXPECT_EQ(listColumn(kLoc), QStringList({"SIM", "SIM"}));
    EXPECT_TRUE(bold(*panel, 0));
    EXPECT_FALSE(bold(*panel, 1));
    QTreeWidget* tree = find<QTreeWidget>("tvwSMSPhone");
    // Rows come from the modem's default setup. The unread row is bold and row 1 is not, because
    // only unread rows get the bold font.
    ASSERT_EQ(tree->topLevelItemCount(), 4);  // the boxes and the conversations
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Inbox"));
    // Launchers whose windows are not built yet stay off rather than doing nothing.
    EXPECT_EQ(launcherStates(*panel), QStringList({"ssrSMS", "ssrPhone"}));
}

// After loading, the modem is made silent, so each tmr_SMS tick fails to list. The timer stays
// active after ticks 1 and 2 and stops after the third, and each failure shows one "SIM not ready"
// message.
TEST_F(PanelFixture, ASimThatCannotListIsTriedThreeTimes) {
    start();
    load();
    sim::runControl(modem(), "fault silent on");
    for (int tick = 1; tick <= 3; ++tick) {
        panel->tmr_SMS_Timer();
        EXPECT_EQ(panel->tmr_SMS.isActive(), tick < 3) << tick;
    }
    EXPECT_EQ(shownMessages(), QStringList(3, QStringLiteral("SIM not ready")));
}

TEST_F(PanelFixture, LaunchersFollowTheModemStateAtTheEndOfLoading) {
    start();
    // Expected launchers per start-up state: 0 enables all eight, 1 only contacts and messages, 2
    // adds the phone.
    const std::pair<int16_t, QStringList> cases[] = {
        {0, {"ssrContact", "ssrSMS", "ssrPhone", "ssrSetting", "ssrInternet", "ssrEmail", "ssrFax", "ssrCallData"}},
        {1, {"ssrContact", "ssrSMS"}},
        {2, {"ssrContact", "ssrSMS", "ssrPhone"}},
    };
    // The panel is rebuilt for each case on the same context and modem. gintModemState is set
    // before makePanel, so Form_Load and the loading sequence see it.
    for (const auto& [state, enabled] : cases) {
        SCOPED_TRACE(state);
        ctx.gintModemState = state;
        makePanel();
        setEveryOpener(*panel);
        loadToReady();
        EXPECT_EQ(launcherStates(*panel), enabled);
        EXPECT_TRUE(find<QTreeWidget>("tvwSMSPhone")->isEnabled());
        // The GPRS poll only runs when the modem state is 0.
        EXPECT_EQ(panel->tmrGPRS.isActive(), state == 0);
    }
}

TEST_F(PanelFixture, AMessageArrivingOnTheOpenPanelIsOnTopInBoldAndReadWhenClicked) {
    start();
    loadToReady();
    // Stopping whatever loading played means the later isPlaying check can only come from the new
    // message.
    sound->stop();
    clock->advance(3600 * 1000);  // later than the messages already on the SIM
    modem().deliverSms(QStringLiteral("+33698765432"), QStringLiteral("Arrived just now"));
    // The arrival is an unasked notification, so the receive events have to be pumped before the
    // row appears.
    pumpEvents();
    ASSERT_EQ(panel->lvwModel->rowCount(), 3);
    EXPECT_EQ(panel->lvwModel->row(0).cells.value(kMessage), QStringLiteral("Arrived just now"));
    EXPECT_EQ(panel->lvwModel->row(0).cells.value(kStatus), QStringLiteral("Unread"));
    EXPECT_TRUE(bold(*panel, 0));
    EXPECT_TRUE(sound->isPlaying());
    // The melody is the new-message file the fixture set, with its status on, looked up under the
    // MELODY folder.
    EXPECT_TRUE(sound->file().endsWith(QStringLiteral("MELODY/sms.wav")));

    // One click shows the text and sender, turns the row to Read and not bold, and stops the
    // melody. It also updates the status in the inbox's records.
    panel->lvwDetail_ItemClick(0);
    EXPECT_EQ(find<QPlainTextEdit>("txtMsg")->toPlainText(), QStringLiteral("Arrived just now"));
    EXPECT_EQ(find<QLabel>("lblSMSFrom")->text(), QStringLiteral("From: +33698765432"));
    EXPECT_EQ(panel->lvwModel->row(0).cells.value(kStatus), QStringLiteral("Read"));
    EXPECT_FALSE(bold(*panel, 0));
    EXPECT_FALSE(sound->isPlaying());
    // The hidden kIndex cell holds the id that GetLocalIndex maps back to the record.
    const QString id = panel->lvwModel->row(0).cells.value(kIndex);
    const clsWMSMS& inbox = *ctx.gclsSMSInbox;
    EXPECT_EQ(inbox.records().at(inbox.GetLocalIndex(id)).SMSStatus, QStringLiteral("REC READ"));
}

// Unplugging and failing the port is caught by the link watch timer. The panel drops to the
// state-1 launchers and keeps the rows already listed.
TEST_F(PanelFixture, AnUnpluggedModemIsShownAndTakenBackWithTheMessageOfTheGap) {
    start();
    setEveryOpener(*panel);
    loadToReady();
    ASSERT_TRUE(panel->tmrLinkWatch.isActive());
    const int listed = panel->lvwModel->rowCount();

    modem().unplug();
    port().setFailed(true);
    panel->tmrLinkWatch_Timer();
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), Get_Text(ctx, QStringLiteral("CONST_DET_NO_MODEM")));
    EXPECT_EQ(launcherStates(*panel), QStringList({"ssrContact", "ssrSMS"}));
    EXPECT_EQ(panel->lvwModel->rowCount(), listed);  // the stored messages stay readable

    modem().plug();
    port().setFailed(false);
    modem().deliverSms(QStringLiteral("+33622222222"), QStringLiteral("In the gap"));
    // After replugging, the watch is ticked at most five times, 2 seconds apart, until all eight
    // launchers are back on.
    for (int tick = 0; tick < 5 && launcherStates(*panel).size() < 8; ++tick) {
        clock->advance(2000);
        panel->tmrLinkWatch_Timer();
    }
    pumpEvents();
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("Ready"));
    EXPECT_EQ(launcherStates(*panel).size(), 8);
    EXPECT_TRUE(panel->tmrGPRS.isActive());
    // Counting exactly one row for the message sent in the gap guards against it being listed
    // twice, once on reconnect and once by the event.
    EXPECT_EQ(listColumn(kMessage).count(QStringLiteral("In the gap")), 1);
}

// No modem, so the only row is the one stored on the PC. Its status starts as REC UNREAD.
TEST_F(PanelFixture, ReadingAStoredMessageMarksItReadInTheDatabaseAndARingKeepsItsMelody) {
    startWithoutModem();
    storeMessage(QStringLiteral("IBX"), QStringLiteral("REC UNREAD"), QStringLiteral("+33611111111"),
                 QStringLiteral("26/03/01 09:00:00"), QStringLiteral("Stored\nsecond line"));
    loadToReady();
    ASSERT_EQ(panel->lvwModel->rowCount(), 1);
    // The list cell shows only the first line; the reader shows the whole text.
    EXPECT_EQ(panel->lvwModel->row(0).cells.value(kMessage), QStringLiteral("Stored"));
    // A ring melody is playing, and the modem's last command header is RING. Unlike the
    // new-message case, the click must leave this melody playing.
    sound->open(QStringLiteral("ring.mid"), QStringLiteral("Sequencer"));
    sound->play();
    ctx.gclsModem = std::make_shared<clsWMModem>();
    ctx.gclsModem->strSendCmdHdr = QStringLiteral("RING");
    panel->lvwDetail_ItemClick(0);
    EXPECT_EQ(find<QPlainTextEdit>("txtMsg")->toPlainText(), QStringLiteral("Stored\nsecond line"));
    EXPECT_TRUE(sound->isPlaying()) << "the ringing call keeps its melody";
    // The table holds only this one message, so the first record is the one clicked.
    auto rs = ctx.db->QueryRecordset(QStringLiteral("SELECT SMSStatus FROM TblSMS"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(QStringLiteral("SMSStatus")).toString(), QStringLiteral("REC READ"));
}

TEST(PanelAntenna, SignalStrengthPicksThePicture) {
    // Values outside 0 to 31, including 99, negatives, empty and non-numbers, give picture 0.
    // Otherwise 0–4 gives 1, 5–9 gives 2, 10–17 gives 3 and 18–31 gives 4.
    const std::pair<const char*, int> cases[] = {{"99", 0}, {"32", 0}, {"-1", 0}, {"", 0},  {"x", 0},
                                                 {"0", 1},  {"4", 1},  {"5", 2},  {"9", 2}, {"10", 3},
                                                 {"17", 3}, {"18", 4}, {"31", 4}};
    for (const auto& [strength, index] : cases)
        EXPECT_EQ(frmPanel::antennaIndex(QLatin1String(strength)), index) << strength;
}

TEST_F(PanelFixture, SignalReportsRepaintTheAntennaAndTheGprsCheckTheIndicator) {
    start();
    loadToReady();
    // By that table, rssi 8 shows picture 2 and rssi 25 shows picture 4. Each report arrives
    // unasked and needs pumping.
    for (int rssi : {8, 25}) {
        modem().setSignal(rssi);
        pumpEvents();
        EXPECT_EQ(panel->shownAntenna(), frmPanel::antennaIndex(QString::number(rssi)));
    }
    // A GPRS registration of 0 makes the next GPRS tick hide the indicator.
    modem().setGprsRegistration(0);
    panel->tmrGPRS_Timer();
    EXPECT_FALSE(find<QLabel>("imgGPRS")->isVisibleTo(panel.get()));
}

TEST_F(PanelFixture, DatesSortByTimeAndASecondClickReverses) {
    startWithoutModem();
    // The SIM's day-first stamps and the PC's year-first ones in one box.
    storeMessage("IBX", "REC READ", "+331", "05/01/26, 10:00:00", "b");
    storeMessage("IBX", "REC READ", "+332", "31/12/25, 23:00:00", "a");
    storeMessage("IBX", "REC READ", "+333", "10/01/26, 08:00:00", "d");
    storeMessage("IBX", "REC READ", "+334", "26/01/07 09:00:00", "c");
    loadToReady();
    EXPECT_EQ(listColumn(kMessage), QStringList({"d", "c", "b", "a"})) << "newest first after loading";
    // The first click on a column sorts it ascending and a second click reverses it; this holds
    // for dates and for numbers alike.
    panel->lvwDetail_ColumnClick(kDateTime);
    EXPECT_EQ(listColumn(kMessage), QStringList({"a", "b", "c", "d"}));
    panel->lvwDetail_ColumnClick(kDateTime);
    EXPECT_EQ(listColumn(kMessage), QStringList({"d", "c", "b", "a"}));
    panel->lvwDetail_ColumnClick(kParty);
    EXPECT_EQ(listColumn(kParty), QStringList({"+331", "+332", "+333", "+334"}));
    panel->lvwDetail_ColumnClick(kParty);
    EXPECT_EQ(listColumn(kParty), QStringList({"+334", "+333", "+332", "+331"}));
}

TEST(PanelDates, SortKeysReadTheThreeFormsAndRefuseTheRest) {
    // Keys are yyyyMMddhhmmss. The day-first form with a comma and the two- or four-digit
    // year-first forms all map to one key, for example "05/01/26, 10:00:00" becomes
    // 20260105100000. A month of 13, non-dates, the empty string and a date with no time all give
    // an empty key.
    const std::pair<const char*, const char*> cases[] = {{"05/01/26, 10:00:00", "20260105100000"},
                                                         {"26/01/07 09:00:00", "20260107090000"},
                                                         {"2026/01/07 09:00:01", "20260107090001"},
                                                         {"13/13/26, 10:00:00", ""},
                                                         {"hello", ""},
                                                         {"", ""},
                                                         {"26/01/07", ""}};
    for (const auto& [text, key] : cases) EXPECT_EQ(smsDateSortKey(QLatin1String(text)), QLatin1String(key)) << text;
}

TEST_F(PanelFixture, NewFoldersNestUnderTheSelectedFolderAndSystemBoxesStay) {
    startWithoutModem();
    loadToReady();
    QTreeWidget* tree = find<QTreeWidget>("tvwSMSPhone");
    // Finds an item anywhere in the tree by its Qt::UserRole key. The system boxes are keyed "1X"
    // to "3X" and folder n is keyed "nSMS".
    const auto node = [tree](const QString& key) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
        return nullptr;
    };
    // Folders 1 to 6 exist, so the next one is folder 7.
    for (int i = 0; i < 6; ++i) sms_folder_create(ctx, 0);
    // The tree is rebuilt so the six new folders are in it before the next one is made.
    panel->Panel_PrepareTreeView(QStringLiteral("Inbox"));
    // With the inbox selected, the new folder goes to the top level. It is named Folder, selected,
    // and shows an empty list.
    tree->setCurrentItem(node("1X"));
    panel->lblNewFolder_Click();
    QTreeWidgetItem* seven = node("7SMS");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->parent(), nullptr) << "made under the inbox: top level";
    EXPECT_EQ(seven->text(0), QStringLiteral("Folder"));
    EXPECT_EQ(tree->currentItem(), seven);
    EXPECT_EQ(panel->lvwModel->rowCount(), 0);
    seven->setText(0, QStringLiteral("Work's"));  // what the in-place edit ends with
    // With folder 7 selected, folder 8 nests inside it.
    panel->lblNewFolder_Click();
    QTreeWidgetItem* eight = node("8SMS");
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->parent(), seven);
    // A rebuild from storage keeps both the nesting and the name containing an apostrophe.
    panel->Panel_PrepareTreeView(QStringLiteral("Inbox"));
    ASSERT_NE(node("8SMS"), nullptr);
    EXPECT_EQ(node("8SMS")->parent(), node("7SMS")) << "kept nested when the tree is built again";
    EXPECT_EQ(node("7SMS")->text(0), QStringLiteral("Work's"));

    for (const char* key : {"1X", "2X", "3X"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(node(QLatin1String(key))->flags() & Qt::ItemIsEditable);
        tree->setCurrentItem(node(QLatin1String(key)));
        panel->lblDeleteFolder_Click();
        EXPECT_NE(node(QLatin1String(key)), nullptr);
    }
    EXPECT_TRUE(node("7SMS")->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(prompter->shown().isEmpty());

    // A folder with a sub-folder is refused; an empty one goes after the question.
    tree->setCurrentItem(node("7SMS"));
    // Folder 7 holds folder 8, so it is refused with a message and no question.
    panel->lblDeleteFolder_Click();
    EXPECT_EQ(shownMessages(), QStringList({"The folder still holds messages or folders and cannot be deleted."}));
    EXPECT_NE(node("7SMS"), nullptr);
    prompter->clear();
    tree->setCurrentItem(node("8SMS"));
    // Answering No keeps the folder. The Delete key on the tree then asks the same question, and
    // answering Yes removes the folder.
    prompter->answerMessage(Prompter::No);
    panel->lblDeleteFolder_Click();
    EXPECT_NE(node("8SMS"), nullptr);
    prompter->answerMessage(Prompter::Yes);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(tree, &del);
    EXPECT_EQ(node("8SMS"), nullptr);
    EXPECT_EQ(shownMessages(), QStringList({"Delete this folder? (folder)", "Delete this folder? (folder)"}));
    EXPECT_EQ(sms_folder_count_children(ctx, 7), 0);
}

TEST_F(PanelFixture, PrintingAMessageOrACard) {
    startWithoutModem();
    storeMessage("IBX", "REC READ", "+33611111111", "26/03/01 09:00:00", "Line one\nLine two");
    loadToReady();
    // With nothing selected the print is refused before any printer document starts.
    panel->Panel_Print(QStringLiteral("Printing messages..."));
    EXPECT_EQ(shownMessages(), QStringList({"There is no message to print."}));
    EXPECT_TRUE(printer->documentName().isEmpty()) << "no printer dialog for an empty message";

    panel->lvwDetail_ItemClick(0);
    // A cancelled printer dialog prints nothing.
    printer->setCancel(true);
    panel->Panel_Print(QStringLiteral("Printing messages..."));
    EXPECT_TRUE(printer->lines().isEmpty());
    printer->setCancel(false);
    panel->Panel_Print(QStringLiteral("Printing messages..."));
    QStringList printed;
    for (const auto& line : printer->lines()) printed << line.text;
    // The year-first stamp "26/03/01" prints as 01 Mar 26. Only the heading line is bold, and the
    // body is at 12 points.
    EXPECT_EQ(printed, QStringList({"Deskmate", "", "Inbox", "", "From: +33611111111", "Received: 01 Mar 26 09:00:00",
                                    "", "Content", "Line one", "Line two"}));
    EXPECT_TRUE(printer->lines().first().bold);
    EXPECT_FALSE(printer->lines().last().bold);
    EXPECT_EQ(printer->lines().last().pointSize, 12);
    EXPECT_TRUE(printer->ended());

    prompter->clear();
    panel->Panel_Print(QStringLiteral("Printing the business card..."));
    // An empty card name means there is nothing to print. With a name set, the card prints 12
    // lines with its title at index 2 and the empty URL last.
    EXPECT_EQ(shownMessages(), QStringList({"There is no business card to print."}));
    find<QLabel>("lblBCNameData")->setText(QStringLiteral("Alice"));
    panel->Panel_Print(QStringLiteral("Printing the business card..."));
    ASSERT_EQ(printer->lines().size(), 12);
    EXPECT_EQ(printer->lines().at(2).text, QStringLiteral("Business Card"));
    EXPECT_EQ(printer->lines().at(3).text, QStringLiteral("Name: Alice"));
    EXPECT_EQ(printer->lines().at(11).text, QStringLiteral("URL: "));
}

TEST_F(PanelFixture, CopyAndCutNeedASelection) {
    startWithoutModem();
    auto* text = find<QPlainTextEdit>("txtMsg");
    text->setPlainText(QStringLiteral("Hello world"));
    // With no selection, both commands refuse with a message.
    panel->Panel_EditCopyProc();
    panel->Panel_EditCutProc();
    EXPECT_EQ(shownMessages(), QStringList({"There is no text to copy.", "There is no text to cut."}));
    QTextCursor c = text->textCursor();
    c.setPosition(0);
    // Selecting positions 0 to 6 covers "Hello ". Cutting leaves "world", and pasting at the end
    // appends the cut text.
    c.setPosition(6, QTextCursor::KeepAnchor);
    text->setTextCursor(c);
    panel->Panel_EditCutProc();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("world"));
    text->moveCursor(QTextCursor::End);
    panel->Panel_EditPasteProc();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("worldHello "));
}

TEST_F(PanelFixture, ShutdownWithTheModemClosesItAndHangsUp) {
    start();
    loadToReady();
    // Exit sends the close sequence and then a lone ATH as the last line. It calls endProgram
    // once, stops the sound and closes the database, so a later query returns nothing.
    panel->lblExit_Click();
    const QList<QByteArray> lines = heard();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.at(lines.size() - 2).startsWith("ATH;+WIND=0;+CCED=2,8")) << "the close sequence";
    EXPECT_EQ(lines.last(), "ATH");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(sound->isPlaying());
    auto rs = ctx.db->QueryRecordset(QStringLiteral("SELECT 1"));
    EXPECT_FALSE(rs) << "the database is closed";
}

TEST_F(PanelFixture, ShutdownWithoutModemSendsNothing) {
    start();
    // The panel is rebuilt with state 1 on a port that is still connected. Exit then must add
    // nothing to what was already written.
    ctx.gintModemState = 1;
    makePanel();
    loadToReady();
    const QByteArray before = port().written();
    panel->lblExit_Click();
    EXPECT_EQ(port().written(), before);
    EXPECT_EQ(ended, 1);
}

TEST_F(PanelFixture, NodesListTheirBoxesFoldersAndPhonebooks) {
    start();
    loadToReady();
    // A new folder, a draft in it and a PC contact are added after loading. The tree is rebuilt so
    // they show.
    const int32_t folder = sms_folder_create(ctx, 0);
    storeMessage("DFT", "STO UNSENT", "+33622222222", "26/02/01 08:00:00", "draft");
    storeMessage(smsFolderBox(folder), "REC READ", "+33633333333", "26/02/02 08:00:00", "filed");
    clsWMContact pc(ctx);
    pc.append({.loc = "PC", .name = "Dora", .number = "+33644444444", .company = "Acme", .mobile = "0655555555"});
    ASSERT_TRUE(pc.InsertDB());
    panel->Panel_PrepareTreeView(QStringLiteral("Inbox"));
    QTreeWidget* tree = find<QTreeWidget>("tvwSMSPhone");
    // In message mode the top-level items used here are 1 outbox, 2 drafts and 3 the new folder.
    const auto click = [&](int topLevel) { panel->tvwSMSPhone_NodeClick(tree->topLevelItem(topLevel)); };

    click(1);
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("OBX"));
    EXPECT_EQ(find<QLabel>("lblListViewTitle")->text(), QStringLiteral("Outbox"));
    EXPECT_EQ(panel->lvwModel->rowCount(), 0);
    click(2);
    EXPECT_EQ(listColumn(kMessage), QStringList({"draft"}));
    panel->lvwDetail_ItemClick(0);
    // Drafts show the party as "To:" and the stamp as "Sent:", where the inbox uses "From:" and
    // "Received:".
    EXPECT_EQ(find<QLabel>("lblSMSFrom")->text(), QStringLiteral("To: +33622222222"));
    EXPECT_EQ(find<QLabel>("lblSMSRecvTime")->text(), QStringLiteral("Sent: 01 Feb 26 08:00:00"));
    click(3);
    EXPECT_EQ(panel->currentListCode(), smsFolderBox(folder));
    EXPECT_EQ(listColumn(kMessage), QStringList({"filed"}));
    EXPECT_TRUE(find<QPlainTextEdit>("txtMsg")->toPlainText().isEmpty()) << "a node click clears the reader";
    EXPECT_EQ(panel->lvwModel->headerData(kDateTime, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("Date/Time"));
    EXPECT_TRUE(find<QTreeView>("lvwDetail")->isColumnHidden(kIndex));
    EXPECT_TRUE(find<QTreeView>("lvwDetail")->isColumnHidden(kLoc));

    // Phone mode ("P") shows the business card instead of the message pane. Its tree has the SIM
    // and PC phonebooks, and the SIM's contacts are listed first by name.
    panel->ssrPhone_Click();
    EXPECT_EQ(panel->mode(), QStringLiteral("P"));
    EXPECT_FALSE(find<QToolButton>("ssrPhone")->isChecked());
    EXPECT_TRUE(find<QWidget>("fraBusinessCard")->isVisibleTo(panel.get()));
    EXPECT_FALSE(find<QWidget>("fraSMS")->isVisibleTo(panel.get()));
    EXPECT_FALSE(find<QWidget>("lblNewFolder")->isVisibleTo(panel.get()));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("SIM Phonebook"));
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("SPBK"));
    EXPECT_EQ(listColumn(0), QStringList({"Alice", "Bob", "Carol Office"}));
    EXPECT_TRUE(find<QTreeView>("lvwDetail")->isColumnHidden(3));
    panel->lvwDetail_ItemClick(1);
    EXPECT_EQ(find<QLabel>("lblBCNameData")->text(), QStringLiteral("Bob"));
    EXPECT_EQ(find<QPushButton>("lblBCPhoneData")->text(), QStringLiteral("0612345679"));
    // Clicking a number on the card copies it to the number box.
    find<QPushButton>("lblBCPhoneData")->click();
    EXPECT_EQ(panel->numberBox(), QStringLiteral("0612345679"));

    click(1);
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("PCPBK"));
    EXPECT_EQ(listColumn(0), QStringList({"Dora"}));
    panel->lvwDetail_ItemClick(0);
    EXPECT_EQ(find<QLabel>("lblCompanyData")->text(), QStringLiteral("Acme"));
    find<QPushButton>("lblMobileNoData")->click();
    EXPECT_EQ(panel->numberBox(), QStringLiteral("0655555555"));

    // Back in message mode the inbox is listed again, and the extra folder makes five top-level
    // items.
    panel->ssrSMS_Click();
    EXPECT_EQ(panel->mode(), QStringLiteral("M"));
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("IBX"));
    EXPECT_EQ(tree->topLevelItemCount(), 5);
    EXPECT_TRUE(find<QWidget>("fraSMS")->isVisibleTo(panel.get()));

    ctx.db->CloseDB();
    // With the database closed, ScreenInit fails and leaves the list empty.
    EXPECT_FALSE(panel->Panel_ScreenInit(QStringLiteral("IBX")));
    EXPECT_EQ(panel->lvwModel->rowCount(), 0) << "a failed load shows nothing rather than half a box";
}

TEST_F(PanelFixture, LaunchersOpenTheirWindowsAndComeBackUp) {
    start();
    QStringList opened;
    panel->openContacts = [&] { opened << "contacts"; };
    panel->openCallRegisters = [&] { opened << "calls"; };
    panel->openSettings = [&] { opened << "settings"; };
    panel->startInternet = [&] { opened << "internet"; };
    panel->startEmail = [&] { opened << "email"; };
    panel->startFax = [&] { opened << "fax"; };
    loadToReady();
    // Each launcher click calls its hook once, in click order, and the button unchecks itself
    // afterwards.
    for (const char* name : {"ssrContact", "ssrCallData", "ssrSetting", "ssrInternet", "ssrEmail", "ssrFax"}) {
        auto* b = find<QToolButton>(name);
        b->click();
        EXPECT_FALSE(b->isChecked()) << name;
    }
    EXPECT_EQ(opened, QStringList({"contacts", "calls", "settings", "internet", "email", "fax"}));
    EXPECT_TRUE(ctx.gblnSIMPhoneBookLoaded) << "the contacts window finds the SIM's phonebook read";
    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("Ready"));

    // The message pane's commands are the composer's; one set by name takes the control's
    // click, and an empty one turns the control off.
    auto* send = find<QToolButton>("ssrSendMsg");
    EXPECT_TRUE(send->isEnabled());
    int sent = 0;
    // setCommand binds a handler by the control's object name; giving an empty function disables
    // the control.
    panel->setCommand(QStringLiteral("ssrSendMsg"), [&] { ++sent; });
    send->click();
    EXPECT_EQ(sent, 1);
    panel->setCommand(QStringLiteral("ssrSendMsg"), {});
    EXPECT_FALSE(send->isEnabled());

    // Help shows only an information prompt.
    find<QToolButton>("lblHelp")->click();
    ASSERT_FALSE(prompter->shown().isEmpty());
    EXPECT_EQ(prompter->shown().last().text, QStringLiteral("See the user manual on the enclosed CD for help."));
    EXPECT_EQ(prompter->shown().last().style, Prompter::Information);
}

TEST_F(PanelFixture, TheWindowFollowsTheLanguage) {
    struct Case {
        const char* code;
        const char* languageName;
        Qt::LayoutDirection direction;
        const char* messagesCaption;
    };
    // EN shows no language name. Thai and Hebrew keep the English caption, and only Hebrew turns
    // the window right to left.
    const Case cases[] = {{"EN", "", Qt::LeftToRight, "Messages"},
                          {"CH", "Chinese (Simplified)", Qt::LeftToRight, "短信"},
                          {"CHT", "Chinese (Traditional)", Qt::LeftToRight, "簡訊"},
                          {"THAI", "Thai", Qt::LeftToRight, "Messages"},
                          {"HEBREW", "Hebrew", Qt::RightToLeft, "Messages"}};
    ctx.gintTraceLevel = 2;  // the set-up's steps are traced at level 2
    startWithoutModem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ctx.gstrLanguageCode = QLatin1String(c.code);
        // Clearing the loaded texts makes the next panel read them again for the new code.
        ctx.gcolText.clear();
        makePanel();
        EXPECT_EQ(find<QLabel>("lblLanguage")->text(), QLatin1String(c.languageName));
        EXPECT_EQ(panel->layoutDirection(), c.direction);
        EXPECT_EQ(find<QToolButton>("ssrSMS")->text(), QString::fromUtf8(c.messagesCaption));
    }
    // Every control a user can reach has a name for screen readers.
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() || w->isHidden()) continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
    // The event log in the program folder is read whole; if it is missing the text is empty and
    // the check fails.
    const QString events = QString::fromUtf8([&] {
        QFile f(ctx.programFolder + QStringLiteral("/deskmate.event"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    // Trace level 2 makes set-up steps 1 and 8 appear in the log.
    EXPECT_TRUE(events.contains(QStringLiteral("frmPanel: 1")) && events.contains(QStringLiteral("frmPanel: 8")));
}

TEST_F(PanelFixture, DoubleByteIsSavedWhenTicked) {
    startWithoutModem();
    auto* box = find<QCheckBox>("chkDByte");
    EXPECT_FALSE(box->isChecked());
    // A click saves DoubleByte at once, as a fresh settings read shows, and a new panel starts
    // with the box ticked.
    box->click();
    clsWMSetting stored(ctx);
    stored.Query();
    EXPECT_EQ(stored.DoubleByte(), 1);
    makePanel();
    EXPECT_TRUE(find<QCheckBox>("chkDByte")->isChecked());
}

TEST(PanelListModel, CellsReadInTheirOwnDirectionInARightToLeftWindow) {
    PanelListModel model;
    model.setColumns({"a", "b", "c", "d"});
    model.setRows({{{"+972501234567", "26/01/02 11:00:00", "Can you call me back?", "שלום"}, false}});
    const auto shown = [&](int c) { return model.data(model.index(0, c), Qt::DisplayRole).toString(); };
    // Display text is wrapped in Unicode isolates: numbers and dates in LRI and PDI, so they stay
    // left to right, and free text in FSI and PDI, so its direction follows its first strong
    // letter. The accessible text stays unwrapped.
    EXPECT_EQ(shown(0), QStringLiteral("\u2066+972501234567\u2069")) << "numbers left to right";
    EXPECT_EQ(shown(1), QStringLiteral("\u206626/01/02 11:00:00\u2069"));
    EXPECT_EQ(shown(2), QStringLiteral("\u2068Can you call me back?\u2069")) << "by the first letter";
    EXPECT_EQ(shown(3), QStringLiteral("\u2068שלום\u2069"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::AccessibleTextRole), QStringLiteral("+972501234567"));
}
