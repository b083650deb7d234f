#include "GsmFixture.h"
#include "WavecomAnswers.h"
#include "gsm/ModemInit.h"

#include <gtest/gtest.h>

using namespace dm;
using namespace dm::test;

namespace {

const QByteArray kInit = "ATE0V1;+CMEE=1;+CLIP=1;+CRC=0;+CCWA=1,1;+CNMI=0,1,2,0,0;+CSAS";
const QByteArray kClose = "ATH;+WIND=0;+CCED=2,8;+CRC=0;+CMEE=1;+CNMI=0,1,2,0,0;+CSAS;E1;&W";
const QList<QByteArray> kFirstFive = {kInit, "AT+WIND=63;+CCED=1,8", "AT+SPEAKER=1;+VGT=192;+VTD=6", "AT+VGR?",
                                      "AT+CBST?"};

class ModemInitTest : public GsmFixture {};

}  // namespace

TEST_F(ModemInitTest, FullSequenceReadsCallerIdRegistrationAndOperator) {
    start(wavecomAnswer);
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(1), -1);
    QList<QByteArray> expected = kFirstFive;
    expected << "AT+CLIP?"
             << "AT+CREG?"
             << "AT+COPS=3,0;+COPS?";
    EXPECT_EQ(line->heard(), expected);
    EXPECT_EQ(state().intCLIPProvision, 2);
    EXPECT_EQ(state().strIMSIAttachStatus, QStringLiteral("+CREG: 0,1"));
    EXPECT_EQ(state().strNetworkOper, QStringLiteral("Orange F"));
    EXPECT_EQ(ui->operatorName, QStringLiteral("Orange F"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ModemInitTest, WithoutUsableSimOnlyTheModemIsConfigured) {
    start(wavecomAnswer);
    ctx.gintModemState = 1;
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(1), -1);
    EXPECT_EQ(line->heard(), kFirstFive);
}

TEST_F(ModemInitTest, ModeTwoWaitsForRegistrationThenReadsTheOperator) {
    int queries = 0;
    start([&](const QByteArray& c) -> QByteArray {
        if (c == "AT+CREG?") return ++queries < 3 ? "\r\n+CREG: 0,2\r\n\r\nOK\r\n" : "\r\n+CREG: 0,5\r\n\r\nOK\r\n";
        return wavecomAnswer(c);
    });
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(2), -1);
    EXPECT_EQ(line->heard(), QList<QByteArray>({"AT+CREG?", "AT+CREG?", "AT+CREG?", "AT+COPS=3,0;+COPS?"}));
    EXPECT_EQ(ui->operatorName, QStringLiteral("Orange F"));  // roaming counts as registered

    // A network that never registers: the wait gives up after 15 seconds and the name is not shown.
    queries = -1000;
    const qint64 before = clock->msecs();
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(2), -1);
    EXPECT_GE(clock->msecs() - before, 15000);
    EXPECT_LT(clock->msecs() - before, 25000);
    EXPECT_EQ(line->heard().last(), QByteArray("AT+COPS=3,0;+COPS?"));
    EXPECT_EQ(ui->operatorName, QString());
}

TEST_F(ModemInitTest, ModemAnsweringErrorsFailsAtTheFirstStepAfter255Seconds) {
    start([](const QByteArray&) { return QByteArray("\r\nERROR\r\n"); });
    const qint64 before = clock->msecs();
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(1), -1);
    EXPECT_GE(clock->msecs() - before, 255000);
    EXPECT_LT(clock->msecs() - before, 260000);
    EXPECT_EQ(messages(), QStringList({"The Deskmate encountered an error when loading the SIM card's data.\r"
                                       "To ensure full operability, please close and relaunch the Deskmate."}));
    EXPECT_TRUE(eventFile().contains(QStringLiteral(":::Failed at Case 1: CMD_INIT_MODEM.")));
    for (const QByteArray& c : line->heard()) ASSERT_EQ(c, kInit);
}

TEST_F(ModemInitTest, CloseSequence) {
    bool refuse = false;
    start([&](const QByteArray&) { return refuse ? QByteArray("\r\nERROR\r\n") : QByteArray("\r\nOK\r\n"); });
    ModemInit init(ctx);
    EXPECT_EQ(init.Modem_CloseModem(), -1);
    EXPECT_EQ(line->heard(), QList<QByteArray>({kClose, kClose}));
    EXPECT_FALSE(port(1)->isOpen());
    EXPECT_EQ(init.Modem_CloseModem(), -1);  // already closed: nothing is sent
    EXPECT_EQ(line->heard().size(), 2);

    port(1)->open();
    ctx.gblnResetBaudOnClose = true;
    EXPECT_EQ(init.Modem_CloseModem(), -1);
    EXPECT_EQ(line->heard().mid(2), QList<QByteArray>({kClose, "at+ipr=0"}));
    EXPECT_FALSE(port(1)->isOpen());

    // A refused close leaves the port open, unless the port is handed over to the fax program.
    refuse = true;
    port(1)->open();
    ctx.gblnResetBaudOnClose = false;
    EXPECT_EQ(init.Modem_CloseModem(), 0);
    EXPECT_TRUE(port(1)->isOpen());
    ctx.gblnResetBaudOnClose = true;
    EXPECT_EQ(init.Modem_CloseModem(), -1);
    EXPECT_FALSE(port(1)->isOpen());
}
