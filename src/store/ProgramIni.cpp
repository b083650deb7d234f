#include "ProgramIni.h"

#include "platform/IniFile.h"

#include <QDir>

namespace dm {

QString programIniPath(const Deskmate& ctx) {
    return QDir(ctx.programFolder).filePath(QStringLiteral("TM4470.ini"));
}

QString codePagePassword(const Deskmate& ctx) {
    // No built-in fallback: the shipped ini holds the password the build made the file with.
    QString value;
    IniFile(programIniPath(ctx)).read(QStringLiteral("Database"), QStringLiteral("CodePagePassword"), QString(), value);
    return value;
}

QMap<int, QString> comPortDevices(const Deskmate& ctx) {
    QMap<int, QString> devices;
    const IniFile ini(programIniPath(ctx));
    for (int com = 1; com <= 16; ++com) {
        QString device;
        if (ini.read(QStringLiteral("Ports"), QStringLiteral("COM") + QString::number(com), QString(), device) > 0)
            devices.insert(com, device);
    }
    return devices;
}

}  // namespace dm
