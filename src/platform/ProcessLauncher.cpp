/*
 * Runs other programs through QProcess. startProgram and openAddress detach at once.
 * defaultApplication and runProgram wait for the program to end, within a bound. Group membership
 * is decided from the process's effective ids and the system group database.
 */
#include "ProcessLauncher.h"

#include <grp.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace dm {

ProcessLauncher::ProcessLauncher(QString opener, QString mimeTool)
    : m_opener(std::move(opener)), m_mimeTool(std::move(mimeTool)) {}

bool ProcessLauncher::startProgram(const QString& program, const QStringList& arguments) {
    // A program name that is empty or only blanks is refused without trying to start it.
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
    // The query is allowed 5 s. A timeout, a crash or a nonzero exit all give an empty answer, and
    // kill stops a query that hangs.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        return QString();
    }
    // Trimming removes the trailing newline printed after the desktop file name.
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

ProcessResult ProcessLauncher::runProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                                          int boundMs, const std::function<void(int)>& progress) {
    ProcessResult result;
    QProcess process;
    // With the channels merged, output holds standard output and error interleaved in the order
    // they were written.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // If the program has not started within 5 s, the result keeps its defaults: not started, not
    // finished, exit code -1.
    if (!process.waitForStarted(5000)) return result;
    result.started = true;
    process.write(input);
    // Closing stdin gives the program end-of-file, so a program that reads its input to the end
    // can finish.
    process.closeWriteChannel();
    QElapsedTimer waited;
    waited.start();
    while (!process.waitForFinished(1000)) {
        // waitForFinished also returns false for a process that has already ended, so this check
        // stops the loop from spinning until the bound.
        if (process.state() == QProcess::NotRunning) break;
        // The bound is only checked about once a second, so a program can run up to roughly a
        // second past boundMs. After the kill, finished stays false and the exit code stays -1.
        if (waited.elapsed() >= boundMs) {
            process.kill();
            process.waitForFinished(5000);
            result.output = QString::fromLocal8Bit(process.readAll());
            return result;
        }
        // Whole seconds are reported; 2500 ms waited gives 2.
        if (progress) progress(int(waited.elapsed() / 1000));
    }
    // A crashed program gives finished false, but its exit code and output are still filled in.
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

QString ProcessLauncher::findProgram(const QString& name) {
    const QString onPath = QStandardPaths::findExecutable(name);
    // PATH is tried first. The sbin folders come second because an ordinary user's PATH often
    // lacks them.
    return !onPath.isEmpty()
               ? onPath
               : QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

bool ProcessLauncher::memberOf(const QString& group) {
    if (runsAsRoot()) return true;
    const struct group* g = ::getgrnam(group.toLocal8Bit().constData());
    if (!g) return false;
    // The effective primary group is checked first, since it may be missing from the supplementary
    // list.
    if (::getegid() == g->gr_gid) return true;
    // The first call only counts the supplementary groups. The second fills the list, and the
    // resize keeps just the entries it wrote.
    std::vector<gid_t> groups(size_t(::getgroups(0, nullptr)));
    groups.resize(size_t(::getgroups(int(groups.size()), groups.data())));
    return std::find(groups.begin(), groups.end(), g->gr_gid) != groups.end();
}

bool ProcessLauncher::runsAsRoot() {
    return ::geteuid() == 0;
}

}  // namespace dm
