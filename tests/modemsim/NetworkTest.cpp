#include "ModemFixture.h"

namespace dm::sim {
namespace {

using Network = ModemFixture;

TEST_F(Network, RegistrationGprsAndSignal) {
    quiet();
    EXPECT_EQ(send("AT+CGATT=1\r", 600), "\r\nOK\r\n");
    struct Case {
        const char* request;
        const char* reply;
    } cases[] = {
        {"AT+CREG?\r", "\r\n+CREG: 0,1\r\n\r\nOK\r\n"},
        {"AT+CGREG?\r", "\r\n+CGREG: 0,1\r\n\r\nOK\r\n"},
        {"AT+CGSMS=3;+CGSMS?\r", "\r\n+CGSMS: 3\r\n\r\nOK\r\n"},
        {"AT+CGSMS=4\r", "\r\n+CME ERROR: 3\r\n"},
        {"AT+CSQ\r", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n"},
        {"AT+COPS=3,0;+COPS?\r", "\r\n+COPS: 0,0,\"Orange F\"\r\n\r\nOK\r\n"},
        {"AT+COPS=3,2;+COPS?\r", "\r\n+COPS: 0,2,\"20801\"\r\n\r\nOK\r\n"},
        {"AT+WOPN=0,20810\r", "\r\n+WOPN: 0,\"F SFR\"\r\n\r\nOK\r\n"},
        {"AT+WOPN=1,20810\r", "\r\n+WOPN: 1,\"SFR\"\r\n\r\nOK\r\n"},
        {"AT+WOPN=0,99999\r", "\r\n+CME ERROR: 22\r\n"},
        {"at+cgdcont=1,\"IP\",\"internet\";+CGDCONT?\r", "\r\n+CGDCONT: 1,\"IP\",\"internet\",\"\",0,0\r\n\r\nOK\r\n"},
        {"AT+CGDCONT=1,\"XX\",\"a\"\r", "\r\n+CME ERROR: 3\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(send(c.request), c.reply) << c.request;
    EXPECT_EQ(send("AT+CREG=1\r"), "\r\nOK\r\n");
    modem().setRegistration(5);
    EXPECT_EQ(wait(10), "\r\n+CREG: 5\r\n");
}

TEST_F(Network, OperatorScanAndManualSelectionAreSlow) {
    quiet();
    EXPECT_EQ(send("AT+COPS=?\r", 11000), "");
    EXPECT_EQ(wait(1000),
              "\r\n+COPS: (2,\"Orange F\",\"Orange\",\"20801\"),(1,\"F SFR\",\"SFR\",\"20810\"),"
              "(3,\"F-Bouygues Telecom\",\"BYTEL\",\"20820\")\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+COPS=1,2,\"20810\"\r", 5000), "");
    EXPECT_EQ(wait(1000), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+COPS?\r"), "\r\n+COPS: 1,0,\"F SFR\"\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+COPS=1,2,\"20820\"\r", 6000), "\r\n+CME ERROR: 32\r\n");
    EXPECT_EQ(send("AT+COPS=1,2,\"99999\"\r", 6000), "\r\n+CME ERROR: 529\r\n");
    EXPECT_EQ(send("AT+COPS=1,2,20801\r", 5000), "");
    EXPECT_EQ(wait(1000), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+COPS=1,0,Orange\r"), "\r\n+CME ERROR: 3\r\n");
    EXPECT_EQ(send("AT+COPS=0;+COPS?\r"), "\r\n+COPS: 0,0,\"Orange F\"\r\n\r\nOK\r\n");
}

}  // namespace
}  // namespace dm::sim
