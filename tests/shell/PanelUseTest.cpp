// The panel used as a person uses it: through its widgets, the keyboard, the window's close and
// a screen reader's actions, with the modem speaking while a question, a file dialog or a drag
// is open.
#include "PanelFixture.h"
#include "link/clsWMModem.h"
#include "modemsim/Control.h"
#include "store/clsWMContact.h"
#include "support/SpeakingPrompter.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCloseEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace dm;
using namespace dm::test;

namespace {

enum Col { kStatus, kParty, kDateTime, kMessage, kIndex, kLoc };

const QString kChosen = QStringLiteral("Can you call me back?");
const QString kNeighbour = QStringLiteral("Meeting moved to 3pm");
const QString kArrived = QStringLiteral("Arrived meanwhile");

class PanelUse : public PanelFixture {
  protected:
    // Both the fixture's prompter and the context's prompter point at the same SpeakingPrompter.
    // Every question, file dialog or message the panel raises then passes through it, and a test
    // can run code while one is open.
    PanelUse() {
        prompter = speaking;
        ctx.prompter = speaking;
    }
    // The prompter is cleared after loading. shownMessages() then holds only what the test's own
    // actions raised, not what loading showed.
    void ready() {
        start();
        loadToReady();
        prompter->clear();
    }
    QTreeView* list() { return find<QTreeView>("lvwDetail"); }
    QTreeWidget* tree() { return find<QTreeWidget>("tvwSMSPhone"); }
    // Walks every item of the tree, nested ones included, and compares the key kept in column 0
    // under Qt::UserRole. It returns nullptr when no node has the key, which is how a deleted
    // folder is checked.
    QTreeWidgetItem* node(const QString& key) {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
        return nullptr;
    }
    // Gives the row whose message column equals the text, or -1 when no row does.
    int rowWithText(const QString& text) { return int(listColumn(kMessage).indexOf(text)); }
    // The selection is cleared first so that only the one row is acted on. The Rows flag selects
    // every column of that row.
    void select(const QString& text) {
        list()->clearSelection();
        list()->selectionModel()->select(panel->lvwModel->index(rowWithText(text), 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
    // Reads the simulated modem's state as JSON. Each entry of "sent" is an object whose "number"
    // field is the recipient.
    QJsonArray sent() { return modem().stateJson()[QStringLiteral("sent")].toArray(); }
    // Lists the text of each message in the SIM inbox object, for k from 0 to NoOfSMS() - 1. Tests
    // compare it with the list to tell a message removed from the SIM from one only hidden.
    QStringList simTexts() {
        QStringList texts;
        const clsWMSMS& inbox = *ctx.gclsSMSInbox;
        for (int k = 0; k < inbox.NoOfSMS(); ++k) texts << inbox.JoinedText(k);
        return texts;
    }
    // Returns -1 when the query yields no recordset. A failed query is thus never mistaken for a
    // SIM phonebook with zero rows.
    int simContactRows() {
        auto rs =
            ctx.db->QueryRecordset(QStringLiteral("select count(*) as n from tblcontact where contactloc = 'SIM'"));
        return rs ? rs->Fields(QStringLiteral("n")).toInt() : -1;
    }
    // Drops the list's selection on a node after `meanwhile`, which runs while the drag is held.
    void dragSelectionOn(const QString& key, const std::function<void()>& meanwhile) {
        // The drag data is built from the selection once, before anything happens. The enter and
        // drop events share it, and the unique_ptr keeps it alive until both have been sent.
        std::unique_ptr<QMimeData> data(panel->lvwModel->mimeData(list()->selectionModel()->selectedIndexes()));
        QDragEnterEvent enter(tree()->visualItemRect(node(key)).center(), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(tree()->viewport(), &enter);
        meanwhile();
        // The node and its rectangle are looked up again after `meanwhile`. A resize in between
        // rebuilds the tree, so the item and point found for the enter event may no longer be
        // valid.
        const QPoint at = tree()->visualItemRect(node(key)).center();
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree()->viewport(), &drop);
    }

    // Shared with the fixture through `prompter` and with the context through ctx.prompter.
    std::shared_ptr<SpeakingPrompter> speaking = std::make_shared<SpeakingPrompter>();
};

// What happens while a question, a file dialog or a drag is open.
enum class Speaks { MessageArrives, CallRings, ModemUnplugged, WindowResized };
// What the person is doing when it happens.
enum class Doing { Delete, Export, Drag, DeleteFolder, Send };

// Each of the 5 actions is crossed with each of the 4 events, giving 20 test cases. The event is
// fired while the action's question or drag is open.
class Interleaving : public PanelUse, public ::testing::WithParamInterface<std::tuple<Doing, Speaks>> {
  protected:
    void speak() {
        switch (std::get<1>(GetParam())) {
            case Speaks::MessageArrives:
                // The clock moves forward before the delivery, so the new message is stamped later
                // than every stored one.
                clock->advance(3600 * 1000);  // newer than the rest: it comes first and moves the rows
                modem().deliverSms(QStringLiteral("+33698765432"), kArrived);
                pumpEvents();
                break;
            case Speaks::CallRings:
                modem().ring(QStringLiteral("+33612345678"));
                pumpEvents(5);
                break;
            case Speaks::ModemUnplugged:
                // The simulated modem is unplugged and the port is set to fail. The panel's next
                // write to the port then fails instead of waiting for an answer.
                modem().unplug();
                port().setFailed(true);
                break;
            case Speaks::WindowResized:
                panel->Form_Resize();  // builds the tree again
                break;
        }
    }
    bool unplugged() const { return std::get<1>(GetParam()) == Speaks::ModemUnplugged; }
};

TEST_P(Interleaving, TheMessageOrFolderChosenIsTheOneActedOn) {
    ready();
    // The folder is created under parent 0. The resize then rebuilds the tree so that a node for
    // the new folder exists for node() to find.
    const int32_t folder = sms_folder_create(ctx, 0);
    panel->Form_Resize();
    // Clock time before the action. It is used at the end to check that an unplugged modem causes
    // no waiting.
    const qint64 before = clock->seconds();
    switch (std::get<0>(GetParam())) {
        case Doing::Delete:
            select(kChosen);
            // speak() runs while the delete confirmation is open, that is, after the row was
            // chosen and before the panel acts on it.
            speaking->duringNextPrompt([this] { speak(); });
            click("ssrDelete");
            // With the modem gone, a SIM message cannot be deleted. It stays listed, and the last
            // message shown tells the user it was kept.
            if (unplugged()) {
                EXPECT_TRUE(listColumn(kMessage).contains(kChosen));
                EXPECT_EQ(shownMessages().last(), Get_Text(ctx, QStringLiteral("MBOX_SIM_SMS_KEPT_NO_MODEM")));
            } else {
                EXPECT_FALSE(listColumn(kMessage).contains(kChosen));
                EXPECT_FALSE(simTexts().contains(kChosen));
            }
            // Whatever happened meanwhile, the row next to the chosen one must be untouched, both
            // in the list and on the SIM.
            EXPECT_TRUE(listColumn(kMessage).contains(kNeighbour));
            EXPECT_TRUE(simTexts().contains(kNeighbour));
            break;
        case Doing::Export: {
            select(kChosen);
            const QString path = dir.filePath(QStringLiteral("chosen"));
            // Queues the path the next file dialog will answer, without an extension.
            prompter->answerFile(path);
            speaking->duringNextPrompt([this] { speak(); });
            click("ssrExportSMS");
            QFile file(path + QStringLiteral(".txt"));  // the filter's extension is added
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QStringList lines =
                QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            // Exactly one line is expected, holding the chosen message's text in quotes. A message
            // that arrived and moved the rows must not be exported in its place.
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.first().endsWith(u'"' + kChosen + u'"')) << lines.first().toStdString();
            break;
        }
        case Doing::Drag:
            select(kChosen);
            dragSelectionOn(smsFolderKey(folder), [this] { speak(); });
            // The folder's PC copy holds exactly the chosen message.
            EXPECT_EQ(pcTexts(smsFolderBox(folder)), QStringList({kChosen}));
            break;
        case Doing::DeleteFolder:
            // Selecting the folder's node must make its box the list shown, which the next check
            // confirms before the delete.
            tree()->setCurrentItem(node(smsFolderKey(folder)));
            EXPECT_EQ(panel->currentListCode(), smsFolderBox(folder));
            speaking->duringNextPrompt([this] { speak(); });
            click("lblDeleteFolder");
            EXPECT_EQ(node(smsFolderKey(folder)), nullptr);
            EXPECT_TRUE(sms_folder_tree(ctx).isEmpty());
            // The list of the folder that is gone is not left on show.
            EXPECT_EQ(panel->currentListCode(), QStringLiteral("IBX"));
            // The list title follows the switch back to the inbox.
            EXPECT_EQ(find<QLabel>("lblListViewTitle")->text(), QStringLiteral("Inbox"));
            break;
        case Doing::Send:
            // Two recipients separated by a semicolon, of which only the second is a number.
            find<QLineEdit>("txtSMSNo")->setText(QStringLiteral("Nobody; 0611111111"));
            find<QPlainTextEdit>("txtMsg")->setPlainText(QStringLiteral("Hello"));
            // The question open is the one telling that Nobody is not valid.
            speaking->duringNextPrompt([this] { speak(); });
            click("ssrSendMsg");
            if (unplugged()) {
                // Without a modem nothing is sent, the kept message is shown, and nothing is saved
                // as a draft.
                EXPECT_TRUE(sent().isEmpty());
                EXPECT_EQ(shownMessages().last(), Get_Text(ctx, QStringLiteral("MBOX_SMS_KEPT_NO_MODEM")));
                EXPECT_TRUE(pcTexts(QStringLiteral("DFT")).isEmpty());
            } else {
                // Only the valid number is sent to.
                ASSERT_EQ(sent().size(), 1);
                EXPECT_EQ(sent()[0].toObject()[QStringLiteral("number")].toString(), QStringLiteral("0611111111"));
            }
            // In every case the composer keeps the typed text.
            EXPECT_EQ(find<QPlainTextEdit>("txtMsg")->toPlainText(), QStringLiteral("Hello"));
            break;
    }
    // Nothing waits for a modem that is gone.
    if (unplugged()) {
        // Less than 3 seconds of clock time may pass between the start of the action and its end.
        EXPECT_LT(clock->seconds() - before, 3);
    }
}

// The suite name comes first; the generated cases are named from PanelUse/Interleaving.
INSTANTIATE_TEST_SUITE_P(PanelUse, Interleaving,
                         ::testing::Combine(::testing::Values(Doing::Delete, Doing::Export, Doing::Drag,
                                                              Doing::DeleteFolder, Doing::Send),
                                            ::testing::Values(Speaks::MessageArrives, Speaks::CallRings,
                                                              Speaks::ModemUnplugged, Speaks::WindowResized)));

// Every way of closing the window ends the program as Exit does: the modem's defaults restored,
// the call hung up, the SIM's phonebook copy removed.
class Closing : public PanelUse {
  protected:
    // The panel is shown so that expectShutdown can check it was hidden. The SIM contacts must
    // exist so that a count of zero afterwards proves they were removed. `mark` records how many
    // modem lines were heard, so only the lines sent after it are checked.
    void SetUp() override {
        ready();
        panel->show();
        ASSERT_GT(simContactRows(), 0) << "the SIM's phonebook is read while loading";
        mark = heard().size();
    }
    // The last two commands heard must be the defaults line followed by a bare hang-up. `ended`
    // equal to 1 shows the end ran exactly once. The database is opened again so the SIM contact
    // count can be read after the shutdown.
    void expectShutdown() {
        const QList<QByteArray> lines = heard().mid(mark);
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines.at(lines.size() - 2).startsWith("ATH;+WIND=0;+CCED=2,8")) << "the modem's defaults";
        EXPECT_EQ(lines.last(), "ATH");
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(panel->isVisible());
        ASSERT_TRUE(ctx.db->OpenDB());
        EXPECT_EQ(simContactRows(), 0);
    }
    qsizetype mark = 0;
};

TEST_F(Closing, TheTitleBarsCloseAltF4AndALogoutRunTheShutdown) {
    // The window manager's close, Alt+F4 and the session's end all come as a close event.
    panel->close();
    expectShutdown();
}

// Exit runs the shutdown and then the close event comes. The single count in expectShutdown shows
// that the second close does not run it again.
TEST_F(Closing, ExitClosesTheWindowAndRunsTheShutdownOnce) {
    click("lblExit");
    panel->close();
    expectShutdown();
}

// Without a modem the composer and the SIM's messages refuse at once; the stored messages stay
// the user's.
class NoModem : public PanelUse {
  protected:
    // Sends to two numbers, but a single message is expected, not one per number. The number and
    // the text stay in their fields. Then the prompter is cleared and every row is deleted, and
    // all of this must take less than one second of clock time.
    void sendAndDeleteAll() {
        const qint64 before = clock->seconds();
        find<QLineEdit>("txtSMSNo")->setText(QStringLiteral("0611111111; 0622222222"));
        find<QPlainTextEdit>("txtMsg")->setPlainText(QStringLiteral("Typed with care"));
        click("ssrSendMsg");
        EXPECT_EQ(shownMessages(), QStringList({Get_Text(ctx, QStringLiteral("MBOX_SMS_KEPT_NO_MODEM"))}));
        EXPECT_EQ(find<QPlainTextEdit>("txtMsg")->toPlainText(), QStringLiteral("Typed with care"));
        EXPECT_EQ(find<QLineEdit>("txtSMSNo")->text(), QStringLiteral("0611111111; 0622222222"));
        EXPECT_TRUE(pcTexts(QStringLiteral("DFT")).isEmpty()) << "nothing drafted behind the user's back";
        list()->selectAll();
        prompter->clear();
        click("ssrDelete");
        EXPECT_LT(clock->seconds() - before, 1);
    }
};

// The message is stored on the PC before the panel starts without a modem. Being a PC message, it
// is deleted, so only the confirmation question is shown.
TEST_F(NoModem, FromTheStart) {
    storeMessage(QStringLiteral("IBX"), QStringLiteral("REC READ"), QStringLiteral("+33611111111"),
                 QStringLiteral("26/03/01 09:00:00"), QStringLiteral("Kept on the PC"));
    startWithoutModem();
    loadToReady();
    sendAndDeleteAll();
    EXPECT_TRUE(pcTexts(QStringLiteral("IBX")).isEmpty());
    EXPECT_TRUE(listColumn(kMessage).isEmpty());
    EXPECT_EQ(shownMessages(), QStringList({"Delete the selected messages?"}));
}

// Here the listed messages are on the SIM, so after the confirmation the panel tells the user they
// were kept, and both rows remain.
TEST_F(NoModem, AfterAnUnplug) {
    ready();
    modem().unplug();
    port().setFailed(true);
    sendAndDeleteAll();
    EXPECT_EQ(listColumn(kMessage), QStringList({kChosen, kNeighbour})) << "the SIM's messages wait for the modem";
    EXPECT_EQ(shownMessages(), QStringList({QStringLiteral("Delete the selected messages?"),
                                            Get_Text(ctx, QStringLiteral("MBOX_SIM_SMS_KEPT_NO_MODEM"))}));
}

// The SIM's phonebook, read while loading, names the senders in the party column. It also turns
// the name Alice typed as a recipient into her number.
TEST_F(PanelUse, SimContactsNameMessagesAndRecipientsFromTheStart) {
    ready();
    EXPECT_EQ(listColumn(kParty), QStringList({"Bob", "Alice"}));
    find<QLineEdit>("txtSMSNo")->setText(QStringLiteral("Alice"));
    find<QPlainTextEdit>("txtMsg")->setPlainText(QStringLiteral("Hi"));
    click("ssrSendMsg");
    EXPECT_EQ(shownMessages(), QStringList({"Sending is complete."}));
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(sent()[0].toObject()[QStringLiteral("number")].toString(), QStringLiteral("+33612345678"));
}

// The cases show three stored forms. With a comma, the form is day/month/year ("01/01/26," reads
// 01 Jan 26). Without one, it is year/month/day ("26/12/13" reads 13 Dec 26), and so is the
// four-digit-year form. Text that does not parse is returned unchanged, and so is day 32. The sort
// key is yyyyMMddhhmmss, and an unknown month such as "Dex" gives an empty key.
TEST(PanelDateDisplay, EveryStoredFormReadsTheSame) {
    const std::pair<const char*, const char*> cases[] = {{"01/01/26, 12:10:00", "01 Jan 26 12:10:00"},
                                                         {"26/12/13 11:01:50", "13 Dec 26 11:01:50"},
                                                         {"2026/07/04 08:09:10", "04 Jul 26 08:09:10"},
                                                         {"04 Jul 26 08:09:10", "04 Jul 26 08:09:10"},
                                                         {"not a date", "not a date"},
                                                         {"32/01/26, 10:00:00", "32/01/26, 10:00:00"}};
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(smsDateDisplay(QLatin1String(stored)), QLatin1String(shown)) << stored;
    EXPECT_EQ(smsDateSortKey(QStringLiteral("13 Dec 26 11:01:50")), QStringLiteral("20261213110150"));
    EXPECT_EQ(smsDateSortKey(QStringLiteral("13 Dex 26 11:01:50")), QString());
}

TEST_F(PanelUse, DatesReadTheSameInTheListAndTheReaderAndStillSortByTime) {
    ready();
    panel->show();
    // A PC message stamped year first beside the SIM's day-first ones.
    storeMessage(QStringLiteral("IBX"), QStringLiteral("REC READ"), QStringLiteral("+33611111111"),
                 QStringLiteral("27/12/13 11:01:50"), QStringLiteral("From the PC"));
    click("ssrSMS");
    const QRegularExpression oneForm(
        QStringLiteral("^\\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d\\d "
                       "\\d\\d:\\d\\d:\\d\\d$"));
    for (const QString& shown : listColumn(kDateTime))
        EXPECT_TRUE(oneForm.match(shown).hasMatch()) << shown.toStdString();
    EXPECT_EQ(listColumn(kMessage).first(), QStringLiteral("From the PC")) << "newest first";
    EXPECT_EQ(listColumn(kDateTime).first(), QStringLiteral("13 Dec 27 11:01:50"));
    // After the click on the date column, the PC message is last. Sorted by the shown text, "13
    // Dec 27" would not land there, so the order comes from the time.
    panel->lvwDetail_ColumnClick(kDateTime);
    EXPECT_EQ(listColumn(kMessage).last(), QStringLiteral("From the PC")) << "sorted by time, not by the text";
    const int row = rowWithText(QStringLiteral("From the PC"));
    // Clicking the row opens it in the reader, whose received label uses the same form as the
    // list.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualRect(panel->lvwModel->index(row, kMessage)).center());
    EXPECT_EQ(find<QLabel>("lblSMSRecvTime")->text(), QStringLiteral("Received: 13 Dec 27 11:01:50"));
}

TEST_F(PanelUse, CaptionsTitlesAndTheComposerFollowWhatTheUserDid) {
    ready();
    // A received message filed in a folder is captioned as received.
    const int32_t folder = sms_folder_create(ctx, 0);
    panel->Form_Resize();
    select(kChosen);
    // The empty callback drags with nothing happening in between, filing the chosen message in the
    // folder.
    dragSelectionOn(smsFolderKey(folder), [] {});
    tree()->setCurrentItem(node(smsFolderKey(folder)));
    list()->setCurrentIndex(panel->lvwModel->index(0, 0));
    EXPECT_EQ(find<QLabel>("lblSMSFrom")->text(), QStringLiteral("From: Bob"));
    EXPECT_TRUE(find<QLabel>("lblSMSRecvTime")->text().startsWith(QStringLiteral("Received: ")));

    // A new folder is the list shown, under its own title.
    tree()->setCurrentItem(node(QStringLiteral("2X")));
    click("lblNewFolder");
    EXPECT_EQ(find<QLabel>("lblListViewTitle")->text(), QStringLiteral("Folder"));

    // A group without members is told, not passed over in silence.
    ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into tblgroup (GroupType, GroupName) values ('UserGroup', "
                                                "'Empty')")),
              1);
    prompter->clear();
    find<QLineEdit>("txtSMSNo")->setText(QStringLiteral("Empty"));
    find<QPlainTextEdit>("txtMsg")->setPlainText(QStringLiteral("Anyone?"));
    click("ssrSendMsg");
    EXPECT_EQ(shownMessages(), QStringList({"Empty has no members."}));

    // Sending a card needs a card.
    prompter->clear();
    // The card is sent from phone mode, and with no card the user is told and nothing is sent.
    click("ssrPhone");
    click("ssrSendBusinessCard");
    EXPECT_EQ(shownMessages(), QStringList({"There is no business card to send."}));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(PanelUse, TextTypedWhileTheSimIsListedIsKept) {
    // load() without loadToReady() leaves the SIM listing unfinished. "fault silent on" makes the
    // modem stop answering, so each timer tick below retries the listing while the user types.
    start();
    load();
    sim::runControl(modem(), "fault silent on");
    tree()->setCurrentItem(node(QStringLiteral("2X")));
    find<QLineEdit>("txtSMSNo")->setText(QStringLiteral("0611111111"));
    find<QPlainTextEdit>("txtMsg")->setPlainText(QStringLiteral("Written during loading"));
    for (int tick = 0; tick < 3; ++tick) panel->tmr_SMS_Timer();
    EXPECT_EQ(find<QPlainTextEdit>("txtMsg")->toPlainText(), QStringLiteral("Written during loading"));
    EXPECT_EQ(find<QLineEdit>("txtSMSNo")->text(), QStringLiteral("0611111111"));
    // Node 2X is the outbox, chosen before the retries.
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("OBX")) << "the retries leave the box chosen";
    EXPECT_EQ(find<QLabel>("lblListViewTitle")->text(), QStringLiteral("Outbox"));
}

TEST_F(PanelUse, TheKeyboardMovesThroughTheTreeAndTheList) {
    ready();
    panel->show();
    list()->setFocus();
    list()->setCurrentIndex(panel->lvwModel->index(0, 0));
    // Moving the current row with the keyboard shows that row's text in the composer.
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(find<QPlainTextEdit>("txtMsg")->toPlainText(), listColumn(kMessage).at(1));
    QTest::keyClick(list(), Qt::Key_Up);
    EXPECT_EQ(find<QPlainTextEdit>("txtMsg")->toPlainText(), listColumn(kMessage).at(0));

    tree()->setFocus();
    // One step down from the node current after loading leads to the outbox.
    QTest::keyClick(tree(), Qt::Key_Down);
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("OBX"));
    EXPECT_EQ(find<QLabel>("lblListViewTitle")->text(), QStringLiteral("Outbox"));

    // A click on a node shows it.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualItemRect(node(QStringLiteral("1X"))).center());
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("IBX"));
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualItemRect(node(QStringLiteral("3X"))).center());
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("DFT"));

    // Enter and Space act as a click on the launchers.
    QTest::keyClick(find<QToolButton>("ssrPhone"), Qt::Key_Space);
    // Mode "P" is the phone view opened by the launcher.
    EXPECT_EQ(panel->mode(), QStringLiteral("P"));
}

// A screen reader acts through the controls' accessible actions.
TEST_F(PanelUse, AScreenReaderUsesTheLaunchersRowsNodesAndStatus) {
    ready();
    panel->show();
    QAccessibleInterface* phone = QAccessible::queryAccessibleInterface(find<QToolButton>("ssrPhone"));
    ASSERT_TRUE(phone && phone->actionInterface());
    EXPECT_TRUE(phone->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The launcher offers press but not toggle. After a press it must not stay down.
    EXPECT_FALSE(phone->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    phone->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(panel->mode(), QStringLiteral("P"));
    EXPECT_FALSE(find<QToolButton>("ssrPhone")->isDown());

    QAccessibleInterface* sms = QAccessible::queryAccessibleInterface(find<QToolButton>("ssrSMS"));
    sms->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(panel->mode(), QStringLiteral("M"));

    // A row the screen reader selects is shown. The reader acts on what is painted.
    panel->grab();
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list());
    ASSERT_TRUE(rows && rows->tableInterface());
    // Row 1 is the second row. Selecting it through the table interface must load that message, as
    // a click would.
    ASSERT_TRUE(rows->tableInterface()->selectRow(1));
    EXPECT_EQ(find<QPlainTextEdit>("txtMsg")->toPlainText(), listColumn(kMessage).at(1));

    // A node the screen reader selects switches the list.
    panel->grab();
    QAccessibleInterface* nodes = QAccessible::queryAccessibleInterface(tree());
    ASSERT_TRUE(nodes && nodes->tableInterface());
    // Row 2 of the tree's table interface leads to the drafts box.
    ASSERT_TRUE(nodes->tableInterface()->selectRow(2));
    EXPECT_EQ(panel->currentListCode(), QStringLiteral("DFT"));

    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(find<QLabel>("lblStatus"));
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Ready"));
}

TEST_F(PanelUse, APhonebookListShowsWhatAnotherWindowAdded) {
    ready();
    click("ssrPhone");
    // Node 5X is the PC phonebook, whose list code is PCPBK.
    tree()->setCurrentItem(node(QStringLiteral("5X")));
    ASSERT_EQ(panel->currentListCode(), QStringLiteral("PCPBK"));
    clsWMContact added(ctx);
    added.append(
        {QStringLiteral("PC"), QString(), QStringLiteral("Dora"), QStringLiteral("0655555555"), QStringLiteral("129")});
    ASSERT_TRUE(added.InsertDB());
    // Activating the window must reload the list, so that a contact added by another window shows
    // up.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(panel.get(), &activate);
    EXPECT_EQ(listColumn(0), QStringList({"Dora"}));
}

TEST_F(PanelUse, ANumberFromAMessageOrTheDialBoxIsSavedAsAContact) {
    ready();
    // The save button stays disabled until a message with a number is current.
    EXPECT_FALSE(find<QPushButton>("cmdSaveContact")->isEnabled());
    QStringList asked;
    // The injected saver records each number it is asked about and stores it as contact Eve. Its
    // return value is that of the database insert.
    panel->setContactSaver([&](const QString& number) {
        asked << number;
        clsWMContact c(ctx);
        c.append({QStringLiteral("PC"), QString(), QStringLiteral("Eve"), number, QStringLiteral("129")});
        return c.InsertDB();
    });
    storeMessage(QStringLiteral("IBX"), QStringLiteral("REC READ"), QStringLiteral("+33644444444"),
                 QStringLiteral("26/12/13 11:01:50"), QStringLiteral("Who am I?"));
    click("ssrSMS");
    list()->setCurrentIndex(panel->lvwModel->index(rowWithText(QStringLiteral("Who am I?")), 0));
    click("cmdSaveContact");
    EXPECT_EQ(asked, QStringList({"+33644444444"}));
    // Once saved, the message's party cell names the new contact instead of the number.
    EXPECT_EQ(panel->lvwModel->row(rowWithText(QStringLiteral("Who am I?"))).cells.value(kParty),
              QStringLiteral("Eve"));
    click("ssrPhone");
    find<QLineEdit>("txtPhoneNo")->setText(QStringLiteral("0677777777"));
    // In phone mode, the number comes from the dial box instead of a message.
    click("lblSaveContact");
    EXPECT_EQ(asked.last(), QStringLiteral("0677777777"));
}

}  // namespace

// This test lies outside the anonymous namespace, yet it uses the PanelUse fixture declared inside
// it.
TEST_F(PanelUse, ARingingCallsPadLeavesTheListItsWidth) {
    ready();
    panel->show();
    QWidget* detail = find<QWidget>("fraDetail");
    const int room = detail->width();
    ASSERT_GT(room, 0);
    modem().ring(QStringLiteral("+33612345678"));
    pumpEvents(5);
    // The call status timer is run by hand so the ringing call shows the dial pad.
    panel->tmr_CallStatus_Timer();
    ASSERT_TRUE(find<QFrame>("fraDialPad")->isVisibleTo(panel.get()));
    // The layout is activated so that the minimum size hint includes the pad that was just shown.
    detail->layout()->activate();
    // The pad fits in the reader's room, so the splitter need take nothing from the list.
    EXPECT_LE(detail->minimumSizeHint().width(), room);
}
