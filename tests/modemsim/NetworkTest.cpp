/*
 * Checks the network side of the simulated modem: registration and GPRS, operator names and
 * selection, USSD, and call forwarding. Requests go through send() and expectAnswers(), with waits
 * long enough for the slower network answers. modem() and runControl change registration or push
 * network messages between requests. stateJson() confirms what was stored. OldFirmware runs the
 * same modem with the oldFirmware flag and checks the older reply forms.
 */
#include "ModemFixture.h"
#include "modemsim/Control.h"

#include <QJsonObject>

namespace dm::sim {
namespace {

using Network = ModemFixture;

TEST_F(Network, RegistrationGprsAndSignal) {
    quiet();
    // GPRS attach answers only after a delay, hence the 600 ms wait.
    EXPECT_EQ(send("AT+CGATT=1\r", 600), "\r\nOK\r\n");
    // Rows check stored settings echoed by their queries and the format choice in +COPS=3.
    // Out-of-range values such as +CGSMS=4 or the "XX" PDP type give +CME ERROR: 3, and an unknown
    // operator code gives 22.
    expectAnswers({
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
    });
    // With +CREG=1, each registration change is reported unprompted, as in +CREG: 5 below.
    EXPECT_EQ(send("AT+CREG=1\r"), "\r\nOK\r\n");
    modem().setRegistration(5);
    EXPECT_EQ(wait(10), "\r\n+CREG: 5\r\n");
    // GPRS registration with the location area and cell.
    EXPECT_EQ(send("AT+CGREG=2;+CGREG?\r"), "\r\n+CGREG: 2,1,\"0006\",\"7D02\"\r\n\r\nOK\r\n");
    modem().setGprsRegistration(2);
    EXPECT_EQ(wait(10), "\r\n+CGREG: 2\r\n");
    modem().setGprsRegistration(5);
    EXPECT_EQ(wait(10), "\r\n+CGREG: 5,\"0006\",\"7D02\"\r\n");
}

TEST_F(Network, UssdCodesAreAnsweredByTheNetworkLater) {
    quiet();
    // The USSD result arrives 1000 ms after the OK. An unknown code gives +CUSD: 4.
    EXPECT_EQ(send("AT+CUSD=1,\"*100#\",15\r"), "\r\nOK\r\n");
    EXPECT_EQ(wait(1000), "\r\n+CUSD: 0,\"Your balance is 12.50 EUR\",15\r\n");
    EXPECT_EQ(send("AT+CUSD=1,\"*999#\",15\r", 1100), "\r\nOK\r\n\r\n+CUSD: 4\r\n");
    // Under UCS2, both the request and the network's text travel as hex.
    EXPECT_EQ(send("AT+CSCS=\"UCS2\";+CUSD=1,\"002A0031003000300023\",15\r", 1100),
              "\r\nOK\r\n\r\n+CUSD: "
              "0,\"0059006F00750072002000620061006C0061006E00630065002000690073002000310032002E0035003000200045"
              "00550052\",15\r\n");
    EXPECT_EQ(send("AT+CSCS=\"GSM\";+CUSD?\r"), "\r\n+CUSD: 1\r\n\r\nOK\r\n");
    // A control "ussd" pushes a network message. After +CUSD=0, networkUssd() produces no output.
    EXPECT_EQ(runControl(modem(), "ussd Offer: 1 GB for 2 EUR"), "OK");
    EXPECT_EQ(wait(10), "\r\n+CUSD: 0,\"Offer: 1 GB for 2 EUR\",15\r\n");
    EXPECT_EQ(send("AT+CUSD=0\r"), "\r\nOK\r\n");
    modem().networkUssd(QStringLiteral("unseen"));
    EXPECT_EQ(wait(10), "");
    // An unquoted string is refused. With registration 0, the request fails with +CME ERROR: 30.
    EXPECT_EQ(send("AT+CUSD=1,*100#\r"), "\r\n+CME ERROR: 3\r\n");
    modem().setRegistration(0);
    EXPECT_EQ(send("AT+CUSD=1,\"*100#\"\r"), "\r\n+CME ERROR: 30\r\n");
}

TEST_F(Network, CallForwardingIsRegisteredQueriedAndErased) {
    quiet();
    // Each row waits 1100 ms for the network. A query with nothing set answers 0,7. Mode 0
    // disables forwarding but keeps the number, while mode 4 erases it. Mode 1 fails when no
    // number was ever registered. A number registered under reason 5 shows up under reasons 2 and
    // 3, with the time value only under reason 2. A number containing ';' gives error 27.
    expectAnswers(
        {
            {"AT+CCFC=0,2\r", "\r\n+CCFC: 0,7\r\n\r\nOK\r\n"},
            {"AT+CCFC=0,3,\"+33699\",145\r", "\r\nOK\r\n"},
            {"AT+CCFC=0,2\r", "\r\n+CCFC: 1,1,\"+33699\",145\r\n\r\nOK\r\n"},
            {"AT+CCFC=0,0\r", "\r\nOK\r\n"},
            {"AT+CCFC=0,2\r", "\r\n+CCFC: 0,7\r\n\r\nOK\r\n"},
            {"AT+CCFC=0,1\r", "\r\nOK\r\n"},  // the registered number is kept
            {"AT+CCFC=0,2\r", "\r\n+CCFC: 1,1,\"+33699\",145\r\n\r\nOK\r\n"},
            {"AT+CCFC=1,1\r", "\r\n+CME ERROR: 3\r\n"},  // no number to forward to
            {"AT+CCFC=5,3,\"0612\",129,1,,,15\r", "\r\nOK\r\n"},
            {"AT+CCFC=2,2\r", "\r\n+CCFC: 1,1,\"0612\",129,,,15\r\n\r\nOK\r\n"},
            {"AT+CCFC=3,2\r", "\r\n+CCFC: 1,1,\"0612\",129\r\n\r\nOK\r\n"},
            {"AT+CCFC=4,4\r", "\r\nOK\r\n"},
            {"AT+CCFC=0,2\r", "\r\n+CCFC: 0,7\r\n\r\nOK\r\n"},
            {"AT+CCFC=2,2\r", "\r\n+CCFC: 0,7\r\n\r\nOK\r\n"},
            {"AT+CCFC=4,2\r", "\r\n+CME ERROR: 3\r\n"},
            {"AT+CCFC=0,3,\"06;12\"\r", "\r\n+CME ERROR: 27\r\n"},
            {"AT+CCFC=6,2\r", "\r\n+CME ERROR: 3\r\n"},
        },
        1100);
    // At 900 ms the network has not yet answered; the OK comes 100 ms later.
    EXPECT_EQ(send("AT+CCFC=1,3,\"0612\"\r", 900), "");  // the network takes its time
    EXPECT_EQ(wait(100), "\r\nOK\r\n");
    EXPECT_EQ(modem().stateJson()["network"].toObject()["forwarding"].toObject()["1"].toObject()["number"].toString(),
              "0612");
}

class OldFirmware : public ModemFixture {
  protected:
    static ModemSetup old() {
        ModemSetup s = defaultSetup();
        s.device.oldFirmware = true;
        return s;
    }
    OldFirmware() : ModemFixture(old()) {}
};

// Old firmware gives the numeric operator unquoted and handles two message storages only, so a
// third storage argument is refused.
TEST_F(OldFirmware, GivesTheOlderFormsOfOperatorsAndStorages) {
    send("ATE0\r");
    expectAnswers({
        {"AT+COPS=3,2;+COPS?\r", "\r\n+COPS: 0,2,20801\r\n\r\nOK\r\n"},
        {"AT+COPS=3,0;+COPS?\r", "\r\n+COPS: 0,0,\"Orange F\"\r\n\r\nOK\r\n"},
        {"AT+CPMS?\r", "\r\n+CPMS: \"SM\",2,30,\"SM\",2,30\r\n\r\nOK\r\n"},
        {"AT+CPMS=\"SM\",\"SM\"\r", "\r\n+CPMS: 2,30,2,30\r\n\r\nOK\r\n"},
        {"AT+CPMS=\"SM\",\"SM\",\"SM\"\r", "\r\nERROR\r\n"},
        {"AT+CPMS=?\r", "\r\n+CPMS: (\"SM\"),(\"SM\")\r\n\r\nOK\r\n"},
    });
    // The operator scan takes longer than 11000 ms, hence the 12000 ms wait.
    EXPECT_EQ(send("AT+COPS=?\r", 12000), "\r\n+COPS: (2,20801),(1,20810),(3,20820)\r\n\r\nOK\r\n");
}

TEST_F(Network, OperatorScanAndManualSelectionAreSlow) {
    quiet();
    // At 11000 ms the scan has not answered; the full list comes within the next 1000 ms.
    EXPECT_EQ(send("AT+COPS=?\r", 11000), "");
    EXPECT_EQ(wait(1000),
              "\r\n+COPS: (2,\"Orange F\",\"Orange\",\"20801\"),(1,\"F SFR\",\"SFR\",\"20810\"),"
              "(3,\"F-Bouygues Telecom\",\"BYTEL\",\"20820\")\r\n\r\nOK\r\n");
    // Manual selection answers between 5000 and 6000 ms. The other two operators fail with 32 and
    // 529.
    EXPECT_EQ(send("AT+COPS=1,2,\"20810\"\r", 5000), "");
    EXPECT_EQ(wait(1000), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+COPS?\r"), "\r\n+COPS: 1,0,\"F SFR\"\r\n\r\nOK\r\n");
    EXPECT_EQ(send("AT+COPS=1,2,\"20820\"\r", 6000), "\r\n+CME ERROR: 32\r\n");
    EXPECT_EQ(send("AT+COPS=1,2,\"99999\"\r", 6000), "\r\n+CME ERROR: 529\r\n");
    // An unquoted numeric operator is accepted, but an unquoted name is refused.
    EXPECT_EQ(send("AT+COPS=1,2,20801\r", 5000), "");
    EXPECT_EQ(wait(1000), "\r\nOK\r\n");
    EXPECT_EQ(send("AT+COPS=1,0,Orange\r"), "\r\n+CME ERROR: 3\r\n");
    // +COPS=0 returns to automatic mode and the first operator.
    EXPECT_EQ(send("AT+COPS=0;+COPS?\r"), "\r\n+COPS: 0,0,\"Orange F\"\r\n\r\nOK\r\n");
}

}  // namespace
}  // namespace dm::sim
