/*
 * Unit tests for the parsers behind USSD replies, the service centre answer and SMS status
 * reports, each fed the modem's reply text directly. The USSD cases are a table of reply line,
 * expected status, text and coding scheme, checked in a loop with the case name traced on failure.
 * The status report tests check the fields read from a PDU and which codes count as delivered or
 * failed. They also cover setting the request bit in a submit and reading the reference from a
 * CMGS answer.
 */
#include "codec/StatusReport.h"
#include "gsm/DeliveryReports.h"
#include "gsm/ServiceCentre.h"
#include "gsm/UssdText.h"
#include "support/PrintQString.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace dm {
namespace {

// One USSD reply line and what parseUssdReport must make of it; dcs is -1 when the reply carries
// no coding scheme.
struct UssdCase {
    const char* name;
    const char* unit;
    int status;
    const char* text;
    int dcs;
};

TEST(UssdReports, AreDecodedByTheirCodingScheme) {
    const UssdCase cases[] = {
        {"7-bit as text", "\r\n+CUSD: 0,\"Your balance is 12.50 EUR\",15\r\n", 0, "Your balance is 12.50 EUR", 15},
        {"7-bit packed", "+CUSD: 0,\"C2303BEC1E97413550B12A05\",15", 0, "Balance 5 EUR", 15},
        {"7-bit packed, 7 octets with CR filler", "+CUSD: 0,\"C8329BFD06D51A\",15", 0, "Hello 5", 15},
        {"UCS2", "+CUSD: 0,\"4F59989D0020003500205143\",72", 0, "余额 5 元", 72},
        {"menu over two lines", "+CUSD: 1,\"1 Balance\n2 Offers\",15", 1, "1 Balance\n2 Offers", 15},
        {"digits that look like hexadecimal stay text", "+CUSD: 0,\"1234\",15", 0, "1234", 15},
        {"not supported, no text", "+CUSD: 4", 4, "", -1},
        {"8-bit data as given", "+CUSD: 2,\"abc\",68", 2, "abc", 68},
    };
    for (const UssdCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<UssdReport> r = parseUssdReport(QString::fromUtf8(c.unit));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->text, QString::fromUtf8(c.text));
        EXPECT_EQ(r->dcs, c.dcs);
    }
    // A non-numeric status, or a line that is not a USSD reply at all, gives no report.
    EXPECT_FALSE(parseUssdReport(QStringLiteral("+CUSD: x")));
    EXPECT_FALSE(parseUssdReport(QStringLiteral("OK")));
}

TEST(UssdReports, OnlyNumbersEndingInHashAreServiceCodes) {
    // Spaces around a code or a leading plus still count, but a missing hash, a plain phone
    // number, a plus inside the code or anything after the final hash is refused.
    for (const char* code : {"*100#", "#123#", "*#06#", " *100 # ", "+*100#"})
        EXPECT_TRUE(isServiceCode(QLatin1String(code))) << code;
    for (const char* code : {"", "#", "*100", "0612345678", "*100#\"", "*1+00#", "*100#;+CFUN=0"})
        EXPECT_FALSE(isServiceCode(QLatin1String(code))) << code;
}

TEST(ServiceCentre, AnswersAreReadWithAnEmptyCentreTold) {
    EXPECT_EQ(parseServiceCentre(QStringLiteral("\r\n+CSCA: \"+33689004000\",145\r\n\r\nOK\r\n")),
              QStringLiteral("+33689004000"));
    // An empty quoted centre gives an empty string, unlike an ERROR reply, which gives no value at
    // all.
    EXPECT_EQ(parseServiceCentre(QStringLiteral("\r\n+CSCA: \"\",129\r\n\r\nOK\r\n")), QString());
    EXPECT_FALSE(parseServiceCentre(QStringLiteral("\r\nERROR\r\n")));
}

TEST(StatusReports, PdusAreReadFieldByField) {
    // Reference 7 to +447700900123, handed in 26/12/13 12:00:00 and delivered 12:00:05, UTC.
    const auto r =
        parseStatusReport(QStringLiteral("07913386094000F006070C91447700091032622131210000006221312100500000"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->reference, 7);
    EXPECT_EQ(r->recipient, QStringLiteral("+447700900123"));
    EXPECT_EQ(r->delivered.toUTC(), QDateTime(QDate(2026, 12, 13), QTime(12, 0, 5), Qt::UTC));
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(statusDelivered(0x00));
    EXPECT_FALSE(statusDelivered(0x20) || statusFailed(0x20));  // still trying
    EXPECT_TRUE(statusFailed(0x46));
    // A DELIVER is no report, and a cut one is not read.
    EXPECT_FALSE(parseStatusReport(QStringLiteral("07913386094000F0040B911234")));
    EXPECT_FALSE(parseStatusReport(QStringLiteral("07913386094000F006070C9144770009103262213121")));
}

TEST(StatusReports, TheRequestBitIsSetInTheSubmitAndTheReferenceRead) {
    // The strings differ only in the submit's first octet, 11 becoming 31 and 51 becoming 71, so
    // the request bit is added to the flags already set.
    EXPECT_EQ(withStatusReportRequest(QStringLiteral("=18\r0011000A9121436587090000AA05C8329BFD06\x1A")),
              QStringLiteral("=18\r0031000A9121436587090000AA05C8329BFD06\x1A"));
    EXPECT_EQ(withStatusReportRequest(QStringLiteral("=25\r0051000A91214365870900")),
              QStringLiteral("=25\r0071000A91214365870900"));
    EXPECT_EQ(messageReference(QStringLiteral("\r\n> \r\n+CMGS: 12\r\n\r\nOK\r\n")), 12);
    EXPECT_FALSE(messageReference(QStringLiteral("\r\n+CMS ERROR: 330\r\n")));
}

}  // namespace
}  // namespace dm
