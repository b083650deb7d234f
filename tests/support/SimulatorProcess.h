#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace dm::test {

// The simulator executable serving a scenario on a pseudo-terminal, with its control commands
// on standard input. Stopped when the test ends, however it ends.
class SimulatorProcess {
  public:
    static constexpr int kBoundMs = 5000;  // for the simulator to start or answer a control command

    bool start(const QString& program, const QString& scenarioFile) {
        m_process.start(program,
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

}  // namespace dm::test
