/*
 * Creates a fresh main database. Every table, the folders index and one default settings row are
 * written in a single transaction into a ".part" file, which is renamed onto the target only after
 * all of it succeeded. The statements use Jet types, and the column lists shared with the upgrades
 * come from DbSchema.h.
 */
#include "DbSchema.h"

#include "SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dm {

namespace {

QStringList tables() {
    return {
        // No folder_id yet: the folder upgrade adds it at the first start.
        QStringLiteral("create table tblSMS (SMSID number, SMSLoc text(16) not null, SMSBoxType text(16) null, "
                       "SMSStatus text(16) null, SMSPhoneNo text(32) null, SMSName text(32) null, "
                       "SMSDateTime text(32) null, SMSText memo null, SMSCardID text (64) null, GroupID number null, "
                       "SMSLastUpdtDate text (32) null)"),
        QStringLiteral("create table folders ") + QLatin1String(kFolderColumns),
        QStringLiteral("create index parent on folders (parent)"),
        QStringLiteral("create table tblsetting ") + QLatin1String(kSettingColumns),
        QStringLiteral("create table TblContact (ContactLoc text(16) not null, ContactCardID text(64), "
                       "ContactID number, ContactNo text(64), ContactName text(255), ContactNoType number, "
                       "ContactCompany text(255), ContactOffTel text(64), ContactOffFax text(64), "
                       "ContactMobileNo text(64), ContactHomeTel text(64), ContactEmail text(255), "
                       "ContactURL text(255), ContactLastUpdtDate text(32))"),
        // GroupID is numbered by the database when a group is added.
        QStringLiteral("create table TblGroup (GroupID counter primary key, GroupType text(32), "
                       "GroupName text(64), GroupLastUpdtDate text(32))"),
        QStringLiteral("create table TblUserGrp (GroupID number, ContactCardID text(64), ContactID number, "
                       "UserGrpLastUpdtDate text(32))"),
        QLatin1String(kCreateKooltuo),
    };
}

// The first failing statement stops the sequence with err set from the connection. Nothing is
// rolled back here, because the caller deletes the .part file on failure.
bool fillNew(const QString& path, ErrInfo& err) {
    SqlConnection conn;
    auto run = [&](const QString& sql, const QVariantList& values = {}) {
        if (conn.execute(sql, values) >= 0) return true;
        err = conn.lastError();
        return false;
    };
    if (!conn.open(path, SqlConnection::Mode::CreateNew)) {
        err = conn.lastError();
        return false;
    }
    if (!run(QStringLiteral("begin"))) return false;
    for (const QString& sql : tables())
        if (!run(sql)) return false;
    // English, alerts off until the user picks melodies, double-byte off.
    return run(QStringLiteral("insert into tblsetting (SettingLanguage, SettingValume, SettingNewSMSStat, "
                              "SettingNewSMSMelody, SettingNewCallStat, SettingNewCallMelody, SettingFaxApp, "
                              "DoubleByte, Version, SettingOthers, ConcatSMSRef) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("0"), 3, QStringLiteral("0"), QString(), QStringLiteral("0"), QString(), QString(), 0,
                QStringLiteral("1.0"), QString(), 0}) &&
           run(QStringLiteral("commit"));
}

}  // namespace

bool createMainDatabase(const QString& path, ErrInfo* error) {
    // An existing file counts as success without its contents being checked.
    if (QFileInfo::exists(path)) return true;
    ErrInfo err;
    // Built beside the target and renamed into place, so that a failure leaves no half-made file.
    const QString part = path + QStringLiteral(".part");
    // A .part file left over from an earlier failed attempt is removed so the build never starts
    // on top of it.
    QFile::remove(part);
    // The steps run in order and stop at the first failure: make the folder, fill the file, then
    // rename. QFile::rename fails when the target already exists, which also counts as failure.
    const bool ok = QDir().mkpath(QFileInfo(path).absolutePath()) && fillNew(part, err) && QFile::rename(part, path);
    if (!ok) {
        QFile::remove(part);
        // When the failing step set no error number, as with mkpath or rename, a generic error 1
        // naming this function and the path is returned.
        if (error) *error = err.number ? err : ErrInfo{1, QStringLiteral("createMainDatabase"), path};
    }
    return ok;
}

}  // namespace dm
