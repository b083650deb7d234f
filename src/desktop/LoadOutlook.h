#pragma once

#include "platform/Deskmate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dm {

// The desktop's address book, kept as vCard files, copied into kooltuo at every start: folder
// rows (typ 1474) and contact rows (typ 9519). Nothing is written back.

constexpr int kOutlookFolderType = 1474;
constexpr int kOutlookContactType = 9519;

// [AddressBook] Path of TM4470.ini: a vdir folder tree or a single .vcf file; by default the
// desktop's contacts folder (~/.local/share/contacts). A leading "~/" is the home folder.
QString addressBookPath(const Deskmate& ctx);

// The presence check: the configured folder or file exists.
bool addressBookPresent(const QString& path);

// Rebuilds the address-book rows. False when there is no address book or the import stopped
// on an error (logged; the rows inserted so far remain).
bool LoadOutlook(Deskmate& ctx);

// A folder row; its new ID, or 0 when it could not be inserted.
qint64 insertOutlookFolder(Deskmate& ctx, const QString& name, qint64 parentID);
bool insertOutlookContact(Deskmate& ctx, const QString& name, const QString& number, qint64 folderID);

struct OutlookFolder {
    QString id;
    QString name;
};
// The folders under a parent (0 for the top level), by name.
QList<OutlookFolder> outlookFolders(Deskmate& ctx, const QString& parentID);
// A folder's contacts by name, as list items: name, number, "OUTLOOK", ID.
QList<QStringList> outlookContacts(Deskmate& ctx, const QString& folderID);

}  // namespace dm
