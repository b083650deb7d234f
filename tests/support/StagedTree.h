#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

namespace dm::test {

// A copy of the staged program tree (DM_STAGE_DIR) in `to`, so that a run of the real program
// writes its files and database there; what earlier runs of the staged program wrote is left out.
inline bool copyStage(const QString& to) {
    const QDir stage(QStringLiteral(DM_STAGE_DIR));
    for (const QString& folder : {QStringLiteral("bin"), QStringLiteral("DB")}) {
        QDirIterator files(stage.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target = to + u'/' + stage.relativeFilePath(source);
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) return false;
        }
    }
    for (const char* file : {"deskmate.event", "deskmate.err", "deskmate.log", "deskmate.lock"})
        QFile::remove(to + QStringLiteral("/bin/") + QLatin1String(file));
    return true;
}

}  // namespace dm::test
