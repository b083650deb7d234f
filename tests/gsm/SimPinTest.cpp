/*
 * Exercises the SIM PIN service against the simulated modem. It covers the start-up check, which
 * asks the user for a PIN or PUK through the fake prompter, and the answers to AT+CPIN? as the
 * engine dispatches them. It also covers the wait for a chipset that restarts after its radio is
 * switched on, and the switching and changing of the PIN. Tests queue the user's entries with
 * answer() before the code under test opens its entry windows. They then compare the codes the
 * modem heard, the messages shown and the simulated SIM.
 */
#include "GsmFixture.h"
#include "gsm/SimPin.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace dm;
using namespace dm::test;

namespace {

// A modem fresh from power-up (echo on, errors not numeric) whose SIM asks for PIN 1234.
class SimPinTest : public GsmFixture {
  protected:
    SimPinTest() {
        setup.sim.pinRequest = true;
        setup.sim.pin = QStringLiteral("1234");
        // Each text is "text of" plus its key, so an expected message names the key that produced
        // it.
        for (const char* key : {"BAD_PIN", "BAD_PIN_PUK", "ERROR_SIM_PIN", "ERROR_SIM_PUK", "ENTER_PIN_QUIT",
                                "BAD_SIM_ERROR_13", "SIM_PIN_DISABLED_OK", "CHANGE_PIN_SUCCESSFUL"})
            ctx.gcolText.insert(key, QStringLiteral("text of ") + key);
        // Every entry prompt is expected to start with this text, two carriage returns and the
        // code asked for, as in "Please enter\r\r SIM PIN".
        ctx.gcolText.insert("MBOX_ENTER", "Please enter");
    }
    // What followed "AT+CPIN=" in each command sent.
    QList<QByteArray> pinsSent() const {
        QList<QByteArray> sent;
        for (const QByteArray& c : heard())
            if (c.startsWith("AT+CPIN=")) sent << c.mid(8);
        return sent;
    }
    void answer(std::initializer_list<const char*> entries) {
        // Entries are taken in order by the windows the code opens. In these tests a window opened
        // with nothing queued counts as cancelled.
        for (const char* e : entries) prompter->answerText(QString::fromLatin1(e));
    }
};

}  // namespace

TEST_F(SimPinTest, StartupAsksForThePinAndKeepsItOutOfTheTrace) {
    start();
    ctx.gintTraceLevel = 3;  // every command sent goes to the event file
    // "12a4" has a letter and "123" is short, so each is refused with ERROR_SIM_PIN and never
    // sent. The third entry is sent trimmed, as "1234".
    answer({"12a4", "123", " 1234 "});
    const qint64 before = clock->elapsedMs();
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Ready);
    // Ending well under a second shows each status query ended on its "+CPIN:" line rather than
    // waiting out a time-out.
    EXPECT_LT(clock->elapsedMs() - before, 1000);        // the "+CPIN:" line ends each query, no time-out
    EXPECT_EQ(pinsSent(), QList<QByteArray>({"1234"}));  // refused entries never reach the modem
    EXPECT_EQ(messages(), QStringList({"text of ERROR_SIM_PIN", "text of ERROR_SIM_PIN"}));
    EXPECT_EQ(prompter->shown().first().text, QStringLiteral("Please enter\r\r SIM PIN"));
    EXPECT_TRUE(modem().simReady());
    // At trace level 3 the sent PIN appears masked as four stars, and its digits appear nowhere in
    // the event file.
    EXPECT_TRUE(eventFile().contains(QStringLiteral("AT+CPIN=****")));
    EXPECT_FALSE(eventFile().contains(QStringLiteral("1234")));
    // A SIM that became ready leaves modem state 0.
    EXPECT_EQ(ctx.gintModemState, 0);
}

TEST_F(SimPinTest, WrongPinsBlockTheSimAndThePukUnblocksIt) {
    start();
    answer({"1111", "2222", "3333"});  // the third one blocks the PIN
    answer({"87654321", "4321"});      // a wrong PUK
    answer({"1234567", "4321"});       // too short: refused in the window
    answer({"12345678", "4321"});
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Ready);
    // A PUK goes to the modem with the new PIN as "PUK,PIN"; the seven-digit PUK never appears.
    EXPECT_EQ(pinsSent(), QList<QByteArray>({"1111", "2222", "3333", "87654321,4321", "12345678,4321"}));
    EXPECT_EQ(messages(),
              QStringList({"text of BAD_PIN", "text of BAD_PIN", "text of BAD_PIN_PUK", "text of ERROR_SIM_PUK"}));
    // At least one window asked for the PUK; its prompt may carry more text after the code name.
    EXPECT_TRUE(std::any_of(prompter->shown().begin(), prompter->shown().end(), [](const FakePrompter::Shown& s) {
        return s.text.startsWith(QStringLiteral("Please enter\r\r SIM PUK"));
    }));
    EXPECT_TRUE(modem().simReady());
    // The simulated SIM ends with the new PIN set along with the PUK.
    EXPECT_EQ(modem().sim().pin, QStringLiteral("4321"));
}

TEST_F(SimPinTest, CancellingThePinEndsTheProgram) {
    start();
    // With no entry queued the PIN window is cancelled: the check returns Quit, shows
    // ENTER_PIN_QUIT, exits the UI once and sends nothing.
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Quit);
    EXPECT_EQ(messages(), QStringList({"text of ENTER_PIN_QUIT"}));
    EXPECT_EQ(ui->exits, 1);
    EXPECT_TRUE(pinsSent().isEmpty());
}

TEST_F(SimPinTest, ASimThatDiesOnAWrongPukEndsTheProgram) {
    // No PIN tries are left and only one PUK try remains, so the PUK window opens first.
    setup.sim.pinLeft = 0;
    setup.sim.pukLeft = 1;
    start();
    answer({"11111111", "1234"});
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Quit);
    // The wrong PUK uses up the SIM, which is reported with BAD_SIM_ERROR_13 and ends the program.
    EXPECT_EQ(messages(), QStringList({"text of BAD_SIM_ERROR_13"}));
}

TEST_F(SimPinTest, WithoutASimTheProgramRunsWithoutSimServices) {
    setup.sim.present = false;
    start();
    // Without a SIM the check returns NotReady, sets modem state 2 and opens no window.
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::NotReady);
    EXPECT_EQ(ctx.gintModemState, 2);
    EXPECT_TRUE(prompter->shown().isEmpty());
}

namespace {
// One answer to AT+CPIN? with the expected dispatch result, the prompt expected first, and the
// entries the user gives.
struct LockCase {
    const char* name;
    QString reply;
    int16_t result;
    QString prompt;  // the entry window's prompt, empty when none opens
    QStringList entries;
};
}  // namespace

// The busy code 515 is returned as is. READY alone returns 1 and READY with OK returns 2. A PIN2
// or PUK request opens its window and returns -1 once the entries are sent. A cancelled window or
// another error returns 0.
TEST_F(SimPinTest, SimLockResponseThroughTheEngine) {
    configured();
    start();
    const LockCase cases[] = {
        {"modem still busy", "\r\n+CME ERROR: 515\r\n", 515, "", {}},
        {"ready", "\r\n+CPIN: READY\r\n", 1, "", {}},
        {"ready with OK", "\r\n+CPIN: READY\r\n\r\nOK\r\n", 2, "", {}},
        {"PIN2 asked", "\r\n+CPIN: SIM PIN2\r\n", -1, "Please enter\r\r SIM PIN2", {"1111"}},
        {"PUK required", "\r\n+CME ERROR: 12\r\n", -1, "Please enter\r\r SIM PUK", {"12345678", "4321"}},
        {"PIN window cancelled", "\r\n+CPIN: SIM PIN\r\n", 0, "Please enter\r\r SIM PIN", {}},
        {"other error", "\r\n+CME ERROR: 10\r\n", 0, "", {}},
    };
    for (const auto& c : cases) {
        // Each case starts from a cleared SIM state, modem state 0 and a fresh prompter, so one
        // case's windows and entries cannot leak into the next.
        ctx.gstrSIMState.clear();
        ctx.gintModemState = 0;
        prompter = std::make_shared<FakePrompter>();
        ctx.prompter = prompter;
        for (const QString& e : c.entries) prompter->answerText(e);
        EXPECT_EQ(dispatch(QStringLiteral("AT+CPIN?\r"), c.reply), c.result) << c.name;
        const auto& shown = prompter->shown();
        // Only the length of the expected prompt is compared, since the PUK window's text goes on
        // past "SIM PUK".
        EXPECT_EQ(shown.isEmpty() ? QString() : shown.first().text.left(c.prompt.size()), c.prompt) << c.name;
    }
    EXPECT_EQ(ctx.gintModemState, 2);  // from the last case
    // The PIN2 entry was sent alone and the PUK with its new PIN; the cancelled and error cases
    // sent nothing.
    EXPECT_EQ(pinsSent(), QList<QByteArray>({"1111", "12345678,4321"}));
}

// The modem answers "AT+CPIN?" with the state line alone; the engine's read ends on it.
TEST_F(SimPinTest, StatusQueryThroughTheEngineEndsOnTheStateLine) {
    configured();
    start();
    SimPin sim(ctx);
    answer({"1234"});
    qint64 before = clock->elapsedMs();
    // The status answer asked for the PIN; -1 means it was entered and written, with the reply
    // still to come.
    EXPECT_EQ(sim.Modem_ChkSIMStatus(), -1);  // the PIN was asked for and sent
    EXPECT_LT(clock->elapsedMs() - before, 2000);
    EXPECT_EQ(pinsSent(), QList<QByteArray>({"1234"}));
    // After 500 ms of modem time the receive event takes the answer to the PIN, so the next status
    // query finds the SIM ready.
    clock->advance(500);
    EXPECT_TRUE(port(1)->pumpReceiveEvent());
    before = clock->elapsedMs();
    EXPECT_EQ(sim.Modem_ChkSIMStatus(), 1);
    EXPECT_LT(clock->elapsedMs() - before, 2000);
    EXPECT_EQ(ctx.gstrSIMState, QStringLiteral("READY"));
}

namespace {

// The modem is met with its radio off; switching it on restarts the chipset, which answers
// "+CME ERROR: 515" to SIM commands for restartMs.
class SimAfterRestartTest : public SimPinTest {
  protected:
    // The radio starts off, so AT+CFUN? returns 0, while AT+CFUN=1 returns -1 and starts the
    // chipset's restart. switchedOn records the time right after, and the start-up check runs from
    // there with the PIN queued.
    SimCheck checkAfterRestart(int restartMs) {
        setup.device.radio = 0;
        setup.device.restartMs = restartMs;
        start();
        Modem engine(ctx);
        EXPECT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+CFUN?\r")), 0);
        EXPECT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+CFUN=1\r")), -1);
        answer({"1234"});
        switchedOn = clock->elapsedMs();
        return SimPin(ctx).checkAtStartup();
    }
    // Counts the status queries the modem heard during the whole run.
    qsizetype queries() const { return heard().count("AT+CPIN?"); }

    qint64 switchedOn = 0;
};

}  // namespace

TEST_F(SimAfterRestartTest, StartupAsksAgainUntilTheRestartedModemHasReadTheSim) {
    EXPECT_EQ(checkAfterRestart(8000), SimCheck::Ready);
    EXPECT_LT(clock->elapsedMs() - switchedOn, 11000);  // busy until 8.3 s after switching on
    EXPECT_GE(queries(), 2);
    EXPECT_LE(queries(), 6);  // about one query a second, not a flood
    EXPECT_EQ(pinsSent(), QList<QByteArray>({"1234"}));
    EXPECT_EQ(ctx.gintModemState, 0);
    EXPECT_TRUE(modem().simReady());
}

TEST_F(SimAfterRestartTest, AModemThatStaysBusyLeavesTheSimNotReady) {
    // A restart of 600 s outlasts the check. It gives up as NotReady with modem state 2 within 40
    // s, after at most 32 queries, and never sends the PIN.
    EXPECT_EQ(checkAfterRestart(600000), SimCheck::NotReady);
    EXPECT_EQ(ctx.gintModemState, 2);
    EXPECT_LT(clock->elapsedMs() - switchedOn, 40000);
    EXPECT_LE(queries(), 32);
    EXPECT_TRUE(pinsSent().isEmpty());
}

TEST_F(SimPinTest, TheAnswerToAPinComesByTheReceiveEvent) {
    configured();
    start();
    // The PIN is written and -1 returned before the answer, leaving "AT+CPIN=" pending as the
    // header.
    EXPECT_EQ(SimPin(ctx).Modem_SetSIMPin(QStringLiteral("1234")), -1);
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("AT+CPIN="));
    clock->advance(500);
    // The receive event takes the answer and clears the header, and the simulated SIM is then
    // ready.
    EXPECT_TRUE(port(1)->pumpReceiveEvent());
    EXPECT_EQ(state().strSendCmdHdr, QString());
    EXPECT_TRUE(modem().simReady());
}

TEST_F(SimPinTest, PinRequestSwitchAndChange) {
    start();
    answer({"1234"});
    SimPin sim(ctx);
    ASSERT_EQ(sim.checkAtStartup(), SimCheck::Ready);
    const auto before = heard().size();
    // "12345" and "12b4" are refused with ERROR_SIM_PIN before anything is sent, as the unchanged
    // count of heard commands shows.
    EXPECT_EQ(sim.setPinRequest(false, QStringLiteral("12345")), 0);
    EXPECT_FALSE(sim.changePin(QStringLiteral("1234"), QStringLiteral("12b4")));
    EXPECT_EQ(heard().size(), before);
    EXPECT_EQ(messages(), QStringList({"text of ERROR_SIM_PIN", "text of ERROR_SIM_PIN"}));

    prompter->clear();
    // A wrong old PIN gives BAD_PIN. The right one sends AT+CPWD with both PINs unquoted and shows
    // CHANGE_PIN_SUCCESSFUL.
    EXPECT_FALSE(sim.changePin(QStringLiteral("9999"), QStringLiteral("4321")));
    EXPECT_TRUE(sim.changePin(QStringLiteral("1234"), QStringLiteral("4321")));
    EXPECT_EQ(heard().last(), QByteArray("AT+CPWD=\"SC\",1234,4321"));
    // -1 is success. Switching the request off sends AT+CLCK with mode 0 and the current PIN, and
    // the simulated SIM then asks for no PIN.
    EXPECT_EQ(sim.setPinRequest(false, QStringLiteral("4321")), -1);
    EXPECT_EQ(heard().last(), QByteArray("AT+CLCK=\"SC\",0,4321"));
    EXPECT_EQ(messages(),
              QStringList({"text of BAD_PIN", "text of CHANGE_PIN_SUCCESSFUL", "text of SIM_PIN_DISABLED_OK"}));
    EXPECT_FALSE(modem().sim().pinRequest);

    // Any other answer is shown, switching on as switching off.
    for (const bool on : {true, false}) {
        prompter->clear();
        // The dead SIM answers "+CME ERROR: 13". Whether the request is switched on or off, this
        // is shown raw after "Error!\r" as a single message.
        modem().sim().dead = true;
        EXPECT_EQ(sim.setPinRequest(on, QStringLiteral("4321")), 0);
        ASSERT_EQ(messages().size(), 1) << on;
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Error!\r"))) << on;
        EXPECT_TRUE(messages().first().contains(QStringLiteral("+CME ERROR: 13"))) << on;
    }
}
