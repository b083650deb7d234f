/*
 * Imports vCard address books into kooltuo as a tree of rows. LoadOutlook deletes the earlier
 * folder and contact rows, then inserts a top folder. It walks the configured folder or file,
 * adding one folder row per subdirectory and one contact row per usable card. Any failure inside
 * the walk throws ImportError, which LoadOutlook alone catches; it logs the error and still
 * commits what was inserted. outlookFolders and outlookContacts read the rows back by parent or
 * folder ID, and every recordset they open is closed before they return.
 */
#include "LoadOutlook.h"

#include "platform/IniFile.h"
#include "platform/LibFunction.h"
#include "store/ProgramIni.h"
#include "store/VCard.h"
#include "store/clsWMDBConnect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <stdexcept>

namespace dm {

namespace {

const QString kTopFolder = QStringLiteral("Outlook");
const QString kLocation = QStringLiteral("OUTLOOK");

// Thrown inside the import so that its first failure stops it, as one error with a description.
struct ImportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The throw is caught only in LoadOutlook, so helpers that call this must run inside that try
// block.
[[noreturn]] void fail(const QString& description) {
    throw ImportError(description.toStdString());
}

QList<VCard> cardsOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
    // The whole file is read and decoded as UTF-8. A file that cannot be opened stops the import.
    return readVCards(QString::fromUtf8(file.readAll()));
}

// A vdir collection may carry its display name in a "displayname" file (vdirsyncer keeps it
// there); otherwise the folder's own name is the address book's name.
QString folderName(const QDir& dir) {
    QFile file(dir.filePath(QStringLiteral("displayname")));
    if (file.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(file.readAll()).trimmed();
        // A blank display name falls back to the folder's own name.
        if (!name.isEmpty()) return name;
    }
    return dir.dirName();
}

void importCards(Deskmate& ctx, const QList<VCard>& cards, qint64 folderID) {
    for (const VCard& card : cards) {
        // Given name first; without one the card is left out, whatever else it has.
        QString name = card.givenName.trimmed();
        // The family name is added only after a given name. Given "Ann" with an empty family name
        // gives "Ann" once trimmed; a family name alone leaves the name empty, so the card is
        // skipped.
        if (!name.isEmpty()) name = (name + u' ' + card.familyName.trimmed()).trimmed();
        QString number;
        // The lists are tried in order: cell, then work, then home. Only the first entry of each
        // list is looked at.
        for (const QStringList* list : {&card.cell, &card.work, &card.home}) {
            number = list->value(0).trimmed();
            if (!number.isEmpty()) break;
        }
        if (name.isEmpty() || number.isEmpty()) continue;
        // All whitespace inside the number is removed, after the emptiness check: "01 23 45"
        // becomes "012345".
        number.remove(QRegularExpression(QStringLiteral("\\s")));
        // One failed contact insert aborts the whole import.
        if (!insertOutlookContact(ctx, name, number, folderID))
            fail(QStringLiteral("contact not stored: ") + ctx.db->lastError().description);
    }
}

void importFolderContacts(Deskmate& ctx, const QDir& dir, qint64 folderID) {
    // Only readable .vcf files directly in this folder are read, in name order; subfolders are
    // handled by importSubFolders.
    for (const QString& file : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files | QDir::Readable, QDir::Name))
        importCards(ctx, cardsOfFile(dir.filePath(file)), folderID);
}

// Each folder below dir becomes a folder row under parentID, then its own folders, then its
// contacts. Linked folders are not followed, so a link back up cannot loop.
void importSubFolders(Deskmate& ctx, const QDir& dir, qint64 parentID) {
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        const QDir child(dir.filePath(sub));
        // An ID of 0 means the folder row could not be inserted.
        const qint64 id = insertOutlookFolder(ctx, folderName(child), parentID);
        if (id == 0) fail(QStringLiteral("folder not stored: ") + ctx.db->lastError().description);
        // The walk is depth first: a folder's subfolders are stored before its own contacts.
        importSubFolders(ctx, child, id);
        importFolderContacts(ctx, child, id);
    }
}

}  // namespace

QString addressBookPath(const Deskmate& ctx) {
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/contacts");
    QString path;
    // The default contacts folder is passed as the fallback for a missing key.
    IniFile(programIniPath(ctx)).read(QStringLiteral("AddressBook"), QStringLiteral("Path"), fallback, path, 1024);
    // Only a leading "~/" is expanded: "~/books" becomes the home folder plus "/books". A "~name"
    // form is left as it is.
    if (path.startsWith(QLatin1String("~/"))) path = QDir::homePath() + path.mid(1);
    return path;
}

bool addressBookPresent(const QString& path) {
    // An empty path counts as absent.
    return !path.isEmpty() && QFileInfo::exists(path);
}

qint64 insertOutlookFolder(Deskmate& ctx, const QString& name, qint64 parentID) {
    if (ctx.db->ExecuteSQL(QStringLiteral("insert into kooltuo (typ, fname, prnt) values( ?, ?, ?)"),
                           {kOutlookFolderType, name, parentID}) < 0)
        return 0;
    // The new row's ID is taken as the largest id in kooltuo, read from the first row of a
    // descending query. An empty result gives 0.
    auto rs = ctx.db->QueryRecordset(QStringLiteral("select id from kooltuo order by id desc"));
    if (!rs) return 0;
    const qint64 id = rs->isEOF() ? 0 : rs->Fields(QStringLiteral("id")).toLongLong();
    ctx.db->CloseRecordSet(rs);
    return id;
}

bool insertOutlookContact(Deskmate& ctx, const QString& name, const QString& number, qint64 folderID) {
    return ctx.db->ExecuteSQL(QStringLiteral("insert into kooltuo (typ, nm, nu, fid) values( ?, ?, ?, ?)"),
                              {kOutlookContactType, name, number, folderID}) >= 0;
}

bool LoadOutlook(Deskmate& ctx) {
    if (!ctx.db) return false;
    // The delete runs before the presence check. So when there is no address book, the old rows
    // are gone and false is returned.
    ctx.db->ExecuteSQL(QStringLiteral("delete from kooltuo where typ = ? or typ = ?"),
                       {kOutlookFolderType, kOutlookContactType});
    const QString path = addressBookPath(ctx);
    if (!addressBookPresent(path)) return false;
    // One transaction: thousands of single inserts would each wait for the disk.
    const bool inTransaction = ctx.db->ExecuteSQL(QStringLiteral("begin")) >= 0;
    bool imported = true;
    try {
        // The top folder gets parent 0, so outlookFolders with "0" lists it.
        const qint64 top = insertOutlookFolder(ctx, kTopFolder, 0);
        if (top == 0) fail(QStringLiteral("folder not stored: ") + ctx.db->lastError().description);
        const QFileInfo info(path);
        // A single .vcf file puts all its cards directly under the top folder.
        if (info.isDir()) {
            const QDir dir(path);
            importSubFolders(ctx, dir, top);
            // The top folder's own .vcf files are read after all of its subfolders.
            importFolderContacts(ctx, dir, top);
        } else {
            importCards(ctx, cardsOfFile(path), top);
        }
    } catch (const ImportError& e) {
        gFunct_TraceLine(ctx, QStringLiteral("#Error @ LoadOutlook : ") + QString::fromStdString(e.what()), 0);
        imported = false;
    }
    // What was inserted before a failure stays.
    if (inTransaction) ctx.db->ExecuteSQL(QStringLiteral("commit"));
    return imported;
}

// A non-numeric parentID converts to 0, which selects the top level.
QList<OutlookFolder> outlookFolders(Deskmate& ctx, const QString& parentID) {
    QList<OutlookFolder> folders;
    auto rs = ctx.db ? ctx.db->QueryRecordset(QStringLiteral("select * from kooltuo where prnt = ? and typ = ? "
                                                             "order by fname"),
                                              {parentID.toLongLong(), kOutlookFolderType})
                     : nullptr;
    if (!rs) return folders;
    for (; !rs->isEOF(); rs->MoveNext())
        folders.append({gFunct_CheckNull(rs->Fields(QStringLiteral("id"))),
                        gFunct_CheckNull(rs->Fields(QStringLiteral("fname")))});
    ctx.db->CloseRecordSet(rs);
    return folders;
}

// Rows are matched only on fid. A non-numeric folderID converts to 0.
QList<QStringList> outlookContacts(Deskmate& ctx, const QString& folderID) {
    QList<QStringList> items;
    auto rs = ctx.db ? ctx.db->QueryRecordset(QStringLiteral("select * from kooltuo where fid = ? order by nm"),
                                              {folderID.toLongLong()})
                     : nullptr;
    if (!rs) return items;
    for (; !rs->isEOF(); rs->MoveNext())
        items.append({gFunct_CheckNull(rs->Fields(QStringLiteral("nm"))),
                      gFunct_CheckNull(rs->Fields(QStringLiteral("nu"))), kLocation,
                      gFunct_CheckNull(rs->Fields(QStringLiteral("id")))});
    ctx.db->CloseRecordSet(rs);
    return items;
}

}  // namespace dm
