#pragma once

#include "platform/IniFile.h"
#include "store/ProgramIni.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QString>

namespace dm::test {

// A vCard file written under root, with its folders made.
inline void writeCard(const QString& root, const QString& relativePath, const QString& text) {
    const QString path = root + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

inline QString card(const QString& n, const QString& tels) {
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + n + QStringLiteral("\r\n") + tels +
           QStringLiteral("END:VCARD\r\n");
}

// The address book the program reads is the one [AddressBook] Path names.
inline void pointAddressBookAt(const Deskmate& ctx, const QString& path) {
    ASSERT_TRUE(IniFile(programIniPath(ctx)).write(QStringLiteral("AddressBook"), QStringLiteral("Path"), path));
}

}  // namespace dm::test
