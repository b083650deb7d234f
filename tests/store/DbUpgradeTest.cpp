/*
 * Checks the startup upgrade, db_upgrade followed by db_upgradeFolders, on databases laid out as
 * older installations left them and on a current one. UpgradeProgram builds the file through a
 * throwaway connection. Its start closes the fixture's own connection, runs both steps in that
 * order and reopens the file, so every check reads what the upgrade left; calling start again
 * stands for a later program start. The helpers read results back as names in sqlite_master, a
 * whole row or a column, and the event log is searched for step lines and "#Error" lines.
 */
#include "TempProgram.h"
#include "store/DbSchema.h"
#include "store/DbUpgrade.h"
#include "store/SqlConnection.h"
#include "store/clsWMDBConnect.h"

#include <gtest/gtest.h>

using namespace dm;
using dm::test::TempProgram;

namespace {

struct UpgradeProgram : TempProgram {
    SqlConnection conn;

    // The trace level is raised before any step runs, since the tests look for the upgrade's step
    // lines in the event log.
    UpgradeProgram() { ctx.gintTraceLevel = 2; }

    // A database as an older installation left it.
    void makeDatabase(const QStringList& statements) {
        // A local connection, so the fixture's conn stays closed; an ASSERT failing here returns
        // only from this helper, not from the calling test.
        SqlConnection make;
        ASSERT_TRUE(make.open(mainDatabasePath(ctx), SqlConnection::Mode::CreateNew));
        // A negative result from execute counts as failure, and the failing statement is printed
        // with it.
        for (const QString& sql : statements) ASSERT_GE(make.execute(sql), 0) << sql.toStdString();
    }
    void start() {
        conn.close();
        db_upgrade(ctx);
        db_upgradeFolders(ctx);
        ASSERT_TRUE(conn.open(mainDatabasePath(ctx)));
    }
    bool exists(const QString& name) {
        // sqlite_master lists indexes as well as tables, so this also finds an index by name; the
        // name is bound as a parameter.
        return conn.query("select name from sqlite_master where name = ?", {name})->RecordCount() == 1;
    }
    QVariantList row(const QString& sql) {
        auto rs = conn.query(sql);
        QVariantList values;
        // Reads only the current record, in the order fieldNames gives, so callers compare it
        // position by position with a QVariantList of the same types.
        for (const QString& name : rs->fieldNames()) values << rs->Fields(name);
        return values;
    }
    QStringList column(const QString& sql) {
        QStringList values;
        auto rs = conn.query(sql);
        // Text of the first column of every row, in the order the query returns them.
        for (; !rs->isEOF(); rs->MoveNext()) values << rs->Fields(rs->fieldNames().value(0)).toString();
        return values;
    }
};

// The eleven-column settings layout, the same count as the values the upgrade copies, as the error
// text checked below shows.
const QString kOldSettings =
    "create table tblsetting (SettingLanguage text(32) not null, SettingValume number null, SettingNewSMSStat "
    "text(16) null, SettingNewSMSMelody text(255) null, SettingNewCallStat text(32) null, SettingNewCallMelody "
    "text(255) null, SettingFaxApp memo null, DoubleByte number null, Version text(32) null, SettingOthers text (255) "
    "null, ConcatSMSRef number null)";
// Has no folder_id column; the first start must add it.
const QString kOldSms =
    "create table tblSMS (SMSID number, SMSLoc text(16) not null, SMSBoxType text(16) null, SMSStatus text(16) null, "
    "SMSPhoneNo text(32) null, SMSName text(32) null, SMSDateTime text(32) null, SMSText memo null, "
    "SMSCardID text (64) null, GroupID number null, SMSLastUpdtDate text (32) null)";

}  // namespace

TEST(DbUpgrade, FirstStartCreatesTheMissingTablesWithoutErrorLines) {
    UpgradeProgram p;
    p.makeDatabase({kOldSms, kOldSettings, "insert into tblsetting (SettingLanguage) values ('1')"});
    p.start();
    EXPECT_TRUE(p.exists("kooltuo"));
    EXPECT_TRUE(p.exists("folders"));
    EXPECT_TRUE(p.exists("folder_id"));  // the index
    EXPECT_FALSE(p.exists("pelican"));
    // Besides creating tables, the upgrade adds the folder_id column to the existing SMS table.
    EXPECT_TRUE(p.conn.query("select * from tblSMS")->fieldNames().contains("folder_id"));
    EXPECT_EQ(p.column("select SettingLanguage from tblsetting"), QStringList{"1"});

    const QString events = p.events();
    // The scratch table and the import table need not be there to be dropped.
    EXPECT_FALSE(events.contains("#Error"));
    // The trailing newline keeps step 2 from matching inside "db_upgrade: 21".
    for (int step = 2; step <= 21; ++step) EXPECT_TRUE(events.contains(QString("db_upgrade: %1\n").arg(step))) << step;
    EXPECT_LT(events.indexOf("db_upgrade: 1 -- begins"), events.indexOf("db_upgrade: 2\n"));
    EXPECT_TRUE(events.trimmed().endsWith("db_upgrade: ends normally"));
}

TEST(DbUpgrade, LaterStartsConvertOldRowsAndKeepSettingsFoldersAndNumbers) {
    UpgradeProgram p;
    ASSERT_TRUE(createMainDatabase(mainDatabasePath(p.ctx)));
    ASSERT_TRUE(p.conn.open(mainDatabasePath(p.ctx)));
    // Emptied so that the table then holds exactly the one row inserted next.
    p.conn.execute("delete from tblsetting");
    const QVariantList settings = {QStringLiteral("2"),
                                   7LL,
                                   QStringLiteral("1"),
                                   QStringLiteral("sms.wav"),
                                   QStringLiteral("1"),
                                   QStringLiteral("ring.mid"),
                                   QStringLiteral("/opt/fax's"),
                                   1LL,
                                   QStringLiteral("2.1"),
                                   QStringLiteral("x"),
                                   42LL};
    p.conn.execute("insert into tblsetting values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", settings);
    p.conn.execute("insert into folders (folder_id, folder_name, parent) values (3, 'Work', 0), (7, 'Old', 3)");
    p.conn.execute("insert into kooltuo (nm, nu) values ('Ann', '0012')");
    // Old box and status spellings: after an upgrade INBOX/Sent reads IBX/STO SENT and
    // OUTBOX/Unsent reads OBX/STO UNSENT, while REC READ, STO SENT and the box F3 stay as they
    // are.
    p.conn.execute(
        "insert into tblSMS (SMSID, SMSLoc, SMSBoxType, SMSStatus) values (1, 'PC', 'INBOX', 'Sent'), "
        "(2, 'PC', 'OUTBOX', 'Unsent'), (3, 'PC', 'DRAFT', 'REC READ'), (4, 'PC', 'F3', 'STO SENT')");

    // Three starts in a row: the conversion must give the same result when it runs on rows it has
    // already converted.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        p.start();
        EXPECT_EQ(p.row("select * from tblsetting"), settings);
        EXPECT_EQ(p.column("select folder_id || ':' || folder_name || ':' || parent from folders order by 1"),
                  (QStringList{"3:Work:0", "7:Old:3"}));
        EXPECT_EQ(p.column("select SMSBoxType || '/' || SMSStatus from tblSMS order by SMSID"),
                  (QStringList{"IBX/STO SENT", "OBX/STO UNSENT", "DFT/REC READ", "F3/STO SENT"}));
        // The kooltuo row inserted above is gone after every start.
        EXPECT_EQ(p.conn.query("select * from kooltuo")->RecordCount(), 0);
        EXPECT_FALSE(p.exists("pelican"));
        EXPECT_TRUE(p.exists("parent"));
    }
    // A new folder is numbered after the kept ones.
    p.conn.execute("insert into folders (folder_name,parent ) values ('folder', 0)");
    // The kept folders end at 7, so the next automatic number is 8.
    EXPECT_EQ(p.column("select max(folder_id) as MAX_FOLDER_ID from folders"), QStringList{"8"});
}

TEST(DbUpgrade, AFailingCopyLosesNeitherTheSettingsRowNorTheFolders) {
    UpgradeProgram p;
    // Layouts the copies cannot take: three settings columns, a fourth folder column.
    p.makeDatabase({kOldSms, "create table tblsetting (SettingLanguage text(32), DoubleByte number, Other text(9))",
                    "insert into tblsetting values ('1', 0, 'keep')",
                    "create table folders (folder_id counter primary key, folder_name text(64), parent number, "
                    "colour text(8))",
                    "insert into folders values (5, 'Family', 0, 'red')"});
    p.start();
    EXPECT_EQ(p.row("select * from tblsetting"), (QVariantList{"1", 0LL, "keep"}));
    // The fourth column and its value survive even though the folder copy could not take them.
    EXPECT_EQ(p.row("select * from folders"), (QVariantList{5LL, "Family", 0LL, "red"}));
    EXPECT_FALSE(p.exists("pelican"));
    // The logged error shows the eleven-value copy meeting the three-column table.
    EXPECT_TRUE(p.events().contains("#Error@db_upgrade:table tblsetting has 3 columns but 11 values were supplied"));
}

TEST(DbUpgrade, MissingDatabaseIsLoggedAndNotCreated) {
    UpgradeProgram p;
    // No database file has been made in this fixture.
    db_upgrade(p.ctx);
    db_upgradeFolders(p.ctx);
    EXPECT_FALSE(QFile::exists(mainDatabasePath(p.ctx)));
    EXPECT_TRUE(p.events().contains("#Error@db_upgrade:"));
    // A missing file is logged as an error, yet the upgrade still reaches its normal end.
    EXPECT_TRUE(p.events().contains("db_upgrade: ends normally"));
}
