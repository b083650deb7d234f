#include "ProgramIni.h"

#include "platform/IniFile.h"

#include <QDir>

namespace dm {

QString programIniPath(const Deskmate& ctx) {
    return QDir(ctx.programFolder).filePath(QStringLiteral("TM4470.ini"));
}

QString codePagePassword(const Deskmate& ctx) {
    // The password the code-page database has always been made with, for an ini without the key.
    static const QString kDefault = QStringLiteral("m3rlin0ak");
    QString value;
    IniFile(programIniPath(ctx)).read(QStringLiteral("Database"), QStringLiteral("CodePagePassword"), kDefault, value);
    return value;
}

}  // namespace dm
