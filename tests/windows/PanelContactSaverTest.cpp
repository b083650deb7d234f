/*
 * Tests the panel's "Save as contact" button on a message selected in the panel's list. The button
 * opens the contact editor filled with the sender's number; the script names the contact and saves
 * it. The message's party column then shows the new name in place of the number.
 */
#include "PhonebookFixture.h"
#include "windows/phonebook/PhonebookWindows.h"
#include "windows/phonebook/frmEditContact.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace dm;
using namespace dm::test;

namespace {

// Column indexes in the panel's list model: kParty holds the other party, kMessage the message
// text.
constexpr int kParty = 1;
constexpr int kMessage = 3;

// The reader's "Save as contact" opens the panel's editor on the sender's number; the new
// name then stands for the number in the list.
TEST_F(PhonebookFixture, ThePanelsSaveAsContactStoresTheSendersNumber) {
    start();
    loadToReady();
    installPhonebookWindows(ctx, *panel);
    storeMessage(QStringLiteral("IBX"), QStringLiteral("REC READ"), QStringLiteral("+33644444444"),
                 QStringLiteral("26/12/13 11:01:50"), QStringLiteral("Who am I?"));
    panel->ssrSMS_Click();
    // The row is found by the message text, since the list's order is not fixed by this test.
    const int row = int(listColumn(kMessage).indexOf(QStringLiteral("Who am I?")));
    ASSERT_GE(row, 0);
    panel->lvwDetail->setCurrentIndex(panel->lvwModel->index(row, 0));
    // The script runs when the editor opens modally and returns its result as the dialog's answer.
    modal->answer([](QObject& w) {
        auto& editor = static_cast<frmEditContact&>(w);
        EXPECT_EQ(editor.txtPhoneNo->text(), QStringLiteral("+33644444444"));
        editor.txtName->setText(QStringLiteral("Eve"));
        editor.tbrTop_ButtonClick(QStringLiteral("KEY_SAVE"));
        return editor.result();
    });
    find<QPushButton>("cmdSaveContact")->click();
    // Exactly one modal window opened, under the name "frmEditContact2".
    EXPECT_EQ(modal->opened(), QStringList{QStringLiteral("frmEditContact2")});
    EXPECT_TRUE(pcNames().contains(QStringLiteral("Eve")));
    const int shown = int(listColumn(kMessage).indexOf(QStringLiteral("Who am I?")));
    ASSERT_GE(shown, 0);
    // The list was refreshed after the save: the message's party cell now reads the new name.
    EXPECT_EQ(panel->lvwModel->row(shown).cells.value(kParty), QStringLiteral("Eve"));
}

}  // namespace
