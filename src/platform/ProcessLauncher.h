#pragma once

#include "Launcher.h"

namespace dm {

// The launcher of a freedesktop system: programs are started with QProcess, addresses opened
// with xdg-open and default programs asked of xdg-mime. Arguments are passed as they are,
// never through a shell.
class ProcessLauncher : public Launcher {
  public:
    explicit ProcessLauncher(QString opener = QStringLiteral("xdg-open"),
                             QString mimeTool = QStringLiteral("xdg-mime"));

    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool openAddress(const QString& address) override;
    QString defaultApplication(const QString& mimeType) override;
    ProcessResult runProgram(const QString& program, const QStringList& arguments, const QByteArray& input, int boundMs,
                             const std::function<void(int)>& progress = {}) override;
    QString findProgram(const QString& name) override;
    bool memberOf(const QString& group) override;
    bool runsAsRoot() override;

  private:
    QString m_opener;
    QString m_mimeTool;
};

}  // namespace dm
