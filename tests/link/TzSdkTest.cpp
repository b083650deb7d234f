/*
 * Drives the link layer's discovery, command exchanges, command tracing and receive events against
 * scripted fake ports that share the fixture's virtual clock. attach puts a ScriptedLine on a port
 * number and load runs Form_load, so ports and scripts are set up before load. Each test reads the
 * clock's elapsed time before and after an operation to bound how long it waited.
 */
#include "LinkFixture.h"
#include "link/UnsolicitedCodes.h"
#include "link/tz_sdk.h"

using namespace dm;
using namespace dm::test;

namespace {

// The identity reply that discovery accepts as a modem. The no-modem test shows that another
// maker's name is refused.
const QByteArray kWavecom = "\r\nWAVECOM MODEM\r\n\r\nOK\r\n";

class Discovery : public LinkFixture {};

TEST_F(Discovery, FindsTheModemInTheFirstSweepAfterItAnswers) {
    // Port 1 has a line with no script, so it never answers.
    attach(1);  // a port with something silent on it
    auto modem = attach(3);
    modem->setRate(QStringLiteral("9600"));  // switched to 115200 by the probe's first round
    // The answer comes 1500 ms after the query, so discovery must keep listening past that delay.
    modem->on("AT+CGMI", kWavecom, 1500);
    load();

    // The call must return within one clock pause of the answer, not wait out a further sweep.
    qint64 before = clock->elapsedMs();
    EXPECT_EQ(TZ__find_modem(ctx), 3);
    qint64 took = clock->elapsedMs() - before;
    EXPECT_GE(took, 1500);
    EXPECT_LE(took, 1500 + 10);  // one pause of the clock
    EXPECT_EQ(modem->rate(), QStringLiteral("115200"));
    // Every port stays open afterwards.
    EXPECT_TRUE(port(1)->isOpen());
    EXPECT_TRUE(port(3)->isOpen());
}

// When two ports answer in the same sweep, the higher number wins. A port answering at 3000 ms
// falls into a later sweep and loses to one that answered at 200 ms.
TEST_F(Discovery, TakesTheHigherOfTwoPortsAnsweringInTheSameSweep) {
    struct Case {
        qint64 com3Ms, com7Ms;
        int16_t expected;
    };
    for (Case c : {Case{200, 200, 7}, Case{200, 3000, 3}, Case{3000, 200, 7}}) {
        // A fresh factory for each case drops the ports attached in the round before.
        factory = std::make_shared<FakeComPortFactory>(*clock);
        ctx.ports = factory;
        attach(3)->on("AT+CGMI", kWavecom, c.com3Ms);
        attach(7)->on("AT+CGMI", kWavecom, c.com7Ms);
        load();
        EXPECT_EQ(TZ__find_modem(ctx), c.expected) << c.com3Ms << " " << c.com7Ms;
    }
}

// Another maker's identity does not count. Discovery gives 0 after more than 8000 and at most 9010
// ms of virtual time.
TEST_F(Discovery, GivesZeroAfterALittleOverEightSecondsWithoutAModem) {
    attach(2)->on("AT+CGMI", "\r\nOTHER MAKER\r\n\r\nOK\r\n", 100);
    load();
    qint64 before = clock->elapsedMs();
    EXPECT_EQ(TZ__find_modem(ctx), 0);
    qint64 took = clock->elapsedMs() - before;
    EXPECT_GT(took, 8000);
    EXPECT_LE(took, 9010);
}

TEST_F(Discovery, LoadingOpensThePortsThatHaveADevice) {
    attach(4);
    // Trace level 2 writes the Form_load steps to the event file that eventFile reads back.
    ctx.gintTraceLevel = 2;
    load();
    QString trace = eventFile();
    // Port 16 is closed and noted as having no device, without an error line, while port 4 is
    // initialised.
    EXPECT_TRUE(trace.contains(QStringLiteral("frmComms.Form_load: Close port 16")));
    EXPECT_TRUE(trace.contains(QStringLiteral("frmComms.Form_load: Init mscomm1 4")));
    // Numbers without a device are no fault: a normal start writes no error lines.
    EXPECT_FALSE(trace.contains(QStringLiteral("#Error")));
    EXPECT_TRUE(trace.contains(QStringLiteral("frmComms.Form_load: no device for port 16")));
    EXPECT_TRUE(port(4)->isOpen());
    EXPECT_EQ(port(4)->settings(), QStringLiteral("115200,N,8,1"));
    // The receive threshold of 6 characters is the one the receive-event test depends on.
    EXPECT_EQ(port(4)->threshold(), 6);

    ctx.comms->Form_unload();
    EXPECT_FALSE(port(4)->isOpen());
}

// Each exchange test gets a modem with no script on port 5, loaded and made the current port.
class Exchange : public LinkFixture {
  protected:
    void SetUp() override {
        modem = attach(5);
        load();
        ctx.gintCommPort = 5;
    }
    std::shared_ptr<ScriptedLine> modem;
};

// With a wait of 0, the call sends the command and returns an empty reply at once, with no virtual
// time passing. Input already pending is read and dropped, but the unsolicited code inside it is
// still queued.
TEST_F(Exchange, SendWaitWithoutWaitingStillDiscardsPendingInputButNoIndication) {
    modem->push("\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n");
    EXPECT_EQ(TZ__send_wait(ctx, QStringLiteral("AT+CMGF=0\r"), 0), QString());
    EXPECT_EQ(clock->elapsedMs(), 0);
    EXPECT_EQ(TZ__in_count(ctx), 0);
    // Only the command itself reaches the line.
    EXPECT_EQ(modem->written(), QByteArray("AT+CMGF=0\r"));
    EXPECT_EQ(unsolicitedCodes(ctx).takeUnit(), QStringLiteral("\r\n+CMTI: \"SM\",3\r\n"));
}

// A modem that answers nothing but keeps sending its signal reports.
TEST_F(Exchange, SignalReportsNeitherEndNorProlongAWait) {
    using Op = std::function<QString(Deskmate&)>;
    // Each case names an operation, runs it, and gives the most virtual milliseconds it may take.
    const struct {
        const char* name;
        Op op;
        qint64 maxMs;
    } cases[] = {
        {"send_wait", [](Deskmate& c) { return TZ__send_wait(c, QStringLiteral("AT\r"), 1); }, 14000},
        {"send_wait_secs", [](Deskmate& c) { return TZ__send_wait_secs(c, QStringLiteral("AT\r"), 4); }, 5010},
        {"send_wait_reply", [](Deskmate& c) { return TZ__send_wait_reply(c, QStringLiteral("AT\r"), 4); }, 5010},
        {"cpin_query", [](Deskmate& c) { return TZ__cpin_query(c); }, 9010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One hundred signal reports, one every 1500 ms, outlast every operation. A wait that
        // restarted its idle limit on any input would overshoot maxMs.
        for (int k = 1; k <= 100; ++k) modem->push("\r\n+CSQ: 20,99\r\n", k * 1500);
        const qint64 before = clock->elapsedMs();
        // The reports are taken out as unsolicited codes, so the reply stays empty.
        EXPECT_EQ(c.op(ctx), QString());
        EXPECT_LE(clock->elapsedMs() - before, c.maxMs);
        // Reports still scheduled and codes still queued are cleared, so they do not spill into
        // the next case.
        modem->take(INT64_MAX);
        unsolicitedCodes(ctx).clear();
    }
}

// Each wait operation against a reply that ends it and one that does not: an unfinished
// reply runs into the operation's idle limit.
TEST_F(Exchange, EachWaitEndsOnItsOwnTestOrItsIdleLimit) {
    using Op = std::function<QString(Deskmate&)>;
    Op sendWait = [](Deskmate& c) { return TZ__send_wait(c, QStringLiteral("AT\r"), 1); };
    Op waitSecs = [](Deskmate& c) { return TZ__send_wait_secs(c, QStringLiteral("AT\r"), 4); };
    Op waitReply = [](Deskmate& c) { return TZ__send_wait_reply(c, QStringLiteral("AT\r"), 4); };
    Op cpinQuery = [](Deskmate& c) { return TZ__cpin_query(c); };
    Op cpinEnter = [](Deskmate& c) { return TZ__cpin_enter(c, QStringLiteral("1234")); };
    struct Case {
        const char* name;
        Op op;
        QByteArray reply;
        bool echo;
        qint64 minMs, maxMs;  // virtual time the operation took
    };
    // Rows whose reply ends the operation finish within 100 ms of the 50 ms answer. The rest run
    // into their idle limit: 12 to 14 s for send_wait with 1, 4 to 5 s for the secs and reply
    // forms with 4, and 8 to 9 s for the PIN operations. An OK with no leading CRLF does not end
    // send_wait, ERROR without a CR does not end send_wait_reply, and cpin_enter ends only after
    // its echo.
    const Case cases[] = {
        {"send_wait \\nOK", sendWait, "\r\nOK\r\n", false, 0, 100},
        {"send_wait OK only at the start", sendWait, "OK\r\n", false, 12000, 14000},
        {"send_wait ERROR", sendWait, "\r\n+CME ERROR: 3\r\n", false, 0, 100},
        {"send_wait_secs OK", waitSecs, "OK", false, 0, 100},
        {"send_wait_secs silence", waitSecs, "", false, 4000, 5010},
        {"send_wait_reply ERROR without CR", waitReply, "\r\nERROR", false, 4000, 5010},
        {"send_wait_reply ERROR line", waitReply, "\r\nERROR\r\n", false, 0, 100},
        {"cpin_query +CPIN line", cpinQuery, "\r\n+CPIN: SIM PIN\r\n", false, 0, 100},
        {"cpin_query +CPIN cut", cpinQuery, "\r\n+CPIN: SIM", false, 8000, 9010},
        {"cpin_enter OK after echo", cpinEnter, "\r\nOK\r\n", true, 0, 100},
        {"cpin_enter OK without echo", cpinEnter, "\r\nOK\r\n", false, 8000, 9010},
        {"cpin_enter error after echo", cpinEnter, "\r\n+CME ERROR: 16\r\n", true, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modem->setEcho(c.echo);
        // All three command lines get the same reply 50 ms after they are heard, so each operation
        // finds its answer whichever command it sends.
        modem->on("AT", c.reply, 50);
        modem->on("AT+CPIN?", c.reply, 50);
        modem->on("AT+CPIN=1234", c.reply, 50);
        qint64 before = clock->elapsedMs();
        QString reply = c.op(ctx);
        qint64 took = clock->elapsedMs() - before;
        // The reply must end with the scripted answer, since an echo may come before it.
        EXPECT_EQ(reply.right(c.reply.size()), QString::fromLatin1(c.reply));
        EXPECT_GE(took, c.minMs);
        EXPECT_LE(took, c.maxMs);
        modem->take(INT64_MAX);
    }
}

// With echo on, the full PIN goes to the line, but the level-3 trace shows it masked. The digits
// appear nowhere in the event file, not even in the traced echo.
TEST_F(Exchange, APinCommandIsTracedWithoutThePin) {
    ctx.gintTraceLevel = 3;
    modem->setEcho(true);
    modem->on("AT+CPIN=1234", "\r\nOK\r\n");
    TZ__cpin_enter(ctx, QStringLiteral("1234"));
    EXPECT_EQ(modem->written(), QByteArray("AT+CPIN=1234\r"));
    QString trace = eventFile();
    EXPECT_TRUE(trace.contains(QStringLiteral("send cmd = AT+CPIN=****\r"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("1234")));
}

// At the fixture's starting trace level, TZ__send_cmd writes no send line. Level 3 adds one, with
// the command as sent.
TEST_F(Exchange, SendCmdIsTracedOnlyAtLevelThree) {
    TZ__send_cmd(ctx, 5, QStringLiteral("AT\r"));
    EXPECT_FALSE(eventFile().contains(QStringLiteral("send cmd")));
    ctx.gintTraceLevel = 3;
    TZ__send_cmd(ctx, 5, QStringLiteral("AT\r"));
    EXPECT_TRUE(eventFile().contains(QStringLiteral("send cmd = AT\r")));
}

// Sending to port 5 after TZ__close_port opens it again. Sends to ports 17 and 2, which have no
// control, are dropped quietly, so a single command reaches the modem and reading port 40 gives
// nothing.
TEST_F(Exchange, SendCmdReopensAClosedPortAndSkipsPortsWithoutAControl) {
    TZ__close_port(ctx);
    EXPECT_FALSE(TZ__port_is_open(ctx));
    TZ__send_cmd(ctx, 5, QStringLiteral("AT\r"));
    EXPECT_TRUE(TZ__port_is_open(ctx));
    TZ__send_cmd(ctx, 17, QStringLiteral("AT\r"));
    TZ__send_cmd(ctx, 2, QStringLiteral("AT\r"));
    EXPECT_EQ(TZ__read_from_com(ctx, 40), QString());
    EXPECT_EQ(modem->written(), QByteArray("AT\r"));
}

// The receive handler runs only once pending input reaches the 6-character threshold. The pump
// reports whether it fired.
TEST_F(Exchange, TheModemsReceiveEventReachesTheOneEntryFromTheThresholdOn) {
    int calls = 0;
    ctx.comms->onReceive = [&] {
        ++calls;
        TZ__read_from_com(ctx, ctx.gintCommPort);
    };
    modem->push("RING\r");  // 5 characters: below the threshold
    EXPECT_FALSE(port(5)->pumpReceiveEvent());
    modem->push("\n");
    EXPECT_TRUE(port(5)->pumpReceiveEvent());
    EXPECT_EQ(calls, 1);
    ctx.comms->MSComm1_OnComm(5, 3);  // a clear-to-send change is ignored
    EXPECT_EQ(calls, 1);
}

}  // namespace
