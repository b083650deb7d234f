/*
 * Tests LoadOutlook, which turns the vCard files under the configured path into kooltuo rows, and
 * checks how the panel tree, the contacts window and the recipient look-ups then show them. The
 * fixture points the INI at a contacts folder before each test. rows(), ids() and treeTexts() read
 * back the table and the tree as plain strings for comparison. Each test writes its cards first,
 * then loads them, and only then starts the panel that displays them.
 */
#include "AddressBookFiles.h"
#include "desktop/LoadOutlook.h"
#include "shell/PanelFixture.h"
#include "store/ContactLookup.h"
#include "windows/phonebook/frmContact.h"

#include <QTreeWidget>

namespace dm::test {
namespace {

class AddressBook : public PanelFixture {
  protected:
    // This runs before any test body, so even a test that writes no cards has its path pointing at
    // the contacts folder.
    AddressBook() { pointAddressBookAt(ctx, book()); }

    QString book() const { return dir.filePath(QStringLiteral("contacts")); }

    // Rows of kooltuo as "typ|name|number|parent folder name", in ID order.
    QStringList rows() {
        QStringList out;
        // Each row is joined to its parent by prnt, or by fid when prnt is null, so folders and
        // contacts both show the row above them. The top row has no parent and prints with nothing
        // after "in".
        auto rs = ctx.db->QueryRecordset(
            QStringLiteral("select k.typ, k.fname, k.nm, k.nu, p.fname as pname from kooltuo k "
                           "left join kooltuo p on p.id = coalesce(k.prnt, k.fid) order by k.id"));
        for (; rs && !rs->isEOF(); rs->MoveNext()) {
            const auto f = [&](const char* name) { return rs->Fields(QLatin1String(name)).toString(); };
            // Rows of typ 1474 print their fname; every other row prints its name and number.
            out << (f("typ") == QLatin1String("1474") ? f("fname") : f("nm") + u' ' + f("nu")) +
                       QStringLiteral(" in ") + f("pname");
        }
        return out;
    }
    QList<qint64> ids() {
        QList<qint64> out;
        auto rs = ctx.db->QueryRecordset(QStringLiteral("select id from kooltuo order by id"));
        for (; rs && !rs->isEOF(); rs->MoveNext()) out << rs->Fields(QStringLiteral("id")).toLongLong();
        return out;
    }
    QStringList treeTexts() {
        QStringList out;
        for (QTreeWidgetItemIterator it(panel->tvwSMSPhone); *it; ++it)
            out << QString((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return out;
    }
};

// With no address book at the path, LoadOutlook returns false and leaves no rows, not even the
// ones stored before. The tree then holds only the two phonebooks.
TEST_F(AddressBook, WithoutAnAddressBookNoRowsRemainAndTheTreeHasOnlyThePhonebooks) {
    ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into kooltuo (typ, fname, prnt) values (1474, 'Old', 0)")), 1);
    ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into kooltuo (typ, nm, nu, fid) values (9519, 'Old', '1', 1)")),
              1);
    EXPECT_FALSE(LoadOutlook(ctx));
    EXPECT_TRUE(rows().isEmpty());

    startWithoutModem();
    panel->ssrPhone_Click();
    EXPECT_EQ(treeTexts(), (QStringList{QStringLiteral("SIM Phonebook"), QStringLiteral("PC Phonebook")}));
}

// Subfolders become rows, with each card's contacts under them. From several numbers the cell one
// is chosen, otherwise the work one, and spaces are removed. A family name alone, or a card with
// no number, gives no row. The version 2.1 card checks quoted-printable UTF-8 with a soft line
// break and a folded TEL line. A displayname file renames its folder.
TEST_F(AddressBook, VdirTreeBecomesFoldersAndContactsByTheNameAndNumberRules) {
    writeCard(book(), QStringLiteral("top.vcf"),
              card(QStringLiteral("Smith;Anna;;;"), QStringLiteral("TEL;TYPE=HOME:+44 20 7946 0000\r\n")));
    writeCard(book(), QStringLiteral("work/a.vcf"),
              card(QStringLiteral("O'Brien;Pat;;;"),
                   QStringLiteral("TEL;TYPE=HOME:333\r\nTEL;TYPE=WORK:222\r\nTEL;TYPE=CELL: 111 \r\n")) +
                  // A family name alone is no name; a name without a number is left out too.
                  card(QStringLiteral("Jones;;;;"), QStringLiteral("TEL;TYPE=CELL:444\r\n")) +
                  card(QStringLiteral(";Nonumber;;;"), QString()) +
                  card(QStringLiteral(";Cher;;;"), QStringLiteral("TEL;TYPE=WORK:555\r\nTEL;TYPE=HOME:666\r\n")));
    writeCard(
        book(), QStringLiteral("work/team's/b.vcf"),
        QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\n"
                       "=C3=B6rg;;;\r\nTEL;CELL:+49 30 12\r\n 34\r\nEND:VCARD\r\n"));
    writeCard(book(), QStringLiteral("family/displayname"), QStringLiteral("Family & Friends\n"));
    writeCard(book(), QStringLiteral("family/c.vcf"),
              card(QStringLiteral("Doe;Jane;;;"), QStringLiteral("TEL;TYPE=CELL:+1 555\r\n")));

    EXPECT_TRUE(LoadOutlook(ctx));
    EXPECT_EQ(rows(), (QStringList{
                          QStringLiteral("Outlook in "),
                          QStringLiteral("Family & Friends in Outlook"),
                          QStringLiteral("Jane Doe +1555 in Family & Friends"),
                          QStringLiteral("work in Outlook"),
                          QStringLiteral("team's in work"),
                          QStringLiteral("Jörg Müller +49301234 in team's"),
                          QStringLiteral("Pat O'Brien 111 in work"),
                          QStringLiteral("Cher 555 in work"),
                          QStringLiteral("Anna Smith +442079460000 in Outlook"),
                      }));

    // The recipient rule and the name look-up find the imported names.
    EXPECT_EQ(recipientKind(ctx, QStringLiteral("Pat O'Brien")), RecipientOutlookContact);
    // The contact is found by its full display name and yields only its chosen number.
    EXPECT_EQ(recipientNumbers(ctx, QStringLiteral("Pat O'Brien")), QStringList{QStringLiteral("111")});
    EXPECT_EQ(GetNameByNumber(ctx, QStringLiteral("+442079460000")), QStringLiteral("Anna Smith"));
}

// When the path names one file, its contacts go straight under the top row. A second load gives
// the same rows, but every ID is above the first load's, so each row was deleted and inserted
// again.
TEST_F(AddressBook, ASingleFileFillsTheTopFolderAndASecondStartReplacesEveryRow) {
    const QString file = dir.filePath(QStringLiteral("all.vcf"));
    pointAddressBookAt(ctx, file);
    writeCard(dir.path(), QStringLiteral("all.vcf"),
              card(QStringLiteral("B;Bo;;;"), QStringLiteral("TEL;TYPE=CELL:2\r\n")) +
                  card(QStringLiteral("A;Al;;;"), QStringLiteral("TEL;TYPE=CELL:1\r\n")));
    ASSERT_TRUE(LoadOutlook(ctx));
    const QStringList first = rows();
    EXPECT_EQ(first, (QStringList{QStringLiteral("Outlook in "), QStringLiteral("Bo B 2 in Outlook"),
                                  QStringLiteral("Al A 1 in Outlook")}));
    const QList<qint64> firstIds = ids();

    ASSERT_TRUE(LoadOutlook(ctx));
    EXPECT_EQ(rows(), first);
    // ids() comes in ascending order, so last() is the highest ID from the first load.
    for (qint64 id : ids()) EXPECT_GT(id, firstIds.last());
}

// The panel tree shows Work and Sub under the top item. Clicking Work lists only its own two
// contacts, Al Ames before Zoe Zed although the card lists Zoe first, both with the same kind in
// column 2. In the contacts window, Sub lists its one contact.
TEST_F(AddressBook, PanelAndContactsWindowShowTheFoldersAndTheirContacts) {
    writeCard(book(), QStringLiteral("Work/a.vcf"),
              card(QStringLiteral("Zed;Zoe;;;"), QStringLiteral("TEL;TYPE=CELL:+4411\r\n")) +
                  card(QStringLiteral("Ames;Al;;;"), QStringLiteral("TEL;TYPE=WORK:+4422\r\n")));
    writeCard(book(), QStringLiteral("Work/Sub/b.vcf"),
              card(QStringLiteral("Bee;Bo;;;"), QStringLiteral("TEL;TYPE=HOME:3\r\n")));
    ASSERT_TRUE(LoadOutlook(ctx));

    startWithoutModem();
    panel->ssrPhone_Click();
    EXPECT_EQ(treeTexts(), (QStringList{QStringLiteral("SIM Phonebook"), QStringLiteral("PC Phonebook"),
                                        QStringLiteral("Outlook"), QStringLiteral("  Work"), QStringLiteral("  Sub")}));
    QTreeWidgetItem* work = nullptr;
    for (QTreeWidgetItemIterator it(panel->tvwSMSPhone); *it; ++it)
        if ((*it)->text(0) == QLatin1String("Work")) work = *it;
    ASSERT_TRUE(work);
    // A folder item carries its kind at the end of its user data.
    EXPECT_TRUE(work->data(0, Qt::UserRole).toString().endsWith(QLatin1String("FOLDER")));
    panel->tvwSMSPhone_NodeClick(work);
    EXPECT_EQ(listColumn(0), (QStringList{QStringLiteral("Al Ames"), QStringLiteral("Zoe Zed")}));
    EXPECT_EQ(listColumn(1), (QStringList{QStringLiteral("+4422"), QStringLiteral("+4411")}));
    EXPECT_EQ(listColumn(2), (QStringList{QStringLiteral("OUTLOOK"), QStringLiteral("OUTLOOK")}));

    frmContact contacts(ctx);
    contacts.Form_Load();
    auto* tree = contacts.findChild<QTreeWidget*>(QStringLiteral("tvwContact"));
    QTreeWidgetItem* sub = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == QLatin1String("Sub")) sub = *it;
    ASSERT_TRUE(sub);
    contacts.tvwContact_NodeClick(sub);
    auto* list = contacts.findChild<QTreeWidget*>(QStringLiteral("lvwPhoneBook"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Bo Bee"));
}

}  // namespace
}  // namespace dm::test
