/*
 * Sets up a per-user tree for a program installed under a prefix. installedSharedTree finds the
 * shared read-only tree from the program's folder. prepareUserTree walks every file below that
 * tree: it copies the few writable files once and links all the others. Copies are never
 * overwritten, so the user's settings, database and melodies survive later runs, while links that
 * point elsewhere are replaced. The folder returned by prepareUserTree is the one the program then
 * runs from.
 */
#include "InstalledTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace dm {

namespace {

const QString kWritableInBin[] = {QStringLiteral("TM4470.ini")};
const QString kWritableDatabase = QStringLiteral("TM4470.mdb");

// Paths are relative with "/" separators, as QDir::relativeFilePath gives them. "bin/TM4470.ini",
// "DB/TM4470.mdb" and anything under "MELODY/" are copied; "DB/other.mdb" or "bin/other.ini" are
// linked.
bool isWritable(const QString& relativePath) {
    for (const QString& name : kWritableInBin)
        if (relativePath == QStringLiteral("bin/") + name) return true;
    return relativePath == QStringLiteral("DB/") + kWritableDatabase ||
           relativePath.startsWith(QLatin1String("MELODY/"));
}

// A writable copy, owner-writable whatever the shipped file's mode; an existing one is kept.
bool copyOnce(const QString& source, const QString& target) {
    // Any existing target is kept as it is, so a second run never replaces the user's edited copy.
    if (QFileInfo::exists(target)) return true;
    if (!QFile::copy(source, target)) return false;
    QFile copy(target);
    // QFile::copy carries over the source's permissions, and a file under the prefix may be
    // read-only, so the owner write bit is added to the copy.
    return copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner);
}

// A link to the shared file, so that a package upgrade reaches the user's tree. A file the
// user put there in its place is left alone.
bool linkOnce(const QString& source, const QString& target) {
    const QFileInfo existing(target);
    // A link to some other file is replaced with one to the shared file, but a regular file at the
    // target is left alone.
    if (existing.isSymLink()) {
        if (existing.symLinkTarget() == source) return true;
        QFile::remove(target);
    } else if (existing.exists()) {
        return true;
    }
    return QFile::link(source, target);
}

}  // namespace

QString installedSharedTree(const QString& programFolder) {
    const QDir program(programFolder);
    // A DB folder beside the program's folder marks a staged tree, which needs no shared tree.
    if (program.exists(QStringLiteral("../DB"))) return QString();
    const QString shared = QDir::cleanPath(program.filePath(QStringLiteral("../share/deskmate")));
    // Only a shared folder that has a bin subfolder counts as a shared tree.
    return QFileInfo(shared + QStringLiteral("/bin")).isDir() ? shared : QString();
}

QString prepareUserTree(const QString& sharedRoot, const QString& userRoot) {
    const QDir shared(sharedRoot);
    const QDir user(userRoot);
    // The three top folders are made even when the shared tree lacks one of them.
    for (const char* folder : {"bin", "DB", "MELODY"})
        if (!user.mkpath(QLatin1String(folder))) return QString();
    QDirIterator files(sharedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = shared.relativeFilePath(source);
        const QString target = user.filePath(relative);
        // The file's own subfolder is made first; for example, "MELODY/a/b.wav" needs "MELODY/a".
        if (!user.mkpath(QFileInfo(relative).path())) return QString();
        // The first failed copy or link stops the walk with an empty result. Files handled before
        // it stay in place.
        if (!(isWritable(relative) ? copyOnce(source, target) : linkOnce(source, target))) return QString();
    }
    return user.filePath(QStringLiteral("bin"));
}

}  // namespace dm
