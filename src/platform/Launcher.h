#pragma once

#include <QString>
#include <QStringList>

namespace dm {

// Starts other desktop programs: the browser, the e-mail program, the fax program.
class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts a program with its arguments, not waiting for it; false when it cannot start.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Opens an address (a web page, "mailto:", a file) with the desktop's program for it.
    virtual bool openAddress(const QString& address) = 0;
    // The desktop's default program for a MIME type ("x-scheme-handler/http"), "" when none.
    virtual QString defaultApplication(const QString& mimeType) = 0;
};

}  // namespace dm
