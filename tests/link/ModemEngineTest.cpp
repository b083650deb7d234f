/*
 * Tests the link layer's Modem engine on a scripted serial line and a virtual clock. It covers how
 * a reply is checked for errors and expected text, and how the pending command header sends it to
 * its response routine. It also covers which rule ends each header's reply, how long a read waits,
 * and how the receive event is served. dispatch() fakes a reply by setting the header and receive
 * buffer that Modem_ProcessReply reads. Response routines are replaced through Modem::responders
 * so the tests see what the engine hands them.
 */
#include "LinkFixture.h"
#include "link/Modem.h"
#include "link/ModemTables.h"
#include "link/clsWMModem.h"
#include "platform/FakePrompter.h"

#include <gtest/gtest.h>

using namespace dm;
using namespace dm::test;

namespace {

class ModemEngine : public LinkFixture {
  protected:
    // The line goes on COM 1 before load(), so the comms form finds a port there. The texts are
    // those the error table maps codes 16, 322 and 11 to.
    ModemEngine() {
        line = attach(1);
        load();
        ctx.gintCommPort = 1;
        ctx.gcolText.insert(QStringLiteral("MSG_INVALID_PIN"), QStringLiteral("The PIN is wrong."));
        ctx.gcolText.insert(QStringLiteral("MBOX_MEMORY_FULL"), QStringLiteral("Memory full."));
        ctx.gcolText.insert(QStringLiteral("MBOX_REQUIRED"), QStringLiteral("Required: "));
    }
    clsWMModem& state() { return *ctx.gclsModem; }
    // Skips sending: the header decides how the reply is dispatched, as if that command had been
    // written.
    int16_t dispatch(const QString& header, const QString& reply) {
        state().strSendCmdHdr = header;
        state().strRecvBuff = reply;
        return engine.Modem_ProcessReply();
    }

    std::shared_ptr<ScriptedLine> line;
    // Built from the context at member initialisation, before the constructor body attaches the
    // line and loads the form.
    Modem engine{ctx};
};

// One reply checked under a header for an expected text, with the expected return value, error
// flag and gstrMsg.
struct CheckCase {
    const char* name;
    QString header;
    QString reply;
    QString expected;
    int result;
    bool cmdError;
    QString msg;  // gstrMsg afterwards
};

}  // namespace

// The return value is the error code, or else the 1-based position of the expected text. For
// "expected text found", "+CSQ:" follows the leading CR LF, so it starts at 3. For the listing,
// "\r\nOK" first occurs at 34, and the quoted "+CME ERROR: 3" is not taken as an error. Code 11
// appends "SIM PIN" to MBOX_REQUIRED. A code missing from the table shows the reply and the
// command. A verbose error or a code cut before its line end returns 0 without the flag.
TEST_F(ModemEngine, CheckResponseAndErrorTable) {
    const QString before = QStringLiteral("untouched");
    const CheckCase cases[] = {
        {"PIN error", "AT+CPIN=", "\r\n+CME ERROR: 16\r\n", "\r\nOK", 16, true, "The PIN is wrong."},
        {"message store full", "AT+CMGW=", "\r\n+CMS ERROR: 322\r\n", "\r\nOK", 322, true, "Memory full."},
        {"required code", "AT+CPBR=", "\r\n+CME ERROR: 11\r\n", " ERROR", 11, true, "Required: SIM PIN"},
        {"GPRS code", "AT+CGATT=1\r", "\r\n+CME ERROR: 107\r\n", " ERROR", 107, true, "GPRS service not allowed"},
        {"code not in the table", "AT+CPBR=", "\r\n+CME ERROR: 100\r\n", " ERROR", 100, true,
         "Error Response:\r\n+CME ERROR: 100\r\n\rCommand Send:AT+CPBR="},
        {"error test alone", "AT+CSQ\r", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n", " ERROR", 0, false, before},
        {"expected text found", "AT+CSQ\r", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n", "+CSQ:", 3, false, before},
        {"expected text missing", "AT+CSQ\r", "\r\nOK\r\n", "+CSQ:", 0, false,
         "Response:+CSQ: not found !\rSend Command:AT+CSQ\r"},
        {"verbose error", "AT+CPBR=", "\r\n+CME ERROR: SIM busy\r\n", " ERROR", 0, false, before},
        {"error quoted in a listing", "AT+CMGL=4\r", "\r\n+CMGL: 1,1,,22\r\n+CME ERROR: 3\r\n\r\nOK\r\n", "\r\nOK", 34,
         false, before},
        {"send result after the message", "AT+CMGS", "> 0011000B9133\x1a\r\n+CMS ERROR: 322\r\n", "+CMGS:", 322, true,
         "Memory full."},
        {"cut before its line end", "AT+CPIN=", "\r\n+CME ERROR: 16", " ERROR", 0, false, before},
    };
    for (const auto& c : cases) {
        state().strSendCmdHdr = c.header;
        // gstrMsg is reset to "untouched" before each case, so the cases that must leave it alone
        // show that they did.
        ctx.gstrMsg = before;
        // The flag is primed to the opposite of the expected value, so each case proves the call
        // set or cleared it.
        ctx.gblnCmdError = !c.cmdError;
        EXPECT_EQ(engine.Modem_CheckResponse(c.reply, c.expected), c.result) << c.name;
        EXPECT_EQ(ctx.gblnCmdError, c.cmdError) << c.name;
        EXPECT_EQ(ctx.gstrMsg, c.msg) << c.name;
    }
    // A code cut short is a trapped error: it is reported and the reply counts as error-free.
    QFile err(dir.filePath(QStringLiteral("deskmate.err")));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_TRUE(err.readAll().contains("Modem_DecodeError"));
}

namespace {
// One reply dispatched under a header, with the expected result and the header left pending
// afterwards.
struct DispatchCase {
    const char* name;
    QString header;
    QString reply;
    int16_t result;
    QString headerAfter;
};
}  // namespace

// An accepted reply returns -1 and clears the header. A refused one returns 0 and keeps it for a
// retry. A reply of blanks is neither and keeps the header. Headers are matched exactly, so a
// lower-case "at+cgatt=1" gets no special handling: its ERROR returns -1 like an unknown header.
// The radio-off answer counts as a refusal. The message read and the AT+CPBR= line keep their
// header, since more of the reply is awaited.
TEST_F(ModemEngine, DispatchTable) {
    const QString init = QStringLiteral("ATE0V1;+CMEE=1;+CLIP=1;+CRC=0;+CCWA=1,1;+CNMI=0,1,2,0,0;+CSAS\r");
    const DispatchCase cases[] = {
        {"PDU mode", "AT+CMGF=1\r", "\r\nOK\r\n", -1, ""},
        {"blanks only", "AT+CMGF=1\r", "  \r\n ", 0, "AT+CMGF=1\r"},
        {"attach accepted", "AT+CGATT=1\r", "\r\nOK\r\n", -1, ""},
        {"attach refused", "AT+CGATT=1\r", "\r\nERROR\r\n", 0, "AT+CGATT=1\r"},
        {"header not in the table", "AT+CLCK=", "\r\nOK\r\n", -1, ""},
        {"empty header", "", "\r\nOK\r\n", -1, ""},
        {"headers compared exactly", "at+cgatt=1\r", "\r\nERROR\r\n", -1, ""},
        {"init string accepted", init, "\r\nOK\r\n", -1, ""},
        {"init string refused", init, "\r\nERROR\r\n", 0, init},
        {"init string with a modem error", init, "\r\n+CME ERROR: 3\r\n", 0, init},
        {"radio off", "AT+CFUN?\r", "\r\n+CFUN: 0\r\n\r\nOK\r\n", 0, "AT+CFUN?\r"},
        {"radio on", "AT+CFUN?\r", "\r\n+CFUN: 1\r\n\r\nOK\r\n", -1, ""},
        {"message read stays open", "AT+CMGR=", "\r\n+CMGR: 0,,23\r\n07913366003000F0\r\n\r\nOK\r\n", -1, "AT+CMGR="},
        {"operator scan stays open", "AT+CPBR=", "\r\n+CPBR: 1,\"0612345678\",129,\"Anna\"\r\n", -1, "AT+CPBR="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dispatch(c.header, c.reply), c.result) << c.name;
        EXPECT_EQ(state().strSendCmdHdr, c.headerAfter) << c.name;
    }
    // One read message is counted, from the single AT+CMGR= case.
    EXPECT_EQ(ctx.gintSMSReadCount, 1);

    dispatch(QStringLiteral("AT+WOPN=0,"), QStringLiteral("\r\n+WOPN: 0,\"Orange F\"\r\n\r\nOK\r\n"));
    // The quoted long name of the WOPN answer is stored.
    EXPECT_EQ(ctx.gstrOperLongName, QStringLiteral("Orange F"));
    dispatch(QStringLiteral("AT+WOPN=0,"), QStringLiteral("\r\n+CME ERROR: 22\r\n"));
    // An error answer clears the stored name, so no stale name survives.
    EXPECT_EQ(ctx.gstrOperLongName, QString());
}

TEST_F(ModemEngine, ResponseRoutinesFilledInByTheirServices) {
    ModemResponders& r = Modem::responders(ctx);
    QStringList seen;
    int16_t answer = 0;
    // Returns whatever answer holds, so the listing can be kept open or ended from the test.
    r.Modem_PopulateSMSList = [&](const QString& reply) {
        seen << reply;
        return answer;
    };
    // A routine returning 0 makes dispatch return 0 and keeps the header, so the listing stays
    // open for more lines.
    EXPECT_EQ(dispatch(QStringLiteral("AT+CMGL=4\r"), QStringLiteral("\r\n+CMGL: 1,1,,23\r\n")), 0);
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("AT+CMGL=4\r"));
    answer = -1;
    EXPECT_EQ(dispatch(QStringLiteral("AT+CMGL=4\r"), QStringLiteral("\r\nOK\r\n")), -1);
    // Each reply reached the routine unchanged.
    EXPECT_EQ(seen, QStringList({"\r\n+CMGL: 1,1,,23\r\n", "\r\nOK\r\n"}));

    // The send result is preceded by the full reload of the messages.
    QStringList order;
    r.Modem_ReloadAllSMS = [&] { order << "reload"; };
    r.Modem_SendSMSResponse = [&](const QString&) {
        order << "sent";
        return int16_t(-1);
    };
    EXPECT_EQ(dispatch(QStringLiteral("AT+CMGS"), QStringLiteral("> \r\n+CMGS: 12\r\n\r\nOK\r\n")), -1);
    // The reload routine runs before the send result is handed on, and the header stays "AT+CMGS"
    // afterwards.
    EXPECT_EQ(order, QStringList({"reload", "sent"}));
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("AT+CMGS"));

    // A routine that throws is trapped: the dispatch fails.
    r.Modem_GetSMSStorageResponse = [](const QString&) -> int16_t { throw std::runtime_error("broken"); };
    // The exception does not escape the dispatch, which returns 0.
    EXPECT_EQ(dispatch(QStringLiteral("AT+CPMS?\r"), QStringLiteral("\r\n+CPMS: \"SM\",3,30\r\n")), 0);
}

// With no header pending, the code at the start of a reply picks the routine and the pseudo-header
// left behind. "+CRING" leaves "RING", a signal report leaves none, "+CCWA" leaves "+CCWA:", and
// the new-message routine sets its own "AT+CMGR=". A send result with no header still reaches the
// send routine.
TEST_F(ModemEngine, UnsolicitedCodesGetTheirPseudoHeaders) {
    ModemResponders& r = Modem::responders(ctx);
    int newMessages = 0;
    r.Modem_GetNewSMS = [&](const QString& reply) -> int16_t {
        if (!reply.contains(QStringLiteral("+CMTI: "))) return 0;
        ++newMessages;
        state().strSendCmdHdr = QStringLiteral("AT+CMGR=");
        return -1;
    };
    QStringList rings;
    r.Modem_IncomingCallAlert = [&](const QString& reply) {
        rings << reply;
        return int16_t(-1);
    };
    QStringList signal;
    r.Modem_SignalStrength = [&](const QString& reply) {
        signal << reply;
        return int16_t(-1);
    };

    EXPECT_EQ(dispatch(QString(), QStringLiteral("\r\n+CRING: VOICE\r\n")), -1);
    EXPECT_EQ(rings.size(), 1);
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("RING"));

    EXPECT_EQ(dispatch(QString(), QStringLiteral("\r\n+CSQ: 21,99\r\n")), -1);
    EXPECT_EQ(signal.size(), 1);
    EXPECT_EQ(state().strSendCmdHdr, QString());

    dispatch(QString(), QStringLiteral("\r\n+CMTI: \"SM\",4\r\n"));
    EXPECT_EQ(newMessages, 1);
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("AT+CMGR="));

    dispatch(QString(), QStringLiteral("\r\n+CCWA: \"0612345678\",129,1\r\n"));
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("+CCWA:"));

    int cmgsReplies = 0;
    r.Modem_SendSMSResponse = [&](const QString&) { return int16_t(++cmgsReplies > 0 ? -1 : 0); };
    dispatch(QString(), QStringLiteral("> \r\n+CMGS: 17\r\n"));
    EXPECT_EQ(cmgsReplies, 1);

    // A contact named like a ring, read from the SIM phonebook, is not a call.
    dispatch(QStringLiteral("AT+CPBR="), QStringLiteral("\r\n+CPBR: 4,\"0612\",129,\"RING\"\r\n"));
    EXPECT_EQ(rings.size(), 1);
}

// Every header of the wait table, the call headers and the pseudo-headers, with the rule that
// ends its reply; then what each rule takes as an end.
TEST(ReplyEnding, EveryHeaderHasItsRule) {
    using E = ReplyEnd;
    // The wait table's headers, the call headers and the pseudo-headers. Only AT+CPIN? ends on its
    // status line and only AT+CMGS on a prompt. Pseudo-headers and the empty header end on any
    // line.
    const struct {
        const char* header;
        ReplyEnd end;
    } rules[] = {
        {"ATE0V1;+CMEE=1;+CLIP=1;+CRC=0;+CCWA=1,1;+CNMI=0,1,2,0,0;+CSAS\r", E::FinalResult},
        {"AT+COPS=3,0;+COPS?\r", E::FinalResult},
        {"AT+SPEAKER=1;+VGT=192;+VTD=6\r", E::FinalResult},
        {"AT+WIND=63;+CCED=1,8\r", E::FinalResult},
        {"AT+CMGR=", E::FinalResult},
        {"AT+CMGW=", E::FinalResult},
        {"AT+WTONE=1,1,300,15,50;+WIOR=3\r", E::FinalResult},
        {"AT+WIOR=3\r", E::FinalResult},
        {"ATH\r", E::FinalResult},
        {"AT+CBST", E::FinalResult},
        {"AT+CPBS=\"LD\";+CPBR=?;+CPBS=\"RC\";+CPBR=?;+CPBS=\"MC\";+CPBR=?;+CPBS=\"SM\";+CPBR=?\r", E::FinalResult},
        {"AT+CACM", E::FinalResult},
        {"AT+CPMS?\r", E::FinalResult},
        {"AT+CREG?\r", E::FinalResult},
        {"AT+CGATT=1\r", E::FinalResult},
        {"AT+CGSMS=0\r", E::FinalResult},
        {"AT+CGSMS=1\r", E::FinalResult},
        {"AT+WOPN=1,", E::FinalResult},
        {"AT+WOPN=0,", E::FinalResult},
        {"AT+CPIN?\r", E::SimStatus},
        {"AT+CPBS=", E::FinalResult},
        {"AT+CFUN?\r", E::FinalResult},
        {"AT+CMGF=0\r", E::FinalResult},
        {"AT+CMGF=1\r", E::FinalResult},
        {"AT+CPBR=", E::FinalResult},
        {"AT+COPS=", E::FinalResult},
        {"AT+CFUN=1\r", E::FinalResult},
        {"AT+CMGL=4\r", E::FinalResult},
        {"AT+CPIN=", E::FinalResult},
        {"AT+COPS=?\r", E::FinalResult},
        {"ATH;+WIND=0;+CCED=2,8;+CRC=0;+CMEE=1;+CNMI=0,1,2,0,0;+CSAS;E1;&W\r", E::FinalResult},
        {"AT+CMGS", E::Prompt},
        {"AT+WDCP=", E::FinalResult},
        {"ATD", E::FinalResult},
        {"AT+CHLD=", E::FinalResult},
        {"AT+CSQ\r", E::FinalResult},
        {"RING", E::AnyLine},
        {"+CCWA:", E::AnyLine},
        {"", E::AnyLine},
    };
    for (const auto& r : rules) {
        EXPECT_EQ(replyEndOf(QLatin1String(r.header)), r.end) << r.header;
        // Only the radio's switching on keeps its wait as a pause: the chipset restarts after it.
        EXPECT_EQ(waitOutlivesReply(QLatin1String(r.header)), r.header == QLatin1String("AT+CFUN=1\r")) << r.header;
    }

    // Each case is a reply judged complete or not under a header. A final result must be followed
    // by its CR LF; "OK" inside a quoted name is not one, and neither is a "+WIND" progress line
    // during a dial. An SIM status ends on its whole "+CPIN:" line. The AT+CMGS prompt ends the
    // reply only when it is awaited; otherwise the send result does. An empty reply never counts
    // as complete.
    const struct {
        const char* name;
        const char* header;
        QString reply;
        bool promptAwaited;
        bool complete;
    } cases[] = {
        {"information without its result", "AT+CREG?\r", "\r\n+CREG: 0,1\r\n", true, false},
        {"final OK", "AT+CREG?\r", "\r\n+CREG: 0,1\r\n\r\nOK\r\n", true, true},
        {"OK not yet ended", "AT+CREG?\r", "\r\n+CREG: 0,1\r\n\r\nOK", true, false},
        {"bare error", "AT+CGATT=1\r", "\r\nERROR\r\n", true, true},
        {"equipment error", "AT+CPBR=", "\r\n+CME ERROR: 21\r\n", true, true},
        {"message error", "AT+CMGR=", "\r\n+CMS ERROR: 321\r\n", true, true},
        {"words of a result inside a line", "AT+CPBR=", "\r\n+CPBR: 1,\"0611\",129,\"OK\"\r\n", true, false},
        {"busy", "ATD", "\r\nBUSY\r\n", true, true},
        {"no carrier", "ATD", "\r\nNO CARRIER\r\n", true, true},
        {"no answer", "ATD", "\r\nNO ANSWER\r\n", true, true},
        {"no dial tone", "ATD", "\r\nNO DIALTONE\r\n", true, true},
        {"data call connected", "ATD", "\r\nCONNECT 9600\r\n", true, true},
        {"chipset's call progress", "ATD", "\r\n+WIND: 5,1\r\n", true, false},
        {"SIM status without OK", "AT+CPIN?\r", "\r\n+CPIN: READY\r\n", true, true},
        {"SIM status cut", "AT+CPIN?\r", "\r\n+CPIN: SIM P", true, false},
        {"prompt awaited", "AT+CMGS", "\r\n> ", true, true},
        {"prompt before the message sent with it", "AT+CMGS", "\r\n> ", false, false},
        {"send result", "AT+CMGS", "\r\n> \r\n+CMGS: 12\r\n\r\nOK\r\n", false, true},
        {"nothing awaited: any line", "", "\r\n+CSQ: 9,99\r\n", true, true},
        {"nothing yet", "AT+CMGF=0\r", "", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replyComplete(QLatin1String(c.header), c.reply, c.promptAwaited), c.complete) << c.name;
}

TEST_F(ModemEngine, AReplyIsReadAsSoonAsItHasEnded) {
    // The whole reply is there at once: no fixed wait before reading it.
    line->on("AT+CMGF=1", "\r\nOK\r\n", 200);
    qint64 start = clock->msecs();
    EXPECT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+CMGF=1\r")), -1);
    EXPECT_LT(clock->msecs() - start, 300);
    EXPECT_EQ(state().strSendCmdHdr, QString());

    // A reply in pieces over several seconds is read whole, and only once its final line is in.
    line->on("AT+CMGL=4", "\r\n+CMGL: 1,1,,5\r\nC8329BFD06\r\n", 500);
    // The rest of the listing arrives at 3, 5.5 and 6.5 s, so the read must end between 6.5 and 7
    // s.
    line->push("+CMGL: 2,1,,5\r\n", 3000);
    line->push("C8329BFD06\r\n", 5500);
    line->push("\r\nOK\r\n", 6500);
    QStringList pieces;
    // The routine records each call and clears the header to end the listing. A single recorded
    // entry proves every piece was joined before dispatch.
    Modem::responders(ctx).Modem_PopulateSMSList = [&](const QString& reply) {
        pieces << reply;
        state().strSendCmdHdr.clear();
        return int16_t(-1);
    };
    start = clock->msecs();
    EXPECT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+CMGL=4\r")), -1);
    EXPECT_GE(clock->msecs() - start, 6500);
    EXPECT_LT(clock->msecs() - start, 7000);
    EXPECT_EQ(pieces, QStringList({"\r\n+CMGL: 1,1,,5\r\nC8329BFD06\r\n+CMGL: 2,1,,5\r\nC8329BFD06\r\n\r\nOK\r\n"}));

    // The parameter follows the header on one line; the header stays for the rest of the read.
    line->on("AT+CMGR=5", "\r\n+CMGR: 0,,23\r\n07913366003000F0\r\n\r\nOK\r\n", 100);
    // The parameter "5\r" is written right after the header, but only the header is kept pending
    // for the rest of the read.
    EXPECT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+CMGR="), QStringLiteral("5\r")), -1);
    EXPECT_TRUE(line->written().endsWith("AT+CMGR=5\r"));
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("AT+CMGR="));
}

// A modem that never answers: each wait ends at the header's fixed wait and the read limit.
TEST_F(ModemEngine, ASilentModemEndsEachWaitAtTheTableLimit) {
    // The time limit in seconds each header's read is expected to reach when nothing comes.
    const struct {
        const char* header;
        int limitSecs;
    } cases[] = {{"AT+CSQ\r", 5},     {"AT+CREG?\r", 6}, {"AT+CMGL=4\r", 7},
                 {"AT+CFUN=1\r", 10}, {"AT+WDCP=", 13},  {"AT+CMGS", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const qint64 start = clock->msecs();
        engine.Modem_SendCmdNoWait(QLatin1String(c.header));
        engine.Modem_ReadReply();
        // Each read must end within the last second of its limit, e.g. between 4 and 5 s for
        // AT+CSQ, with nothing received.
        EXPECT_GE(clock->msecs() - start, (c.limitSecs - 1) * 1000);
        EXPECT_LE(clock->msecs() - start, c.limitSecs * 1000);
        EXPECT_EQ(state().strRecvBuff, QString());
    }
}

TEST_F(ModemEngine, MessageSendingEndsAtThePromptOrAtTheResult) {
    line->push("\r\n> ", 500);
    qint64 start = clock->msecs();
    // Only the length is sent, so the prompt ends the read within a second.
    engine.Modem_SendCmdNoWait(QStringLiteral("AT+CMGS"), QStringLiteral("=23\r"));
    engine.Modem_ReadReply();
    EXPECT_LT(clock->msecs() - start, 1000);
    EXPECT_EQ(state().strRecvBuff, QStringLiteral("\r\n> "));

    // With the message sent along, the prompt is no end: the result is.
    line->push("\r\n> ", 500);
    line->push("\r\n+CMGS: 42\r\n\r\nOK\r\n", 4000);
    start = clock->msecs();
    // The parameter carries the message and its Ctrl-Z, so the prompt is no end. The read lasts
    // until the result at 4 s and keeps the prompt in front of it.
    engine.Modem_SendCmdNoWait(QStringLiteral("AT+CMGS"), QStringLiteral("=23\r0011000B91\x1a"));
    engine.Modem_ReadReply();
    EXPECT_GE(clock->msecs() - start, 4000);
    EXPECT_LT(clock->msecs() - start, 5000);
    EXPECT_EQ(state().strRecvBuff, QStringLiteral("\r\n> \r\n+CMGS: 42\r\n\r\nOK\r\n"));
}

TEST_F(ModemEngine, FailedWriteKeepsTheHeaderAndLogs) {
    ctx.gintCommPort = 5;  // no control serves it
    // No port exists on COM 5, so the write fails and returns 0. The message names the command,
    // and the header is kept.
    EXPECT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+CMGF=0\r")), 0);
    EXPECT_EQ(ctx.gstrMsg, QStringLiteral("Failed sending command AT+CMGF=0\r"));
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("AT+CMGF=0\r"));
}

TEST_F(ModemEngine, ReceiveEventDispatchesThroughTheEngine) {
    // Without this connection the port's receive event would not reach the engine.
    engine.connectReceiveEvent();
    QStringList signal;
    Modem::responders(ctx).Modem_SignalStrength = [&](const QString& reply) {
        signal << reply;
        return int16_t(-1);
    };
    line->push("\r\n+CSQ: 9,99\r\n");
    EXPECT_TRUE(port(1)->pumpReceiveEvent());
    EXPECT_EQ(signal, QStringList({"\r\n+CSQ: 9,99\r\n"}));
}

TEST_F(ModemEngine, AnotherPortsDataIsDrainedWithoutReadingTheModem) {
    auto gps = attach(2);
    // Loaded again so that the comms form opens the port just attached on COM 2.
    load();
    int served = 0;
    ctx.comms->onReceive = [&] { ++served; };
    gps->push("$GPGGA,123519,4807.038,N,01131.000,E,1,08\r\n");
    line->push("\r\nRING\r\n");
    const qint64 before = clock->msecs();
    // The event of COM 2 drains its data at once. It never calls onReceive, never reads the modem
    // and lets no time pass.
    ASSERT_TRUE(port(2)->pumpReceiveEvent());
    EXPECT_EQ(gps->pending(clock->msecs()), 0);
    EXPECT_EQ(served, 0);
    // The eight bytes of "\r\nRING\r\n" stay queued on the modem line.
    EXPECT_EQ(line->pending(clock->msecs()), 8);  // the modem's bytes wait for its own event
    EXPECT_EQ(clock->msecs(), before);
    EXPECT_FALSE(port(2)->pumpReceiveEvent());  // drained: no event comes back for the same bytes
    ASSERT_TRUE(port(1)->pumpReceiveEvent());
    // The modem's own event then serves its bytes exactly once.
    EXPECT_EQ(served, 1);
}
