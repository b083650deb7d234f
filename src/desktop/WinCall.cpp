/*
 * Starts the desktop's browser or mail program. It reads the Exec line of the handler's desktop
 * entry and expands the field codes into an argument list. handOver then closes the modem, brings
 * up the optional pppd link and starts the program. takeModemBack reopens and reinitialises the
 * modem when that start did not happen.
 */
#include "WinCall.h"

#include "PppLink.h"
#include "gsm/ModemInit.h"
#include "link/frmComms.h"
#include "link/tz_sdk.h"
#include "platform/ComPort.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/ProgramIni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace dm {

namespace {

const QString kBrowserType = QStringLiteral("x-scheme-handler/http");
const QString kMailType = QStringLiteral("x-scheme-handler/mailto");

}  // namespace

QString desktopEntryExec(const QString& desktopId, const QStringList& dirs) {
    // A desktop id never names a path; one that tries is not looked up.
    if (desktopId.isEmpty() || desktopId.contains(u'/') || desktopId.startsWith(u'.')) return QString();
    // The first folder holding the file is used. If its [Desktop Entry] has no Exec line, the next
    // folder is tried.
    for (const QString& dir : dirs) {
        QFile file(QDir(dir).filePath(desktopId));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QTextStream in(&file);
        bool inEntry = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Each section header resets the flag, so Exec lines in other sections, such as
            // actions, are ignored.
            if (line.startsWith(u'['))
                inEntry = line == QLatin1String("[Desktop Entry]");
            else if (inEntry && line.startsWith(QLatin1String("Exec=")))
                return line.mid(5).trimmed();
        }
    }
    return QString();
}

QStringList expandExec(const QString& exec, const QString& address) {
    QStringList out;
    for (const QString& word : QProcess::splitCommand(exec)) {
        // A whole-word file or URL code becomes one argument, or disappears when there is no
        // address.
        if (word == QLatin1String("%u") || word == QLatin1String("%U") || word == QLatin1String("%f") ||
            word == QLatin1String("%F")) {
            if (!address.isEmpty()) out << address;
            continue;
        }
        QString w;
        for (int i = 0; i < word.size(); ++i) {
            // A lone "%" at the end of a word is kept as it is.
            if (word[i] != u'%' || i + 1 >= word.size()) {
                w += word[i];
                continue;
            }
            const QChar code = word[++i];
            // Inside a word, "--url=%u" with address "a" gives "--url=a". Other codes, such as
            // "%i", are dropped.
            if (code == u'%')
                w += u'%';
            else if (QStringLiteral("uUfF").contains(code))
                w += address;
        }
        // A word that expands to nothing, such as "%c", is left out.
        if (!w.isEmpty()) out << w;
    }
    return out;
}

QString defaultStartAddress(const Deskmate& ctx) {
    return QUrl::fromLocalFile(QDir(ctx.programFolder).filePath(QStringLiteral("README.md"))).toString();
}

WinCall::WinCall(Deskmate& ctx)
    : applicationDirs(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)), m_ctx(ctx) {}

void WinCall::message(const char* key) {
    m_ctx.prompter->messageBox(Get_Text(m_ctx, QLatin1String(key)), Prompter::Exclamation,
                               Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")));
}

bool WinCall::closeModem() {
    // A nonzero result from Modem_CloseModem counts as closed.
    return ModemInit(m_ctx).Modem_CloseModem() != 0;
}

bool WinCall::WinCall_StartInternetExplorer(const QString& connection) {
    const QString exec = desktopEntryExec(m_ctx.launcher->defaultApplication(kBrowserType), applicationDirs);
    if (exec.isEmpty()) {
        message("MBOX_ASSOCIATE_BROWSER_NOT_FOUND");
        return false;
    }
    QString address;
    IniFile(programIniPath(m_ctx))
        .read(QStringLiteral("Internet"), QStringLiteral("Default_URL"), defaultStartAddress(m_ctx), address, 1024);
    // The address is trimmed; an empty one drops the URL field codes.
    return handOver(expandExec(exec, address.trimmed()), connection, "MBOX_WEB_PAGE_NOT_FOUND");
}

bool WinCall::handOver(const QStringList& command, const QString& connection, const char* startFailedKey) {
    // Nothing else is done unless the modem was closed first.
    if (!closeModem()) return false;
    PppLink link(m_ctx);
    // bringUp reports its own failure, so no further message is shown here.
    if (!connection.isEmpty() && !link.bringUp(connection)) return false;
    if (!command.isEmpty() && m_ctx.launcher->startProgram(command.first(), command.mid(1))) return true;
    // The mail start passes nullptr, so its start failure shows no message.
    if (startFailedKey) message(startFailedKey);
    // The link is hung up only when this call brought it up.
    if (!connection.isEmpty()) link.hangUp(connection);
    return false;
}

bool WinCall::WinCall_GetMailBoxPath(QString& commandLine) {
    commandLine = desktopEntryExec(m_ctx.launcher->defaultApplication(kMailType), applicationDirs).trimmed();
    return !commandLine.isEmpty();
}

bool WinCall::WinCall_StartDefaultEmail(const QString& connection) {
    QString commandLine;
    const QStringList command =
        WinCall_GetMailBoxPath(commandLine) ? expandExec(commandLine, QString()) : QStringList();
    if (command.isEmpty()) {
        message("NO_DEFAULT_EMAIL_APPLICATION_FOUND");
        return false;
    }
    return handOver(command, connection, nullptr);
}

bool WinCall::takeModemBack() {
    // The flag is cleared first, whatever the outcome.
    m_ctx.gblnResetBaudOnClose = false;
    if (m_ctx.gintModemState != 0 || !m_ctx.comms) return false;
    ComPort* port = m_ctx.comms->MSComm1(m_ctx.gintCommPort);
    if (!port) return false;
    // Still open: the close did not happen, the modem is as it was.
    if (port->isOpen()) return true;
    if (!port->open()) return false;
    return ModemInit(m_ctx).Modem_InitModemParameter(1) != 0;
}

}  // namespace dm
