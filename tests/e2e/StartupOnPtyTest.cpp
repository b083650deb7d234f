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
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace dm;
using namespace dm::test;

namespace {

constexpr int kBoundMs = 5000;  // for the simulator to start or answer a control command
constexpr int kCom = 5;

// The simulator executable serving a scenario on a pseudo-terminal, with its control commands
// on standard input. Stopped when the test ends, however it ends.
class SimulatorProcess {
  public:
    bool start(const QString& scenarioFile) {
        m_process.start(QStringLiteral(DM_MODEMSIM_BIN),
                        {QStringLiteral("--scenario"), scenarioFile, QStringLiteral("--control"), QStringLiteral("-")});
        if (!m_process.waitForStarted(kBoundMs)) return false;
        m_pty = QString::fromLocal8Bit(readLine()).trimmed();
        return m_pty.startsWith(QStringLiteral("/dev/"));
    }
    ~SimulatorProcess() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(kBoundMs)) m_process.kill();
        m_process.waitForFinished(kBoundMs);
    }
    QString pty() const { return m_pty; }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    // The modem side as the simulator reports it.
    QJsonObject state() {
        m_process.write("state\n");
        for (QByteArray line = readLine(); !line.isEmpty(); line = readLine()) {
            if (line.startsWith("control: ")) return QJsonDocument::fromJson(line.mid(9)).object();
        }
        return {};
    }

  private:
    QByteArray readLine() {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(kBoundMs)) return {};
        return m_process.readLine();
    }

    QProcess m_process;
    QString m_pty;
};

// Start-up as the program runs it, on the real serial port and clock: discovery, the radio
// switched on (the chipset restarts and answers 515 for a while), the SIM check with its PIN,
// then the panel's loading sequence (GPRS attach, initialisation with registration and
// operator, PDU mode).
TEST(StartupOnPty, FindsTheModemUnlocksTheSimAndLoadsIt) {
    ensureCoreApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile scenario(dir.filePath(QStringLiteral("scenario.json")));
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(R"({"radio": 0, "restartMs": 6000, "sim": {"pinRequest": true, "pin": "2468"},
                       "network": {"registerMs": 300}})");
    scenario.close();

    SimulatorProcess sim;
    ASSERT_TRUE(sim.start(scenario.fileName())) << "the simulator did not start: " << sim.errors().toStdString();

    Deskmate ctx;
    ctx.clock = std::make_shared<SystemClock>();
    ctx.ports = std::make_shared<SerialComPortFactory>(QMap<int, QString>{{kCom, sim.pty()}});
    ctx.programFolder = dir.path();
    auto prompter = std::make_shared<FakePrompter>();
    prompter->answerText(QStringLiteral("2468"));
    ctx.prompter = prompter;
    ctx.gclsModem = std::make_shared<clsWMModem>();
    ctx.comms = std::make_shared<frmComms>(ctx);
    ctx.comms->Form_load();
    installGsmResponders(ctx);

    ctx.gintCommPort = TZ__find_modem(ctx);
    ASSERT_EQ(ctx.gintCommPort, kCom);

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
