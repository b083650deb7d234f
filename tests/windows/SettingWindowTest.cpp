/*
 * Tests the settings window that the panel's launcher opens on the simulated modem: the page tree,
 * volume, data speed, manual operator choice, melodies, language and the SIM PIN request. Each
 * test starts the panel, opens the window through the fixture, picks a page by its key (such as
 * "3X"), edits its controls and triggers that page's toolbar save action. It then checks the AT
 * lines the modem heard, the modem's stored state and the messages shown. heardSince() has to be
 * called before an action so that only that action's lines come back, and prompter->clear()
 * empties the shown messages between checks.
 */
#include "SettingsFixture.h"
#include "gsm/Calls.h"
#include "link/clsWMModem.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace dm::test {
namespace {

// Adds nothing to the fixture; every helper used below comes from SettingsFixture.
class SettingWindowTest : public SettingsFixture {};

// The cases pin the edges of each position: gains up to 96 are position 10, each lower position
// takes the next 16 gains (97–112 is 9, 113 starts 8), and every gain from 225 up is position 1.
TEST(VolumeTable, GainsAndSliderPositions) {
    const struct {
        int gain, slider;
    } cases[] = {{0, 10},  {96, 10}, {97, 9},  {100, 9}, {112, 9}, {113, 8},
                 {208, 3}, {224, 2}, {225, 1}, {240, 1}, {255, 1}};
    for (const auto& c : cases) EXPECT_EQ(frmSetting::volumeSlider(c.gain), c.slider) << c.gain;
    // Going from a position to its gain and back gives the same position, so saving an untouched
    // slider rewrites the gain it came from.
    for (int slider = 1; slider <= 10; ++slider)
        EXPECT_EQ(frmSetting::volumeSlider(frmSetting::volumeGain(slider)), slider) << slider;
    // A position's gain is the top of its range: 9 gives 112, the highest gain that still reads as
    // 9.
    EXPECT_EQ(frmSetting::volumeGain(9), 112);
    EXPECT_EQ(frmSetting::volumeGain(1), 240);
}

TEST_F(SettingWindowTest, OpensFromTheLauncherOnTheVolumePageWithEveryPageInTheTree) {
    start();
    frmSetting& w = open();
    QStringList keys;
    // Reads the top-level node texts in tree order, so the order of the pages is checked along
    // with their names.
    for (int i = 0; i < w.tvwSetting->topLevelItemCount(); ++i) keys << w.tvwSetting->topLevelItem(i)->text(0);
    EXPECT_EQ(keys, QStringList({text("SETTINGS_volume"), text("SETTINGS_data_speed"),
                                 text("SETTINGS_network_provider"), text("SETTINGS_melody"), text("SETTINGS_language"),
                                 text("SETTINGS_dial_up_connections"), text("SECURITY")}));
    // "1X" is the volume page; below, "5X" is language and "9X" is the dial-up page with the APN
    // frame.
    EXPECT_EQ(w.currentKey(), QStringLiteral("1X"));
    EXPECT_EQ(w.sspTitle->text(), text("SETTINGS_volume"));
    EXPECT_TRUE(w.fraVolume->isVisibleTo(&w));
    // A node click swaps the visible frame and the title together.
    w.tvwSetting_NodeClick(w.node(QStringLiteral("5X")));
    EXPECT_FALSE(w.fraVolume->isVisibleTo(&w));
    EXPECT_TRUE(w.fraLanguage->isVisibleTo(&w));
    EXPECT_EQ(w.sspTitle->text(), text("SETTINGS_language"));
    // A second click on the launcher brings the same window forward; the Internet and e-mail
    // launchers without a connection bring it to the dial-up page.
    panel->openSettings();
    // The second launch must not create a second frmSetting child.
    EXPECT_EQ(panel->findChildren<frmSetting*>(QStringLiteral("frmSetting")).size(), 1);
    // With the flag set, the existing window is returned and moved to the dial-up page instead of
    // a new one being opened.
    EXPECT_EQ(openSettingsWindow(ctx, *panel, true), &w);
    EXPECT_EQ(w.currentKey(), QStringLiteral("9X"));
    EXPECT_TRUE(w.fraAPN->isVisibleTo(&w));
    // Closing selects the SIM phonebook again, for the panel's phonebook views.
    heardSince();
    w.close();
    EXPECT_EQ(heardSince(), QList<QByteArray>({"AT+CPBS=\"SM\""}));
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(SettingWindowTest, VolumeSavedOnlyWhenTheGainChanges) {
    // 128 lies in 113–128, so the page should open with the slider at 8 and the label showing the
    // raw gain.
    setup.profile.vgr = 128;
    start();
    frmSetting& w = open();
    EXPECT_EQ(w.sldVolume->value(), 8);
    EXPECT_EQ(w.lblVolumeData->text(), QStringLiteral("128"));
    heardSince();
    // The slider's gain equals the stored one, so nothing is sent and only the no-change message
    // appears.
    save(w.tbrVolume);
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SETTING_NO_CHANGES")}));
    EXPECT_TRUE(heardSince().isEmpty());

    // A gain between two positions shows the position above it; saving writes that position's gain.
    modem().profile().vgr = 100;
    // Rereads the modem profile into the page, as it does when the page is shown.
    w.Setting_ShowVolume();
    // 100 lies in 97–112, so it shows as position 9.
    EXPECT_EQ(w.sldVolume->value(), 9);
    heardSince();
    prompter->clear();
    save(w.tbrVolume);
    EXPECT_EQ(heardSince(), QList<QByteArray>({"AT+VGR=112;&W"}));
    EXPECT_EQ(modem().profile().vgr, 112);
    // The label follows the newly saved gain, not the 100 read earlier.
    EXPECT_EQ(w.lblVolumeData->text(), QStringLiteral("112"));
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SAVE_SETTING_OK")}));
}

TEST_F(SettingWindowTest, DataSpeedBothWays) {
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("2X"));
    // Position 1 shows 9600 bps in both directions.
    EXPECT_EQ(w.sldDataSpeed->value(), 1);
    EXPECT_EQ(w.lblOutSpeedData->text(), QStringLiteral("9600 bps"));
    EXPECT_EQ(w.lblInSpeedData->text(), QStringLiteral("9600 bps"));
    heardSince();
    // Position 2 maps to bearer speed 14, which is sent with "&W" so the modem stores it and is
    // shown as 14400 bps.
    w.sldDataSpeed->setValue(2);
    save(w.tbrDataSpeed);
    EXPECT_EQ(heardSince(), QList<QByteArray>({"AT+CBST=14,0,1;&W"}));
    EXPECT_EQ(modem().profile().cbst.value(0), 14);
    EXPECT_EQ(w.lblInSpeedData->text(), QStringLiteral("14400 bps"));
    // The stored speed now matches the slider, so the second save sends nothing and reports no
    // change.
    save(w.tbrDataSpeed);
    EXPECT_TRUE(heardSince().isEmpty());
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SAVE_SETTING_OK"), text("MBOX_SETTING_NO_CHANGES")}));
}

TEST_F(SettingWindowTest, ManualOperatorFromASlowScan) {
    setup.network.scanMs = 100000;  // under the scan's own 120 seconds, far over a real timer's patience
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("3X"));
    EXPECT_EQ(w.lblNetworkSetting->text(), text("CURRENT_SETTING") + QStringLiteral(": Orange F"));
    EXPECT_TRUE(w.OptNetwork->button(0)->isChecked());
    EXPECT_FALSE(w.cboNetwork->isEnabled());

    // The clock is the fixture's, so this measures simulated time: the window waited out the whole
    // 100-second scan instead of giving up early.
    const qint64 before = clock->msecs();
    // Choosing manual selection (button 1) starts the operator scan that fills the combo box.
    choose(w.OptNetwork, 1);
    EXPECT_GE(clock->msecs() - before, 100000);
    QStringList entries;
    for (int i = 0; i < w.cboNetwork->count(); ++i) entries << w.cboNetwork->itemText(i);
    // Each entry is the operator name followed by its status from the scan.
    EXPECT_EQ(entries, QStringList({"Orange F, CURRENT", "F SFR, AVAILABLE", "F-Bouygues Telecom, FORBIDDEN"}));
    // The scan timer must be stopped once the list has arrived.
    EXPECT_FALSE(w.tmrNWList.isActive());
    EXPECT_TRUE(w.tbrNetwork->isEnabled());
    EXPECT_EQ(w.sspTitle->text(), text("NETWORK_PROVIDER"));

    // A forbidden operator is refused before anything is sent.
    heardSince();
    // Index 2 is the FORBIDDEN entry.
    w.cboNetwork->setCurrentIndex(2);
    save(w.tbrNetwork);
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_NETWORK_PROVIDER_IS_FORBIDDEN")}));
    EXPECT_TRUE(heardSince().isEmpty());
    // The modem stays on 20801 in automatic mode, showing nothing reached it.
    EXPECT_EQ(modem().network().current, QStringLiteral("20801"));
    EXPECT_TRUE(modem().network().autoSelect);

    prompter->clear();
    w.cboNetwork->setCurrentIndex(1);
    save(w.tbrNetwork);
    // Manual mode (1) with the numeric operator format (2) and the chosen operator's code.
    EXPECT_EQ(heardSince().value(0), QByteArray("AT+COPS=1,2,\"20810\""));
    EXPECT_EQ(modem().network().current, QStringLiteral("20810"));
    EXPECT_FALSE(modem().network().autoSelect);
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SAVE_SETTING_OK")}));
    // The "current setting" label now shows the newly chosen operator's name.
    EXPECT_EQ(w.lblNetworkSetting->text(), text("CURRENT_SETTING") + QStringLiteral(": F SFR"));
    EXPECT_TRUE(w.tbrNetwork->isEnabled());

    // The same choice again changes nothing; automatic goes back to the network's choice.
    prompter->clear();
    // Same operator again gives the no-change message; switching back to automatic then saves and
    // sets autoSelect again.
    save(w.tbrNetwork);
    choose(w.OptNetwork, 0);
    save(w.tbrNetwork);
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SETTING_NO_CHANGES"), text("MBOX_SAVE_SETTING_OK")}));
    EXPECT_TRUE(modem().network().autoSelect);
}

// The scan's own bound is the time-out: a modem silent through it could not give the list; one
// that refuses the scan is told once.
TEST_F(SettingWindowTest, OperatorScanWithoutAnswer) {
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("3X"));
    // With the radio off the modem refuses the scan, which gives one load-error message and leaves
    // no option checked.
    modem().radio() = 0;
    choose(w.OptNetwork, 1);
    EXPECT_EQ(shownMessages(), QStringList{text("MBOX_LOAD_NETWORK_ERROR")});
    EXPECT_EQ(w.OptNetwork->checkedId(), -1);
    EXPECT_TRUE(w.tbrNetwork->isEnabled());
    modem().radio() = 1;

    prompter->clear();
    // A modem that never answers gives an empty list and a different message once the scan's bound
    // runs out.
    modem().setSilent(true);
    choose(w.OptNetwork, 1);
    EXPECT_EQ(w.cboNetwork->count(), 0);
    EXPECT_EQ(shownMessages(), QStringList{text("MSGBOX_Not_able_to_retrieve_list_of_available_Network_Providers")});
    EXPECT_TRUE(w.tbrNetwork->isEnabled());
    EXPECT_EQ(w.sspTitle->text(), text("NETWORK_PROVIDER"));
    EXPECT_EQ(w.OptNetwork->checkedId(), -1);
    EXPECT_FALSE(w.tmrNWList.isActive());
    prompter->clear();
    // With neither option checked, saving asks for a choice and sends nothing.
    save(w.tbrNetwork);
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_NETWORK_PROVIDER_IS_REQUIRED")}));
}

// The page's play button says when the file cannot be played: missing, or no decoder for it
// (found only while playing).
TEST_F(SettingWindowTest, PlayingAMelodyThatCannotBePlayedSaysSo) {
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("4X"));
    const QString chime = dir.filePath(QStringLiteral("chime.wav"));
    QFile f(chime);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the file's existence matters here; the fake player takes these bytes as its content.
    f.write("RIFF....WAVE");
    f.close();
    w.txtFilename->setText(chime);
    w.cmdPlay->click();
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(sound->file(), chime);
    EXPECT_EQ(sound->deviceType(), QStringLiteral("WaveAudio"));
    EXPECT_TRUE(sound->isPlaying());

    // The fake player now fails only when it starts playing, so the file passes every check made
    // before that.
    sound->setUndecodable(true);
    w.cmdPlay->click();
    const QString failed = text("MELODY_PLAY_FAILED") + QStringLiteral("\r\r");
    // The message is the failure text, two carriage returns, the path, then one carriage return
    // and the player's own error.
    EXPECT_EQ(shownMessages(), QStringList{failed + chime + QStringLiteral("\rno decoder for ") + chime});
    prompter->clear();
    const QString missing = dir.filePath(QStringLiteral("gone.mid"));
    w.txtFilename->setText(missing);
    w.cmdPlay->click();
    // For a missing file the message ends at the path: nothing was played, so there is no player
    // error.
    EXPECT_EQ(shownMessages(), QStringList{failed + missing});
}

TEST_F(SettingWindowTest, MelodyCopiedAndPlayedAtTheNextRing) {
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("4X"));
    // On opening, the new-call melody is on (button 1) with ring.mid.
    EXPECT_TRUE(w.optNewCall->button(1)->isChecked());
    EXPECT_EQ(w.lblNewCallMelody->text(), QStringLiteral("ring.mid"));

    const QString source = dir.filePath(QStringLiteral("chime.wav"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....WAVE");
    f.close();
    // The next file dialog answers with the source path, so the browse button fills the filename
    // box.
    prompter->answerFile(source);
    w.cmdBrowse_Click();
    EXPECT_EQ(w.txtFilename->text(), source);
    // Turns the new-message melody off, so the saved file applies to the new-call melody alone.
    choose(w.optNewSMS, 0);
    save(w.tbrMelody);
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SAVE_SETTING_OK")}));
    // Saving copies the file into the MELODY folder and stores only its bare name.
    const QString copied = dir.filePath(QStringLiteral("MELODY/chime.wav"));
    EXPECT_TRUE(QFileInfo(copied).isFile());
    EXPECT_EQ(w.lblNewCallMelody->text(), QStringLiteral("chime.wav"));
    EXPECT_TRUE(w.txtFilename->text().isEmpty());
    // A fresh settings object rereads what was stored, so these checks see the saved state rather
    // than the window's copy.
    clsWMSetting stored(ctx);
    stored.Query();
    EXPECT_EQ(stored.strNewCallMelody(), QStringLiteral("chime.wav"));
    // 1 is on and 0 is off, matching the option chosen above.
    EXPECT_EQ(stored.intNewCallMelodyStat(), 1);
    EXPECT_EQ(stored.intNewSMSMelodyStat(), 0);

    sound->stop();  // the new-message melody of the loading
    // A simulated incoming call must start the copied file.
    modem().ring(QStringLiteral("0612345678"));
    pumpEvents();
    // Canonical paths make the check hold whether the player got a relative, absolute or linked
    // path.
    EXPECT_EQ(QFileInfo(sound->file()).canonicalFilePath(), QFileInfo(copied).canonicalFilePath());
    EXPECT_TRUE(sound->isPlaying());

    // Nothing changed: nothing saved. A melody switched on without any file is refused.
    prompter->clear();
    save(w.tbrMelody);
    // Clearing the stored new-message file makes switching that melody on fail for want of a
    // filename.
    ctx.gclsSetting->setStrNewSMSMelody(QString());
    choose(w.optNewSMS, 1);
    save(w.tbrMelody);
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SETTING_NO_CHANGES"),
                                            QStringLiteral("Filename is a required field. Please input.")}));
    // A file that is not there is not recorded.
    prompter->clear();
    choose(w.optNewSMS, 0);
    // A path that does not exist must leave the stored new-call melody as chime.wav.
    w.txtFilename->setText(dir.filePath(QStringLiteral("missing.wav")));
    save(w.tbrMelody);
    EXPECT_EQ(ctx.gclsSetting->strNewCallMelody(), QStringLiteral("chime.wav"));
    // Only the absence of the success message is checked, not the exact wording of the refusal.
    EXPECT_NE(shownMessages().value(0), text("MBOX_SAVE_SETTING_OK"));
}

TEST_F(SettingWindowTest, LanguageSavedForTheNextStart) {
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("5X"));
    // The stored language starts as option 0, so saving it unchanged gives the no-change message.
    EXPECT_EQ(w.OptLanguage->checkedId(), 0);
    save(w.tbrLanguage);
    choose(w.OptLanguage, 4);
    save(w.tbrLanguage);
    EXPECT_EQ(shownMessages(), QStringList({text("MBOX_SETTING_NO_CHANGES"),
                                            text("MBOX_SAVE_SETTING_OK") + u'\r' + text("LANGUAGE_NEXT_START")}));
    // The running language stays EN; the choice is stored as "4" and takes effect on the next
    // start.
    EXPECT_EQ(ctx.gstrLanguageCode, QStringLiteral("EN"));
    clsWMSetting nextStart(ctx);
    nextStart.Query();
    EXPECT_EQ(nextStart.strLanguage(), QStringLiteral("4"));
}

TEST_F(SettingWindowTest, PinRequestSwitchedOnAndOff) {
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("13X"));
    // The PIN request is off (button 1); turning it on and changing the PIN stay disabled until a
    // PIN is given.
    EXPECT_TRUE(w.opSIM->button(1)->isChecked());
    EXPECT_FALSE(w.opSIM->button(0)->isEnabled());
    EXPECT_FALSE(w.cmdChangeSIMPIN->isEnabled());

    heardSince();
    // Too short, too long, a letter and empty each fail before anything is sent to the modem.
    for (const char* pin : {"123", "12345", "12a4", ""}) {
        prompter->clear();
        w.txtPin->setText(QLatin1String(pin));
        save(w.tbrSecurity);
        EXPECT_EQ(shownMessages(), QStringList({text("ERROR_SIM_PIN")})) << pin;
    }
    EXPECT_TRUE(heardSince().isEmpty());

    prompter->clear();
    w.txtPin->setText(QStringLiteral("1111"));
    save(w.tbrSecurity);
    // A wrong PIN is reported and leaves the SIM's PIN request off.
    EXPECT_EQ(shownMessages(), QStringList({text("BAD_PIN")}));
    EXPECT_FALSE(modem().sim().pinRequest);

    prompter->clear();
    w.txtPin->setText(QStringLiteral("0000"));
    save(w.tbrSecurity);
    // With the right PIN the request turns on, the page shows it on, change-PIN becomes enabled
    // and the PIN box is emptied.
    EXPECT_EQ(shownMessages(), QStringList({text("SIM_PIN_ENABLED_OK")}));
    EXPECT_TRUE(modem().sim().pinRequest);
    EXPECT_TRUE(w.opSIM->button(0)->isChecked());
    EXPECT_TRUE(w.cmdChangeSIMPIN->isEnabled());
    EXPECT_TRUE(w.txtPin->text().isEmpty());

    w.cmdChangeSIMPIN->click();
    // The change-PIN dialog is opened through the fixture's fake modal hook, which records its
    // name.
    EXPECT_EQ(modal->opened(), QStringList({"frmChangeSIMPIN"}));
}

TEST_F(SettingWindowTest, PinBoxTakesDigitsOnly) {
    start();
    frmSetting& w = open();
    w.selectPage(QStringLiteral("13X"));
    // Sends a digit, a letter and a space as real key presses to the PIN box.
    for (const QString& key : {QStringLiteral("7"), QStringLiteral("x"), QStringLiteral(" ")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(w.txtPin, &press);
    }
    EXPECT_EQ(w.txtPin->text(), QStringLiteral("7"));
    // The two non-digits are dropped from the box and each one shows the numbers-only message.
    EXPECT_EQ(shownMessages(), QStringList({text("FRMSETTING_strMsg_number"), text("FRMSETTING_strMsg_number")}));
    // Carriage return and tab, though not digits, also make the second PIN box's handler return
    // true.
    EXPECT_TRUE(w.txtPin2_KeyPress(u'\r'));
    EXPECT_TRUE(w.txtPin2_KeyPress(u'\t'));
}

}  // namespace
}  // namespace dm::test
