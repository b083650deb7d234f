/*
 * Tests the contact editor and the group panel on the phonebook fixture. Keystrokes are sent as
 * key events straight to the line edits, so the editor's key filtering and its refusal messages
 * run as they would for typing. Table-driven cases cover the characters each number box accepts
 * and the order of the checks before saving. Other tests cover saving a duplicate name after a
 * Yes/No question and moving a contact from the PC to the SIM. The group tests queue answers for
 * the group editor's modal openings, and check case-sensitive names, deletion that removes member
 * rows, and member removal.
 */
#include "PhonebookFixture.h"
#include "windows/phonebook/frmEditContact.h"
#include "windows/phonebook/frmEditGroup.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace dm;
using namespace dm::test;

namespace {

void type(QLineEdit* box, int key, const QString& text) {
    // The key and its text go straight to the box as a KeyPress, so its key handling sees them as
    // typed input.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
}

void typeText(QLineEdit* box, const QString& text) {
    // Each character goes with key code 0, so the handling must decide by the event's text alone.
    for (QChar c : text) type(box, 0, c);
}

}  // namespace

class ContactEditor : public PhonebookFixture {
  protected:
    void openEditor(frmEditContact::Variant variant = frmEditContact::Variant::Contacts) {
        start();
        // `start()` runs before the editor is made, and `Form_Load()` must be called before the
        // editor is used.
        editor = std::make_unique<frmEditContact>(ctx, variant);
        editor->Form_Load();
    }
    int messages() const { return int(shownMessages().size()); }
    std::unique_ptr<frmEditContact> editor;
};

TEST_F(ContactEditor, NumberBoxesTakeOnlyTheirKeysAndReportTheOthers) {
    openEditor();
    editor->newContact(QStringLiteral("PC"));
    // Each box's refusal names what it takes: the main number also "*" and "#".
    QString refused = text("FRMEDITCONTACT_strMsg_txtPhoneNo");
    EXPECT_EQ(refused, QStringLiteral("Please input numbers or '+,*,#' only."));
    typeText(editor->txtPhoneNo, QStringLiteral("x"));
    EXPECT_EQ(shownMessages(), QStringList{refused});
    refused = text("FRMEDITCONTACT_strMsg_txthomeTel");
    EXPECT_EQ(refused, QStringLiteral("Please input numbers or '+' only."));
    struct Case {
        QLineEdit* box;
        QString typed;
        QString kept;
        int refusals;
    };
    // Each refused character shows one Critical message. For example, "1*2#" in the office
    // telephone keeps "12" and shows two refusals, while the main number keeps all of "+12*#3".
    const Case cases[] = {
        {editor->txtPhoneNo, QStringLiteral("+12*#3"), QStringLiteral("+12*#3"), 0},
        {editor->txtOffTel, QStringLiteral("1*2#"), QStringLiteral("12"), 2},
        {editor->txtHomeTel, QStringLiteral("5a6"), QStringLiteral("56"), 1},
        {editor->txtMobileNo, QStringLiteral("+7 8"), QStringLiteral("+78"), 1},
        {editor->txtOffFax, QStringLiteral("9-0"), QStringLiteral("90"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        prompter->clear();
        typeText(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.kept);
        EXPECT_EQ(messages(), c.refusals);
        if (c.refusals) {
            EXPECT_EQ(prompter->shown().first().text, refused);
            EXPECT_EQ(prompter->shown().first().style, Prompter::Critical);
        }
    }
    prompter->clear();
    // Backspace removes the "6" that is left in the home box, and Tab changes nothing. Neither key
    // shows a message.
    type(editor->txtHomeTel, Qt::Key_Backspace, QStringLiteral("\b"));
    type(editor->txtHomeTel, Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(editor->txtHomeTel->text(), QStringLiteral("5"));
    EXPECT_EQ(messages(), 0);
}

TEST_F(ContactEditor, NameAndNumberAreCutToTheSimsLengths) {
    openEditor();
    editor->newContact(QStringLiteral("SIM"));
    // A SIM contact's name stops at 14 characters, so 20 typed letters keep "Abcdefghijklmn". The
    // number box takes at most 20 characters.
    typeText(editor->txtName, QStringLiteral("Abcdefghijklmnopqrst"));
    EXPECT_EQ(editor->txtName->text(), QStringLiteral("Abcdefghijklmn"));
    EXPECT_EQ(editor->txtPhoneNo->maxLength(), 20);
}

TEST_F(ContactEditor, ChecksRunInOrderAndTheFirstFailureStopsTheSave) {
    openEditor();
    editor->newContact(QStringLiteral("PC"));
    struct Case {
        const char* name;
        const char* number;
        const char* email;
        const char* officeTel;
        const char* messageKey;  // nullptr: passes
    };
    // Each row fails at the first check it breaks and shows only that check's message. Name and
    // number come first, then bad characters, then more than one '+', then a '+' not in front,
    // then the email, then a '+' in the office telephone. "+12 3*#" passes the number checks and
    // fails only on the email "x". An empty email and an empty office number both pass.
    const Case cases[] = {
        {"", "", "x", "", "FRMEDITCONTACT_strMsg_name"},
        {"Ann", "", "x", "", "FRMEDITCONTACT_strMsg_phone"},
        {"Ann", "12a", "x", "", "MBOX_INVALID_PHONE_NO"},
        {"Ann", "1+2+3", "x", "", "MBOX_INVALID_PHONE_NO"},
        {"Ann", "12+3", "x", "", "MBOX_PLUS_SIGN_CONTRAINT"},
        {"Ann", "+12 3*#", "x", "", "MBOX_INVALID_EMAIL"},
        {"Ann", "+123", "", "4+5", "MBOX_PLUS_SIGN_CONTRAINT"},
        {"Ann", "+123", "a@b", "+45", nullptr},
        {"Ann", "+123", "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        prompter->clear();
        editor->txtName->setText(QLatin1String(c.name));
        editor->txtPhoneNo->setText(QLatin1String(c.number));
        editor->txtEmail->setText(QLatin1String(c.email));
        editor->txtOffTel->setText(QLatin1String(c.officeTel));
        EXPECT_EQ(editor->EditContact_CheckValidInput(), c.messageKey == nullptr);
        EXPECT_EQ(shownMessages(), c.messageKey ? QStringList{text(c.messageKey)} : QStringList());
    }
}

TEST_F(ContactEditor, ANewPcContactNamedLikeAnotherAsksAndNoLeavesBoth) {
    addPCContact(QStringLiteral("Ann"), QStringLiteral("111"));
    openEditor();
    editor->newContact(QStringLiteral("PC"));
    editor->txtName->setText(QStringLiteral("Ann"));
    editor->txtPhoneNo->setText(QStringLiteral("222"));
    prompter->answerMessage(Prompter::No);
    editor->tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));
    // The question is the CONTACT_ALREADY_EXIST text followed by " Ann".
    EXPECT_EQ(shownMessages(), QStringList{text("CONTACT_ALREADY_EXIST") + QStringLiteral(" Ann")});
    EXPECT_EQ(pcNames(), QStringList{QStringLiteral("Ann")});
    EXPECT_NE(editor->result(), QDialog::Accepted);

    editor->tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));  // Yes this time
    EXPECT_EQ(pcNames(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Ann")}));
    EXPECT_EQ(editor->result(), QDialog::Accepted);
}

TEST_F(ContactEditor, EditingAPcContactKeepsItsIdAndCardAndAMoveToTheSimLeavesThePc) {
    addPCContact(QStringLiteral("Ann"), QStringLiteral("111"));
    openEditor();
    clsWMContact pc(ctx);
    pc.QueryToArray(QStringLiteral("PC"));
    editor->editContact(pc.at(0));
    EXPECT_FALSE(editor->fraBusinessCard->isHidden());
    editor->txtCompany->setText(QStringLiteral("O'Neil & Co"));
    editor->txtPhoneNo->setText(QStringLiteral("+4411"));
    editor->tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));
    // One PC row remains, so the edit updated the existing contact rather than adding one. The
    // apostrophe and ampersand in the company are stored as typed, and the "+4411" number is
    // stored with type 145.
    EXPECT_TRUE(shownMessages().isEmpty() || shownMessages().last() == text("MBOX_SAVE_PHONE_REC_OK"));
    pc.QueryToArray(QStringLiteral("PC"));
    ASSERT_EQ(pc.count(), 1);
    EXPECT_EQ(pc.ContactCompany[0], QStringLiteral("O'Neil & Co"));
    EXPECT_EQ(pc.ContactNoType[0], QStringLiteral("145"));

    frmEditContact move(ctx, frmEditContact::Variant::Contacts);
    move.Form_Load();
    move.editContact(pc.at(0));
    // Choosing SIM hides the business card. Saving then removes the PC row and writes the SIM
    // entry at index 1 with the number "4411", without its plus.
    move.optLoc_Click(QStringLiteral("SIM"));
    EXPECT_TRUE(move.fraBusinessCard->isHidden());
    move.tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));
    // The load timer is run until the SIM write ends, and the busy flag must be cleared
    // afterwards.
    runLoadTimer(move);
    EXPECT_EQ(move.result(), QDialog::Accepted);
    EXPECT_TRUE(pcNames().isEmpty());
    EXPECT_EQ(simBook().value(1).name, QStringLiteral("Ann"));
    EXPECT_EQ(simBook().value(1).number, QStringLiteral("4411"));
    EXPECT_EQ(ctx.gclsSIMContact->ContactName, QStringList{QStringLiteral("Ann")});
    EXPECT_FALSE(ctx.gblnPhoneBookBusy);
}

TEST_F(ContactEditor, ASimNameTakenElsewhereIsAskedForAndThenKeptOnce) {
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("111"));
    simEntry(2, QStringLiteral("Bob"), QStringLiteral("222"));
    openEditor();
    editor->editContact(ctx.gclsSIMContact->at(1));
    EXPECT_TRUE(editor->fraBusinessCard->isHidden());
    editor->txtName->setText(QStringLiteral("Ann"));
    prompter->answerMessage(Prompter::No);
    // Entry 2 is renamed to the name entry 1 already has. With No, both entries stay and the load
    // timer is not started.
    editor->tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));
    EXPECT_EQ(simBook().size(), 2);
    EXPECT_FALSE(editor->tmrLoad.isActive());

    editor->tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));
    runLoadTimer(*editor);
    // With Yes, entry 1 is removed and entry 2 becomes Ann and keeps 222, which leaves one SIM
    // contact in use.
    EXPECT_EQ(simBook().keys(), QList<int>{2});
    EXPECT_EQ(simBook().value(2).name, QStringLiteral("Ann"));
    EXPECT_EQ(simBook().value(2).number, QStringLiteral("222"));
    EXPECT_EQ(shownMessages().last(), text("MBOX_SAVE_PHONE_REC_OK"));
    EXPECT_EQ(ctx.gintSIMPhoneUsed, 1);
}

TEST_F(ContactEditor, ThePanelsVariantSavesANumberToTheSimWithoutRereading) {
    openEditor(frmEditContact::Variant::Panel);
    // The panel's variant has the object name frmEditContact2 and no preview action, and it starts
    // with the number filled in.
    EXPECT_EQ(editor->objectName(), QStringLiteral("frmEditContact2"));
    EXPECT_EQ(editor->tbrTop->findChild<QAction*>(QStringLiteral("KEY_PREVIEW")), nullptr);
    editor->newContact(QStringLiteral("SIM"), QStringLiteral("+3361"));
    editor->txtName->setText(QStringLiteral("Zoe \"Z\""));
    editor->tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));
    EXPECT_FALSE(editor->tmrLoad.isActive());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_SAVE_PHONE_REC_OK")});
    // The quote of the name cannot end the command's text.
    EXPECT_EQ(simBook().value(1).name, QStringLiteral("Zoe Z"));
    EXPECT_EQ(simBook().value(1).number, QStringLiteral("3361"));
    // The save ends without the load timer. The SIM book is only marked as not loaded, and it is
    // not read again.
    EXPECT_FALSE(ctx.gblnSIMPhoneBookLoaded);
}

TEST_F(ContactEditor, PreviewShowsTheBusinessCard) {
    openEditor();
    editor->newContact(QStringLiteral("PC"));
    editor->txtName->setText(QStringLiteral("Ann"));
    editor->txtCompany->setText(QStringLiteral("Acme"));
    // Preview shows a single message with the business-card heading and the company.
    editor->tbrTop_ButtonClick(QStringLiteral("KEY_PREVIEW"));
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("Business Card Format:")));
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("Acme")));
}

using GroupPanel = PhonebookFixture;

TEST_F(GroupPanel, GroupNamesAreCheckedWithCaseAndDeletingTheLastLeavesEmptyViews) {
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("111"));
    open();
    // `name(n)` returns a handler for one modal opening of the group editor. The handler types
    // `n`, saves, and returns the dialog's result.
    auto name = [](const QString& n) {
        return [n](QObject& w) {
            auto& editor = static_cast<frmEditGroup&>(w);
            editor.txtName->setText(n);
            editor.tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));
            return editor.result();
        };
    };
    // The three queued answers are taken in the order the three KEY_NEW clicks open the editor.
    // The second "Team" is refused as existing, while "team" is accepted, so names compare with
    // case and two groups remain.
    modal->answer(name(QStringLiteral("Team")));
    modal->answer(name(QStringLiteral("Team")));
    modal->answer(name(QStringLiteral("team")));
    for (int i = 0; i < 3; ++i) window->tbrEditGroup_ButtonClick(QStringLiteral("KEY_NEW"));
    EXPECT_EQ(modal->opened(), QStringList(3, QStringLiteral("frmEditGroup")));
    EXPECT_TRUE(prompter->wasShown(text("MBOX_GROUP_NAME_EXIST")));
    ASSERT_EQ(window->tvwUserGrp->topLevelItemCount(), 2);

    // Saved again under its own name, a group is no duplicate of itself.
    modal->answer(name(window->lblGroupName->text()));
    window->tbrEditGroup_ButtonClick(QStringLiteral("KEY_EDIT"));
    EXPECT_EQ(shownMessages().last(), text("MBOX_SAVE_GROUP_REC_OK"));

    // Team gets a member; deleting it takes the member row, so no later group inherits it.
    window->tvwUserGrp_NodeClick(window->tvwUserGrp->topLevelItem(0));
    const QString teamID = window->lblGroupID->text();
    select();
    window->lblAdd_Click();
    ASSERT_EQ(listNames(window->lvwUserGrp), QStringList{QStringLiteral("Ann")});
    prompter->answerMessage(Prompter::No);
    // With No, the group stays. The second delete removes it and its member rows, and selects the
    // remaining group.
    window->tbrEditGroup_ButtonClick(QStringLiteral("KEY_DELETE"));
    EXPECT_EQ(window->tvwUserGrp->topLevelItemCount(), 2);
    window->tbrEditGroup_ButtonClick(QStringLiteral("KEY_DELETE"));
    ASSERT_EQ(window->tvwUserGrp->topLevelItemCount(), 1);
    EXPECT_EQ(window->lblGroupName->text(), window->tvwUserGrp->topLevelItem(0)->text(0));
    clsWMUserGrp members(ctx);
    members.QueryUserListToArray(teamID);
    EXPECT_EQ(members.memberCount(), 0);

    // Deleting the last group empties both views and the name label. Edit and add then report that
    // nothing is selected, each with its own message.
    window->tbrEditGroup_ButtonClick(QStringLiteral("KEY_DELETE"));
    EXPECT_EQ(window->tvwUserGrp->topLevelItemCount(), 0);
    EXPECT_EQ(window->lvwUserGrp->topLevelItemCount(), 0);
    EXPECT_TRUE(window->lblGroupName->text().isEmpty());
    prompter->clear();
    window->tbrEditGroup_ButtonClick(QStringLiteral("KEY_EDIT"));
    window->lblAdd_Click();
    EXPECT_EQ(shownMessages(), (QStringList{text("MBOX_NO_REC_SELECTED"), text("MBOX_GROUP_NOT_SELECTED")}));
}

TEST_F(GroupPanel, MembersAreRemovedBySelectionOrTheDeleteKey) {
    simEntry(1, QStringLiteral("Ann"), QStringLiteral("111"));
    simEntry(2, QStringLiteral("Bob"), QStringLiteral("222"));
    // Group G is inserted directly into the database, with one row expected.
    ASSERT_EQ(
        ctx.db->ExecuteSQL(QStringLiteral("insert into TblGroup (GroupType, GroupName) values ('UserGroup', 'G')")), 1);
    open();
    select();
    window->lblAdd_Click();
    // Members already in the group are not added twice.
    window->lblAdd_Click();  // already members: added once
    ASSERT_EQ(listNames(window->lvwUserGrp), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    prompter->clear();
    window->lblRemove_Click();
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_NO_REC_SELECTED")});
    window->lvwUserGrp->topLevelItem(0)->setSelected(true);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The Delete key removes the selected member, and the message is the MBOX_RECORD_DELETED_FROM
    // text followed by " G".
    QCoreApplication::sendEvent(window->lvwUserGrp, &del);
    EXPECT_EQ(listNames(window->lvwUserGrp), QStringList{QStringLiteral("Bob")});
    EXPECT_EQ(shownMessages().last(), text("MBOX_RECORD_DELETED_FROM") + QStringLiteral(" G"));
}
