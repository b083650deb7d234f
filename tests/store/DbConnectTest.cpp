/*
 * Tests the database layer: translation of Jet-style DDL to SQLite, the schema of a fresh main
 * database, and clsWMDBConnect. For clsWMDBConnect it covers statements, recordsets, forward
 * cursors, writing rows back and how failures are reported. OpenProgram extends TempProgram by
 * creating the main database, opening a connection on it and putting the connection into the
 * context. scalar() reads the first column of the first row. Failures are checked through the
 * prompter's shown messages and the text of p.errors().
 */
#include "TempProgram.h"
#include "store/DbSchema.h"
#include "store/JetDdl.h"
#include "store/SqlConnection.h"
#include "store/clsWMDBConnect.h"

#include <gtest/gtest.h>

using namespace dm;
using dm::test::TempProgram;

namespace {

struct OpenProgram : TempProgram {
    std::shared_ptr<clsWMDBConnect> db;
    OpenProgram() {
        EXPECT_TRUE(createMainDatabase(mainDatabasePath(ctx)));
        db = std::make_shared<clsWMDBConnect>(ctx);
        ctx.db = db;
        EXPECT_TRUE(db->OpenDB());
    }
};

// Gives an invalid QVariant when the query fails or returns no rows; the column is the recordset's
// first field name.
QVariant scalar(clsWMDBConnect& db, const QString& sql, const QVariantList& values = {}) {
    auto rs = db.QueryRecordset(sql, values);
    return rs && rs->RecordCount() > 0 ? rs->Fields(rs->fieldNames().value(0)) : QVariant();
}

}  // namespace

// Every CREATE/ALTER TABLE the program runs: auto-numbered keys number their rows and text
// columns keep leading zeros.
TEST(JetDdl, EveryStatementOfTheProgramRunsOnSqlite) {
    const QString settings = QLatin1String(kSettingColumns);
    const QString folders =
        QStringLiteral("(folder_id counter primary key, folder_name text(64) not null, parent number)");
    struct Case {
        QString create;
        QString insert;   // two rows of it are added, ? is "00123"
        QString text;     // the column that gets "00123"
        QString counter;  // the auto-numbered column, or empty
    };
    // For each case, the create statement runs, then two inserts. The test checks that "00123"
    // stays text and that any counter column numbers the rows 1 and 2.
    const Case cases[] = {
        {QLatin1String(kCreateKooltuo), "insert into kooltuo (nu) values (?)", "nu", "id"},
        {"create table pelican " + settings, "insert into pelican (SettingLanguage, SettingFaxApp) values ('0', ?)",
         "SettingFaxApp", ""},
        {"create table tblsetting " + settings,
         "insert into tblsetting (SettingLanguage, SettingOthers) values ('0', ?)", "SettingOthers", ""},
        {"create table pelican " + folders, "insert into pelican (folder_name, parent) values (?, 0)", "folder_name",
         "folder_id"},
        {"create table folders " + QLatin1String(kFolderColumns), "insert into folders (folder_name) values (?)",
         "folder_name", "folder_id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.create.toStdString());
        QTemporaryDir dir;
        SqlConnection conn;
        ASSERT_TRUE(conn.open(dir.filePath("t.db"), SqlConnection::Mode::CreateNew));
        ASSERT_EQ(conn.execute(c.create), 0) << conn.lastError().description.toStdString();
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(conn.execute(c.insert, {QStringLiteral("00123")}), 1)
                << conn.lastError().description.toStdString();
        // The table name is the third word: "create table pelican (...)" gives "pelican".
        const QString table = c.create.section(' ', 2, 2);
        auto rs = conn.query("select * from " + table);
        ASSERT_TRUE(rs);
        ASSERT_EQ(rs->RecordCount(), 2);
        // The value must stay the string "00123", not become the number 123.
        EXPECT_EQ(rs->Fields(c.text), QVariant(QStringLiteral("00123")));
        if (c.counter.isEmpty()) continue;
        // Counters read back as 64-bit integers.
        EXPECT_EQ(rs->Fields(c.counter), QVariant(1LL));
        rs->MoveNext();
        EXPECT_EQ(rs->Fields(c.counter), QVariant(2LL));
    }
}

TEST(JetDdl, TranslatesOnlyTypeWordsOfDdl) {
    // Only type words change: autoincrement primary key becomes INTEGER PRIMARY KEY AUTOINCREMENT,
    // text (255) and memo become TEXT, and number is left alone.
    EXPECT_EQ(translateJetDdl("create table t (id autoincrement primary key, a text (255) null, b memo, c number)"),
              "create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT null, b TEXT, c number)");
    EXPECT_EQ(translateJetDdl("ALTER TABLE tblsms ADD COLUMN note memo"), "ALTER TABLE tblsms ADD COLUMN note TEXT");
    const QString update = "update t set a = 'memo counter primary key'";
    // A statement that is not DDL is left untouched even when its string holds those words.
    EXPECT_EQ(translateJetDdl(update), update);
}

TEST(Schema, FreshMainDatabaseHasEveryTableAndOneSettingsRow) {
    OpenProgram p;
    for (const char* table : {"tblSMS", "folders", "tblsetting", "TblContact", "TblGroup", "TblUserGrp", "kooltuo"}) {
        auto rs = p.db->QueryRecordset(QStringLiteral("select * from ") + table);
        ASSERT_TRUE(rs) << table;
    }
    EXPECT_EQ(scalar(*p.db, "select count(*) from tblsetting").toInt(), 1);
    EXPECT_EQ(scalar(*p.db, "select SettingLanguage from tblsetting").toString(), "0");
    auto sms = p.db->QueryRecordset("select * from tblSMS");
    // A fresh tblSMS has no folder_id column, and no pelican table is left behind.
    EXPECT_FALSE(sms->fieldNames().contains("folder_id", Qt::CaseInsensitive));
    EXPECT_FALSE(scalar(*p.db, "select name from sqlite_master where name = 'pelican'").isValid());
}

TEST(Schema, ExistingDatabaseIsNeverOverwritten) {
    TempProgram p;
    const QString path = mainDatabasePath(p.ctx);
    p.write(path, "not a database");
    // An existing file counts as success and is not written.
    EXPECT_TRUE(createMainDatabase(path));
    EXPECT_EQ(p.read(path), "not a database");
}

TEST(DbConnect, ExecuteSqlCountsRowsAndReportsFailureAsMinusOne) {
    OpenProgram p;
    // Returns the number of rows changed (one settings row), 0 for DDL, and -1 on error.
    EXPECT_EQ(p.db->ExecuteSQL("update tblsetting set DoubleByte = ?", {1}), 1);
    EXPECT_EQ(p.db->ExecuteSQL("create table x (a text(10))"), 0);
    EXPECT_EQ(p.db->ExecuteSQL("delete from no_such_table"), -1);
    EXPECT_TRUE(p.errors().contains("clsWMDBConnect : ExecuteSQL"));
    EXPECT_TRUE(p.errors().contains("no such table: no_such_table"));
    // A value count that does not match the placeholders is an error, not a partial statement.
    EXPECT_EQ(p.db->ExecuteSQL("update tblsetting set DoubleByte = ?"), -1);
    // A second statement is refused, so a value can never smuggle one in.
    EXPECT_EQ(p.db->ExecuteSQL("delete from tblsetting; drop table tblSMS"), -1);
    // The count shows the refused two-statement delete removed nothing.
    EXPECT_EQ(scalar(*p.db, "select count(*) from tblsetting").toInt(), 1);
}

TEST(DbConnect, QueryOnNoRowsGivesAnEmptyOpenRecordset) {
    OpenProgram p;
    auto rs = p.db->QueryRecordset("SELECT * FROM TblContact WHERE ContactLoc = ?", {QStringLiteral("SIM")});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 0);
    // An empty recordset is both at BOF and at EOF, and its fields read as invalid values.
    EXPECT_TRUE(rs->isBOF());
    EXPECT_TRUE(rs->isEOF());
    EXPECT_FALSE(rs->Fields("ContactNo").isValid());
    // A failing query gives a null pointer rather than an empty recordset.
    EXPECT_FALSE(p.db->QueryRecordset("select * from nothing"));
    EXPECT_TRUE(p.errors().contains("clsWMDBConnect : QueryRecordset"));
    p.db->CloseRecordSet(rs);
    // CloseRecordSet also clears the caller's pointer.
    EXPECT_FALSE(rs);
}

TEST(DbConnect, ValuesAreStoredAsTyped) {
    OpenProgram p;
    const QString name = QStringLiteral("O'Brien \"Bob\"; drop table tblSMS --");
    // Values are bound to the placeholders, so quotes, a semicolon and comment marks in the name
    // are stored verbatim.
    ASSERT_EQ(p.db->ExecuteSQL("INSERT INTO TblContact (ContactLoc, ContactCardID, ContactID, ContactNo, ContactName) "
                               "VALUES (?, ?, ?, ?, ?)",
                               {QStringLiteral("PC"), QStringLiteral("PC"), 1, QStringLiteral("0012"), name}),
              1);
    auto rs = p.db->QueryRecordset("select * from tblcontact where contactno = ?", {QStringLiteral("0012")});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    // Field lookup ignores case, and "0012" keeps its leading zeros.
    EXPECT_EQ(rs->Fields("CONTACTNO"), QVariant(QStringLiteral("0012")));
    EXPECT_EQ(rs->Fields("contactname").toString(), name);
    EXPECT_EQ(rs->Fields("ContactID").toInt(), 1);
    // tblSMS still exists after storing that name.
    EXPECT_TRUE(p.db->QueryRecordset("select * from tblSMS"));
}

// The forward read of long listings gives every value as the recordset's field reads it as
// text: numbers, leading zeros, blanks, nulls, blobs and reals alike.
TEST(DbConnect, RowsReadForwardMatchTheRecordset) {
    OpenProgram p;
    ASSERT_EQ(p.db->ExecuteSQL("create table t (n number, s text(10), m memo, r number, b blob)"), 0);
    // The rows cover numbers, leading zeros, unicode, nulls, blanks, reals, blobs and a numeric
    // string, all read back as text.
    const QVariantList rows[] = {
        {7, QStringLiteral("00123"), QStringLiteral(" Grüße \r\n"), 2.5, QByteArray("ab")},
        {QVariant(), QString(), QVariant(), -0.1, QVariant()},
        {QStringLiteral("12"), QStringLiteral("  "), QStringLiteral("你好"), 1e20, QByteArray()},
    };
    for (const QVariantList& row : rows) ASSERT_EQ(p.db->ExecuteSQL("insert into t values (?, ?, ?, ?, ?)", row), 1);
    const QString select = QStringLiteral("select * from t where n is null or n > ? order by rowid");
    auto rs = p.db->QueryRecordset(select, {0});
    auto cursor = p.db->QueryRows(select, {0});
    ASSERT_TRUE(rs);
    ASSERT_TRUE(cursor);
    int read = 0;
    // The loop advances the cursor and the recordset together, comparing each column by name.
    for (; cursor->next(); rs->MoveNext(), ++read)
        for (const char* name : {"N", "s", "m", "r", "b"})
            EXPECT_EQ(cursor->text(cursor->columnIndex(QLatin1String(name))),
                      rs->Fields(QLatin1String(name)).toString())
                << name << " of row " << read;
    EXPECT_TRUE(cursor->done());
    EXPECT_EQ(read, 3);
    // An unknown column name gives index -1.
    EXPECT_EQ(cursor->columnIndex(QStringLiteral("nothing")), -1);
    EXPECT_FALSE(p.db->QueryRows("select * from nothing"));
    EXPECT_TRUE(p.errors().contains("clsWMDBConnect : QueryRows"));
}

TEST(DbConnect, RecordsetAddAndUpdateAreWrittenBack) {
    OpenProgram p;
    auto rs = p.db->QueryRecordset("SELECT * FROM TblGroup WHERE GroupID = 1 ");
    ASSERT_TRUE(rs);
    // AddNew works on a query that matched no rows; Update inserts the new row.
    rs->AddNew();
    ASSERT_TRUE(rs->setField("GroupType", QStringLiteral("UserGroup")));
    ASSERT_TRUE(rs->setField("GroupName", QStringLiteral("007 Agents")));
    ASSERT_TRUE(rs->Update()) << rs->lastError().description.toStdString();
    // The key is numbered by the table and is visible in the snapshot.
    EXPECT_EQ(rs->Fields("GroupID").toInt(), 1);  // numbered by the table, visible in the snapshot
    EXPECT_EQ(rs->RecordCount(), 1);

    auto settings = p.db->QueryRecordset("SELECT * FROM TblSetting ");
    ASSERT_TRUE(settings->setField("SettingNewCallMelody", QStringLiteral("ring.wav")));
    // Setting an unknown column fails and changes nothing.
    EXPECT_FALSE(settings->setField("NoSuchColumn", 1));
    ASSERT_TRUE(settings->Update());
    EXPECT_EQ(scalar(*p.db, "select SettingNewCallMelody from tblsetting").toString(), "ring.wav");
    EXPECT_EQ(scalar(*p.db, "select GroupName from TblGroup where GroupID = 1").toString(), "007 Agents");

    // Rows of a join are read-only.
    auto join = p.db->QueryRecordset("select g.GroupName, s.Version from TblGroup g, tblsetting s");
    ASSERT_TRUE(join);
    // A field of a join cannot be set, but it still reads, with its name matched ignoring case.
    EXPECT_FALSE(join->setField("GroupName", QStringLiteral("x")));
    EXPECT_EQ(join->Fields("groupname").toString(), "007 Agents");
}

TEST(DbConnect, OpenDbOnAMissingFileShowsTheErrorAndFails) {
    TempProgram p;
    // The error prompt takes its text from gcolText under this key.
    p.ctx.gcolText.insert("MSG_OPEN_DB_ERR", "Cannot open the database");
    clsWMDBConnect db(p.ctx);
    EXPECT_FALSE(db.OpenDB());
    ASSERT_EQ(p.prompter->shown().size(), 1);
    // Exactly one critical prompt is shown: the message, then "\r(" and the details.
    EXPECT_TRUE(p.prompter->shown()[0].text.startsWith("Cannot open the database\r("));
    EXPECT_EQ(p.prompter->shown()[0].style, Prompter::Critical);
    EXPECT_TRUE(p.errors().contains("clsWMDBConnect : OpenDB"));
    // A failed open creates no file, and later statements fail with -1 while CloseDB still
    // succeeds.
    EXPECT_FALSE(QFile::exists(mainDatabasePath(p.ctx)));
    EXPECT_EQ(db.ExecuteSQL("select 1"), -1);
    EXPECT_TRUE(db.CloseDB());
}

TEST(DbConnect, CurrentDateIsTheStoredForm) {
    TempProgram p;
    clsWMDBConnect db(p.ctx);
    // The current date is in the form yyyy/MM/dd HH:mm:ss.
    EXPECT_TRUE(QDateTime::fromString(db.GetCurrentDate(), "yyyy/MM/dd HH:mm:ss").isValid());
}
