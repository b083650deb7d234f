/*
 * Checks the modem initialisation and close sequences against the simulated modem. Each test
 * compares the command lines written to the modem, the settings the simulator reports through
 * stateJson, the engine's stored state and the message boxes shown. In mode 1 the five
 * configuration commands are sent, followed by the caller-line, registration and operator queries
 * when the SIM is usable. In mode 2 only registration is polled before the operator is asked.
 * Close writes kClose, and it closes the port only after an answer or when the baud reset flag is
 * set.
 */
#include "GsmFixture.h"
#include "gsm/ModemInit.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>

using namespace dm;
using namespace dm::test;

namespace {

// These are compared with heard(), which drops each CR, so they hold the command lines without
// one.
const QByteArray kInit = "ATE0V1;+CMEE=1;+CLIP=1;+CRC=0;+CCWA=1,1;+CNMI=0,1,2,0,0;+CSAS";
const QByteArray kClose = "ATH;+WIND=0;+CCED=2,8;+CRC=0;+CMEE=1;+CNMI=0,1,2,0,0;+CSAS;E1;&W";
const QList<QByteArray> kFirstFive = {kInit, "AT+WIND=63;+CCED=1,8", "AT+SPEAKER=1;+VGT=192;+VTD=6", "AT+VGR?",
                                      "AT+CBST?"};
// Shown once when the first step keeps failing until the time limit.
const QString kLoadFailure = QStringLiteral(
    "The Deskmate encountered an error when loading the SIM card's data.\r"
    "To ensure full operability, please close and relaunch the Deskmate.");

class ModemInitTest : public GsmFixture {
  protected:
    QJsonObject modemSettings() { return modem().stateJson().value(QStringLiteral("settings")).toObject(); }
};

}  // namespace

TEST_F(ModemInitTest, FullSequenceConfiguresTheModemAndReadsRegistrationAndOperator) {
    start();
    // With a usable SIM, mode 1 returns -1 after the five configuration commands and three
    // queries.
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(1), -1);
    QList<QByteArray> expected = kFirstFive;
    expected << "AT+CLIP?"
             << "AT+CREG?"
             << "AT+COPS=3,0;+COPS?";
    EXPECT_EQ(heard(), expected);
    const QJsonObject settings = modemSettings();
    EXPECT_FALSE(settings.value(QStringLiteral("echo")).toBool());
    EXPECT_EQ(settings.value(QStringLiteral("cmee")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("wind")).toInt(), 63);
    EXPECT_EQ(settings.value(QStringLiteral("cnmi")).toArray().at(2).toInt(), 2);  // new messages as +CMTI
    EXPECT_EQ(settings.value(QStringLiteral("vgt")).toInt(), 192);
    EXPECT_EQ(state().intCLIPProvision, 1);
    EXPECT_EQ(state().strIMSIAttachStatus, QStringLiteral("+CREG: 0,1"));
    EXPECT_EQ(state().strNetworkOper, QStringLiteral("Orange F"));
    EXPECT_EQ(ui->operatorName, QStringLiteral("Orange F"));
    EXPECT_EQ(ui->antenna, QStringList({"20"}));  // the first automatic signal report
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ModemInitTest, WithoutUsableSimOnlyTheModemIsConfigured) {
    start();
    // Modem state 1 stops the sequence after the configuration commands, before any network query.
    ctx.gintModemState = 1;
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(1), -1);
    EXPECT_EQ(heard(), kFirstFive);
}

TEST_F(ModemInitTest, ModeTwoWaitsForRegistrationThenReadsTheOperator) {
    configured();
    setup.network.creg = 2;  // searching
    start();
    // Registration turns to 5 after 2.5 seconds. Until then each +CREG? reply says searching, so
    // the query is repeated.
    modem().after(2500, [this] { modem().setRegistration(5); });
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(2), -1);
    const QList<QByteArray> lines = heard();
    ASSERT_GE(lines.size(), 3);
    // Every line but the last is a registration query, so mode 2 sends none of the configuration
    // commands.
    EXPECT_EQ(lines.count("AT+CREG?"), lines.size() - 1);
    EXPECT_EQ(lines.last(), QByteArray("AT+COPS=3,0;+COPS?"));
    EXPECT_EQ(state().strIMSIAttachStatus, QStringLiteral("+CREG: 0,5"));
    EXPECT_EQ(ui->operatorName, QStringLiteral("Orange F"));  // roaming counts as registered
}

TEST_F(ModemInitTest, ANetworkThatNeverRegistersIsAskedForItsOperatorOnce) {
    configured();
    setup.network.creg = 3;  // denied
    start();
    const qint64 before = clock->msecs();
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(2), -1);
    // The registration wait gives up after 15 seconds; a modem off the network names no
    // operator, so asking again until the overall limit would only freeze the window.
    EXPECT_LT(clock->msecs() - before, 30000);
    const QList<QByteArray> lines = heard();
    const qsizetype firstOperator = lines.indexOf("AT+COPS=3,0;+COPS?");
    ASSERT_GT(firstOperator, 0);
    // The operator is asked right after the last registration query, and only once.
    EXPECT_EQ(lines.lastIndexOf("AT+CREG?"), firstOperator - 1);
    EXPECT_EQ(lines.count("AT+COPS=3,0;+COPS?"), 1);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ModemInitTest, ModemAnsweringErrorsFailsAtTheFirstStepAfter255Seconds) {
    startAnsweringEverything("\r\nERROR\r\n");
    const qint64 before = clock->msecs();
    EXPECT_EQ(ModemInit(ctx).Modem_InitModemParameter(1), -1);
    // Every attempt gets ERROR, so the first step is retried with kInit until a limit of 255 to
    // 260 seconds of virtual time. After that, one load failure is shown and logged.
    EXPECT_GE(clock->msecs() - before, 255000);
    EXPECT_LT(clock->msecs() - before, 260000);
    EXPECT_EQ(messages(), QStringList({kLoadFailure}));
    EXPECT_TRUE(eventFile().contains(QStringLiteral(":::Failed at Case 1: CMD_INIT_MODEM.")));
    for (const QByteArray& c : heard()) ASSERT_EQ(c, kInit);
}

TEST_F(ModemInitTest, CloseRestoresTheStoredSettingsAndClosesThePort) {
    configured();
    start();
    ModemInit init(ctx);
    EXPECT_EQ(init.Modem_CloseModem(), -1);
    // A single close writes kClose twice; the simulator then reports echo on and +WIND at 0.
    EXPECT_EQ(heard(), QList<QByteArray>({kClose, kClose}));
    EXPECT_FALSE(port(1)->isOpen());
    EXPECT_TRUE(modemSettings().value(QStringLiteral("echo")).toBool());
    EXPECT_EQ(modemSettings().value(QStringLiteral("wind")).toInt(), 0);
    EXPECT_EQ(init.Modem_CloseModem(), -1);  // already closed: nothing is sent
    EXPECT_EQ(heard().size(), 2);

    // Handing the port to the fax program: the modem goes back to automatic baud rate.
    port(1)->open();
    // With the baud reset flag set, kClose is followed by at+ipr=0, and the reopened port is
    // closed again.
    ctx.gblnResetBaudOnClose = true;
    EXPECT_EQ(init.Modem_CloseModem(), -1);
    EXPECT_EQ(heard().mid(2), QList<QByteArray>({kClose, "at+ipr=0"}));
    EXPECT_EQ(modemSettings().value(QStringLiteral("ipr")).toInt(), 0);
    EXPECT_FALSE(port(1)->isOpen());
}

TEST_F(ModemInitTest, CloseWithoutAnAnswerLeavesThePortOpen) {
    configured();
    start();
    // The silent modem never answers kClose, so the close returns 0 after writing it once and
    // leaves the port open.
    modem().setSilent(true);
    ModemInit init(ctx);
    EXPECT_EQ(init.Modem_CloseModem(), 0);
    EXPECT_EQ(heard(), QList<QByteArray>({kClose}));
    EXPECT_TRUE(port(1)->isOpen());
    // Unless the port is handed over to the fax program.
    ctx.gblnResetBaudOnClose = true;
    // With the baud reset flag set, the close returns -1 and closes the port even though the modem
    // is still silent.
    EXPECT_EQ(init.Modem_CloseModem(), -1);
    EXPECT_FALSE(port(1)->isOpen());
}
