#include "GsmFixture.h"
#include "WavecomAnswers.h"
#include "gsm/Network.h"

#include <gtest/gtest.h>

using namespace dm;
using namespace dm::test;

namespace {

class NetworkTest : public GsmFixture {
  protected:
    int16_t dispatch(const QString& header, const QString& reply) {
        state().strSendCmdHdr = header;
        state().strRecvBuff = reply;
        return Modem(ctx).Modem_ProcessReply();
    }
};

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
    start(wavecomAnswer);
    ctx.gcolText.insert("NETWORK_OPERATOR_NAME_NOT_FOUND", "No operator");
    const QString current = QStringLiteral("AT+COPS=3,0;+COPS?\r");
    const OperatorCase cases[] = {
        {"renamed operator", "+CREG: 0,1", "\r\n+COPS: 0,0,\"Chunghwa Telecom LDM\"\r\n\r\nOK\r\n", -1, "Chunghwa",
         "Chunghwa"},
        {"not registered", "+CREG: 0,2", "\r\n+COPS: 0,0,\"SGP M1-GSM\"\r\n\r\nOK\r\n", -1, "SGP-M1-3GSM", ""},
        {"numeric code", "+CREG: 0,5", "\r\n+COPS: 1,2,20801\r\n\r\nOK\r\n", -1, "Orange France", "Orange France"},
        {"first line only", "+CREG: 0,1", "\r\n+COPS: 0,0,\"SFR\"\r\n", 0, "SFR", "SFR"},
    };
    for (const auto& c : cases) {
        state().strIMSIAttachStatus = c.registration;
        EXPECT_EQ(dispatch(current, c.reply), c.result) << c.name;
        EXPECT_EQ(state().strNetworkOper, c.oper) << c.name;
        EXPECT_EQ(ui->operatorName, c.caption) << c.name;
    }
    EXPECT_EQ(dispatch(current, "\r\n+COPS: 1\r\n\r\nOK\r\n"), 0);
    EXPECT_EQ(ctx.gstrMsg, QStringLiteral("No operator"));
    EXPECT_EQ(state().intNetworkMode, 1);
    EXPECT_EQ(dispatch(current, "\r\n+CME ERROR: 30\r\n"), 0);
    EXPECT_EQ(state().strNetworkOper, QStringLiteral("SFR"));
}

TEST_F(NetworkTest, ManualSelectionWaitsForTheNetwork) {
    start([&](const QByteArray& c) -> QByteArray {
        if (c == "AT+COPS=1,2,20810") {
            line->push("\r\nOK\r\n", 40000);
            return {};
        }
        if (c == "AT+COPS=1,2,99999") return "\r\n+CME ERROR: 32\r\n";
        return wavecomAnswer(c);
    });
    Network network(ctx);
    const qint64 before = clock->msecs();
    EXPECT_EQ(network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), true, QStringLiteral("20810")), -1);
    EXPECT_GE(clock->msecs() - before, 40000);
    EXPECT_LT(clock->msecs() - before, 50000);

    EXPECT_EQ(network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), true, QStringLiteral("99999")), 0);
    EXPECT_FALSE(ctx.gblnCmdError);
    // An operator code that is not a number never reaches the modem.
    EXPECT_EQ(network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), true, QStringLiteral("1\r\nATD1")), 0);
    EXPECT_EQ(network.Modem_NetworkOperator(QStringLiteral("KEY_NEW"), false), -1);
    EXPECT_EQ(line->heard(), QList<QByteArray>({"AT+COPS=1,2,20810", "AT+COPS=1,2,99999", "AT+COPS=0"}));
}

TEST_F(NetworkTest, OperatorScanArrivingInPieces) {
    start([&](const QByteArray& c) -> QByteArray {
        if (c != "AT+COPS=?") return wavecomAnswer(c);
        line->push("\r\n+COPS: (2,\"Orange F\",\"Orange\",\"20801\"),(3,\"SF", 20000);
        line->push("R\",\"SFR\",\"20810\"),,(0-4),(0,2)\r\n", 26000);
        line->push("\r\nOK\r\n", 33000);
        return {};
    });
    EXPECT_EQ(Network(ctx).Modem_GetHomeNetworkList(), -1);
    EXPECT_EQ(ui->operators,
              QList<NetworkOperator>({{"2", "Orange F", "Orange", "20801"}, {"3", "SFR", "SFR", "20810"}}));
    EXPECT_EQ(state().strSendCmdHdr, QString());
}

TEST_F(NetworkTest, OperatorScanRefused) {
    start([](const QByteArray&) { return QByteArray("\r\n+CME ERROR: 30\r\n"); });
    ctx.gcolText.insert("MBOX_LOAD_NETWORK_ERROR", "The operators cannot be listed.");
    const qint64 before = clock->msecs();
    EXPECT_EQ(Network(ctx).Modem_GetHomeNetworkList(), 0);
    EXPECT_LT(clock->msecs() - before, 10000);
    EXPECT_EQ(messages(), QStringList({"The operators cannot be listed."}));
    EXPECT_EQ(state().strSendCmdHdr, QString());
}

TEST_F(NetworkTest, RegistrationAndSignal) {
    QByteArray gprs = "\r\n+CGREG: 0,2\r\n\r\nOK\r\n";
    start([&](const QByteArray& c) { return c == "AT+CGREG?" ? gprs : wavecomAnswer(c); });
    Network network(ctx);
    EXPECT_EQ(network.Modem_GPRS_RegistrationQuery(), 1);  // searching
    EXPECT_EQ(state().strSendCmdHdr, QStringLiteral("AT+CGREG?\r"));
    gprs = "\r\n+CGREG: 0,3\r\n\r\nOK\r\n";
    EXPECT_EQ(network.Modem_GPRS_RegistrationQuery(), 0);
    gprs = "\r\n+CME ERROR: 3\r\n";
    EXPECT_EQ(network.Modem_GPRS_RegistrationQuery(), 3);

    EXPECT_EQ(dispatch("AT+CREG?\r", "\r\n+CREG: 0,3\r\n\r\nOK\r\n"), -1);
    EXPECT_EQ(state().strIMSIAttachStatus, QStringLiteral("+CREG: 0,3"));

    EXPECT_EQ(dispatch("AT+CSQ\r", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"), -1);
    EXPECT_EQ(dispatch("AT+CSQ\r", "\r\n+CSQ: 9\r\n\r\nOK\r\n"), -1);
    EXPECT_EQ(ui->antenna, QStringList({"17"}));
}

TEST_F(NetworkTest, GprsAttachAndTimer) {
    bool attach = false;
    start([&](const QByteArray& c) {
        return c == "AT+CGATT=1" && !attach ? QByteArray("\r\n+CME ERROR: 103\r\n") : wavecomAnswer(c);
    });
    Network network(ctx);
    EXPECT_EQ(network.Global_GSMRegistered_GPRSNetworkAttach(), 0);
    EXPECT_FALSE(line->heard().isEmpty());
    EXPECT_EQ(line->heard().last(), QByteArray("AT+CGSMS=3"));
    attach = true;
    EXPECT_EQ(network.Global_GSMRegistered_GPRSNetworkAttach(), -1);
    EXPECT_TRUE(ctx.gblnGPRSAttached);

    TimerState timer{true, 15000};
    ctx.gblnPhoneBookBusy = true;
    const auto heard = line->heard().size();
    network.tmrGPRS_Timer(timer);
    EXPECT_EQ(line->heard().size(), heard);
    EXPECT_TRUE(timer.enabled);
    ctx.gblnPhoneBookBusy = false;
    network.tmrGPRS_Timer(timer);
    EXPECT_EQ(line->heard().last(), QByteArray("AT+CGREG?"));
    EXPECT_TRUE(ui->gprs);
    EXPECT_FALSE(timer.enabled);
    EXPECT_EQ(timer.interval, 8000);
}
