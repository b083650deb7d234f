/*
 * Checks the two start-up helpers for an installed program. installedSharedTree finds the shared
 * tree for a program's bin folder, or gives an empty string for a staged build tree.
 * prepareUserTree builds a per-user tree from a shared one and returns the user's bin folder. The
 * helpers put and contents write read-only files and read them back.
 */
#include "desktop/InstalledTree.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace dm::test {
namespace {

void put(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // Each file ends up readable by everyone and writable by no one, like files in an installed
    // shared tree.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// An unreadable or missing file gives an empty array, so a broken link never compares equal to the
// expected text.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(InstalledTree, OnlyAProgramWithoutAStagedTreeBesideItUsesTheSharedOne) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    // With only prefix/bin present there is no shared tree, so the result is empty.
    EXPECT_EQ(installedSharedTree(prefix + QStringLiteral("/bin")), QString());
    QDir().mkpath(prefix + QStringLiteral("/share/deskmate/bin"));
    // Once prefix/share/deskmate/bin exists, usr/bin maps to usr/share/deskmate.
    EXPECT_EQ(installedSharedTree(prefix + QStringLiteral("/bin")), prefix + QStringLiteral("/share/deskmate"));
    // The staged tree of a build: <root>/bin beside <root>/DB.
    QDir().mkpath(prefix + QStringLiteral("/DB"));
    // The DB folder beside bin marks a staged build, so the result is empty again even though the
    // shared tree is still there.
    EXPECT_EQ(installedSharedTree(prefix + QStringLiteral("/bin")), QString());
}

TEST(InstalledTree, UserTreeLinksTheReadOnlyFilesAndKeepsItsOwnWritableOnes) {
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("share"));
    const QString user = dir.filePath(QStringLiteral("user"));
    // Names differing only in case are distinct files: TM4470.mdb is expected to be copied, while
    // tm4470_.mdb is expected to be linked.
    put(shared + QStringLiteral("/bin/ch_texts.ombu"), "texts 1");
    put(shared + QStringLiteral("/bin/pictures/nodes/folder.png"), "png");
    put(shared + QStringLiteral("/bin/TM4470.ini"), "[Internet]\n");
    put(shared + QStringLiteral("/DB/TM4470.mdb"), "empty db");
    put(shared + QStringLiteral("/DB/tm4470_.mdb"), "code pages");
    QDir().mkpath(shared + QStringLiteral("/MELODY"));

    ASSERT_EQ(prepareUserTree(shared, user), user + QStringLiteral("/bin"));
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/bin/ch_texts.ombu")).isSymLink());
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/bin/pictures/nodes/folder.png")).isSymLink());
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/DB/tm4470_.mdb")).isSymLink());
    // An empty shared folder comes over as a real folder.
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/MELODY")).isDir());
    for (const char* writable : {"/bin/TM4470.ini", "/DB/TM4470.mdb"}) {
        const QFileInfo info(user + QLatin1String(writable));
        // Only these two files must be private writable copies; every other shipped file is a
        // link.
        EXPECT_FALSE(info.isSymLink()) << writable;
        EXPECT_TRUE(info.isWritable()) << writable;
    }

    // What the user changed survives the next start; a newer shipped file is seen through the link.
    put(user + QStringLiteral("/bin/TM4470.ini"), "[Dial-up Connection]\nLastUsed=Mine\n");
    put(shared + QStringLiteral("/bin/ch_texts.ombu"), "texts 2");
    // A second call on an existing user tree must keep the edited copy rather than replace it.
    ASSERT_EQ(prepareUserTree(shared, user), user + QStringLiteral("/bin"));
    EXPECT_EQ(contents(user + QStringLiteral("/bin/TM4470.ini")), "[Dial-up Connection]\nLastUsed=Mine\n");
    EXPECT_EQ(contents(user + QStringLiteral("/bin/ch_texts.ombu")), "texts 2");
}

}  // namespace
}  // namespace dm::test
