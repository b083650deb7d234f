/*
 * Builds a main database with only the older tblSMS layout and two sent messages, then runs the
 * schema and folder upgrades twice, as two program starts would. The upgraded database must keep
 * the rows unchanged, with phone numbers still stored as text. It must also gain an SMSReports
 * column that starts null and a tblReport table that accepts rows linked by SMSID.
 */
#include "store/DbSchema.h"
#include "store/DbUpgrade.h"
#include "store/Recordset.h"
#include "store/SqlConnection.h"
#include "store/TempProgram.h"
#include "store/clsWMDBConnect.h"
#include "support/PrintQString.h"

#include <gtest/gtest.h>

namespace dm::test {
namespace {

TEST(DeliveryUpgrade, AnExistingDatabaseKeepsItsMessagesAndGainsTheReferencesAndReports) {
    TempProgram p;
    {
        // As an installation before delivery reports left it, with messages in it.
        SqlConnection make;
        // CreateNew makes a fresh file at the program's main database path, which is the file the
        // upgrade below opens.
        ASSERT_TRUE(make.open(mainDatabasePath(p.ctx), SqlConnection::Mode::CreateNew));
        ASSERT_GE(make.execute(QStringLiteral(
                      "create table tblSMS (SMSID number, SMSLoc text(16) not null, SMSBoxType text(16) null, "
                      "SMSStatus text(16) null, SMSPhoneNo text(32) null, SMSName text(32) null, SMSDateTime "
                      "text(32) null, SMSText memo null, SMSCardID text (64) null, GroupID number null, "
                      "SMSLastUpdtDate text (32) null, folder_id number)")),
                  0);
        for (int id : {1, 2})
            ASSERT_EQ(make.execute(QStringLiteral(
                                       "insert into tblSMS (SMSID, SMSLoc, SMSBoxType, SMSStatus, SMSPhoneNo, "
                                       "SMSText) values (?, 'PC', 'OBX', 'STO SENT', '00123', 'C8329BFD06----00--5')"),
                                   {id}),
                      1);
    }
    for (int start = 0; start < 2; ++start) {  // a second start finds everything in place
        db_upgrade(p.ctx);
        db_upgradeFolders(p.ctx);
    }
    SqlConnection conn;
    ASSERT_TRUE(conn.open(mainDatabasePath(p.ctx)));
    auto rows = conn.query(QStringLiteral("select SMSID, SMSPhoneNo, SMSText, SMSReports from tblSMS order by SMSID"));
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->Fields(QStringLiteral("SMSPhoneNo")).toString(), QStringLiteral("00123"));  // still text
    EXPECT_EQ(rows->Fields(QStringLiteral("SMSText")).toString(), QStringLiteral("C8329BFD06----00--5"));
    // The new column is added empty to the rows that already existed.
    EXPECT_TRUE(rows->Fields(QStringLiteral("SMSReports")).isNull());
    // The column takes a comma-separated list of references, and tblReport links each reference to
    // its message through SMSID.
    EXPECT_EQ(conn.execute(QStringLiteral("update tblSMS set SMSReports = '12,13' where SMSID = 2")), 1);
    EXPECT_EQ(conn.execute(QStringLiteral("insert into tblReport (ReportRef, ReportStatus, SMSID) values (12, 0, 2)")),
              1);
    EXPECT_EQ(conn.query(QStringLiteral("select * from tblReport"))->RecordCount(), 1);
}

}  // namespace
}  // namespace dm::test
