/*
 * Checks UnsolicitedCodes::filter, which takes one read of the port together with the outstanding
 * command header. It returns the part that belongs to the command's reply and queues the
 * unsolicited codes it removes. The tests feed reads in order, join the returned pieces and then
 * drain the queue with takeUnit. They show that codes split across reads are held until complete,
 * that code words inside reply text stay text, and that misplaced code-like lines are noted once
 * through takeOddLines.
 */
#include "link/UnsolicitedCodes.h"

#include <gtest/gtest.h>

using namespace dm;

namespace {

// One scripted exchange: the reads fed in turn, the expected joined reply and the expected queue.
struct Case {
    const char* name;
    QStringList reads;  // what successive reads of the port brought
    QString header;     // the command outstanding
    QString reply;      // what the exchange got, all reads together
    QStringList units;  // the codes queued, in order
};

// Empties the queue through takeUnit, keeping arrival order.
QStringList drain(UnsolicitedCodes& codes) {
    QStringList units;
    while (!codes.isEmpty()) units << codes.takeUnit();
    return units;
}

}  // namespace

// A code between reply lines is cut out together with its CRLF framing. A code split across reads,
// or ending at a lone CR, is held until complete and never shows in the reply. A code inside a
// reply line is removed and the line joined up again. RING with its +CLIP, and +WIND with its
// +CCWA, each form one unit. An answer the header asks for stays in the reply. A +CSQ report
// during another command is dropped, neither queued nor passed on. A prompt is never held.
TEST(UnsolicitedCodes, AreTakenOutOfTheReadsAndQueuedInArrivalOrder) {
    const QString ok = QStringLiteral("\r\nOK\r\n");
    const Case cases[] = {
        {"between two lines of a reply",
         {"\r\n+CPBR: 1,\"555\",129,\"Al\"\r\n\r\nRING\r\n\r\nOK\r\n"},
         "AT+CPBR=",
         "\r\n+CPBR: 1,\"555\",129,\"Al\"\r\n" + ok,
         {"\r\nRING\r\n"}},
        {"cut in two by a read",
         {"\r\n+CREG: 0,1\r\n\r\n+CM", "TI: \"SM\",3\r\n", ok},
         "AT+CREG?\r",
         "\r\n+CREG: 0,1\r\n" + ok,
         {"\r\n+CMTI: \"SM\",3\r\n"}},
        {"cut right after its CR", {"\r\nRING\r", "\n\r\nOK\r\n"}, "AT\r", ok, {"\r\nRING\r\n"}},
        {"inside a line of the reply, which joins up again",
         {"\r\n+CMGR: 0,,23\r\n0791\r\n+CMTI: \"SM\",4\r\n3386\r\n" + ok},
         "AT+CMGR=",
         "\r\n+CMGR: 0,,23\r\n07913386\r\n" + ok,
         {"\r\n+CMTI: \"SM\",4\r\n"}},
        {"several in one read, each its own",
         {"\r\n+CMTI: \"SM\",1\r\n\r\n+CMTI: \"SM\",2\r\n\r\n+CCWA: \"0611\",129,1\r\n"},
         "",
         "",
         {"\r\n+CMTI: \"SM\",1\r\n", "\r\n+CMTI: \"SM\",2\r\n", "\r\n+CCWA: \"0611\",129,1\r\n"}},
        {"a ring with its caller, a waiting call with its creation",
         {"\r\nRING\r\n\r\n+CLIP: \"0611\",129\r\n\r\n+WIND: 5,2\r\n\r\n+CCWA: \"0622\",129,1\r\n\r\nRING\r\n"},
         "",
         "",
         {"\r\nRING\r\n\r\n+CLIP: \"0611\",129\r\n", "\r\n+WIND: 5,2\r\n\r\n+CCWA: \"0622\",129,1\r\n",
          "\r\nRING\r\n"}},
        {"the answers a command asks for stay with it",
         {"\r\n+CSQ: 20,99\r\n" + ok},
         "AT+CSQ\r",
         "\r\n+CSQ: 20,99\r\n" + ok,
         {}},
        {"caller identity status", {"\r\n+CLIP: 1,1\r\n" + ok}, "AT+CLIP?\r", "\r\n+CLIP: 1,1\r\n" + ok, {}},
        {"call progress during a call exchange",
         {"\r\n+WIND: 5,1\r\n\r\nNO CARRIER\r\n"},
         "ATD",
         "\r\n+WIND: 5,1\r\n\r\nNO CARRIER\r\n",
         {}},
        {"call progress outside one", {"\r\nNO CARRIER\r\n"}, "", "", {"\r\nNO CARRIER\r\n"}},
        {"a signal report while a command is outstanding is not taken",
         {"\r\n+CSQ: 9,99\r\n\r\n+CREG: 0,1\r\n" + ok},
         "AT+CREG?\r",
         "\r\n+CREG: 0,1\r\n" + ok,
         {}},
        {"letters of a code inside text are text",
         {"\r\n+CPBR: 2,\"556\",129,\"RING\"\r\n\r\nNO CARRIERS\r\n" + ok},
         "AT+CPBR=",
         "\r\n+CPBR: 2,\"556\",129,\"RING\"\r\n\r\nNO CARRIERS\r\n" + ok,
         {}},
        {"a prompt is handed on at once", {"\r\n> "}, "AT+CMGS", "\r\n> ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnsolicitedCodes codes;
        QString reply;
        // All reads go through one object, so a partial line held from one read carries into the
        // next.
        for (const QString& read : c.reads) reply += codes.filter(read, c.header);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(drain(codes), c.units);
    }
}

// The words of a code inside the text of a reply (a name, an operator, a USSD answer, a
// message), or a code that does not start its line, are data of the reply: nothing is queued
// and the reply comes through whole, however the reads cut it.
TEST(UnsolicitedCodes, CodeWordsInsideRepliesAreText) {
    const QString ok = QStringLiteral("\r\nOK\r\n");
    // Every case passes through unchanged. The cases cover code words after the start of a quoted
    // field, after a comma or blank, behind a NUL or noise, and split mid-word across reads. They
    // also cover a code in the body after a text-mode +CMGR or +CMGL line, and a +CMTI whose index
    // is not a number.
    const struct {
        const char* name;
        QStringList reads;
        QString header;
    } cases[] = {
        {"name starting with a code", {"\r\n+CPBR: 2,\"+4915112345678\",145,\"+CMTI: Bob\"\r\n" + ok}, "AT+CPBR="},
        {"name that is a ring", {"\r\n+CPBR: 3,\"0622\",129,\"+CRING: VOICE\"\r\n" + ok}, "AT+CPBR="},
        {"code after a comma", {"\r\n+CPBR: 4,\"0633\",129,\"Bob,+CMTI: 1,2\"\r\n" + ok}, "AT+CPBR="},
        {"code after a blank", {"\r\n+CPBR: 4,\"0633\",129,\"Bob +CCWA: 1\"\r\n" + ok}, "AT+CPBR="},
        {"split across reads", {"\r\n+CPBR: 2,\"0611\",129,\"+CM", "TI: Bob\"\r\n", ok}, "AT+CPBR="},
        {"operator name", {"\r\n+COPS: 0,0,\"+CRING: VOICE\"\r\n" + ok}, "AT+COPS=3,0;+COPS?\r"},
        {"text-mode message whose text is a code",
         {"\r\n+CMGR: \"REC READ\",\"+33611\",,\"26/01/01,12:00:00+00\"\r\n", "+CMTI: \"SM\",3\r\n" + ok},
         "AT+CMGR="},
        {"text-mode listing whose text is a ring",
         {"\r\n+CMGL: 1,\"REC READ\",\"+33611\",,\"x\"\r\nRING\r\n" + ok},
         "AT+CMGL=4\r"},
        {"code behind a NUL",
         {QStringLiteral("\r\n") + QChar(0) + QStringLiteral("+CMTI: \"SM\",1\r\n")},
         "AT+CGATT=1\r"},
        {"code behind line noise", {"\r\nx+CMTI: \"SM\",1\r\n" + ok}, "AT+CGATT=1\r"},
        {"index that is no number", {"\r\n+CMTI: \"SM\",2\"\r\n\r\n+CMTI: Bob\r\n" + ok}, "AT+CGATT=1\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnsolicitedCodes codes;
        QString reply;
        for (const QString& read : c.reads) reply += codes.filter(read, c.header);
        // The joined output must equal the joined input, so nothing is held back or lost.
        EXPECT_EQ(reply, c.reads.join(QString()));
        EXPECT_TRUE(codes.isEmpty());
    }
    // A USSD answer is a code of its own, taken whole: the words in its text are not codes.
    {
        // The whole +CUSD line, quoted text included, is queued as one unit, and only the final OK
        // is returned.
        UnsolicitedCodes codes;
        const QString answer = QStringLiteral("\r\n+CUSD: 0,\"+CMTI: \\\"SM\\\",5 RING\",15\r\n");
        EXPECT_EQ(codes.filter(answer + ok, QStringLiteral("AT+CUSD=")), ok);
        EXPECT_EQ(drain(codes), QStringList({answer}));
    }
    // Each such line is noted once for the event file, however often it comes.
    UnsolicitedCodes codes;
    // The same misplaced line, fed three times, gives one note without its CRLF, and taking the
    // notes clears them.
    for (int i = 0; i < 3; ++i) codes.filter(QStringLiteral("\r\nx+CMTI: \"SM\",1\r\n"), QString());
    EXPECT_EQ(codes.takeOddLines(), QStringList({"x+CMTI: \"SM\",1"}));
    EXPECT_TRUE(codes.takeOddLines().isEmpty());
}

// A partial line is held only while it can still grow into a code. "\r\n+CR" could become +CREG:
// and is held. Once the +CREG line completes and is queued, "\r\n+CPB" can no longer be a code and
// is returned without waiting for its line end.
TEST(UnsolicitedCodes, AnUnfinishedLineThatCannotBeACodeIsHandedOnAtOnce) {
    UnsolicitedCodes codes;
    EXPECT_EQ(codes.filter(QStringLiteral("\r\n+CR"), QString()), QString());  // may become +CREG:
    EXPECT_EQ(codes.filter(QStringLiteral("EG: 1\r\n\r\n+CPB"), QString()), QStringLiteral("\r\n+CPB"));
    EXPECT_EQ(drain(codes), QStringList({"\r\n+CREG: 1\r\n"}));
}
