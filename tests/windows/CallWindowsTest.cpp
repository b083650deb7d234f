/*
 * Tests the call register window and the call options window once they are installed on the loaded
 * panel, against the simulated modem. The fixture puts extra missed-call and received-call entries
 * into the simulator before it starts. Its helpers open a register and read its rows, dial calls
 * the far end answers, and set up one held and one active call with the options window open. Most
 * checks count the commands the modem has heard before an action and inspect only what came after
 * it. They then compare the windows, the program's own state and the simulator's state. A
 * parameterized suite repeats one check over four option buttons and requires the program's call
 * list to match the modem's after each.
 */
#include "link/clsWMModem.h"
#include "modemsim/Control.h"
#include "shell/PanelFixture.h"
#include "windows/calls/CallWindows.h"
#include "windows/calls/frmCallOptions.h"
#include "windows/calls/frmCalls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace dm;
using namespace dm::test;

namespace {

// The panel loaded with the call windows installed on it; a second missed call and a received one.
class CallWindows : public PanelFixture {
  protected:
    // The phonebooks are filled in `setup.sim` before `start()`, so the simulator begins with
    // them. The missed call goes in at index 4 and the tests expect indexes 1 and 4 to be listed.
    // The received number has type 145 and is expected back with a leading plus.
    void SetUp() override {
        setup.sim.phonebooks[QStringLiteral("MC")].entries.insert(4,
                                                                  sim::PhonebookEntry{QStringLiteral("0699"), 129, {}});
        setup.sim.phonebooks[QStringLiteral("RC")].entries.insert(
            1, sim::PhonebookEntry{QStringLiteral("33612345678"), 145, {}});
        start();
        installCallWindows(ctx, *panel);  // before loading ends, which enables the launchers
        loadToReady();
    }
    QString status() const { return panel->lblStatus->text(); }
    // A count taken before an action, together with `heardSince(count)` after it, limits a check
    // to the commands that action sent.
    qsizetype heardCount() const { return heard().size(); }
    QList<QByteArray> heardSince(qsizetype from) const { return heard().mid(from); }

    frmCalls& registers() {
        // The window is found by object name among the panel's children, and the cast relies on
        // that name belonging to a frmCalls.
        auto* w = static_cast<frmCalls*>(panel->findChild<QWidget*>(QStringLiteral("frmCalls")));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    frmCallOptions& options() {
        auto* w = static_cast<frmCallOptions*>(panel->findChild<QWidget*>(QStringLiteral("frmCallOptions")));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Opens the registers from the panel and shows the one whose tree text is `text`.
    void showRegister(const QString& text) {
        // Every tree node whose text matches is clicked, and then one manual tick of the load
        // timer takes in the listing the click asked for.
        panel->ssrCallData->click();
        ASSERT_TRUE(registers().isVisible());
        for (QTreeWidgetItem* node : registers().tvwSetting->findItems(text, Qt::MatchExactly | Qt::MatchRecursive))
            registers().tvwSetting_NodeClick(node);
        registers().tmrLoad_Timer();
    }
    QStringList column(int c) {
        // The cells come from each row's Qt::UserRole data, not from the text it displays.
        QStringList cells;
        for (int i = 0; i < registers().lvwDetail->topLevelItemCount(); ++i)
            cells << registers().lvwDetail->topLevelItem(i)->data(c, Qt::UserRole).toString();
        return cells;
    }
    void dialAnswered(const QString& number) {
        // Events are pumped so that the dial reaches the simulator before the far end answers.
        // They are pumped again so that the program handles the answer.
        panel->txtPhoneNo->setText(number);
        panel->lblMakeCall->click();
        pumpEvents(20);
        modem().farEndAnswers();
        pumpEvents(5);
    }
    // One call held (the first), one active (the second), and the options window open on them.
    void twoCallsWithOptions() {
        // After the second call is answered, the status line shows the first call held and the
        // second active.
        dialAnswered(QStringLiteral("0612345679"));
        dialAnswered(QStringLiteral("+4915112345678"));
        panel->tmr_CallStatus_Timer();
        ASSERT_EQ(status(), QStringLiteral("Active Call: +4915112345678, Held Call: 0612345679"));
        panel->lblModemPhone->click();
        ASSERT_TRUE(options().isVisible());
        ASSERT_TRUE(options().Timer1.isActive());
        ASSERT_EQ(options().Timer1.interval(), 288);
        // Opening the window starts Timer1 at 288 ms. One manual tick fills the call list, and the
        // tests then expect an interval of 3456.
        options().Timer1_Timer();
    }
    QStringList listedCalls() {
        QStringList lines;
        for (int i = 0; i < options().lstCalls->count(); ++i) {
            QString line = options().lstCalls->item(i)->text();
            // The isolate characters U+2068 and U+2069 around each number are removed, so the
            // lines compare as plain text.
            lines << line.remove(QChar(0x2068)).remove(QChar(0x2069));  // the direction marks
        }
        return lines;
    }
};

// The calls as the program keeps them and as the modem lists them: number and active or held.
QStringList programCalls(const Deskmate& ctx) {
    // A call whose status is "2" counts as active, and any other status counts as held, so both
    // lists use the same words.
    QStringList calls;
    for (const clsWMCall& c : ctx.gclsModem->calls())
        calls << c.strCallPhone +
                     (c.strCallStatus == QLatin1String("2") ? QStringLiteral(" active") : QStringLiteral(" held"));
    return calls;
}
QStringList modemCalls(sim::Modem& modem) {
    QStringList calls;
    for (const sim::Call& c : modem.calls()) {
        // A type-145 number without a plus is given one, so the simulator's form matches the
        // program's. For example, type 145 with "4915112345678" and state 0 becomes
        // "+4915112345678 active". Any state other than 0 counts as held.
        const QString number = c.type == 145 && !c.number.startsWith(u'+') ? u'+' + c.number : c.number;
        calls << number + (c.state == 0 ? QStringLiteral(" active") : QStringLiteral(" held"));
    }
    return calls;
}

TEST_F(CallWindows, TheMissedCallRegisterIsReadToItsSizeAndListedByName) {
    const qsizetype before = heardCount();
    showRegister(QStringLiteral("Missed calls"));
    const QList<QByteArray> sent = heardSince(before);
    // The read must directly follow the selection of the MC book. It must ask for entries 1 to 10.
    const qsizetype select = sent.indexOf("AT+CPBS=\"MC\"");
    ASSERT_GE(select, 0);
    EXPECT_EQ(sent.indexOf("AT+CPBR=1,10"), select + 1) << "n is the register's size";
    EXPECT_EQ(registers().sspTitle->text(), QStringLiteral("Missed calls"));
    // The entry with no name in the phonebook is listed as "<Unknown>".
    EXPECT_EQ(column(0), QStringList({"Bob", "<Unknown>"}));
    EXPECT_EQ(column(1), QStringList({"0612345679", "0699"}));
    EXPECT_EQ(column(3), QStringList({"1", "4"}));
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
    EXPECT_EQ(status(), QStringLiteral("Ready"));
}

TEST_F(CallWindows, DeletingAnEntryAsksFirstAndNamesItsIndex) {
    showRegister(QStringLiteral("Missed calls"));
    registers().lvwDetail->setCurrentItem(registers().lvwDetail->topLevelItem(1));
    qsizetype before = heardCount();
    prompter->answerMessage(Prompter::No);
    // The selected row is the second one, index 4. With No nothing is sent; with Yes the book is
    // selected and index 4 is written with no data, which removes it.
    registers().lvwDetail_KeyDown(46);
    EXPECT_EQ(heardCount(), before) << "No sends nothing";
    EXPECT_TRUE(prompter->wasShown(QStringLiteral("Delete the selected contacts?")));

    prompter->answerMessage(Prompter::Yes);
    registers().lvwDetail_KeyDown(46);
    const QList<QByteArray> sent = heardSince(before);
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.mid(0, 2), (QList<QByteArray>{"AT+CPBS=\"MC\"", "AT+CPBW=4"}));
    // One tick relists the register without the removed entry.
    registers().tmrLoad_Timer();
    EXPECT_EQ(column(1), QStringList({"0612345679"}));

    // Clearing the whole register.
    before = heardCount();
    prompter->answerMessage(Prompter::Yes);
    registers().cmdDeleteAll->click();
    // Deleting everything sends the single WDCP command for the MC book, and the simulator's book
    // ends up empty.
    EXPECT_EQ(heardSince(before), (QList<QByteArray>{"AT+WDCP=\"MC\""}));
    EXPECT_EQ(registers().lvwDetail->topLevelItemCount(), 0);
    EXPECT_TRUE(prompter->wasShown(QStringLiteral("The contact has been deleted.")));
    EXPECT_TRUE(modem().sim().phonebooks[QStringLiteral("MC")].entries.isEmpty());
}

TEST_F(CallWindows, ClosingAfterTheReceivedCallsSelectsTheSimPhonebookAgain) {
    showRegister(QStringLiteral("Received calls"));
    EXPECT_EQ(column(1), QStringList({"+33612345678"}));
    EXPECT_EQ(ctx.gclsModem->strCurrPhoneBook, QStringLiteral("\"RC\""));
    const qsizetype before = heardCount();
    // Closing the window after the RC book was read selects SM again. The program's current book
    // and the simulator's profile both follow.
    registers().cmdClose->click();
    EXPECT_FALSE(registers().isVisible());
    EXPECT_EQ(heardSince(before), (QList<QByteArray>{"AT+CPBS=\"SM\""}));
    EXPECT_EQ(ctx.gclsModem->strCurrPhoneBook, QStringLiteral("\"SM\""));
    EXPECT_EQ(modem().profile().phonebook, QStringLiteral("SM"));
}

TEST_F(CallWindows, ADoubleClickOnAnEntryDialsItThroughThePanel) {
    showRegister(QStringLiteral("Received calls"));
    registers().lvwDetail->setCurrentItem(registers().lvwDetail->topLevelItem(0));
    // The number is dialled as a voice call (the trailing ';') and is copied into the panel's
    // number box. The simulator then holds exactly one call.
    registers().lvwDetail_DblClick();
    EXPECT_TRUE(heard().contains("ATD+33612345678;"));
    EXPECT_EQ(panel->txtPhoneNo->text(), QStringLiteral("+33612345678"));
    EXPECT_EQ(modem().calls().size(), 1);
}

TEST_F(CallWindows, ARegisterThatCannotBeReadSaysSo) {
    // The simulator's silent fault is switched on before the register is opened. The node click
    // then ends at once with the error title, no load timer, and the busy flag cleared.
    sim::runControl(modem(), "fault silent on");
    panel->ssrCallData->click();
    for (QTreeWidgetItem* node :
         registers().tvwSetting->findItems(QStringLiteral("Call lists"), Qt::MatchExactly | Qt::MatchRecursive))
        registers().tvwSetting_NodeClick(node);
    EXPECT_EQ(registers().sspTitle->text(), QStringLiteral("The phonebook could not be read."));
    EXPECT_FALSE(registers().tmrLoad.isActive());
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
}

TEST_F(CallWindows, AReadThatNeverEndsGivesUpAfterTwentyOneTicks) {
    panel->ssrCallData->click();
    // Page "7X" starts a read that polls every 2000 ms and sets the busy flag.
    registers().selectPage(QStringLiteral("7X"));
    ASSERT_TRUE(registers().tmrLoad.isActive());
    EXPECT_EQ(registers().tmrLoad.interval(), 2000);
    EXPECT_TRUE(ctx.gblnPhoneBookBusy) << "the call-status timer keeps off the line";
    // The listing's end never comes.
    ctx.gclsModem->strSendCmdHdr = QStringLiteral("AT+CPBR=");
    // The loop runs ticks 1 to 20, and each one keeps loading. The 21st tick, just below, gives up
    // and clears the busy flag.
    for (int tick = 1; tick < 21; ++tick) {
        registers().tmrLoad_Timer();
        ASSERT_TRUE(registers().tmrLoad.isActive()) << tick;
        EXPECT_EQ(registers().sspTitle->text(), QStringLiteral("Loading..."));
    }
    registers().tmrLoad_Timer();
    EXPECT_FALSE(registers().tmrLoad.isActive());
    EXPECT_EQ(registers().sspTitle->text(), QStringLiteral("The phonebook could not be read."));
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
}

TEST_F(CallWindows, TwoCallsAreListedSwappedAndTheOptionsWindowRestartsCellReportsOnClosing) {
    const qsizetype before = heardCount();
    twoCallsWithOptions();
    // Opening the options window sent AT+CCED=2.
    EXPECT_TRUE(heardSince(before).contains("AT+CCED=2"));
    EXPECT_EQ(listedCalls(), QStringList({"1. 0612345679 (Held)", "2. +4915112345678 (Active)"}));
    EXPECT_EQ(options().Timer1.interval(), 3456);

    const qsizetype beforeSwap = heardCount();
    options().cmdSwap->click();
    // A swap sends CHLD=2 first and sets Timer1 to 1 ms, so the next tick relists at once with the
    // roles exchanged. The panel's status line follows the swap.
    EXPECT_EQ(heardSince(beforeSwap).first(), QByteArray("AT+CHLD=2"));
    EXPECT_EQ(options().Timer1.interval(), 1) << "the list refreshes at once";
    options().Timer1_Timer();
    EXPECT_EQ(listedCalls(), QStringList({"1. 0612345679 (Active)", "2. +4915112345678 (Held)"}));
    EXPECT_EQ(status(), QStringLiteral("Active Call: 0612345679, Held Call: +4915112345678"));

    options().cmdClose->click();
    EXPECT_FALSE(options().isVisible());
    EXPECT_FALSE(options().Timer1.isActive());
    // Closing stops Timer1, and the last command sent is AT+CCED=1,8.
    EXPECT_EQ(heard().last(), QByteArray("AT+CCED=1,8"));
}

TEST_F(CallWindows, TheTransferNeedsExactlyOneActiveAndOneHeldCall) {
    twoCallsWithOptions();
    options().cmdECT->click();
    // With one active and one held call, ECT sends CHLD=4, and after one tick neither the window
    // nor the simulator has a call left.
    EXPECT_TRUE(heard().contains("AT+CHLD=4"));
    options().Timer1_Timer();
    EXPECT_TRUE(listedCalls().isEmpty());
    EXPECT_TRUE(modem().calls().isEmpty());
}

TEST_F(CallWindows, TheTransferIsRefusedForAConferenceAndNothingIsSent) {
    twoCallsWithOptions();
    // After the calls are joined, the refusal shows exactly one Critical message. Only the status
    // poll (AT+CLCC) goes out, and both calls remain.
    Calls(ctx).Modem_ManageCall(QStringLiteral("3"), 0);  // both calls joined, none held
    prompter->clear();
    options().cmdECT->click();
    EXPECT_EQ(heard().last(), QByteArray("AT+CLCC"));
    EXPECT_FALSE(heard().contains("AT+CHLD=4"));
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().text, QStringLiteral("ECT cannot be processed!"));
    EXPECT_EQ(prompter->shown().first().style, int(Prompter::Critical));
    EXPECT_EQ(modem().calls().size(), 2);
}

TEST_F(CallWindows, EndingCallsAndPreparingANewOne) {
    twoCallsWithOptions();
    // Ending the active call sends CHLD=1, which leaves the held call as the only one, now active.
    options().cmdEndCall->click();
    EXPECT_EQ(heard().last(), QByteArray("AT+CLCC")) << "the panel's status is refreshed";
    EXPECT_TRUE(heard().contains("AT+CHLD=1"));
    options().Timer1_Timer();
    EXPECT_EQ(listedCalls(), QStringList({"1. 0612345679 (Active)"}));

    options().cmdMakeNewCall->click();
    EXPECT_EQ(status(), QStringLiteral("Making new call. Enter the number and hit the green button"));

    // End-all sends ATH. After a tick the list is empty and the status is Ready.
    options().cmdEndAllCalls->click();
    EXPECT_TRUE(heard().contains("ATH"));
    options().Timer1_Timer();
    EXPECT_TRUE(listedCalls().isEmpty());
    EXPECT_EQ(status(), QStringLiteral("Ready"));
}

// Each action of the call options window, told to the modem directly, leaves the program's call
// list the modem's own; once no call is left the panel stops polling and keeps its status line.
class CallOptionsAction : public CallWindows, public ::testing::WithParamInterface<const char*> {};

TEST_P(CallOptionsAction, LeavesTheProgramsCallListAsTheModemsOwn) {
    twoCallsWithOptions();
    // The button is found by the object name the test is given, and it receives a real mouse
    // click. The two call lists are compared right away and again after one Timer1 tick.
    QTest::mouseClick(options().findChild<QPushButton*>(QLatin1String(GetParam())), Qt::LeftButton);
    EXPECT_EQ(programCalls(ctx), modemCalls(modem()));
    options().Timer1_Timer();
    EXPECT_EQ(programCalls(ctx), modemCalls(modem()));
    // Swap leaves calls on the modem, so the checks stop there. The other buttons continue to the
    // no-call checks.
    if (!modem().calls().isEmpty()) return;
    panel->tmr_CallStatus_Timer();
    EXPECT_EQ(status(), QStringLiteral("Ready"));
    // A status set from elsewhere must survive three call-status ticks and one options tick. None
    // of these ticks polls with CLCC.
    panel->setStatus(QStringLiteral("New message from Bob"));
    const qsizetype before = heardCount();
    for (int tick = 0; tick < 3; ++tick) panel->tmr_CallStatus_Timer();
    EXPECT_FALSE(heardSince(before).contains("AT+CLCC")) << "no polling without a call";
    options().Timer1_Timer();
    EXPECT_EQ(status(), QStringLiteral("New message from Bob"));
    // With no call, the reject button sends neither ATH nor CHLD=1.
    panel->lblRejectCall->click();
    EXPECT_FALSE(heardSince(before).contains("ATH"));
    EXPECT_FALSE(heardSince(before).contains("AT+CHLD=1"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, CallOptionsAction,
                         ::testing::Values("cmdSwap", "cmdEndCall", "cmdEndAllCalls", "cmdECT"));

TEST_F(CallWindows, TheNewCallHintStaysUntilTheCallsChange) {
    twoCallsWithOptions();
    const QString hint = QStringLiteral("Making new call. Enter the number and hit the green button");
    QTest::mouseClick(options().cmdMakeNewCall, Qt::LeftButton);
    EXPECT_EQ(status(), hint);
    // The hint survives a tick of each timer while the calls are unchanged.
    options().Timer1_Timer();
    panel->tmr_CallStatus_Timer();
    EXPECT_EQ(status(), hint);
    // Removing the last call, the active one, from the simulator changes the calls. The next poll
    // replaces the hint with the held call.
    modem().calls().removeLast();  // the far end hangs up
    panel->tmr_CallStatus_Timer();
    EXPECT_EQ(status(), QStringLiteral("Call on hold : 0612345679"));
}

TEST_F(CallWindows, ARegisterClickedAgainOrAfterReopeningIsReadAgain) {
    showRegister(QStringLiteral("Missed calls"));
    QTreeWidget* tree = registers().tvwSetting;
    QTreeWidgetItem* missed = registers().node(QStringLiteral("6X"));
    const auto clickMissed = [&] {
        const qsizetype before = heardCount();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(missed).center());
        // Clicking the register's node counts how many times the full read went out. Exactly one
        // read is expected each time.
        return heardSince(before).count("AT+CPBR=1,10");
    };
    EXPECT_EQ(clickMissed(), 1) << "the register shown, clicked again";
    registers().tmrLoad_Timer();
    registers().close();
    // When the registers are reopened, they return to the register shown last, and clicking it
    // reads it again.
    panel->ssrCallData->click();
    EXPECT_EQ(clickMissed(), 1) << "the register shown last time, after reopening";
    registers().tmrLoad_Timer();
    EXPECT_EQ(column(1), QStringList({"0612345679", "0699"}));

    // Only a double-click dials: not Enter.
    registers().lvwDetail->setCurrentItem(registers().lvwDetail->topLevelItem(1));
    // Return on the selected row must not dial.
    QTest::keyClick(registers().lvwDetail, Qt::Key_Return);
    EXPECT_FALSE(heard().contains("ATD0699;"));
    const QPoint at = registers().lvwDetail->visualItemRect(registers().lvwDetail->topLevelItem(1)).center();
    // The single click first makes the row current, and then the double-click dials its number,
    // 0699.
    QTest::mouseClick(registers().lvwDetail->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(registers().lvwDetail->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(heard().contains("ATD0699;"));
}

}  // namespace
