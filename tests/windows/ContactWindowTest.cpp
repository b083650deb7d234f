/*
 * Checks the contacts window (frmContact) and how it attaches to the main panel: opening it from
 * the panel, copying contacts between SIM and PC, deleting, sorting, pick mode, vCard export and
 * read-only address-book folders. The fixture's open, showSource and select set up the window and
 * its selection. The prompter's queued answers are used in the order the prompts appear. The modal
 * hook runs a callback in place of each dialog the code opens and records the dialog's object
 * name.
 */
#include "PhonebookFixture.h"
#include "link/clsWMModem.h"
#include "store/clsWMDBConnect.h"
#include "windows/phonebook/PhonebookWindows.h"
#include "windows/phonebook/frmContactSave.h"
#include "windows/phonebook/frmEditContact.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

using namespace dm;
using namespace dm::test;

namespace {

void click(QToolBar* bar, const char* key) {
    // Actions are found by their object name, which is the same key the toolbar handler receives.
    QAction* action = bar->findChild<QAction*>(QLatin1String(key));
    // A missing action fails inside this helper only; the calling test keeps going without the
    // click.
    ASSERT_NE(action, nullptr) << key;
    action->trigger();
}

// Counts every row of the group-membership table, whichever group or contact each row belongs to.
int memberRows(Deskmate& ctx) {
    auto rs = ctx.db->QueryRecordset(QStringLiteral("select count(*) as n from TblUserGrp"));
    return rs->Fields(QStringLiteral("n")).toInt();
}

}  // namespace

using ContactWindow = PhonebookFixture;

TEST_F(ContactWindow, ThePanelsLauncherOpensOneWindowOnTheSimPhonebook) {
    simEntry(1, QStringLiteral("Alice"), QStringLiteral("111"));
    start();
    loadToReady();
    // The launcher stays disabled until the phonebook windows are installed and the panel reports
    // that it is ready.
    EXPECT_FALSE(panel->ssrContact->isEnabled());
    installPhonebookWindows(ctx, *panel);
    panel->loadedReady();
    ASSERT_TRUE(panel->ssrContact->isEnabled());
    panel->ssrContact_Click();
    // A second click reuses the open window instead of creating another one, so the panel has one
    // child window.
    panel->ssrContact_Click();
    const auto windows = panel->findChildren<frmContact*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->isVisible());
    EXPECT_EQ(listNames(windows.first()->lvwPhoneBook), QStringList{QStringLiteral("Alice")});
    EXPECT_EQ(windows.first()->lblLocation->text(), QStringLiteral("SIM"));
}

TEST_F(ContactWindow, CopyToSimIsRefusedWholeWhenTheFreeLocationsAreTooFew) {
    for (int i = 1; i <= 8; ++i) simEntry(i, QStringLiteral("S%1").arg(i), QStringLiteral("90%1").arg(i));
    addPCContact(QStringLiteral("Ann"), QStringLiteral("111"));
    addPCContact(QStringLiteral("Bob"), QStringLiteral("222"));
    addPCContact(QStringLiteral("Cy"), QStringLiteral("333"));
    open();
    showSource("2X");
    select();
    // The number of phonebook writes sent so far is saved first, so the check below can show that
    // the refused copy sent none.
    const qsizetype writes = port().written().count("AT+CPBW");
    click(window->tbrEditContact, "KEY_PC2SIM");
    EXPECT_TRUE(prompter->wasShown(text("PHONEBOOK_FULL")));
    EXPECT_EQ(simBook().size(), 8);
    // The copy is refused as a whole: no contact is written, not even the ones that would have
    // fitted.
    EXPECT_EQ(port().written().count("AT+CPBW"), writes);
}

TEST_F(ContactWindow, CopyToSimAsksForEachNameOnTheSimAndRereadsIt) {
    simEntry(2, QStringLiteral("Ann"), QStringLiteral("900"));
    simEntry(3, QStringLiteral("Bob"), QStringLiteral("901"));
    addPCContact(QStringLiteral("Ann"), QStringLiteral("111"));
    addPCContact(QStringLiteral("Bob"), QStringLiteral("222"));
    addPCContact(QStringLiteral("Cy, Jr."), QStringLiteral("+333"));
    open();
    showSource("2X");
    select();
    // Only Ann and Bob are already on the SIM, so only two prompts appear; Cy is copied without
    // asking.
    prompter->answerMessage(Prompter::Yes);  // Ann
    prompter->answerMessage(Prompter::No);   // Bob
    click(window->tbrEditContact, "KEY_PC2SIM");
    EXPECT_EQ(prompter->shown().at(0).text, text("CONTACT_ALREADY_EXIST") + QStringLiteral(" Ann"));
    EXPECT_EQ(simBook().value(2).number, QStringLiteral("111"));
    EXPECT_EQ(simBook().value(3).number, QStringLiteral("901"));
    // Cy takes location 1, the only free location below the ones in use. Its number starts with
    // "+", so it is stored with type 145.
    EXPECT_EQ(simBook().value(1).name, QStringLiteral("Cy, Jr."));
    EXPECT_EQ(simBook().value(1).type, 145);
    // The copy leaves the phonebook busy until the load timer has read the SIM again; runLoadTimer
    // drives that reread to the end.
    EXPECT_TRUE(ctx.gblnPhoneBookBusy);
    runLoadTimer(*window);
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
    EXPECT_TRUE(prompter->wasShown(text("MBOX_SAVE_PHONE_REC_OK")));
    EXPECT_EQ(window->lblLocation->text(), QStringLiteral("SIM"));
    EXPECT_EQ(listNames(window->lvwPhoneBook).size(), 3);
    EXPECT_EQ(ctx.gintSIMPhoneUsed, 3);
}

TEST_F(ContactWindow, TheRereadGivesUpAfterTwentyTicks) {
    open();
    // Setting the command header makes the window wait for more of a listing, and the silent modem
    // sends no answer, so every tick finds the read unfinished.
    ctx.gclsModem->strSendCmdHdr = QStringLiteral("AT+CPBR=");  // a listing that never ends
    modem().setSilent(true);
    window->tmrLoad.start(2000);
    for (int tick = 1; tick <= 20; ++tick) {
        window->tmrLoad_Timer();
        ASSERT_TRUE(window->tmrLoad.isActive()) << tick;
        // While waiting, each tick keeps the timer running and keeps its 2000 ms interval.
        EXPECT_EQ(window->tmrLoad.interval(), 2000);
    }
    EXPECT_FALSE(prompter->wasShown(text("MSG_LOAD_PHONE_BOOK_ERROR")));
    // The 21st tick gives up: it stops the timer, shows the load error and clears the busy flag.
    window->tmrLoad_Timer();
    EXPECT_FALSE(window->tmrLoad.isActive());
    EXPECT_TRUE(prompter->wasShown(text("MSG_LOAD_PHONE_BOOK_ERROR")));
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
}

TEST_F(ContactWindow, DeletingSimEntriesLowersTheUsedCountAndTakesTheirGroupRows) {
    for (int i = 1; i <= 4; ++i) simEntry(i, QStringLiteral("S%1").arg(i), QStringLiteral("90%1").arg(i));
    open();
    ASSERT_TRUE(ctx.db->ExecuteSQL(QStringLiteral("insert into TblGroup (GroupType, GroupName) values "
                                                  "('UserGroup', 'Team')")) == 1);
    // The group list is reloaded so the newly inserted Team group is offered as the target for
    // lblAdd.
    window->Contact_LoadUserGroup();
    select({QStringLiteral("S2"), QStringLiteral("S3")});
    window->lblAdd_Click();
    EXPECT_EQ(listNames(window->lvwUserGrp), (QStringList{QStringLiteral("S2"), QStringLiteral("S3")}));
    EXPECT_TRUE(prompter->wasShown(text("MBOX_RECORD_ADDED_TO") + QStringLiteral(" Team")));

    select({QStringLiteral("S2"), QStringLiteral("S3")});
    // The first delete is answered No and changes nothing. The second delete has no answer queued
    // and still goes ahead.
    prompter->answerMessage(Prompter::No);
    click(window->tbrEditContact, "KEY_DELETE");
    EXPECT_EQ(simBook().size(), 4);
    select({QStringLiteral("S2"), QStringLiteral("S3")});
    click(window->tbrEditContact, "KEY_DELETE");
    EXPECT_EQ(ctx.gintSIMPhoneUsed, 2);
    EXPECT_EQ(simBook().keys(), (QList<int>{1, 4}));
    EXPECT_EQ(listNames(window->lvwPhoneBook), (QStringList{QStringLiteral("S1"), QStringLiteral("S4")}));
    // Deleting SIM entries also removes their group-membership rows, so the group list ends up
    // empty.
    EXPECT_EQ(memberRows(ctx), 0);
    EXPECT_TRUE(listNames(window->lvwUserGrp).isEmpty());
}

TEST_F(ContactWindow, SimToPcAddsNewNamesAndReplacesTheNumberOfAnExistingOneOnYes) {
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("111"));
    simEntry(2, QStringLiteral("Bob"), QStringLiteral("222"));
    addPCContact(QStringLiteral("Bob"), QStringLiteral("999"));
    ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("update TblContact set ContactCompany = 'Acme'")), 1);
    open();
    window->tbrEditContact_ButtonClick(QStringLiteral("KEY_SIM2PC"));
    // With nothing selected, the copy only reports that no record is selected.
    EXPECT_TRUE(prompter->wasShown(text("MBOX_NO_REC_SELECTED")));
    select();
    click(window->tbrEditContact, "KEY_SIM2PC");
    EXPECT_EQ(window->lblLocation->text(), QStringLiteral("PC"));
    clsWMContact pc(ctx);
    pc.QueryToArray(QStringLiteral("PC"));
    ASSERT_EQ(pc.ContactName, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    // No answer is queued for Bob, yet his PC number becomes the SIM's 222.
    EXPECT_EQ(pc.ContactNo, (QStringList{QStringLiteral("111"), QStringLiteral("222")}));
    // The number is replaced in place, so Bob's other fields, such as the company, are kept.
    EXPECT_EQ(pc.ContactCompany.value(1), QStringLiteral("Acme"));
}

TEST_F(ContactWindow, ListsSortByTheClickedColumnAndIndexesByValue) {
    simEntry(2, QStringLiteral("bea"), QStringLiteral("5"));
    simEntry(10, QStringLiteral("Al"), QStringLiteral("7"));
    simEntry(9, QStringLiteral("Cid"), QStringLiteral("6"));
    open();
    window->lvwPhoneBook_ColumnClick(kColIndex);
    // The index column sorts by number and not by text: 2, 9, 10 gives bea, Cid, Al, whereas
    // sorting as text would put "10" before "2".
    EXPECT_EQ(listNames(window->lvwPhoneBook), (QStringList{"bea", "Cid", "Al"}));
    window->lvwPhoneBook_ColumnClick(kColIndex);
    // Clicking the same column again reverses the order.
    EXPECT_EQ(listNames(window->lvwPhoneBook), (QStringList{"Al", "Cid", "bea"}));
    window->lvwPhoneBook_ColumnClick(kColName);
    // The name column sorts without regard to case, so "bea" comes between "Al" and "Cid".
    EXPECT_EQ(listNames(window->lvwPhoneBook), (QStringList{"Al", "bea", "Cid"}));
}

TEST_F(ContactWindow, PickModeHandsBackTheChosenNames) {
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("111"));
    simEntry(2, QStringLiteral("Bob"), QStringLiteral("222"));
    open();
    frmContact picker(ctx, frmContact::Mode::Pick);
    picker.Form_Load();
    for (int i = 0; i < picker.lvwPhoneBook->topLevelItemCount(); ++i)
        picker.lvwPhoneBook->topLevelItem(i)->setSelected(picker.lvwPhoneBook->topLevelItem(i)->text(0) == "Bob");
    picker.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.pickedNames(), QStringList{QStringLiteral("Bob")});
}

TEST_F(ContactWindow, ThePanelsRecipientButtonPicksFromTheContacts) {
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("111"));
    simEntry(2, QStringLiteral("Bob"), QStringLiteral("222"));
    start();
    loadToReady();
    auto* to = panel->findChild<QPushButton*>(QStringLiteral("cmdSMSTo"));
    // The recipient button stays disabled until the phonebook windows are installed on the panel.
    ASSERT_FALSE(to->isEnabled());
    installPhonebookWindows(ctx, *panel);
    ASSERT_TRUE(to->isEnabled());
    modal->answer([](QObject& w) {
        auto& picker = static_cast<frmContact&>(w);
        for (int i = 0; i < picker.lvwPhoneBook->topLevelItemCount(); ++i)
            picker.lvwPhoneBook->topLevelItem(i)->setSelected(true);
        picker.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return picker.result();
    });
    to->click();
    EXPECT_EQ(modal->opened(), QStringList{QStringLiteral("frmContact")});
    // The chosen names are joined with "; " in the order they are listed.
    EXPECT_EQ(panel->txtSMSNo->text(), QStringLiteral("Ann; Bob"));
    // Cancelled, the recipients stay as they were.
    to->click();
    EXPECT_EQ(panel->txtSMSNo->text(), QStringLiteral("Ann; Bob"));
}

TEST_F(ContactWindow, ThePanelsCardPaneExportsTheSelectedContacts) {
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("111"));
    simEntry(2, QStringLiteral("Bob"), QStringLiteral("222"));
    start();
    loadToReady();
    installPhonebookWindows(ctx, *panel);
    ASSERT_TRUE(panel->ssrExport->isEnabled());
    panel->ssrPhone_Click();
    // SPBK is the list code the panel reports after the phone button is clicked.
    ASSERT_EQ(panel->currentListCode(), QStringLiteral("SPBK"));
    // Row 1 of the model is Bob, so only his card is expected in the file.
    panel->lvwDetail->selectionModel()->select(panel->lvwModel->index(1, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString path = dir.filePath(QStringLiteral("card.vcf"));
    modal->answer([path](QObject& w) {
        auto& save = static_cast<frmContactSave&>(w);
        save.txtPath->setText(path);
        save.cmdOK_Click();
        return int(QDialog::Rejected);
    });
    panel->ssrExport->click();
    // The panel opens the plain frmContactSave variant, not the frmContactSave2 variant that the
    // contacts window opens.
    EXPECT_EQ(modal->opened(), QStringList{QStringLiteral("frmContactSave")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString card = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(card.contains(QStringLiteral("FN:Bob\r\n"))) << card.toStdString();
    EXPECT_FALSE(card.contains(QStringLiteral("Ann")));
}

TEST_F(ContactWindow, AnAddressBookFolderListsItsContactsForCopyingOnly) {
    // A folder row and a contact row in it are inserted; the contact points to the folder through
    // the largest id in the table.
    ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into kooltuo (typ, fname, prnt) values (1474, 'Work', 0)")), 1);
    ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into kooltuo (typ, nm, nu, fid) values "
                                                "(9519, 'Eve', '+4455', (select max(id) from kooltuo))")),
              1);
    open();
    QTreeWidgetItem* folder = nullptr;
    for (QTreeWidgetItemIterator it(window->tvwContact); *it; ++it)
        if ((*it)->text(0) == QLatin1String("Work")) folder = *it;
    ASSERT_NE(folder, nullptr);
    window->tvwContact_NodeClick(folder);
    EXPECT_EQ(listNames(window->lvwPhoneBook), QStringList{QStringLiteral("Eve")});
    // A folder's contacts can only be copied, so new, edit, delete and adding to a group are all
    // disabled.
    for (const char* key : {"KEY_NEW", "KEY_EDIT", "KEY_DELETE"})
        EXPECT_FALSE(window->tbrEditContact->findChild<QAction*>(QLatin1String(key))->isEnabled()) << key;
    EXPECT_FALSE(window->lblAdd->isEnabled());
    select();
    click(window->tbrEditContact, "KEY_SIM2PC");
    // Copying from the folder uses the same SIM-to-PC action and adds Eve as a PC contact.
    EXPECT_EQ(pcNames(), QStringList{QStringLiteral("Eve")});
}
