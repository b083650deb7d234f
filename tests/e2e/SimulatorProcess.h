#pragma once

#include "gsm/GsmResponders.h"
#include "link/clsWMModem.h"
#include "link/frmComms.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/SerialComPort.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace dm::test {

constexpr int kBoundMs = 5000;  // for the simulator to start or answer a control command

// The simulator executable serving a scenario on a pseudo-terminal, with its control commands
// on standard input. Stopped when the test ends, however it ends.
class SimulatorProcess {
  public:
    bool start(const QString& scenarioFile, const QStringList& more = {}) {
        if (scenarioFile.isEmpty()) return false;
        m_process.start(QStringLiteral(DM_MODEMSIM_BIN), QStringList{QStringLiteral("--scenario"), scenarioFile,
                                                                     QStringLiteral("--control"), QStringLiteral("-")} +
                                                             more);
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
    QJsonObject state() { return QJsonDocument::fromJson(control("state")).object(); }
    // A control command ("unplug", "sms +336... text") and the simulator's reply to it.
    QByteArray control(const QByteArray& command) {
        m_process.write(command + '\n');
        for (QByteArray line = readLine(); !line.isEmpty(); line = readLine()) {
            if (line.startsWith("control: ")) return line.mid(9).trimmed();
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

// Writes a scenario into the folder; the file's path, empty when it could not be written.
inline QString writeScenario(const QString& folder, const QByteArray& json) {
    QFile file(folder + QStringLiteral("/scenario.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) return {};
    return file.fileName();
}

// The program's side on the real clock: COM port `com` is `device`, the serial controls are
// loaded, the GSM services' routines installed, and the modem is looked for. The port found.
inline int16_t findModemOn(Deskmate& ctx, const QString& device, int com) {
    ctx.clock = std::make_shared<SystemClock>();
    ctx.ports = std::make_shared<SerialComPortFactory>(QMap<int, QString>{{com, device}});
    ctx.gclsModem = std::make_shared<clsWMModem>();
    ctx.comms = std::make_shared<frmComms>(ctx);
    ctx.comms->Form_load();
    installGsmResponders(ctx);
    ctx.gintCommPort = TZ__find_modem(ctx);
    return ctx.gintCommPort;
}

}  // namespace dm::test
