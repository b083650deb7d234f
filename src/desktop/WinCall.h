#pragma once

#include "platform/Deskmate.h"

#include <QString>
#include <QStringList>

namespace dm {

// The hand-over to the desktop's own programs. The order stays: close the modem, start the
// program, then the caller ends the program, or takes the modem back when the start failed.
class WinCall {
  public:
    explicit WinCall(Deskmate& ctx);

    // The browser: the desktop's handler of web addresses, started on Internet/Default_URL
    // (by default the README beside the program) after the modem is closed and the dial-up
    // connection (a pppd peer, empty for none) is brought up. A link brought up for a program
    // that then does not start is hung up again.
    bool WinCall_StartInternetExplorer(const QString& connection = QString());
    // The command line of the desktop's mailto handler; false when there is none.
    bool WinCall_GetMailBoxPath(QString& commandLine);
    // The mail program, over the connection as the browser.
    bool WinCall_StartDefaultEmail(const QString& connection = QString());

    // Reopens the modem's port and runs the initialisation again, after the close sequence
    // ran for a start that did not happen.
    bool takeModemBack();

    // Where desktop entries are looked for; the desktop's application folders by default.
    QStringList applicationDirs;

  private:
    bool closeModem();
    // Closes the modem, brings the connection up and starts the command; false, with the link
    // down again, when any step fails.
    bool handOver(const QStringList& command, const QString& connection, const char* startFailedKey);
    void message(const char* key);

    Deskmate& m_ctx;
};

// The Exec line of a desktop entry (e.g. "firefox-esr.desktop") found in the folders, or "".
QString desktopEntryExec(const QString& desktopId, const QStringList& dirs);
// An Exec line as a program and its arguments: the file and URL field codes become the address
// (or go when it is empty), the other field codes go, "%%" is "%".
QStringList expandExec(const QString& exec, const QString& address);
// The start page when Internet/Default_URL is not set: the README beside the program.
QString defaultStartAddress(const Deskmate& ctx);

}  // namespace dm
