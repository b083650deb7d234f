/*
 * Checks the modem link's reply parsers and lookup tables against literal modem replies. It covers
 * error codes, SIM lock and PIN answers, network and GPRS registration, operator queries and
 * scans, signal and caller-identity fields, and the fixed wait for each command header. Each test
 * passes a reply string straight to a free function and compares the result, so no port, clock or
 * fake modem is involved. Results are std::optional, so a missing value (nullopt) stays distinct
 * from a parsed zero.
 */
#include "link/ModemReplies.h"
#include "link/ModemTables.h"

#include <gtest/gtest.h>

using namespace dm;

namespace {

// One row of the error-code table: a label for the failure message, the raw reply, the header of
// the command sent, and the expected result. The cut reply gives nullopt, while OK, a plain ERROR
// and an error given as text all give 0.
struct ErrorCase {
    const char* name;
    QString reply;
    QString header;
    std::optional<int16_t> code;
};

}  // namespace

// The rows fix where an error marker counts. One that begins at position 7 of the reply (counted
// from 1) is read, and one at position 8 is not. A marker inside a quoted field of a listing gives
// 0. One that follows a message text closed by the 0x1a byte is still read. A reply without its
// final line end gives nullopt.
TEST(ModemReplies, ErrorCodes) {
    const ErrorCase cases[] = {
        {"equipment error", "\r\n+CME ERROR: 16\r\n", "AT+CPIN=", 16},
        {"message error", "\r\n+CMS ERROR: 322\r\n", "AT+CMGW=", 322},
        {"no error", "\r\nOK\r\n", "AT+CMGF=0\r", 0},
        {"plain ERROR", "\r\nERROR\r\n", "AT+CMGF=0\r", 0},
        {"verbose error", "\r\n+CME ERROR: SIM PIN required\r\n", "AT+CPBR=", 0},
        {"error text inside a listing", "\r\n+CPBR: 1,\"+CME ERROR: 3\",129,\"X\"\r\n\r\nOK\r\n", "AT+CPBR=", 0},
        {"starting at position 7", "\r\n    +CME ERROR: 3\r\n", "AT+CPBR=", 3},
        {"starting at position 8", "\r\n     +CME ERROR: 3\r\n", "AT+CPBR=", 0},
        {"after a message text", "> 0011000B91\x1a\r\n+CMS ERROR: 500\r\n", "AT+CMGS", 500},
        {"cut before its line end", "\r\n+CME ERROR: 16", "AT+CPIN=", std::nullopt},
        {"GPRS", "\r\n+CME ERROR: 107\r\n", "AT+CGATT=1\r", 107},
    };
    // The row's name goes into the failure message, so a broken row names itself.
    for (const auto& c : cases) EXPECT_EQ(parseErrorCode(c.reply, c.header), c.code) << c.name;
}

// parseSimLockError reads the number after the error marker, up to CR or to the end of the string,
// and gives nullopt for a +CPIN answer. parseSimState gives the text after "+CPIN: ". cpinLine
// picks the whole +CPIN line out of an echoed query, and gives an empty string when the reply has
// none.
TEST(ModemReplies, SimLockAnswers) {
    EXPECT_EQ(parseSimLockError("\r\n+CME ERROR: 515\r\n"), 515);
    EXPECT_EQ(parseSimLockError("\r\n+CME ERROR: 12"), 12);  // no line end: up to the end
    EXPECT_EQ(parseSimLockError("\r\n+CPIN: READY\r\n\r\nOK\r\n"), std::nullopt);
    EXPECT_EQ(parseSimState("\r\n+CPIN: SIM PIN2\r\n"), QStringLiteral("SIM PIN2"));
    EXPECT_EQ(parseSimState("\r\nOK\r\n"), std::nullopt);
    EXPECT_EQ(cpinLine("AT+CPIN?\r\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n"), QStringLiteral("+CPIN: SIM PUK"));
    EXPECT_EQ(cpinLine("AT+CPIN?\r\r\nERROR\r\n"), QString());

    // By default a PIN must be exactly four digits. The second argument sets another length, so
    // eight digits pass with 8 and seven do not. Signs, dots, letters and the empty string always
    // fail.
    for (const char* bad : {"123", "12345", "12a4", "", "1.34", "+123"}) EXPECT_FALSE(isValidPin(bad)) << bad;
    EXPECT_TRUE(isValidPin("0000"));
    EXPECT_TRUE(isValidPin("12345678", 8));
    EXPECT_FALSE(isValidPin("1234567", 8));
}

// parseRegistration returns the +CREG line itself. A reply without one gives the literal "+CREG:
// 0,4" rather than an empty string.
TEST(ModemReplies, Registration) {
    EXPECT_EQ(parseRegistration("\r\n+CREG: 0,3\r\n\r\nOK\r\n"), QStringLiteral("+CREG: 0,3"));
    EXPECT_EQ(parseRegistration("\r\n+CREG: 0,5\r\n"), QStringLiteral("+CREG: 0,5"));
    EXPECT_EQ(parseRegistration("\r\nOK\r\n"), QStringLiteral("+CREG: 0,4"));

    // parseGprsRegistration maps the stat field: 1 and 5 give -1, 2 gives 1 and 3 gives 0. A blank
    // after the comma is accepted, and an error reply gives nullopt.
    EXPECT_EQ(parseGprsRegistration("\r\n+CGREG: 0,1\r\n\r\nOK\r\n"), -1);
    EXPECT_EQ(parseGprsRegistration("\r\n+CGREG: 0, 1\r\n"), -1);
    EXPECT_EQ(parseGprsRegistration("\r\n+CGREG: 0,5\r\n"), -1);
    EXPECT_EQ(parseGprsRegistration("\r\n+CGREG: 0,2\r\n"), 1);
    EXPECT_EQ(parseGprsRegistration("\r\n+CGREG: 0,3\r\n"), 0);
    EXPECT_EQ(parseGprsRegistration("\r\n+CME ERROR: 3\r\n"), std::nullopt);
}

// parseOperator splits "+COPS: mode,format,name". Format 2 sets numeric, and a numeric name is
// taken without quotes. A reply with the mode alone, or with an empty name field, still parses but
// with an empty name. No +COPS line gives nothing.
TEST(ModemReplies, OperatorAnswers) {
    auto op = parseOperator("\r\n+COPS: 0,0,\"Orange F\"\r\n\r\nOK\r\n");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->mode, 0);
    EXPECT_EQ(op->name, QStringLiteral("Orange F"));
    EXPECT_FALSE(op->numeric);

    op = parseOperator("\r\n+COPS: 1,2,20801\r\n\r\nOK\r\n");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->mode, 1);
    EXPECT_TRUE(op->numeric);
    EXPECT_EQ(op->name, QStringLiteral("20801"));

    op = parseOperator("\r\n+COPS: 1\r\n\r\nOK\r\n");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->mode, 1);
    EXPECT_TRUE(op->name.isEmpty());
    EXPECT_TRUE(parseOperator("\r\n+COPS: 0,0,\r\n\r\nOK\r\n")->name.isEmpty());
    EXPECT_FALSE(parseOperator("\r\nOK\r\n"));

    // convertOperatorName rewrites a few network names, in both their long and short spellings, to
    // fixed display forms. Any other name comes back unchanged.
    EXPECT_EQ(convertOperatorName("Chunghwa Telecom LDM"), QStringLiteral("Chunghwa"));
    EXPECT_EQ(convertOperatorName("CHTLDM"), QStringLiteral("Chunghwa"));
    EXPECT_EQ(convertOperatorName("SGP M1-GSM"), QStringLiteral("SGP-M1-3GSM"));
    EXPECT_EQ(convertOperatorName("M1-GSM"), QStringLiteral("M1-3GSM"));
    EXPECT_EQ(convertOperatorName("Orange F"), QStringLiteral("Orange F"));

    // parseOperatorLongName takes the quoted text of a +WOPN line and gives an empty string for an
    // error reply.
    EXPECT_EQ(parseOperatorLongName("\r\n+WOPN: 0,\"Orange France\"\r\n\r\nOK\r\n"), QStringLiteral("Orange France"));
    EXPECT_EQ(parseOperatorLongName("\r\n+CME ERROR: 22\r\n"), QString());
}

// parseOperatorList reads each parenthesised group of a +COPS scan into a NetworkOperator as
// status, long name, short name and numeric code. It stops at the empty group, so the range groups
// after it are not read as operators. A comma inside a quoted name stays part of the name.
TEST(ModemReplies, OperatorScan) {
    QList<NetworkOperator> ops;
    EXPECT_TRUE(
        parseOperatorList("\r\n+COPS: (2,\"Orange F\",\"Orange\",\"20801\"),(3,\"SFR\",\"SFR\",\"20810\"),"
                          "(1,\"F, Bouygues\",\"BYTEL\",\"20820\"),,(0-4),(0,2)\r\n\r\nOK\r\n",
                          ops));
    const QList<NetworkOperator> expected = {
        {"2", "Orange F", "Orange", "20801"}, {"3", "SFR", "SFR", "20810"}, {"1", "F, Bouygues", "BYTEL", "20820"}};
    EXPECT_EQ(ops, expected);

    ops.clear();  // older Wavecom firmware lists the status and the numeric code only
    // With only two fields per group, the second is the numeric code and both names stay empty.
    EXPECT_TRUE(parseOperatorList("\r\n+COPS: (2,20801),(3,20820),,(0-4),(0,2)\r\n\r\nOK\r\n", ops));
    EXPECT_EQ(ops, (QList<NetworkOperator>{{"2", "", "", "20801"}, {"3", "", "", "20820"}}));

    ops.clear();
    // A scan cut inside a group makes the call return false. The operators completed before the
    // cut are kept, here one.
    EXPECT_FALSE(parseOperatorList("\r\n+COPS: (2,\"Orange F\",\"Orange\",\"20801\"),(3,\"SF", ops));
    EXPECT_EQ(ops.size(), 1);
}

// parseSignalValue gives the first field of the +CSQ line only when a second field follows it.
// With a second argument of 0 it gives nothing.
TEST(ModemReplies, SignalAndCallerIdentity) {
    const QString csq = QStringLiteral("\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
    EXPECT_EQ(parseSignalValue(csq, 3), QStringLiteral("17"));
    EXPECT_EQ(parseSignalValue("\r\n+CSQ: 17\r\n\r\nOK\r\n", 3), std::nullopt);
    EXPECT_EQ(parseSignalValue(csq, 0), std::nullopt);

    // parseClipProvision gives the second field of the +CLIP line, and nullopt when that field is
    // missing.
    EXPECT_EQ(parseClipProvision("\r\n+CLIP: 1,2\r\n\r\nOK\r\n", 3), 2);
    EXPECT_EQ(parseClipProvision("\r\n+CLIP: 1\r\n", 3), std::nullopt);
}

// fixedWaitSeconds looks up a header in a table of exact, case-sensitive strings, including the
// trailing CR where a header has one. An unknown or empty header gives 0.
TEST(ModemTables, WaitsAndHeldHeaders) {
    EXPECT_EQ(fixedWaitSeconds("AT+CMGS"), 9);
    EXPECT_EQ(fixedWaitSeconds("AT+CFUN=1\r"), 5);
    EXPECT_EQ(fixedWaitSeconds("AT+WDCP="), 8);
    EXPECT_EQ(fixedWaitSeconds("AT+CMGL=4\r"), 2);
    EXPECT_EQ(fixedWaitSeconds("AT+CREG?\r"), 1);
    EXPECT_EQ(fixedWaitSeconds("at+creg?\r"), 0);  // headers are compared exactly
    EXPECT_EQ(fixedWaitSeconds(""), 0);
    // headerOutlivesReply is true for the read-message command prefix and for the waiting-call
    // code, and false for the signal query.
    EXPECT_TRUE(headerOutlivesReply("AT+CMGR="));
    EXPECT_TRUE(headerOutlivesReply("+CCWA:"));
    EXPECT_FALSE(headerOutlivesReply("AT+CSQ\r"));
}
