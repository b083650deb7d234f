#pragma once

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

}  // namespace dm::test
