/*
 * Runs the settings window's pages. Each Show routine reads the current value from the modem or
 * from clsWMSetting into its page's widgets. Each Save routine compares the widgets with that
 * value, reports "no changes" when they match, and otherwise writes the value and reports the
 * outcome. Form_Load makes TM4470.ini writable and opens either the first page or the dial-up
 * page. Form_Unload runs once: it stops the operator timer, detaches the sound error callback and
 * selects the SIM phonebook again.
 */
#include "frmSetting.h"

#include "DialupEntries.h"

#include "gsm/Calls.h"
#include "gsm/Phonebook.h"
#include "gsm/SimPin.h"
#include "link/Melody.h"
#include "link/clsWMModem.h"
#include "link/tz_sdk.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/ModalHook.h"
#include "platform/Prompter.h"
#include "platform/Sound.h"
#include "shell/frmChangeSIMPIN.h"
#include "store/clsWMSetting.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>

namespace dm {

namespace {

// kKeyNew and kKeyCurrent tell the modem calls whether to write a new value or read the current
// one. The two rate strings are compared against the data rate text the modem object holds.
const QString kKeyNew = QStringLiteral("KEY_NEW");
const QString kKeyCurrent = QStringLiteral("KEY_CURRENT");
const QString k9600 = QStringLiteral("9600 bps");
const QString k14400 = QStringLiteral("14400 bps");

// Slider 10 is the lowest gain written (96), slider 1 the highest (240); each position above 1
// shows the gains from the one below it, exclusive, up to its own.
constexpr int kGains[] = {240, 224, 208, 192, 176, 160, 144, 128, 112, 96};

// An id with no button leaves the group's check as it was instead of dereferencing null.
void check(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

}  // namespace

frmSetting::frmSetting(Deskmate& ctx, QWidget* parent) : PagedWindow(ctx, QStringLiteral("frmSetting"), parent) {
    setWindowTitle(text("VANTOR_DESKMATE"));
    tmrNWList.setObjectName(QStringLiteral("tmrNWList"));
    // 150000 ms is 150 s. The timer repeats until it is stopped, and Form_Unload stops it.
    tmrNWList.setInterval(150000);
    tmrNWList.setSingleShot(false);
    connect(&tmrNWList, &QTimer::timeout, this, [this] { tmrNWList_Timer(); });
    buildPages();
}

void frmSetting::Form_Load(bool dialupFirst) {
    makeProgramIniWritable(m_ctx);
    selectPage(dialupFirst ? QStringLiteral("9X") : QStringLiteral("1X"));
}

void frmSetting::Form_Unload() {
    // The flag keeps a second call from stopping things again or sending the phonebook command
    // twice.
    if (m_unloaded) return;
    m_unloaded = true;
    tmrNWList.stop();
    m_operators.clear();
    // A melody the page played may report a failure after the page has gone.
    if (m_ctx.sound) m_ctx.sound->onError = nullptr;
    // The SIM phonebook is selected again only while gintModemState is 0 and both the modem and
    // comms objects exist. A result of 0 from Modem_SetPhoneStorage is reported as an error.
    if (m_ctx.gintModemState == 0 && m_ctx.gclsModem && m_ctx.comms &&
        Phonebook(m_ctx).Modem_SetPhoneStorage(QStringLiteral("\"SM\"")) == 0)
        messageKey("MBOX_SET_PHONE_STORAGE_ERR");
}

void frmSetting::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void frmSetting::message(const QString& text, int style) {
    gFunct_DispMsg(m_ctx, text, style, 1);
}

void frmSetting::messageKey(const char* key, int style) {
    message(text(key), style);
}

int frmSetting::volumeSlider(int gain) {
    // The loop walks from the quietest position upward. For example, gain 200 fails at positions
    // 10 down to 4 (200 > 192) and stops at 3, since 200 <= 208 and 200 > 192. Gain 50 lands on
    // 10, and any gain above 224 falls through to 1.
    for (int slider = 10; slider >= 2; --slider)
        if (gain <= kGains[slider - 1] && (slider == 10 || gain > kGains[slider])) return slider;
    return 1;
}

int frmSetting::volumeGain(int slider) {
    // Out-of-range positions are clamped first, so 0 writes 240 and 11 writes 96. volumeGain(3) is
    // 208, so a gain read as 200 is saved as 208.
    return kGains[std::clamp(slider, 1, 10) - 1];
}

void frmSetting::Setting_ShowVolume() {
    Calls(m_ctx).Modem_SpeakerGain(kKeyCurrent, {});
    const QString gain = m_ctx.gclsModem ? m_ctx.gclsModem->strVolume.trimmed() : QString();
    lblVolumeData->setText(gain);
    bool ok = false;
    const int value = gain.toInt(&ok);
    sldVolume->setValue(ok ? volumeSlider(value) : 1);
}

void frmSetting::Setting_SaveVolume() {
    if (!m_ctx.gclsModem) return;
    const int gain = volumeGain(sldVolume->value());
    bool ok = false;
    const int current = m_ctx.gclsModem->strVolume.trimmed().toInt(&ok);
    if (ok && gain == current) {
        messageKey("MBOX_SETTING_NO_CHANGES");
        return;
    }
    // Only a result of -1 goes on to record the gain. Any other result returns without a message,
    // leaving strVolume and the label at the old gain.
    if (Calls(m_ctx).Modem_SpeakerGain(kKeyNew, QString::number(gain)) != -1) return;
    m_ctx.gclsModem->strVolume = QString::number(gain);
    lblVolumeData->setText(m_ctx.gclsModem->strVolume);
    messageKey("MBOX_SAVE_SETTING_OK");
}

void frmSetting::Setting_ShowDataSpeed() {
    Calls(m_ctx).Modem_DataSpeed(kKeyCurrent, {});
    const QString rate = m_ctx.gclsModem ? m_ctx.gclsModem->strDataRate : QString();
    lblOutSpeedData->setText(rate);
    lblInSpeedData->setText(rate);
    // A rate that matches neither string leaves the slider where it was, while both labels still
    // show the rate.
    if (rate == k9600)
        sldDataSpeed->setValue(1);
    else if (rate == k14400)
        sldDataSpeed->setValue(2);
}

void frmSetting::Setting_SaveDataSpeed() {
    if (!m_ctx.gclsModem) return;
    const bool fast = sldDataSpeed->value() == 2;
    const QString rate = fast ? k14400 : k9600;
    if (rate == m_ctx.gclsModem->strDataRate) {
        messageKey("MBOX_SETTING_NO_CHANGES");
        return;
    }
    // The bearer's speed codes: 7 for 9600 bps, 14 for 14400 bps.
    if (Calls(m_ctx).Modem_DataSpeed(kKeyNew, fast ? QStringLiteral("14") : QStringLiteral("7")) != -1) return;
    m_ctx.gclsModem->strDataRate = rate;
    lblOutSpeedData->setText(rate);
    lblInSpeedData->setText(rate);
    messageKey("MBOX_SAVE_SETTING_OK");
}

void frmSetting::Setting_ShowMelody() {
    if (!m_ctx.gclsSetting) return;
    const clsWMSetting& s = *m_ctx.gclsSetting;
    check(optNewCall, s.intNewCallMelodyStat() == 1 ? 1 : 0);
    check(optNewSMS, s.intNewSMSMelodyStat() == 1 ? 1 : 0);
    lblNewCallMelody->setText(s.strNewCallMelody());
    lblNewSMSMelody->setText(s.strNewSMSMelody());
    txtFilename->clear();
}

void frmSetting::cmdBrowse_Click() {
    if (!m_ctx.prompter) return;
    const QString path =
        m_ctx.prompter->openFileName(QStringLiteral("Open Wavefile/Sequence File"),
                                     QStringLiteral("Midi Files (*.mid)|*.mid|Wave Files (*.wav)|*.wav"));
    if (!path.isEmpty()) txtFilename->setText(path);
}

void frmSetting::cmdPlay_Click() {
    if (!m_ctx.sound || !m_ctx.gclsSetting) return;
    const QString typed = txtFilename->text().trimmed();
    // A typed name is taken relative to the program folder. With no name typed, the call melody
    // stored in the settings is played from the MELODY folder beside the program folder, that is
    // programFolder/../MELODY/<name> cleaned to a single path.
    const QString file =
        !typed.isEmpty()
            ? QDir(m_ctx.programFolder).absoluteFilePath(typed)
            : QDir::cleanPath(QDir(m_ctx.programFolder)
                                  .filePath(QStringLiteral("../MELODY/") + m_ctx.gclsSetting->strNewCallMelody()));
    const auto failed = [this, file](const QString& why) {
        message(text("MELODY_PLAY_FAILED") + QStringLiteral("\r\r") + file + (why.isEmpty() ? QString() : u'\r' + why),
                Prompter::Exclamation);
    };
    Sound& sound = *m_ctx.sound;
    const QString deviceType = melodyDeviceType(file);
    if (deviceType.isEmpty() || !QFileInfo(file).isFile() || !sound.open(file, deviceType)) return failed(QString());
    // The backend finds out only while playing that it has no decoder for the file.
    sound.onError = [failed](const QString& why) { failed(why); };
    if (!sound.play()) failed(QString());
}

void frmSetting::Setting_SaveMelody() {
    if (!m_ctx.gclsSetting) return;
    clsWMSetting& s = *m_ctx.gclsSetting;
    const bool callOn = optNewCall->checkedId() == 1;
    const bool smsOn = optNewSMS->checkedId() == 1;
    // A relative name is taken from the program folder, as the original's current directory was.
    const QString typed = txtFilename->text().trimmed();
    const QString source = typed.isEmpty() ? QString() : QDir(m_ctx.programFolder).absoluteFilePath(typed);
    if (callOn && source.isEmpty() && s.strNewCallMelody().trimmed().isEmpty()) {
        messageKey("FRMBROWSE_strMsg_file");
        return;
    }
    if (smsOn && source.isEmpty() && s.strNewSMSMelody().trimmed().isEmpty()) {
        message(QStringLiteral("Filename is a required field. Please input."));
        return;
    }
    const int16_t callStat = callOn ? 1 : 0;
    const int16_t smsStat = smsOn ? 1 : 0;
    if (source.isEmpty() && callStat == s.intNewCallMelodyStat() && smsStat == s.intNewSMSMelodyStat()) {
        messageKey("MBOX_SETTING_NO_CHANGES");
        return;
    }
    QString callFile = s.strNewCallMelody();
    QString smsFile = s.strNewSMSMelody();
    if (!source.isEmpty()) {
        const QString name = QFileInfo(source).fileName();
        const QString melodyFolder = QDir::cleanPath(QDir(m_ctx.programFolder).filePath(QStringLiteral("../MELODY")));
        // A file that cannot be copied is never recorded as the melody: it would not play.
        if (!QFileInfo(source).isFile() || gFunct_CopyFile(source, melodyFolder, name) != -1) {
            message(text("FRMBROWSE_strMsg_file") + u'\r' + source, Prompter::Exclamation);
            return;
        }
        if (callOn) callFile = name;
        if (smsOn) smsFile = name;
    }
    s.setIntNewCallMelodyStat(callStat);
    s.setIntNewSMSMelodyStat(smsStat);
    s.setStrNewCallMelody(callFile);
    s.setStrNewSMSMelody(smsFile);
    // The settings object already holds the new values when UpdateMelody runs. If it fails, the
    // labels and the typed name are left as they were.
    if (!s.UpdateMelody()) return;
    lblNewCallMelody->setText(callFile);
    lblNewSMSMelody->setText(smsFile);
    txtFilename->clear();
    messageKey("MBOX_SAVE_SETTING_OK");
}

void frmSetting::Setting_ShowLanguage() {
    if (m_ctx.gclsSetting) check(OptLanguage, m_ctx.gclsSetting->strLanguage().toInt());
}

void frmSetting::Setting_SaveLanguage() {
    if (!m_ctx.gclsSetting) return;
    const int language = OptLanguage->checkedId();
    if (language < 0) return;
    if (QString::number(language) == m_ctx.gclsSetting->strLanguage()) {
        messageKey("MBOX_SETTING_NO_CHANGES");
        return;
    }
    if (!m_ctx.gclsSetting->UpdateLanguage(int16_t(language))) return;
    m_ctx.gclsSetting->setStrLanguage(QString::number(language));
    message(text("MBOX_SAVE_SETTING_OK") + u'\r' + text("LANGUAGE_NEXT_START"));
}

void frmSetting::Setting_ShowSecurity() {
    txtPin->clear();
    // Both options start enabled and the change-PIN button starts disabled, and that is how the
    // page stays when the reply cannot be read.
    for (QAbstractButton* b : opSIM->buttons()) b->setEnabled(true);
    cmdChangeSIMPIN->setEnabled(false);
    const QString reply = TZ__send_wait_reply(m_ctx, QStringLiteral("AT+CLCK?\r"), 5);
    const qsizetype tag = reply.indexOf(QStringLiteral("+CLCK:"));
    const qsizetype quote = tag < 0 ? -1 : reply.indexOf(QStringLiteral("\"SC\""), tag);
    // For a reply holding +CLCK: "SC",1, quote points at the opening quote, quote+4 at the comma
    // and quote+5 at the digit. A reply too short to reach the digit is left alone.
    if (quote < 0 || quote + 5 >= reply.size()) return;
    // The state digit follows the facility's closing quote and its comma.
    const QChar state = reply.at(quote + 5);
    if (state != u'0' && state != u'1') return;
    const bool requested = state == u'1';
    // With state 1, option 0 is checked and option 1 disabled. With state 0, option 1 is checked
    // and option 0 disabled. The PIN can be changed only in state 1.
    check(opSIM, requested ? 0 : 1);
    opSIM->button(requested ? 1 : 0)->setEnabled(false);
    cmdChangeSIMPIN->setEnabled(requested);
}

void frmSetting::Setting_SaveSecurity() {
    const int choice = opSIM->checkedId();
    if (choice < 0) return;
    // SimPin refuses a PIN that is not 4 digits with ERROR_SIM_PIN before sending anything.
    if (SimPin(m_ctx).setPinRequest(choice == 1, txtPin->text()) == -1) Setting_ShowSecurity();
    txtPin->clear();
}

void frmSetting::cmdChangeSIMPIN_Click() {
    frmChangeSIMPIN window(m_ctx, this);
    if (m_ctx.modal) m_ctx.modal->exec(window);
}

bool frmSetting::txtPin2_KeyPress(QChar key) {
    if ((key >= u'0' && key <= u'9') || key == u'\r' || key == u'\t') return true;
    messageKey("FRMSETTING_strMsg_number");
    return false;
}

bool frmSetting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPin && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Editing and moving keys carry no text and pass.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && !txtPin2_KeyPress(key->text().at(0))) return true;
    }
    return PagedWindow::eventFilter(watched, event);
}

}  // namespace dm
