/*
 * Runs start-up schema upgrades as ordered step lists over a connection of their own. runSteps
 * logs each step's line, executes its SQL and carries on past failures. Only steps tagged for a
 * rebuild through the scratch table pelican change what follows. A rebuild copies a table into
 * pelican, drops and re-creates it, then copies back inside the savepoint "rebuild", so a failed
 * copy back can be undone. db_upgrade also maps old box and status names to short codes, and
 * db_upgradeFolders adds folder and delivery-report columns and a report table.
 */
#include "DbUpgrade.h"

#include "DbSchema.h"
#include "SqlConnection.h"
#include "clsWMDBConnect.h"
#include "platform/LibFunction.h"

#include <functional>
#include <vector>

namespace dm {

namespace {

// Steps of a table rebuild through the scratch table pelican that the guard needs to know.
enum class Role { Plain, CopyOut, DropOriginal, CopyBack };

struct Step {
    QString log;  // event line written before the statement, or empty
    QString sql;  // empty for a step that only logs
    Role role = Role::Plain;
};

// copyFailed and inRebuild carry state from a CopyOut step to the DropOriginal and CopyBack steps
// after it. Each rebuild must list them in that order and end with CopyBack, which resets both
// flags.
void runSteps(SqlConnection& conn, const std::vector<Step>& steps, const std::function<void(const QString&)>& log,
              const std::function<void(const ErrInfo&)>& onError) {
    bool copyFailed = false;
    bool inRebuild = false;
    auto exec = [&](const QString& sql) {
        if (conn.execute(sql) >= 0) return true;
        onError(conn.lastError());
        return false;
    };
    for (const Step& step : steps) {
        if (!step.log.isEmpty()) log(step.log);
        if (step.sql.isEmpty()) continue;
        switch (step.role) {
            case Role::Plain:
                exec(step.sql);
                break;
            case Role::CopyOut:
                // inRebuild records whether the savepoint opened. Without it the rebuild still
                // runs, but a failed copy back cannot be rolled back.
                inRebuild = conn.execute(QStringLiteral("savepoint rebuild")) >= 0;
                copyFailed = !exec(step.sql);
                // After a failed copy the savepoint is released at once, since nothing was
                // changed, and the original table is then not dropped.
                if (copyFailed && inRebuild) conn.execute(QStringLiteral("release rebuild"));
                inRebuild = inRebuild && !copyFailed;
                break;
            case Role::DropOriginal:
                if (!copyFailed) exec(step.sql);  // the copy failed: the table stays as it is
                break;
            case Role::CopyBack:
                // Rolling back to the savepoint undoes the drop and re-create, bringing back the
                // original table with its rows. The release then ends the savepoint in either
                // case.
                if (!exec(step.sql) && inRebuild) conn.execute(QStringLiteral("rollback to rebuild"));
                if (inRebuild) conn.execute(QStringLiteral("release rebuild"));
                inRebuild = copyFailed = false;
                break;
        }
    }
}

}  // namespace

void db_upgrade(const Deskmate& ctx) {
    const QString settings = QLatin1String(kSettingColumns);
    // The scratch table is normally absent and the import table may be: dropping what is not
    // there is no error worth an event line at every start.
    const std::vector<Step> steps = {
        {"db_upgrade: 2", "drop table if exists kooltuo"},
        {"db_upgrade: 3", QLatin1String(kCreateKooltuo)},
        {"", "drop table if exists pelican"},
        {"db_upgrade: 4", ""},
        {"db_upgrade: 5", ""},
        {"db_upgrade: 6", ""},
        {"db_upgrade: 7", ""},
        {"db_upgrade: 8", ""},
        {"db_upgrade: 9", "update tblSMS set SMSBoxType = 'IBX'where SMSBoxType = 'INBOX'"},
        {"db_upgrade: 10", "update tblSMS set SMSBoxType = 'OBX'where SMSBoxType = 'OUTBOX'"},
        {"db_upgrade: 11", "update tblSMS set SMSBoxType = 'DFT'where SMSBoxType = 'DRAFT'"},
        {"db_upgrade: 12", "update tblSMS set SMSStatus = 'STO SENT'where SMSStatus = 'Sent'"},
        {"db_upgrade: 13", "update tblSMS set SMSStatus = 'STO UNSENT'where SMSStatus = 'Unsent'"},
        {"db_upgrade: 14", "drop table if exists pelican"},
        {"db_upgrade: 15", "create table pelican " + settings},
        {"db_upgrade: 16", "insert into pelican select * from tblsetting", Role::CopyOut},
        {"db_upgrade: 17", "drop table tblsetting", Role::DropOriginal},
        {"db_upgrade: 18", "create table tblsetting " + settings},
        {"db_upgrade: 19", "insert into tblsetting  select * from pelican", Role::CopyBack},
        {"db_upgrade: 20", "drop table pelican"},
    };
    auto log = [&](const QString& line) { gFunct_TraceLine(ctx, line, 2); };
    auto onError = [&](const ErrInfo& err) {
        gFunct_TraceLine(ctx, QStringLiteral("#Error@db_upgrade:") + err.description, 0);
    };

    gFunct_TraceLine(ctx, QStringLiteral("db_upgrade: 1 -- begins"), 1);
    SqlConnection conn;
    // A failed open is only logged, and the steps are still run.
    if (!conn.open(mainDatabasePath(ctx))) onError(conn.lastError());
    runSteps(conn, steps, log, onError);
    log(QStringLiteral("db_upgrade: 21"));
    conn.close();
    log(QStringLiteral("db_upgrade: ends normally"));
}

// Unlike db_upgrade, this logs nothing and ignores every error. Statements such as ADD COLUMN,
// which SQLite rejects once the column exists, therefore pass silently at later starts.
void db_upgradeFolders(const Deskmate& ctx) {
    const QString folders = QLatin1String(kFolderColumns);
    const std::vector<Step> steps = {
        {"", "drop table pelican"},
        {"", "create table pelican " + folders},
        {"", "insert into pelican select * from folders", Role::CopyOut},
        {"", "drop table folders", Role::DropOriginal},
        {"", "create table folders " + folders},
        {"", "create index parent on folders (parent)"},
        {"", "insert into folders select * from pelican", Role::CopyBack},
        {"", "drop table pelican"},
        {"", "ALTER TABLE tblsms ADD COLUMN folder_id number"},
        {"", "create index folder_id on tblsms (folder_id)"},
        // The message references of a message sent asking for delivery reports, and the reports.
        {"", "ALTER TABLE tblsms ADD COLUMN SMSReports text(64)"},
        {"",
         "create table tblReport (ReportRef number, ReportNumber text(32), ReportStatus number, "
         "ReportTime text(32), SMSID number null, ReportLastUpdtDate text(32))"},
    };
    SqlConnection conn;
    conn.open(mainDatabasePath(ctx));
    runSteps(
        conn, steps, [](const QString&) {}, [](const ErrInfo&) {});
}

}  // namespace dm
