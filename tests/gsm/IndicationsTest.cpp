/*
 * Tests how the GSM engine serves unsolicited codes such as new-message, ring, caller-line,
 * hang-up and signal reports, whether they come alone or mixed into a command's reply, and how
 * every wait ends when the modem stops answering. Most tests use the Indications fixture. Its
 * begin() starts the simulated modem and replaces the new-message routine with a recorder, so a
 * test can check which +CMTI lines were offered, and in what order, without any message being
 * read. The silence tests use ReportingSilence instead, which never answers but keeps reporting
 * signal, so only the engine's own limits can end each wait.
 */
#include "GsmFixture.h"
#include "gsm/Calls.h"
#include "gsm/LoadingSequence.h"
#include "gsm/ModemInit.h"
#include "gsm/Network.h"
#include "gsm/Phonebook.h"
#include "link/tz_sdk.h"

#include <gtest/gtest.h>
#include <functional>

using namespace dm;
using namespace dm::test;

namespace {

// The modem as the initialisation leaves it; the new-message routine records the indications
// it is offered instead of reading them.
class Indications : public GsmFixture {
  protected:
    // This runs before any test body, and start() builds the simulator from setup, so a test can
    // still change setup after this and before begin().
    Indications() { configured(); }
    void begin() {
        start();
        installCallResponders(ctx);
        // Returning -1 only for replies that contain +CMTI means only new-message codes are
        // recorded. The text is trimmed, so an entry compares equal to the bare code without its
        // CR LF.
        Modem::responders(ctx).Modem_GetNewSMS = [this](const QString& reply) -> int16_t {
            if (!reply.contains(QStringLiteral("+CMTI: "))) return 0;
            offered << reply.trimmed();
            return -1;
        };
    }
    qint64 since(qint64 startMs) const { return clock->msecs() - startMs; }
    QStringList offered;
};

// A modem that answers nothing and reports its signal every two seconds.
class ReportingSilence : public FakeLine {
  public:
    // Counting from the clock's current time means no report is due until two full seconds after
    // the line is made.
    explicit ReportingSilence(const Clock& clock) : m_taken(clock.msecs()) {}
    void received(const QByteArray&, const QString&) override {}
    QByteArray take(qint64 nowMs) override {
        QByteArray out;
        // One report for each full two-second step since the last take. For example, made at 0 and
        // read at 5000 ms, it returns two reports and moves m_taken to 4000, so the remaining 1000
        // ms count toward the next report.
        for (; m_taken + 2000 <= nowMs; m_taken += 2000) out += "\r\n+CSQ: 20,99\r\n";
        return out;
    }
    // Each report is 15 bytes: CR LF, the 11 characters of +CSQ: 20,99, then CR LF. This count
    // therefore matches what take() would return at the same moment.
    int pending(qint64 nowMs) override { return int((nowMs - m_taken) / 2000) * 15; }

  private:
    qint64 m_taken;
};

}  // namespace

// An indication read with another command's reply is served after it, and the reply is judged
// as if the indication had not been there.
TEST_F(Indications, AnIndicationInsideAReplyNeverTakesItOver) {
    setup.network.cgreg = 0;
    begin();
    Network network(ctx);
    state().strIMSIAttachStatus = QStringLiteral("+CREG: 0,1");
    const struct {
        const char* name;
        std::function<int16_t()> run;
        int16_t result;
    } cases[] = {
        {"GPRS not registered", [&] { return network.Modem_GPRS_RegistrationQuery(); }, 0},
        {"current operator", [&] { return network.Modem_NetworkOperator(QStringLiteral("KEY_CURRENT")); }, -1},
        {"forbidden network",
         [&] { return network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), true, QStringLiteral("20820")); }, 0},
    };
    // Each case injects a different index (11, 12, 13), so an offer left over from an earlier case
    // cannot match the current one.
    int index = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        offered.clear();
        const QByteArray code = "+CMTI: \"SM\"," + QByteArray::number(++index);
        modem().injectIntoNextReply(code, 1);
        EXPECT_EQ(c.run(), c.result);
        // Exactly one offer per case, and the result above is the one expected with no code
        // present, so the code neither changed the verdict nor was lost.
        EXPECT_EQ(offered, QStringList({QString::fromLatin1(code)}));
    }
    // Set by the current-operator case, which still read the operator name from its reply despite
    // the injected code.
    EXPECT_EQ(ui->operatorName, QStringLiteral("Orange F"));
}

TEST_F(Indications, SeveralIndicationsInOneReadAreEachServedInOrder) {
    begin();
    modem().injectIntoNextReply({"+CMTI: \"SM\",4", "RING", "+CLIP: \"0612345678\",129", "+CMTI: \"SM\",5"}, 1);
    EXPECT_EQ(Modem(ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CREG?\r")), -1);
    // The registration reply is still read correctly once the four codes are taken out of it.
    EXPECT_EQ(state().strIMSIAttachStatus, QStringLiteral("+CREG: 0,1"));
    // Only the two new-message codes reach the recorder, in the order they were read; RING and
    // +CLIP go to the call routines and give one call.
    EXPECT_EQ(offered, QStringList({"+CMTI: \"SM\",4", "+CMTI: \"SM\",5"}));
    EXPECT_EQ(state().calls().size(), 1);
}

TEST_F(Indications, ARepeatedRingIsOneCallAndTheRedButtonHangsItUp) {
    setup.profile.clip = 1;
    begin();
    modem().ring(QStringLiteral("0612345678"));
    // Three receive events three seconds apart must still leave a single call in the list.
    for (int i = 0; i < 3; ++i) {
        clock->advance(3000);
        port(1)->pumpReceiveEvent();
    }
    EXPECT_EQ(state().calls().size(), 1);
    Calls(ctx).Modem_RejectCall(QStringLiteral("1"), 0);
    // The hang-up goes out as ATH, not as a release through AT+CHLD=1, and it empties the call
    // list.
    EXPECT_TRUE(heard().contains("ATH"));
    EXPECT_FALSE(heard().contains("AT+CHLD=1"));
    EXPECT_TRUE(state().calls().isEmpty());
}

TEST_F(Indications, ABareNoCarrierEndsTheActiveCallNotTheHeldOne) {
    begin();
    bool added = false;
    int16_t first = 1, second = 2;
    state().AddCallToList(QStringLiteral("0611"), QString(), QStringLiteral("0611"), QStringLiteral("1"), first, added);
    state().AddCallToList(QStringLiteral("0622"), QString(), QStringLiteral("0622"), QStringLiteral("2"), second,
                          added);
    // A NO CARRIER with no index names no call. Of the two listed calls, only 0622, the one added
    // second, is removed.
    Calls(ctx).Modem_GetDisconnectCallIndex(QStringLiteral("\r\nNO CARRIER\r\n"));
    ASSERT_EQ(state().calls().size(), 1);
    EXPECT_EQ(state().calls().first().strCallPhone, QStringLiteral("0611"));
}

TEST_F(Indications, SearchingAndErrorAnswersShowNoGprs) {
    const struct {
        const char* name;
        std::function<void()> start;
    } cases[] = {
        {"searching",
         [this] {
             setup.network.cgreg = 2;
             begin();
         }},
        {"modem error", [this] { startAnsweringEverything("\r\n+CME ERROR: 3\r\n"); }},
    };
    // Both ways of failing share one check: one GPRS timer tick must clear the indicator that was
    // set just before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The modem-error case calls startAnsweringEverything instead of begin(), so the recording
        // new-message routine is not installed for it.
        c.start();
        state().strNetworkOper = QStringLiteral("Orange F");
        ui->gprs = true;
        TimerState timer{true, 15000};
        Network(ctx).tmrGPRS_Timer(timer);
        EXPECT_FALSE(ui->gprs);
    }
}

TEST_F(Indications, WithoutRegistrationTheStartDoesNotWaitForTheOperator) {
    setup.network.creg = 0;
    begin();
    const qint64 before = clock->msecs();
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(1), -1);
    // Without registration, initialisation ends within 40 seconds of virtual time and shows no
    // message box.
    EXPECT_LT(since(before), 40000);
    EXPECT_TRUE(messages().isEmpty());
    // The name comes once the modem registers.
    modem().setRegistration(1);
    // After registration, one GPRS timer tick is enough to fetch and show the operator name.
    TimerState timer{true, 15000};
    Network(ctx).tmrGPRS_Timer(timer);
    EXPECT_EQ(ui->operatorName, QStringLiteral("Orange F"));
}

TEST_F(Indications, AnOperatorScanErrorAfterAnIndicationEndsTheScan) {
    // The context is set up by hand rather than through start(). The scripted line answers
    // AT+COPS=? 500 ms after the command with a +CSQ code followed by the error.
    auto line = attach(1);
    load();
    ctx.gintCommPort = 1;
    ctx.prompter = prompter;
    ctx.modemUi = ui;
    installGsmResponders(ctx);
    ctx.gcolText.insert("MBOX_LOAD_NETWORK_ERROR", "The operators cannot be listed.");
    line->on("AT+COPS=?", "\r\n+CSQ: 20,99\r\n\r\n+CME ERROR: 30\r\n", 500);
    const qint64 before = clock->msecs();
    EXPECT_EQ(Network(ctx).Modem_GetHomeNetworkList(), 0);
    // The error that follows the code ends the scan within 10 seconds, and the text from gcolText
    // is shown exactly once.
    EXPECT_LT(since(before), 10000);
    EXPECT_EQ(messages(), QStringList({"The operators cannot be listed."}));
}

// A modem that stopped answering but still reports its signal: every wait ends within its
// bound and the silence is reported instead of retried.
TEST_F(Indications, ASilentModemIsReportedNotWaitedForEver) {
    const struct {
        const char* name;
        std::function<void()> run;
        qint64 boundMs;
        bool reported;
    } cases[] = {
        {"initialisation", [this] { ModemInit(ctx).Modem_InitModemParameter(1); }, 40000, true},
        {"phonebook reload", [this] { EXPECT_FALSE(Phonebook(ctx).Global_ReloadSIMPhoneBook()); }, 40000, true},
        {"phonebook write",
         [this] { EXPECT_EQ(Phonebook(ctx).writePhoneRec(0, QStringLiteral("Al"), QStringLiteral("0611")), 0); }, 5000,
         false},
        {"PDU mode at loading",
         [this] {
             LoadingState loading{4, 0, 0};
             TimerState timer1{true, 500}, gprs;
             // Starts at step 4 and ticks at most ten times, stopping as soon as the step changes,
             // which the case requires.
             for (int tick = 0; tick < 10 && loading.step == 4; ++tick)
                 LoadingSequence(ctx).Timer1_Timer(loading, timer1, gprs);
             EXPECT_NE(loading.step, 4);
         },
         30000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh silent line and an empty status list, so a report from one case
        // cannot satisfy the next.
        startWith(std::make_shared<ReportingSilence>(*clock));
        ui->status.clear();
        const qint64 before = clock->msecs();
        c.run();
        EXPECT_LT(since(before), c.boundMs);
        // The phonebook write is held only to its five-second bound and result 0. The other cases
        // must also end on the not-ready status with a line in the event file.
        if (!c.reported) continue;
        ASSERT_FALSE(ui->status.isEmpty());
        EXPECT_EQ(ui->status.last(), QStringLiteral("MBOX_MODEM_NOT_READY"));
        EXPECT_TRUE(eventFile().contains(QStringLiteral(":::Modem not answering")));
    }
}

TEST_F(Indications, AnIndicationDuringACallIsServedWithoutWaiting) {
    begin();
    // With a call's ATD header still set, the delivered message's code must be served in under a
    // second of virtual time and offered once.
    state().strSendCmdHdr = QStringLiteral("ATD");  // a call was dialled: its header stays set
    modem().deliverSms(QStringLiteral("+33611111111"), QStringLiteral("Hello"));
    const qint64 before = clock->msecs();
    ASSERT_TRUE(port(1)->pumpReceiveEvent());
    EXPECT_LT(since(before), 1000);
    EXPECT_EQ(offered.size(), 1);
}
