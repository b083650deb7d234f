#include "GsmFixture.h"
#include "gsm/SimPin.h"

#include <gtest/gtest.h>

using namespace dm;
using namespace dm::test;

namespace {

// A SIM locked by PIN 1234 and PUK 12345678; three wrong PINs block it into the PUK state.
class LockedSim {
  public:
    QByteArray answer(const QByteArray& command) {
        if (command == "AT+CPIN?") return "\r\n+CPIN: " + state + "\r\n\r\nOK\r\n";
        if (!command.startsWith("AT+CPIN=")) return "\r\nOK\r\n";
        const QList<QByteArray> args = command.mid(8).split(',');
        if (state == "SIM PIN" && args.size() == 1) {
            if (args[0] == pin) return ready();
            return ++wrong >= 3 ? block() : QByteArray("\r\n+CME ERROR: 16\r\n");
        }
        if (state == "SIM PUK" && args.size() == 2) {
            if (args[0] != "12345678")
                return deadAfterWrongPuks && ++wrongPuks >= 2 ? "\r\n+CME ERROR: 13\r\n" : "\r\n+CME ERROR: 16\r\n";
            pin = args[1];
            return ready();
        }
        return "\r\n+CME ERROR: 3\r\n";
    }
    QByteArray state = "SIM PIN";
    QByteArray pin = "1234";
    bool deadAfterWrongPuks = false;

  private:
    QByteArray ready() {
        state = "READY";
        return "\r\nOK\r\n";
    }
    QByteArray block() {
        state = "SIM PUK";
        return "\r\n+CME ERROR: 12\r\n";
    }
    int wrong = 0;
    int wrongPuks = 0;
};

class SimPinTest : public GsmFixture {
  protected:
    SimPinTest() {
        start([this](const QByteArray& c) { return sim.answer(c); });
        line->setEcho(true);  // echo is on until the initialisation switches it off
        for (const char* key : {"BAD_PIN", "BAD_PIN_PUK", "ERROR_SIM_PIN", "ERROR_SIM_PUK", "ENTER_PIN_QUIT"})
            ctx.gcolText.insert(key, QStringLiteral("text of ") + key);
        ctx.gcolText.insert("MBOX_ENTER", "Please enter");
    }
    QList<QByteArray> pinsSent() const {
        QList<QByteArray> sent;
        for (const QByteArray& c : line->heard())
            if (c.startsWith("AT+CPIN=")) sent << c.mid(8);
        return sent;
    }
    LockedSim sim;
};

}  // namespace

TEST_F(SimPinTest, StartupAsksForThePinAndKeepsItOutOfTheTrace) {
    ctx.gintTraceLevel = 3;  // every command sent goes to the event file
    prompter->answerText(QStringLiteral("12a4"));
    prompter->answerText(QStringLiteral("123"));
    prompter->answerText(QStringLiteral(" 1234 "));
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Ready);
    EXPECT_EQ(pinsSent(), QList<QByteArray>({"1234"}));  // refused entries never reach the modem
    EXPECT_EQ(messages(), QStringList({"text of ERROR_SIM_PIN", "text of ERROR_SIM_PIN"}));
    EXPECT_EQ(prompter->shown().first().text, QStringLiteral("Please enter\r\r SIM PIN"));
    EXPECT_TRUE(eventFile().contains(QStringLiteral("AT+CPIN=****")));
    EXPECT_FALSE(eventFile().contains(QStringLiteral("1234")));
    EXPECT_EQ(ctx.gintModemState, 0);
}

TEST_F(SimPinTest, WrongPinsBlockTheSimAndThePukUnblocksIt) {
    for (const char* wrong : {"1111", "2222", "3333"}) prompter->answerText(QString::fromLatin1(wrong));
    prompter->answerText(QStringLiteral("87654321"));  // a wrong PUK
    prompter->answerText(QStringLiteral("4321"));
    prompter->answerText(QStringLiteral("1234567"));  // too short: refused in the window
    prompter->answerText(QStringLiteral("4321"));
    prompter->answerText(QStringLiteral("12345678"));
    prompter->answerText(QStringLiteral("4321"));
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Ready);
    EXPECT_EQ(pinsSent(), QList<QByteArray>({"1111", "2222", "3333", "87654321,4321", "12345678,4321"}));
    EXPECT_EQ(messages(),
              QStringList({"text of BAD_PIN", "text of BAD_PIN", "text of BAD_PIN_PUK", "text of ERROR_SIM_PUK"}));
    EXPECT_TRUE(line->written().contains("AT+CPIN=12345678,4321\r"));
    EXPECT_EQ(sim.pin, QByteArray("4321"));
}

TEST_F(SimPinTest, StartupEndings) {
    // The user cancels: the program ends through the panel's exit.
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Quit);
    EXPECT_EQ(messages(), QStringList({"text of ENTER_PIN_QUIT"}));
    EXPECT_EQ(ui->exits, 1);
    EXPECT_TRUE(pinsSent().isEmpty());

    // A SIM that fails after a wrong PUK ends the program.
    sim.state = "SIM PUK";
    sim.deadAfterWrongPuks = true;
    for (const char* entry : {"11111111", "1234", "22222222", "1234"}) prompter->answerText(QString::fromLatin1(entry));
    ctx.gcolText.insert("BAD_SIM_ERROR_13", "SIM failure");
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Quit);
    EXPECT_EQ(messages().last(), QStringLiteral("SIM failure"));

    // A modem without a "+CPIN:" line: the program runs without SIM services.
    line = std::make_shared<AnsweringLine>(*clock, [](const QByteArray&) { return QByteArray("\r\nERROR\r\n"); });
    factory->attach(1, line);
    load();
    EXPECT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::NotReady);
    EXPECT_EQ(ctx.gintModemState, 2);
}

namespace {
struct LockCase {
    const char* name;
    QString reply;
    int16_t result;
    QString prompt;  // the entry window's prompt, empty when none opens
};
}  // namespace

TEST_F(SimPinTest, SimLockResponseThroughTheEngine) {
    const LockCase cases[] = {
        {"modem still busy", "\r\n+CME ERROR: 515\r\n", 515, ""},
        {"ready", "\r\n+CPIN: READY\r\n", 1, ""},
        {"ready with OK", "\r\n+CPIN: READY\r\n\r\nOK\r\n", 2, ""},
        {"PIN2 asked", "\r\n+CPIN: SIM PIN2\r\n", -1, "Please enter\r\r SIM PIN2"},
        {"PUK required", "\r\n+CME ERROR: 12\r\n", -1, "Please enter\r\r SIM PUK"},
        {"other error", "\r\n+CME ERROR: 10\r\n", 0, ""},
    };
    for (const auto& c : cases) {
        ctx.gstrSIMState.clear();
        ctx.gintModemState = 0;
        prompter->clear();
        prompter->answerText(QStringLiteral("12345678"));
        prompter->answerText(QStringLiteral("4321"));
        prompter->answerText(QStringLiteral("4321"));
        state().strSendCmdHdr = QStringLiteral("AT+CPIN?\r");
        state().strRecvBuff = c.reply;
        EXPECT_EQ(Modem(ctx).Modem_ProcessReply(), c.result) << c.name;
        const auto& shown = prompter->shown();
        EXPECT_EQ(shown.isEmpty() ? QString() : shown.first().text.left(c.prompt.size()), c.prompt) << c.name;
    }
    EXPECT_EQ(ctx.gintModemState, 2);  // from the last case
    EXPECT_TRUE(line->written().contains("AT+CPIN=4321\r"));
    EXPECT_TRUE(line->written().contains("AT+CPIN=12345678,4321\r"));

    // The answer to a PIN just sent comes by the receive event and ends the exchange.
    clock->advance(1000);
    port(1)->readAll();
    state().strSendCmdHdr = QStringLiteral("AT+CPIN=");
    line->push("\r\nOK\r\n");
    EXPECT_TRUE(port(1)->pumpReceiveEvent());
    EXPECT_EQ(state().strSendCmdHdr, QString());
}

TEST_F(SimPinTest, PinRequestSwitchAndChange) {
    sim.state = "READY";
    line->setEcho(false);
    SimPin sim_(ctx);
    EXPECT_EQ(sim_.setPinRequest(false, QStringLiteral("12345")), 0);
    EXPECT_FALSE(sim_.changePin(QStringLiteral("1234"), QStringLiteral("12b4")));
    EXPECT_TRUE(line->heard().isEmpty());
    EXPECT_EQ(messages(), QStringList({"text of ERROR_SIM_PIN", "text of ERROR_SIM_PIN"}));

    EXPECT_EQ(sim_.setPinRequest(false, QStringLiteral("1234")), -1);
    EXPECT_EQ(line->heard().last(), QByteArray("AT+CLCK=\"SC\",0,1234"));
    EXPECT_TRUE(sim_.changePin(QStringLiteral("1234"), QStringLiteral("4321")));
    EXPECT_EQ(line->heard().last(), QByteArray("AT+CPWD=\"SC\",1234,4321"));
}
