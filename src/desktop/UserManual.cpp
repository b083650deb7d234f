/*
 * Finds the HTML manual under ctx.programFolder and opens it as a file address through
 * ctx.launcher. A missing launcher or file gives false with nothing logged; a failed open is
 * traced.
 */
#include "UserManual.h"

#include "platform/Launcher.h"
#include "platform/LibFunction.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace dm {

QString userManualPath(const Deskmate& ctx) {
    return QDir(ctx.programFolder).filePath(QStringLiteral("manual/index.html"));
}

bool openUserManual(Deskmate& ctx) {
    const QString path = userManualPath(ctx);
    if (!ctx.launcher || !QFileInfo::exists(path)) return false;
    if (ctx.launcher->openAddress(QUrl::fromLocalFile(path).toString())) return true;
    gFunct_TraceLine(ctx, QStringLiteral("#Error @ openUserManual: no browser for ") + path, 0);
    return false;
}

}  // namespace dm
