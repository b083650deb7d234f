/*
 * Checks that start-up reads the address book named in the program INI. One vCard with a cell
 * number and the N field Lee;Ann becomes a single kooltuo contact row named "Ann Lee", with the
 * given name first.
 */
#include "AddressBookFiles.h"
#include "app/StartupFixture.h"

namespace dm::test {
namespace {

using AddressBookStart = StartupFixture;

// Start-up copies the address book into the database.
TEST_F(AddressBookStart, EveryStartImportsTheAddressBook) {
    const QString book = dir.filePath(QStringLiteral("contacts"));
    pointAddressBookAt(ctx, book);
    writeCard(book, QStringLiteral("a.vcf"), card(QStringLiteral("Lee;Ann;;;"), QStringLiteral("TEL;TYPE=CELL:7\r\n")));
    attachModem();
    ASSERT_NE(start(), nullptr);
    auto rs = ctx.db->QueryRecordset(QStringLiteral("select nm, nu from kooltuo where typ = 9519"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("nm")).toString(), QStringLiteral("Ann Lee"));
}

}  // namespace
}  // namespace dm::test
