#include "ModemFixture.h"
#include "modemsim/Control.h"

namespace dm::sim {
namespace {

ModemSetup servicesSetup() {
    ModemSetup s = defaultSetup();
    s.network.ussd.insert(QStringLiteral("*111#"), UssdAnswer{QStringLiteral("1 Balance\n2 Offers"), 15, false, true});
    s.network.ussd.insert(QStringLiteral("*111#/1"), UssdAnswer{QStringLiteral("Balance 5 EUR"), 15, true});
    s.network.ussd.insert(QStringLiteral("*120#"), UssdAnswer{QString::fromUtf8("余额 5 元"), 72});
    s.network.ussd.insert(QStringLiteral("*130#"), UssdAnswer{QStringLiteral("x"), 15, false, false, true});
    return s;
}

class Services : public ModemFixture {
  protected:
    Services() : ModemFixture(servicesSetup()) {}
};

TEST_F(Services, UssdMenusWaitForTheReplyAndAnswersComeInTheirCoding) {
    quiet();
    EXPECT_EQ(send("AT+CUSD=1,\"*111#\",15\r", 1100), "\r\nOK\r\n\r\n+CUSD: 1,\"1 Balance\n2 Offers\",15\r\n");
    // The reply goes to the menu; its answer is packed 7-bit in hexadecimal.
    EXPECT_EQ(send("AT+CUSD=1,\"1\",15\r", 1100), "\r\nOK\r\n\r\n+CUSD: 0,\"C2303BEC1E97413550B12A05\",15\r\n");
    // Without a session "1" is a code of its own, which the network does not know.
    EXPECT_EQ(send("AT+CUSD=1,\"1\",15\r", 1100), "\r\nOK\r\n\r\n+CUSD: 4\r\n");
    // Cancel ends the menu's session.
    EXPECT_EQ(send("AT+CUSD=1,\"*111#\",15\r", 1100), "\r\nOK\r\n\r\n+CUSD: 1,\"1 Balance\n2 Offers\",15\r\n");
    EXPECT_EQ(send("AT+CUSD=2\r"), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+CUSD=1,\"1\",15\r", 1100), "\r\nOK\r\n\r\n+CUSD: 4\r\n");
    // UCS2 comes as hexadecimal whatever the character set.
    EXPECT_EQ(send("AT+CUSD=1,\"*120#\",15\r", 1100), "\r\nOK\r\n\r\n+CUSD: 0,\"4F59989D0020003500205143\",72\r\n");
    // A network that keeps quiet.
    EXPECT_EQ(send("AT+CUSD=1,\"*130#\",15\r", 5000), "\r\nOK\r\n");
}

// A message sent with the status-report bit set: "Hello" to +1234567890.
const QByteArray kReportedHello = "AT+CMGS=18\r0031000A9121436587090000AA05C8329BFD06\x1A";

TEST_F(Services, ARequestedStatusReportFollowsTheSendWhenCnmiRoutesIt) {
    quiet();
    EXPECT_EQ(send("AT+CNMI=0,1,2,1,0\r"), "\r\nOK\r\n");
    EXPECT_EQ(send(kReportedHello, 2000), "\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n");
    const QByteArray report = wait(3000);
    // Service centre, then SMS-STATUS-REPORT for reference 1 to +1234567890, two time stamps, status 0.
    ASSERT_TRUE(report.startsWith("\r\n+CDS: 24\r\n07913386094000F006010A912143658709")) << report.constData();
    EXPECT_TRUE(report.endsWith("00\r\n")) << report.constData();
    EXPECT_EQ(report.size(), int(QByteArray("\r\n+CDS: 24\r\n\r\n").size()) + 2 * (8 + 24));
    // The control channel reports a failure on demand, also for a reference it never sent.
    EXPECT_EQ(runControl(modem(), "report 1 70"), "OK");
    EXPECT_TRUE(wait(10).endsWith("46\r\n"));
    EXPECT_EQ(runControl(modem(), "report 200 0 +447700900123"), "OK");
    EXPECT_TRUE(wait(10).contains("06C80C91447700091032")) << "reference 200 to +447700900123";
    // Without the routing, or without the request bit, nothing comes.
    EXPECT_EQ(send("AT+CNMI=0,1,2,0,0\r"), "\r\nOK\r\n");
    EXPECT_EQ(send(kReportedHello, 2000), "\r\n> \r\n+CMGS: 2\r\n\r\nOK\r\n");
    EXPECT_EQ(wait(5000), "");
}

TEST_F(Services, AnEmptyServiceCentreRefusesTheSend) {
    quiet();
    EXPECT_EQ(send("AT+CSCA=\"+447700900000\",145;+CSCA?\r"), "\r\n+CSCA: \"+447700900000\",145\r\n\r\nOK\r\n");
    modem().sim().smsc.clear();
    EXPECT_EQ(send(kReportedHello, 2000), "\r\n> \r\n+CMS ERROR: 330\r\n");
}

}  // namespace
}  // namespace dm::sim
