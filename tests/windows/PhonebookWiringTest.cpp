// The phonebook windows as a person uses them: clicks, keys and the close button on the real
// widgets, two windows open together, and the modem speaking while a question is open.
#include "PhonebookFixture.h"
#include "link/clsWMModem.h"
#include "modemsim/Control.h"
#include "platform/FakePrompter.h"
#include "windows/calls/frmCalls.h"
#include "windows/phonebook/frmContactSave.h"
#include "windows/phonebook/frmEditContact.h"
#include "windows/phonebook/frmEditGroup.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace dm;
using namespace dm::test;

namespace {

// A prompter that lets something happen while its question is open, as a real message box's
// event loop does.
class SpeakingPrompter : public FakePrompter {
  public:
    std::function<void()> whileOpen;
    // whileOpen is taken and cleared before it runs, so a question asked from inside it, or any
    // later question, is simply answered.
    int messageBox(const QString& text, int style, const QString& title) override {
        if (whileOpen) std::exchange(whileOpen, nullptr)();
        return FakePrompter::messageBox(text, style, title);
    }
};

// Clicks the centre of the item's rectangle on the viewport; the window must be shown for that
// rectangle to be on screen, hence openShown.
void clickItem(QTreeWidget* tree, QTreeWidgetItem* item, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods, tree->visualItemRect(item).center());
}

// Looks the action up by object name among the toolbar's children; the key is printed if it is
// missing.
void trigger(QToolBar* bar, const char* key) {
    QAction* action = bar->findChild<QAction*>(QLatin1String(key));
    ASSERT_NE(action, nullptr) << key;
    action->trigger();
}

// Exact match on the name column; null when absent, the first row when names repeat.
QTreeWidgetItem* row(QTreeWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly, kColName);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

class PhonebookWiring : public PhonebookFixture {
  protected:
    // Both the fixture and the panel's context use the speaking prompter, so answers, recorded
    // messages and whileOpen all go through one object.
    PhonebookWiring() {
        prompter = speaking;
        ctx.prompter = speaking;
    }
    // The contacts window shown on screen, as the panel's launcher leaves it.
    void openShown() {
        open();
        window->show();
    }
    // Same as addPCContact but with the company and email fields of the record filled in, to check
    // that business-card data survives edits and imports.
    void addCard(const QString& name, const QString& number, const QString& company, const QString& email) {
        clsWMContact c(ctx);
        c.append({QStringLiteral("PC"), QString(), name, number, QStringLiteral("129"), company, QString(), QString(),
                  QString(), QString(), email});
        ASSERT_TRUE(c.InsertDB());
    }
    // Reads the PC contacts afresh; an empty record when the name is not found.
    ContactRecord pcContact(const QString& name) {
        clsWMContact c(ctx);
        c.QueryToArray(QStringLiteral("PC"));
        const int at = int(c.ContactName.indexOf(name));
        return at < 0 ? ContactRecord{} : c.at(at);
    }
    // QMap::operator[] creates an empty book for a storage the SIM lacks, so this never fails.
    QMap<int, sim::PhonebookEntry>& book(const char* storage) {
        return modem().sim().phonebooks[QLatin1String(storage)].entries;
    }
    // Written bytes split at carriage returns with empty pieces dropped, one command per element,
    // for example AT+CPBS="SM".
    QList<QByteArray> heard() const {
        QList<QByteArray> lines = port().written().split('\r');
        lines.removeAll(QByteArray());
        return lines;
    }
    // The call registers open beside the contacts window, showing a register read to its end.
    std::unique_ptr<frmCalls> registersOn(const char* key) {
        auto w = std::make_unique<frmCalls>(ctx);
        w->Form_Load();
        w->show();
        w->selectPage(QLatin1String(key));
        for (int tick = 0; tick < 25 && w->tmrLoad.isActive(); ++tick) w->tmrLoad_Timer();
        return w;
    }

    std::shared_ptr<SpeakingPrompter> speaking = std::make_shared<SpeakingPrompter>();
};

TEST_F(PhonebookWiring, ADoubleClickEditsTheRowClickedWhateverTheModifiers) {
    // Two rows, so a double-click that edited the wrong row or the first row would show.
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("111"));
    simEntry(2, QStringLiteral("Bob"), QStringLiteral("222"));
    openShown();
    QTreeWidgetItem* bob = row(window->lvwPhoneBook, QStringLiteral("Bob"));
    ASSERT_NE(bob, nullptr);
    QStringList edited;
    const auto editorName = [&edited](QObject& w) {
        edited << static_cast<frmEditContact&>(w).txtName->text();
        return int(QDialog::Rejected);
    };
    // The first click selects Bob; the double-clicks then come with Ctrl, Shift and no modifier,
    // each of which would change the selection if it were read from there.
    clickItem(window->lvwPhoneBook, bob);
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                       Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers()}) {
        // Each double-click needs its own answer; rejecting leaves Bob unchanged for the next
        // round.
        modal->answer(editorName);
        QTest::mouseDClick(window->lvwPhoneBook->viewport(), Qt::LeftButton, mods,
                           window->lvwPhoneBook->visualItemRect(bob).center());
    }
    EXPECT_EQ(edited, QStringList(3, QStringLiteral("Bob")));

    // Edit with nothing selected says so and opens nothing.
    window->lvwPhoneBook->clearSelection();
    trigger(window->tbrEditContact, "KEY_EDIT");
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_NO_REC_SELECTED")});
    // Still three: the Edit with nothing selected opened no fourth editor.
    EXPECT_EQ(modal->opened().size(), 3);
}

// The call registers left the modem on the missed calls: the SIM's own changes still go to the SIM.
TEST_F(PhonebookWiring, SimChangesGoToTheSimWhileTheRegistersShowMissedCalls) {
    setup.sim.phonebooks[QStringLiteral("MC")].entries.insert(4, sim::PhonebookEntry{QStringLiteral("0699"), 129, {}});
    simEntry(4, QStringLiteral("Sam"), QStringLiteral("444"));
    addPCContact(QStringLiteral("Pat"), QStringLiteral("555"));
    openShown();
    const auto registers = registersOn("6X");
    // Reading the missed calls register left the modem's current phonebook at "MC".
    ASSERT_EQ(modem().profile().phonebook, QStringLiteral("MC"));

    // Deleting Sam, with a call ringing in while the question is open.
    clickItem(window->lvwPhoneBook, row(window->lvwPhoneBook, QStringLiteral("Sam")));
    speaking->answerMessage(Prompter::Yes);
    // The ring arrives while the delete question is open, and the pumped events let the panel
    // handle it before the answer.
    speaking->whileOpen = [this] {
        sim::runControl(modem(), "ring +33611111111");
        pumpEvents(3);
    };
    // Marks where the delete's commands start, so only those are checked.
    qsizetype from = heard().size();
    QTest::keyClick(window->lvwPhoneBook, Qt::Key_Delete);
    EXPECT_FALSE(book("SM").contains(4));
    EXPECT_TRUE(book("MC").contains(4)) << "the missed call stays";
    // The delete selected the SIM storage before deleting, rather than using the storage left
    // current.
    EXPECT_TRUE(heard().mid(from).contains("AT+CPBS=\"SM\""));
    EXPECT_EQ(shownMessages().last(), text("MBOX_DEL_PHONE_REC_OK"));
    // Sam was the only SIM entry, so the used count drops to zero.
    EXPECT_EQ(ctx.gintSIMPhoneUsed, 0);

    // Copying Pat to the SIM writes the SIM and says so once it is read back.
    showSource("2X");
    clickItem(window->lvwPhoneBook, row(window->lvwPhoneBook, QStringLiteral("Pat")));
    // The registers read "MC" again, so the copy below also starts with the modem away from the
    // SIM.
    registers->tvwSetting_NodeClick(registers->node(QStringLiteral("6X")));
    registers->tmrLoad_Timer();
    ASSERT_EQ(modem().profile().phonebook, QStringLiteral("MC"));
    trigger(window->tbrEditContact, "KEY_PC2SIM");
    // The copy writes, then re-reads the SIM on the window's timer; the message and list are
    // checked only after that re-read ends.
    runLoadTimer(*window);
    ASSERT_EQ(book("SM").size(), 1);
    EXPECT_EQ(book("SM").first().name, QStringLiteral("Pat"));
    EXPECT_EQ(shownMessages().last(), text("MBOX_SAVE_PHONE_REC_OK"));
    EXPECT_EQ(listNames(window->lvwPhoneBook), QStringList{QStringLiteral("Pat")});

    // The register deletes its own entry in its own storage, after the SIM's changes.
    registers->tvwSetting_NodeClick(registers->node(QStringLiteral("6X")));
    registers->tmrLoad_Timer();
    registers->lvwDetail->setCurrentItem(registers->lvwDetail->topLevelItem(1));
    speaking->answerMessage(Prompter::Yes);
    // The register row is deleted with the Delete key, after a Yes to its question.
    QTest::keyClick(registers->lvwDetail, Qt::Key_Delete);
    EXPECT_FALSE(book("MC").contains(4));
    EXPECT_EQ(book("SM").size(), 1);
    EXPECT_EQ(modem().profile().phonebook, QStringLiteral("MC"));
    // After the register's own delete the modem stays on "MC", and the kept storage name includes
    // its quotes.
    EXPECT_EQ(ctx.gclsModem->strCurrPhoneBook, QStringLiteral("\"MC\""));
}

// A register read started while the SIM's listing is still coming in waits for it: neither is
// parsed as the other.
TEST_F(PhonebookWiring, ASimRereadAndARegisterReadDoNotMix) {
    setup.sim.phonebooks[QStringLiteral("MC")].entries.insert(2, sim::PhonebookEntry{QStringLiteral("0699"), 129, {}});
    for (int i = 1; i <= 8; ++i) simEntry(i, QStringLiteral("Name %1").arg(i), QStringLiteral("90%1").arg(i));
    addPCContact(QStringLiteral("Pat"), QStringLiteral("555"));
    openShown();
    showSource("2X");
    select({QStringLiteral("Pat")});
    // The numbers after "fault chunk" are passed to the modem simulator as they stand; with the
    // fault on, the SIM listing is still being read when the registers open below.
    sim::runControl(modem(), "fault chunk 16 1500");
    trigger(window->tbrEditContact, "KEY_PC2SIM");
    // The command awaiting its answer is still the SIM listing.
    ASSERT_EQ(ctx.gclsModem->strSendCmdHdr, QStringLiteral("AT+CPBR=")) << "the SIM listing is still coming";
    const auto registers = registersOn("6X");
    sim::runControl(modem(), "fault clear");
    // Once the fault is cleared, both reads finish: each window shows only its own storage.
    runLoadTimer(*window);
    EXPECT_EQ(registers->sspTitle->text(), text("SETTINGS_missed_call"));
    EXPECT_EQ(registers->lvwDetail->topLevelItemCount(), 2);
    // Eight SIM entries plus Pat copied from the PC, nine in the SIM list, its used count and the
    // window.
    EXPECT_EQ(ctx.gclsSIMContact->count(), 9);
    EXPECT_EQ(ctx.gintSIMPhoneUsed, 9);
    EXPECT_EQ(listNames(window->lvwPhoneBook).size(), 9);
}

// However the contacts window or the editor ends during the SIM's re-read, the panel's polling
// is let free again.
TEST_F(PhonebookWiring, EveryWayOutOfAWindowDuringTheRereadClearsTheBusyFlag) {
    addPCContact(QStringLiteral("Pat"), QStringLiteral("555"));
    openShown();
    showSource("2X");
    select({QStringLiteral("Pat")});
    trigger(window->tbrEditContact, "KEY_PC2SIM");
    ASSERT_TRUE(ctx.gblnPhoneBookBusy);
    // Closing during the re-read clears the busy flag and stops the timer, so the panel's polling
    // can run again.
    window->close();  // the title bar's close button
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
    EXPECT_FALSE(window->tmrLoad.isActive());

    // The editor: a SIM save, then the close button, and Escape.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        window->show();
        modal->answer([this, way](QObject& w) {
            auto& editor = static_cast<frmEditContact&>(w);
            editor.show();
            QTest::keyClicks(editor.txtName, QStringLiteral("New %1").arg(way));
            QTest::keyClicks(editor.txtPhoneNo, QStringLiteral("12%1").arg(way));
            trigger(editor.tbrTop, "KEY_SAVE");
            EXPECT_TRUE(ctx.gblnPhoneBookBusy);
            if (way == 0)
                editor.close();
            else
                QTest::keyClick(&editor, Qt::Key_Escape);
            return editor.result();
        });
        showSource("1X");
        trigger(window->tbrEditContact, "KEY_NEW");
        EXPECT_FALSE(ctx.gblnPhoneBookBusy);
    }
    // Pat copied earlier plus "New 0" and "New 1".
    EXPECT_EQ(book("SM").size(), 3);
}

TEST_F(PhonebookWiring, TheEditorCutsNothingStoredAndLimitsTypingForTheSimOnly) {
    // The number is longer than a SIM entry takes; saving on the PC must keep it, and the company,
    // whole.
    addCard(QStringLiteral("Bartholomew Jenkins"), QStringLiteral("+442079460000001234567"), QStringLiteral("Acme"),
            QStringLiteral("bj@old.example"));
    openShown();
    showSource("2X");
    modal->answer([](QObject& w) {
        auto& editor = static_cast<frmEditContact&>(w);
        editor.show();
        editor.txtEmail->clear();
        QTest::keyClicks(editor.txtEmail, QStringLiteral("bj@new.example"));
        trigger(editor.tbrTop, "KEY_SAVE");
        return editor.result();
    });
    // A double-click is a click and then the second press.
    QTreeWidgetItem* bart = window->lvwPhoneBook->topLevelItem(0);
    clickItem(window->lvwPhoneBook, bart);
    QTest::mouseDClick(window->lvwPhoneBook->viewport(), Qt::LeftButton, {},
                       window->lvwPhoneBook->visualItemRect(bart).center());
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_SAVE_PHONE_REC_OK")});
    const ContactRecord saved = pcContact(QStringLiteral("Bartholomew Jenkins"));
    EXPECT_EQ(saved.number, QStringLiteral("+442079460000001234567"));
    // Only the email was retyped; the number and company were saved as stored.
    EXPECT_EQ(saved.email, QStringLiteral("bj@new.example"));
    EXPECT_EQ(saved.company, QStringLiteral("Acme"));

    // A new SIM contact cannot be typed longer than the SIM takes; a long name moved to the SIM
    // location stays whole (the SIM's refusal is told on saving).
    frmEditContact editor(ctx, frmEditContact::Variant::Contacts);
    editor.Form_Load();
    editor.newContact(QStringLiteral("SIM"));
    QTest::keyClicks(editor.txtName, QStringLiteral("Abcdefghijklmnopqrst"));
    // Typing stops at fourteen characters for a SIM contact.
    EXPECT_EQ(editor.txtName->text(), QStringLiteral("Abcdefghijklmn"));
    editor.optLoc_Click(QStringLiteral("PC"));
    QTest::keyClicks(editor.txtName, QStringLiteral("opq"));
    // Moved to the PC location the limit is lifted and typing goes on from the same text.
    EXPECT_EQ(editor.txtName->text(), QStringLiteral("Abcdefghijklmnopq"));
    editor.optLoc_Click(QStringLiteral("SIM"));
    // Moving back to the SIM leaves the longer name as it is; the refusal comes only on saving.
    EXPECT_EQ(editor.txtName->text(), QStringLiteral("Abcdefghijklmnopq"));
}

TEST_F(PhonebookWiring, GroupEditAndDeleteActOnTheGroupHighlighted) {
    // Two user groups written straight to the table before the window reads them.
    for (const char* name : {"Alpha", "Beta"})
        ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into TblGroup (GroupType, GroupName) values "
                                                    "('UserGroup', ?)"),
                                     {QLatin1String(name)}),
                  1);
    openShown();
    clickItem(window->tvwUserGrp, window->tvwUserGrp->topLevelItem(0));
    // Clicking Alpha, then Down highlights Beta, which the label shows.
    QTest::keyClick(window->tvwUserGrp, Qt::Key_Down);
    EXPECT_EQ(window->lblGroupName->text(), QStringLiteral("Beta"));

    QString editing;
    modal->answer([&editing](QObject& w) {
        editing = static_cast<frmEditGroup&>(w).txtName->text();
        // Rejecting leaves the group unchanged; only the name given to the editor is checked.
        return int(QDialog::Rejected);
    });
    trigger(window->tbrEditGroup, "KEY_EDIT");
    EXPECT_EQ(editing, QStringLiteral("Beta"));

    speaking->answerMessage(Prompter::Yes);
    trigger(window->tbrEditGroup, "KEY_DELETE");
    auto rs = ctx.db->QueryRecordset(QStringLiteral("select GroupName from TblGroup where GroupType = 'UserGroup'"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("GroupName")).toString(), QStringLiteral("Alpha"));
    // The tree was rebuilt after the delete and holds only Alpha, as the table does.
    ASSERT_EQ(window->tvwUserGrp->topLevelItemCount(), 1);
    EXPECT_EQ(window->tvwUserGrp->topLevelItem(0)->text(0), QStringLiteral("Alpha"));
}

// A change that did not happen is told by name, never reported as done.
TEST_F(PhonebookWiring, FailuresAreToldByNameNeverAsSuccess) {
    simEntry(4, QStringLiteral("Sam"), QStringLiteral("444"));
    addPCContact(QStringLiteral("Bartholomew Jenkins"), QStringLiteral("555"));
    openShown();
    // Failures read as the localised "ERROR", a colon and the name of the contact that failed.
    const QString error = text("ERROR") + QStringLiteral(": ");

    // Copy to SIM of a name longer than the SIM takes.
    showSource("2X");
    // With no names, select() selects every row, here only Bartholomew Jenkins, whose name is too
    // long for the SIM.
    select();
    trigger(window->tbrEditContact, "KEY_PC2SIM");
    EXPECT_EQ(shownMessages(), QStringList{error + QStringLiteral("Bartholomew Jenkins")});
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
    EXPECT_FALSE(window->tmrLoad.isActive());
    // Sam is still the only SIM entry.
    EXPECT_EQ(book("SM").size(), 1);

    // Export with nothing selected.
    prompter->clear();
    window->lvwPhoneBook->clearSelection();
    const QString path = dir.filePath(QStringLiteral("none.txt"));
    // The save dialog is given a path and OK, yet no file may appear because no row was selected.
    modal->answer([path](QObject& w) {
        auto& save = static_cast<frmContactSave&>(w);
        save.show();
        save.txtPath->setText(path);
        QTest::mouseClick(save.cmdOK, Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    trigger(window->tbrEditContact, "KEY_EXPORT");
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_NO_REC_SELECTED")});
    EXPECT_FALSE(QFile::exists(path));

    // A SIM delete and a SIM save the modem does not answer.
    showSource("1X");
    // The modem simulator stops answering, so the delete and the save below both fail.
    sim::runControl(modem(), "fault silent on");
    prompter->clear();
    select({QStringLiteral("Sam")});
    speaking->answerMessage(Prompter::Yes);
    trigger(window->tbrEditContact, "KEY_DELETE");
    EXPECT_EQ(shownMessages().last(), error + QStringLiteral("Sam"));
    EXPECT_FALSE(shownMessages().contains(text("MBOX_DEL_PHONE_REC_OK")));
    // The window still lists Sam and the used count stays one, rather than showing the delete as
    // done.
    EXPECT_EQ(listNames(window->lvwPhoneBook), QStringList{QStringLiteral("Sam")});
    EXPECT_EQ(ctx.gintSIMPhoneUsed, 1);

    prompter->clear();
    modal->answer([](QObject& w) {
        auto& editor = static_cast<frmEditContact&>(w);
        QTest::keyClicks(editor.txtName, QStringLiteral("Tom"));
        QTest::keyClicks(editor.txtPhoneNo, QStringLiteral("777"));
        trigger(editor.tbrTop, "KEY_SAVE");
        return editor.result();
    });
    trigger(window->tbrEditContact, "KEY_NEW");
    // The new contact's failure names it, and the busy flag is cleared all the same.
    EXPECT_EQ(shownMessages(), QStringList{error + QStringLiteral("Tom")});
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
    EXPECT_EQ(book("SM").size(), 1);
}

TEST_F(PhonebookWiring, ImportReplacingAPcContactKeepsItsBusinessCard) {
    start();
    addCard(QStringLiteral("Ann"), QStringLiteral("111"), QStringLiteral("Acme"), QStringLiteral("ann@example.org"));
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One line, name then number, matching the existing PC contact Ann.
    f.write("Ann,+222\r\n");
    f.close();
    frmContactSave w(ctx, frmContactSave::Variant::PC);
    w.txtPath->setText(path);
    w.optImport->setChecked(true);
    // Yes answers the question about replacing the existing contact.
    speaking->answerMessage(Prompter::Yes);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    const ContactRecord ann = pcContact(QStringLiteral("Ann"));
    EXPECT_EQ(ann.number, QStringLiteral("+222"));
    // The number starting with "+" gets type 145 in place of the 129 it was stored with.
    EXPECT_EQ(ann.numberType, QStringLiteral("145"));
    // Company and email come from the stored card, not from the file, which has no such fields.
    EXPECT_EQ(ann.company, QStringLiteral("Acme"));
    EXPECT_EQ(ann.email, QStringLiteral("ann@example.org"));
}

// A SIM import shows its progress entry by entry and stops between entries on Cancel or the
// close button, keeping what it wrote.
TEST_F(PhonebookWiring, ASimImportShowsProgressAndStopsOnCancelOrClose) {
    start();
    ASSERT_TRUE(Phonebook(ctx).Global_ReloadSIMPhoneBook());
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four entries, so stopping after two shows that the import ends between entries.
    f.write("N1,551\r\nN2,552\r\nN3,553\r\nN4,554\r\n");
    f.close();
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        book("SM").clear();
        // Each round starts from an empty SIM and a fresh phone list, so the round's keys can be
        // checked alone.
        ASSERT_TRUE(Phonebook(ctx).Global_InitPhoneList(QStringLiteral("\"SM\""), 10));
        frmContactSave w(ctx, frmContactSave::Variant::SIM);
        w.show();
        w.txtPath->setText(path);
        QTest::mouseClick(w.optImport, Qt::LeftButton);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        ASSERT_TRUE(w.importing());
        EXPECT_TRUE(ctx.gblnPhoneBookBusy);
        EXPECT_TRUE(w.cmdCancel->isEnabled());
        EXPECT_FALSE(w.cmdOK->isEnabled());
        // Each timer tick imports one entry and shows "done/total", two spaces and the name.
        w.tmrImport_Timer();
        EXPECT_EQ(w.lblImporting->text(), QStringLiteral("1/4  N1"));
        // After the first entry the timer runs every 1000 ms for the rest.
        EXPECT_EQ(w.tmrImport.interval(), 1000) << "the SIM's rest runs on the timer";
        w.tmrImport_Timer();
        EXPECT_EQ(w.lblImporting->text(), QStringLiteral("2/4  N2"));
        // Way 0 stops with Cancel, way 1 with the window's close button.
        if (way == 0)
            QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        else
            w.close();
        EXPECT_FALSE(w.importing());
        EXPECT_FALSE(w.tmrImport.isActive());
        EXPECT_FALSE(ctx.gblnPhoneBookBusy);
        EXPECT_TRUE(w.imported()) << "the contacts window shows what was written";
        // Only the two entries written before stopping remain, at SIM indexes 1 and 2.
        EXPECT_EQ(book("SM").keys(), (QList<int>{1, 2}));
    }
}
