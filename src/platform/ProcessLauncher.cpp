#include "ProcessLauncher.h"

#include <QProcess>

namespace dm {

ProcessLauncher::ProcessLauncher(QString opener, QString mimeTool)
    : m_opener(std::move(opener)), m_mimeTool(std::move(mimeTool)) {}

bool ProcessLauncher::startProgram(const QString& program, const QStringList& arguments) {
    if (program.trimmed().isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

bool ProcessLauncher::openAddress(const QString& address) {
    const QString a = address.trimmed();
    // An address from the settings must not be taken for an option of the opener.
    if (a.isEmpty() || a.startsWith(u'-')) return false;
    return QProcess::startDetached(m_opener, {a});
}

QString ProcessLauncher::defaultApplication(const QString& mimeType) {
    QProcess query;
    query.start(m_mimeTool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        return QString();
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

}  // namespace dm
