/*
 * Tests clsWMSetting, which loads the one tblsetting row into its fields with Query and writes
 * parts of it back with UpdateMelody, UpdateLanguage, UpdateFaxApp and setDoubleByte; it also
 * tests IniFile and the ProgramIni helpers. SettingProgram creates a current main database, opens
 * it through a clsWMDBConnect shared with the context, and registers the text the failure prompt
 * shows. stored reads a column straight from the table, so a test can see what an update wrote
 * apart from the object's own fields. Prompts go to the fixture's FakePrompter and are checked
 * there.
 */
#include "TempProgram.h"
#include "platform/IniFile.h"
#include "store/DbSchema.h"
#include "store/ProgramIni.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSetting.h"

#include <gtest/gtest.h>

using namespace dm;
using dm::test::TempProgram;

namespace {

struct SettingProgram : TempProgram {
    std::shared_ptr<clsWMDBConnect> db;
    // As a member this is built before the constructor body opens the database and sets ctx.db.
    clsWMSetting setting{ctx};

    SettingProgram() {
        EXPECT_TRUE(createMainDatabase(mainDatabasePath(ctx)));
        db = std::make_shared<clsWMDBConnect>(ctx);
        ctx.db = db;
        EXPECT_TRUE(db->OpenDB());
        // The text shown when an update fails, checked in the empty-table test.
        ctx.gcolText.insert("MSG_UPDATE_DB_FAILED", "Update failed");
    }
    QVariant stored(const QString& column) {
        // Reads the first row, which is the only one these tests keep.
        auto rs = db->QueryRecordset("select * from tblsetting");
        return rs->Fields(column);
    }
};

}  // namespace

TEST(clsWMSetting, QueryLoadsTheRowAndTheUpdatesSaveIt) {
    SettingProgram p;
    p.db->ExecuteSQL(
        "update tblsetting set SettingLanguage = '2', SettingNewCallStat = '1', SettingNewSMSStat = null, "
        "SettingNewCallMelody = ' ring.mid ', SettingNewSMSMelody = null, SettingFaxApp = '/opt/fax', DoubleByte = 1");
    ASSERT_TRUE(p.setting.Query());
    EXPECT_EQ(p.setting.strLanguage(), "2");
    EXPECT_EQ(p.setting.intNewCallMelodyStat(), 1);
    // A null stat column reads as 0 and a null melody as an empty string; the padded call melody
    // comes back trimmed.
    EXPECT_EQ(p.setting.intNewSMSMelodyStat(), 0);
    EXPECT_EQ(p.setting.strNewCallMelody(), "ring.mid");
    EXPECT_EQ(p.setting.strNewSMSMelody(), "");
    EXPECT_EQ(p.setting.FaxApp(), "/opt/fax");
    EXPECT_EQ(p.setting.DoubleByte(), 1);

    // UpdateMelody writes both stats and melodies from the object's fields and trims the melody;
    // the call melody loaded earlier is written back unchanged.
    p.setting.setIntNewSMSMelodyStat(1);
    p.setting.setStrNewSMSMelody(" new sms.wav ");
    ASSERT_TRUE(p.setting.UpdateMelody());
    EXPECT_EQ(p.stored("SettingNewSMSStat"), QVariant("1"));
    EXPECT_EQ(p.stored("SettingNewSMSMelody"), QVariant("new sms.wav"));
    EXPECT_EQ(p.stored("SettingNewCallMelody"), QVariant("ring.mid"));

    ASSERT_TRUE(p.setting.UpdateLanguage(1));
    EXPECT_EQ(p.stored("SettingLanguage"), QVariant("1"));
    EXPECT_EQ(p.setting.strLanguage(), "2");  // applies from the next start

    // setDoubleByte writes the row at once, with no separate update call.
    p.setting.setDoubleByte(0);
    EXPECT_EQ(p.stored("DoubleByte").toInt(), 0);
    // None of the successful updates showed a prompt.
    EXPECT_TRUE(p.prompter->shown().empty());
}

TEST(clsWMSetting, EmptyTableLeavesEverythingClearedAndQuerySucceeds) {
    SettingProgram p;
    // Set first to show that Query clears fields that the empty table cannot fill.
    p.setting.setStrLanguage("4");
    p.setting.setIntNewCallMelodyStat(1);
    p.db->ExecuteSQL("delete from tblsetting");
    EXPECT_TRUE(p.setting.Query());
    EXPECT_EQ(p.setting.strLanguage(), "");
    EXPECT_EQ(p.setting.intNewCallMelodyStat(), 0);
    EXPECT_TRUE(p.events().contains("clsWMSetting.Query --> Recordcount <= 0!!"));

    // With no row to change the updates report failure.
    EXPECT_FALSE(p.setting.UpdateLanguage(1));
    // Only UpdateLanguage has failed at this point, and it prompted once, as a critical message.
    ASSERT_EQ(p.prompter->shown().size(), 1);
    EXPECT_EQ(p.prompter->shown()[0].text, "Update failed");
    EXPECT_EQ(p.prompter->shown()[0].style, Prompter::Critical);
    EXPECT_FALSE(p.setting.UpdateFaxApp("/usr/bin/fax"));
    EXPECT_FALSE(p.setting.UpdateMelody());
}

TEST(clsWMSetting, NullDoubleByteFailsQueryAfterTheOtherFields) {
    SettingProgram p;
    p.db->ExecuteSQL("update tblsetting set SettingLanguage = '3', DoubleByte = null");
    // Query fails on the null DoubleByte, yet the language is already set, so fields are filled in
    // order and DoubleByte comes after it.
    EXPECT_FALSE(p.setting.Query());
    EXPECT_EQ(p.setting.strLanguage(), "3");
    EXPECT_TRUE(p.events().contains("#Error@clsWMSetting.Query:"));
    EXPECT_TRUE(p.errors().contains("clsWMSetting : Query"));
}

TEST(clsWMSetting, FaxPathWithAnApostropheIsStoredAsTyped) {
    SettingProgram p;
    // Apostrophes are stored and read back unchanged.
    const QString path = "/home/o'neil/Fax 'Pro'/fax";
    EXPECT_TRUE(p.setting.UpdateFaxApp(path));
    EXPECT_EQ(p.stored("SettingFaxApp").toString(), path);
    ASSERT_TRUE(p.setting.Query());
    EXPECT_EQ(p.setting.FaxApp(), path);
}

TEST(IniFile, ReadGivesTheDefaultAndItsLengthForWhatIsMissing) {
    TempProgram p;
    IniFile ini(programIniPath(p.ctx));
    QString value;
    // With no ini file the default comes back, and the result is its length: "Network Not Defined"
    // has 19 characters.
    EXPECT_EQ(ini.read("Dial-up Connection", "LastUsed", "Network Not Defined", value), 19);
    EXPECT_EQ(value, "Network Not Defined");

    // Section and key names match regardless of case, spaces around the value are dropped, and the
    // quotes around "internet" are removed, giving 8.
    p.write(ini.path(),
            "; dial-up state\n[dial-up connection]\n  lastused = Home,GSM \nAPN=\"internet\"\n[Other]\nLastUsed=x\n"
            "[APN]\nABCDEFGHIJKLMNO,GSM=\n");
    EXPECT_EQ(ini.read("Dial-up Connection", "LastUsed", "Network Not Defined", value), 8);
    EXPECT_EQ(value, "Home,GSM");
    EXPECT_EQ(ini.read("Dial-up Connection", "APN", "", value), 8);
    EXPECT_EQ(value, "internet");
    EXPECT_EQ(ini.read("Dial-up Connection", "PDP", "PDP Not Defined", value), 15);
    // The APN section exists but has no Work key, so the default "XXX" gives 3; a missing section
    // with an empty default gives 0.
    EXPECT_EQ(ini.read("APN", "Work", "XXX", value), 3);
    EXPECT_EQ(ini.read("Internet", "Default_URL", "", value), 0);

    // A 19-character entry has the length that callers take for "no connection".
    ASSERT_TRUE(ini.write("Dial-up Connection", "LastUsed", "ABCDEFGHIJKLMNO,GSM"));
    EXPECT_EQ(ini.read("Dial-up Connection", "LastUsed", "Network Not Defined", value), 19);
    EXPECT_EQ(value, "ABCDEFGHIJKLMNO,GSM");

    // The caller's buffer holds at most 254 characters.
    ASSERT_TRUE(ini.write("PDP", "Long", QString(300, 'p')));
    EXPECT_EQ(ini.read("PDP", "Long", "", value), 254);
}

TEST(IniFile, WriteChangesOnlyItsKeyAndKeepsTheRest) {
    TempProgram p;
    IniFile ini(programIniPath(p.ctx));
    p.write(ini.path(), "; comment\n[Ports]\nCOM3=/dev/ttyUSB0\n\n[Dial-up Connection]\nLastUsed=Old,GSM\n");
    // Matched regardless of case: the section header keeps its spelling and the key line takes the
    // caller's. A new key goes at the end of its section, before the blank line, and a new section
    // goes at the end of the file.
    ASSERT_TRUE(ini.write("dial-up connection", "LASTUSED", "Nuevo Móvil,GPRS"));
    ASSERT_TRUE(ini.write("Ports", "COM4", "/dev/ttyACM0"));
    ASSERT_TRUE(ini.write("Configure", "Done", "1"));
    EXPECT_EQ(p.read(ini.path()),
              "; comment\n[Ports]\nCOM3=/dev/ttyUSB0\nCOM4=/dev/ttyACM0\n\n[Dial-up Connection]\nLASTUSED=Nuevo "
              "Móvil,GPRS\n[Configure]\nDone=1\n");
    // A line break would add keys of its own.
    EXPECT_FALSE(ini.write("APN", "Evil", "x\n[Database]\nCodePagePassword=guess"));
    QString value;
    // 16 is a count of characters: the accented letter takes two bytes in UTF-8, which would make
    // 17.
    EXPECT_EQ(ini.read("Dial-up Connection", "LastUsed", "", value), 16);
    EXPECT_EQ(value, "Nuevo Móvil,GPRS");
}

TEST(ProgramIni, CodePagePasswordComesFromTheIniOnly) {
    TempProgram p;
    // Empty while there is no ini file.
    EXPECT_EQ(codePagePassword(p.ctx), "");
    p.write(programIniPath(p.ctx), "[Database]\nCodePagePassword=other9ch\n");
    EXPECT_EQ(codePagePassword(p.ctx), "other9ch");
}

TEST(ProgramIni, ShippedIniHoldsThePasswordAndAPortsSection) {
    TempProgram p;
    ASSERT_TRUE(QFile::copy(DM_SOURCE_DIR "/data/TM4470.ini", programIniPath(p.ctx)));
    EXPECT_EQ(codePagePassword(p.ctx), "m3rlin0ak");
    QString value;
    EXPECT_EQ(IniFile(programIniPath(p.ctx)).read("Dial-up Connection", "LastUsed", "Network Not Defined", value), 19);
    EXPECT_TRUE(p.read(programIniPath(p.ctx)).contains("[Ports]"));
}

TEST(ProgramIni, PortsSectionMapsComNumbersToDevices) {
    TempProgram p;
    // Empty while there is no ini file.
    EXPECT_TRUE(comPortDevices(p.ctx).isEmpty());
    p.write(programIniPath(p.ctx),
            "[Ports]\n; COM1=/dev/ttyS0\ncom3 = /dev/ttyUSB0\nCOM5=\nCOM16=/tmp/modem link\nCOM17=/dev/ttyS9\n"
            "[Other]\nCOM2=/dev/ttyACM0\n");
    // The commented COM1 line, the empty COM5 and the COM2 of another section are left out. com3
    // matches with spaces trimmed, a value with a space is kept whole, and COM17 is not mapped
    // while COM16 is.
    const QMap<int, QString> expected{{3, "/dev/ttyUSB0"}, {16, "/tmp/modem link"}};
    EXPECT_EQ(comPortDevices(p.ctx), expected);
}
