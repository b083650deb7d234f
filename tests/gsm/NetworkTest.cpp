/*
 * Drives the network services against GsmFixture's simulated modem on a virtual clock. Some tests
 * hand a header and a reply straight to the engine's dispatch; others call Network methods that
 * talk to the simulator. The areas covered are operator replies, manual and automatic operator
 * selection, operator scans, registration and signal queries, and the GPRS attach with its timer.
 * Each test sets the fixture's setup before start(). It then checks the modem state object, ctx
 * globals, the fake UI, the commands the modem heard, and the simulator's own state JSON.
 */
#include "GsmFixture.h"
#include "gsm/Network.h"

#include <gtest/gtest.h>
#include <QJsonObject>

using namespace dm;
using namespace dm::test;

namespace {

// Every test here starts configured. simNetwork reads the network section of the simulator's
// state, which is the modem's own view and not what the program stored.
class NetworkTest : public GsmFixture {
  protected:
    NetworkTest() { configured(); }
    QJsonObject simNetwork() { return modem().stateJson().value(QStringLiteral("network")).toObject(); }
};

// One operator reply, fed to dispatch under a given registration line, with the expected dispatch
// result, stored operator and UI caption.
struct OperatorCase {
    const char* name;
    QString registration;
    QString reply;
    int16_t result;
    QString oper;
    QString caption;
};

}  // namespace

TEST_F(NetworkTest, OperatorAnswers) {
    start();
    // Lets the reply with no operator name below be checked against gstrMsg.
    ctx.gcolText.insert("NETWORK_OPERATOR_NAME_NOT_FOUND", "No operator");
    const QString current = QStringLiteral("AT+COPS=3,0;+COPS?\r");
    // Under the searching registration "0,2" the caption stays empty while the operator is still
    // stored, under a different name than the modem gave. The numeric code in mode 1 makes the
    // program ask the modem for a name. The last reply has no final OK: dispatch returns 0, yet
    // SFR is stored and shown.
    const OperatorCase cases[] = {
        {"renamed operator", "+CREG: 0,1", "\r\n+COPS: 0,0,\"Chunghwa Telecom LDM\"\r\n\r\nOK\r\n", -1, "Chunghwa",
         "Chunghwa"},
        {"not registered", "+CREG: 0,2", "\r\n+COPS: 0,0,\"SGP M1-GSM\"\r\n\r\nOK\r\n", -1, "SGP-M1-3GSM", ""},
        {"numeric code, named by the modem", "+CREG: 0,5", "\r\n+COPS: 1,2,20810\r\n\r\nOK\r\n", -1, "F SFR", "F SFR"},
        {"first line only", "+CREG: 0,1", "\r\n+COPS: 0,0,\"SFR\"\r\n", 0, "SFR", "SFR"},
    };
    // The registration line is set before each dispatch because the expected caption differs with
    // it, as the second case shows.
    for (const auto& c : cases) {
        state().strIMSIAttachStatus = c.registration;
        EXPECT_EQ(dispatch(current, c.reply), c.result) << c.name;
        EXPECT_EQ(state().strNetworkOper, c.oper) << c.name;
        EXPECT_EQ(ui->operatorName, c.caption) << c.name;
    }
    // The numeric case is named by asking AT+WOPN=0 followed by the code.
    EXPECT_TRUE(heard().contains("AT+WOPN=0,20810"));
    // A reply with the mode alone returns 0, shows the not-found text and stores mode 1.
    EXPECT_EQ(dispatch(current, "\r\n+COPS: 1\r\n\r\nOK\r\n"), 0);
    EXPECT_EQ(ctx.gstrMsg, QStringLiteral("No operator"));
    EXPECT_EQ(state().intNetworkMode, 1);
    // An error answer returns 0 and leaves the operator from the last case in place.
    EXPECT_EQ(dispatch(current, "\r\n+CME ERROR: 30\r\n"), 0);
    EXPECT_EQ(state().strNetworkOper, QStringLiteral("SFR"));
}

TEST_F(NetworkTest, ManualSelectionWaitsForTheNetwork) {
    // The simulator takes 40 s to register on a manually chosen network. The call must wait that
    // out, so between 40 and 50 s of virtual time are expected to pass.
    setup.network.selectMs = 40000;
    start();
    Network network(ctx);
    const qint64 before = clock->msecs();
    // true selects manual mode with the given code; -1 is success.
    EXPECT_EQ(network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), true, QStringLiteral("20810")), -1);
    EXPECT_GE(clock->msecs() - before, 40000);
    EXPECT_LT(clock->msecs() - before, 50000);
    EXPECT_EQ(simNetwork().value(QStringLiteral("operator")).toString(), QStringLiteral("20810"));
    EXPECT_FALSE(simNetwork().value(QStringLiteral("automatic")).toBool());

    // A forbidden network is refused at the end of its search.
    EXPECT_EQ(network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), true, QStringLiteral("20820")), 0);
    // The refusal returns 0 without marking a command error.
    EXPECT_FALSE(ctx.gblnCmdError);
    // An operator code that is not a number never reaches the modem.
    EXPECT_EQ(network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), true, QStringLiteral("1\r\nATD1")), 0);
    // false selects automatic mode, so no code is needed and AT+COPS=0 is sent.
    EXPECT_EQ(network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), false), -1);
    // Only the two numeric codes and the automatic command were written; the code carrying a line
    // break and ATD is absent.
    EXPECT_EQ(heard(), QList<QByteArray>({"AT+COPS=1,2,\"20810\"", "AT+COPS=1,2,\"20820\"", "AT+COPS=0"}));
    EXPECT_TRUE(simNetwork().value(QStringLiteral("automatic")).toBool());
}

TEST_F(NetworkTest, OperatorScanArrivingInPieces) {
    // The scan takes 20 s of simulated time, and the chunked answer forces the list to be
    // assembled across many reads.
    setup.network.scanMs = 20000;
    start();
    modem().setChunking(5, 1500);  // even "+COPS:" is cut in two
    EXPECT_EQ(Network(ctx).Modem_GetHomeNetworkList(), -1);
    // All three operators are expected whole in spite of the pieces.
    EXPECT_EQ(ui->operators, QList<NetworkOperator>({{"2", "Orange F", "Orange", "20801"},
                                                     {"1", "F SFR", "SFR", "20810"},
                                                     {"3", "F-Bouygues Telecom", "BYTEL", "20820"}}));
    // The header is cleared once the scan is over.
    EXPECT_EQ(state().strSendCmdHdr, QString());
}

TEST_F(NetworkTest, OperatorScanOfOlderFirmwareHasCodesOnly) {
    // On older firmware the scan gives codes only, so the names are expected empty.
    setup.device.oldFirmware = true;
    start();
    EXPECT_EQ(Network(ctx).Modem_GetHomeNetworkList(), -1);
    EXPECT_EQ(ui->operators,
              QList<NetworkOperator>({{"2", "", "", "20801"}, {"1", "", "", "20810"}, {"3", "", "", "20820"}}));
}

TEST_F(NetworkTest, OperatorScanRefused) {
    start();
    // With the radio off the scan is refused: it must end within 10 s, show one message, and clear
    // the header.
    modem().radio() = 0;
    ctx.gcolText.insert("MBOX_LOAD_NETWORK_ERROR", "The operators cannot be listed.");
    const qint64 before = clock->msecs();
    EXPECT_EQ(Network(ctx).Modem_GetHomeNetworkList(), 0);
    EXPECT_LT(clock->msecs() - before, 10000);
    EXPECT_EQ(messages(), QStringList({"The operators cannot be listed."}));
    EXPECT_EQ(state().strSendCmdHdr, QString());
}

TEST_F(NetworkTest, RegistrationAndSignal) {
    setup.network.cgreg = 2;  // searching
    start();
    Network network(ctx);
    // While the simulator is still searching, the query returns 1 and keeps AT+CGREG? pending as
    // the header.
    EXPECT_EQ(network.Modem_GPRS_RegistrationQuery(), 1);
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("AT+CGREG?\r"));
    modem().setGprsRegistration(3);
    EXPECT_EQ(network.Modem_GPRS_RegistrationQuery(), 0);
    // An error answer to the GPRS query makes dispatch return the error code itself.
    EXPECT_EQ(dispatch("AT+CGREG?\r", "\r\n+CME ERROR: 3\r\n"), 3);

    modem().setRegistration(3);
    EXPECT_EQ(Modem(ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CREG?\r")), -1);
    // The whole registration line is stored as received.
    EXPECT_EQ(state().strIMSIAttachStatus, QStringLiteral("+CREG: 0,3"));

    EXPECT_EQ(Modem(ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CSQ\r")), -1);
    EXPECT_EQ(dispatch("AT+CSQ\r", "\r\n+CSQ: 9\r\n\r\nOK\r\n"), -1);  // no comma after the value
    // Only the 20 reported earlier is painted; the value without a comma adds nothing.
    EXPECT_EQ(ui->antenna, QStringList({"20"}));
}

TEST_F(NetworkTest, GprsAttachAndTimer) {
    setup.network.creg = 0;  // off the network: the attach is refused
    start();
    Network network(ctx);
    EXPECT_EQ(network.Global_GSMRegistered_GPRSNetworkAttach(), 0);
    EXPECT_FALSE(ctx.gblnGPRSAttached);
    EXPECT_GT(heard().count("AT+CGATT=1"), 1);  // tried again for 3 seconds
    // After the refused attach, the last command sent is AT+CGSMS=3.
    EXPECT_EQ(heard().last(), QByteArray("AT+CGSMS=3"));
    modem().setRegistration(1);
    EXPECT_EQ(network.Global_GSMRegistered_GPRSNetworkAttach(), -1);
    EXPECT_TRUE(ctx.gblnGPRSAttached);
    EXPECT_TRUE(simNetwork().value(QStringLiteral("gprsAttached")).toBool());

    // The timer is enabled with a 15 s interval.
    TimerState timer{true, 15000};
    ctx.gblnPhoneBookBusy = true;
    const auto count = heard().size();
    // While the phonebook is busy, a tick sends nothing and leaves the timer running.
    network.tmrGPRS_Timer(timer);
    EXPECT_EQ(heard().size(), count);
    EXPECT_TRUE(timer.enabled);
    ctx.gblnPhoneBookBusy = false;
    // Once the phonebook is free, one tick queries GPRS registration, lights the GPRS indicator,
    // stops the timer and sets its interval to 8000 ms.
    network.tmrGPRS_Timer(timer);
    EXPECT_EQ(heard().last(), QByteArray("AT+CGREG?"));
    EXPECT_TRUE(ui->gprs);
    EXPECT_FALSE(timer.enabled);
    EXPECT_EQ(timer.interval, 8000);
}
