#include "SimulatorProcess.h"
#include "gsm/GsmResponders.h"
#include "gsm/LoadingSequence.h"
#include "gsm/SimPin.h"
#include "link/Modem.h"
#include "link/clsWMModem.h"
#include "link/frmComms.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/FakePrompter.h"
#include "platform/SerialComPort.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace dm;
using namespace dm::test;

namespace {

constexpr int kCom = 5;

// Start-up as the program runs it, on the real serial port and clock: discovery, the radio
// switched on (the chipset restarts and answers 515 for a while), the SIM check with its PIN,
// then the panel's loading sequence (GPRS attach, initialisation with registration and
// operator, PDU mode).
TEST(StartupOnPty, FindsTheModemUnlocksTheSimAndLoadsIt) {
    ensureCoreApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString scenario = writeScenario(dir.path(), R"({"radio": 0, "restartMs": 6000,
        "sim": {"pinRequest": true, "pin": "2468"}, "network": {"registerMs": 300}})");

    SimulatorProcess sim;
    ASSERT_TRUE(sim.start(scenario)) << "the simulator did not start: " << sim.errors().toStdString();

    Deskmate ctx;
    ctx.programFolder = dir.path();
    auto prompter = std::make_shared<FakePrompter>();
    prompter->answerText(QStringLiteral("2468"));
    ctx.prompter = prompter;
    ASSERT_EQ(findModemOn(ctx, sim.pty(), kCom), kCom);

    Modem engine(ctx);
    ASSERT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+CFUN?\r")), 0);  // the radio is off
    ASSERT_EQ(engine.Modem_SendCmdWaitReply(QStringLiteral("AT+CFUN=1\r")), -1);
    ASSERT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Ready);
    EXPECT_EQ(prompter->shown().size(), 1);  // the PIN window, nothing else

    LoadingState progress;
    TimerState timer1{true, 100};
    TimerState tmrGPRS;
    LoadingSequence loading(ctx);
    for (int tick = 0; tick < 20 && timer1.enabled; ++tick) loading.Timer1_Timer(progress, timer1, tmrGPRS);
    EXPECT_EQ(progress.step, LoadingState::kDone);
    EXPECT_TRUE(ctx.gblnGPRS);
    EXPECT_EQ(ctx.gclsModem->strIMSIAttachStatus, QStringLiteral("+CREG: 0,1"));
    EXPECT_EQ(ctx.gclsModem->strNetworkOper, QStringLiteral("Orange F"));
    EXPECT_EQ(prompter->shown().size(), 1);  // no failure was shown

    const QJsonObject modem = sim.state();
    EXPECT_TRUE(modem.value(QStringLiteral("simReady")).toBool());
    const QJsonObject settings = modem.value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(settings.value(QStringLiteral("cmgf")).toInt(-1), 0);
    EXPECT_FALSE(settings.value(QStringLiteral("echo")).toBool(true));
    EXPECT_EQ(settings.value(QStringLiteral("wind")).toInt(), 63);
    ctx.comms->Form_unload();
}

}  // namespace
