#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace dm {

// How a program run to its end went.
struct ProcessResult {
    bool started = false;   // false: the program could not be started (not installed)
    bool finished = false;  // false: still running at the bound, and killed
    int exitCode = -1;
    QString output;  // its standard output and error, as written
};

// Starts other desktop programs: the browser, the e-mail program, the fax program, pon and poff,
// the dial-up helper.
class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts a program with its arguments, not waiting for it; false when it cannot start.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Opens an address (a web page, "mailto:", a file) with the desktop's program for it.
    virtual bool openAddress(const QString& address) = 0;
    // The desktop's default program for a MIME type ("x-scheme-handler/http"), "" when none.
    virtual QString defaultApplication(const QString& mimeType) = 0;

    // Runs a program to its end, input written to it, for at most boundMs; progress gets the
    // seconds waited about once a second.
    virtual ProcessResult runProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                                     int boundMs, const std::function<void(int)>& progress = {}) = 0;
    // The program's path on PATH or in the system's sbin folders, "" when it is not installed.
    virtual QString findProgram(const QString& name) = 0;
    // Whether this process has the group's rights (root has every group's).
    virtual bool memberOf(const QString& group) = 0;
    virtual bool runsAsRoot() = 0;
};

}  // namespace dm
