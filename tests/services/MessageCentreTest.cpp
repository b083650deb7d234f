/*
 * Opens the settings window on the network page and checks the message centre box. The box shows
 * the SIM's centre number and refuses text that is not a number before any command reaches the
 * modem. A valid number is written through AT+CSCA with its spaces removed. The delivery report
 * setting is stored in the ini file without any modem command.
 */
#include "gsm/DeliveryReports.h"
#include "windows/SettingsFixture.h"
#include "windows/settings/MessageCentreBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include "services/Keys.h"

namespace dm::test {
namespace {

using MessageCentreTest = SettingsFixture;

TEST_F(MessageCentreTest, TheNetworkPageShowsTheCentreAndWritesACheckedNumber) {
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("3X"));
    MessageCentreBox& box = *w.fraMessages;
    EXPECT_EQ(box.txtServiceCentre->text(), QStringLiteral("+33689004000"));
    EXPECT_FALSE(box.chkDeliveryReports->isChecked());
    heardSince();

    // Not a number: refused before the modem hears of it.
    for (const char* bad : {"+44\";+CFUN=0", "0044+77", "centre", ""}) {
        prompter->clear();
        box.txtServiceCentre->setText(QLatin1String(bad));
        box.cmdSaveMessages->click();
        EXPECT_EQ(shownMessages(), QStringList{text("MBOX_SERVICE_CENTRE_INVALID")}) << bad;
    }
    EXPECT_TRUE(heardSince().isEmpty());

    prompter->clear();
    box.txtServiceCentre->setText(QStringLiteral("+44 7700 900000"));
    // Return in the field saves just as the button does, and the number goes out without its
    // spaces.
    pressKey(box.txtServiceCentre, Qt::Key_Return);
    EXPECT_EQ(heardSince(), QList<QByteArray>{"AT+CSCA=\"+447700900000\",145"});
    EXPECT_EQ(modem().sim().smsc, QStringLiteral("+447700900000"));
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_SAVE_SETTING_OK")});

    // The setting alone, then nothing changed.
    prompter->clear();
    box.chkDeliveryReports->click();
    box.cmdSaveMessages->click();
    EXPECT_TRUE(heardSince().isEmpty());
    EXPECT_EQ(iniValue(QStringLiteral("Messages"), QStringLiteral("DeliveryReports")), QStringLiteral("1"));
    EXPECT_TRUE(DeliveryReports::of(ctx).wanted());
    // A second save with nothing changed adds the no-changes message after the earlier success.
    box.cmdSaveMessages->click();
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SAVE_SETTING_OK"), text("MBOX_SETTING_NO_CHANGES")}));
}

}  // namespace
}  // namespace dm::test
