#include "DialupEntries.h"
#include "frmDialupEntry.h"
#include "frmSetting.h"
#include "frmWizard.h"

#include "gsm/AtText.h"
#include "link/tz_sdk.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "platform/LibFunction.h"
#include "platform/ModalHook.h"
#include "platform/Prompter.h"
#include "store/ProgramIni.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace dm {

namespace {
const QString kDialup = QStringLiteral("Dial-up Connection");
const QString kLastUsed = QStringLiteral("LastUsed");
const QString kNoApn = QStringLiteral("APN not defined");
const QString kGsm = QStringLiteral("GSM");
}  // namespace

QString frmSetting::readIni(const QString& section, const QString& key, const QString& defaultValue) const {
    QString value;
    IniFile(programIniPath(m_ctx)).read(section, key, defaultValue, value);
    return value;
}

void frmSetting::writeDialupKey(const QString& section, const QString& key, const QString& value) {
    IniFile(programIniPath(m_ctx)).write(section, key, value);
}

void frmSetting::fillDialupList() {
    const QStringList names = DialupEntries(peersFolder(m_ctx)).names();
    cmbDialupList->clear();
    cmbDialupList->addItems(names);
    const bool any = !names.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdEdit, cmdDelete, optGSM, optGPRS, cboPDP}) w->setEnabled(any);
    if (!any) {
        txtAPN->clear();
        txtAPN->setEnabled(false);
        labPDP->setEnabled(false);
        labAPN->setEnabled(false);
        return;
    }
    const QStringList lastUsed = readIni(kDialup, kLastUsed, QStringLiteral("XXX")).split(u',');
    const int index = cmbDialupList->findText(lastUsed.value(0));
    cmbDialupList->setCurrentIndex(index);
    if (index < 0) return;
    cmbDialupList_Click();
    const bool gprs = lastUsed.value(1) == QLatin1String("GPRS");
    if (gprs || lastUsed.value(1) == kGsm) {
        (gprs ? optGPRS : optGSM)->setChecked(true);
        optType_Click(gprs);
    }
}

void frmSetting::Setting_ShowAPN() {
    fillDialupList();
}

void frmSetting::cmbDialupList_Click() {
    cboPDP->setCurrentText(QString());
    txtAPN->clear();
    const QString name = cmbDialupList->currentText();
    const QString pdp = readIni(QStringLiteral("PDP"), name, QStringLiteral("IP"));
    const QString apn = readIni(QStringLiteral("APN"), name, kNoApn);
    const bool gprs = apn != kNoApn && apn != kGsm;
    if (gprs) {
        cboPDP->setCurrentText(pdp);
        txtAPN->setText(apn);
    }
    (gprs ? optGPRS : optGSM)->setChecked(true);
    optType_Click(gprs);
}

void frmSetting::optType_Click(bool gprs) {
    for (QWidget* w : std::initializer_list<QWidget*>{labPDP, cboPDP, labAPN, txtAPN}) w->setEnabled(gprs);
}

void frmSetting::cmdNew_Click() {
    frmDialupEntry dialog(m_ctx, std::nullopt, this);
    if (!m_ctx.modal || m_ctx.modal->exec(dialog) != ModalHook::Accepted) return;
    fillDialupList();
    cmbDialupList->setCurrentIndex(cmbDialupList->findText(dialog.entry().name));
    cmbDialupList_Click();
}

void frmSetting::cmdEdit_Click() {
    const std::optional<DialupEntry> entry = DialupEntries(peersFolder(m_ctx)).read(cmbDialupList->currentText());
    if (!entry || !m_ctx.modal) return;
    frmDialupEntry dialog(m_ctx, entry, this);
    if (m_ctx.modal->exec(dialog) == ModalHook::Accepted) cmbDialupList_Click();
}

void frmSetting::cmdDelete_Click() {
    const QString name = cmbDialupList->currentText();
    if (name.isEmpty() || !m_ctx.prompter) return;
    const int answer =
        m_ctx.prompter->messageBox(text("MSGBOX_Delete_Dial_up_Connection") + u' ' + name + QStringLiteral(" ?"),
                                   Prompter::OkCancel | Prompter::Question, text("VANTOR_DESKMATE"));
    if (answer != Prompter::Ok) return;
    if (!DialupEntries(peersFolder(m_ctx)).remove(name)) {
        messageKey("FRMDIALUP_WRITE_FAILED", Prompter::Exclamation);
        return;
    }
    if (readIni(kDialup, kLastUsed, QStringLiteral("XXX")).split(u',').value(0) == name) {
        for (const QString& key : {kLastUsed, QStringLiteral("PDP"), QStringLiteral("APN")})
            writeDialupKey(kDialup, key, QString());
    }
    fillDialupList();
}

void frmSetting::cmdWizard_Click() {
    frmWizard wizard(m_ctx, this);
    if (m_ctx.modal) m_ctx.modal->exec(wizard);
    fillDialupList();
}

void frmSetting::Setting_SaveAPN() {
    const QString name = cmbDialupList->currentIndex() < 0 ? QString() : cmbDialupList->currentText();
    if (name.isEmpty()) {
        messageKey("SETTINGS_APN_CANNOT_SAVE_DIALUP");
        return;
    }
    if (optGPRS->isChecked()) {
        const QString pdp = quotableName(cboPDP->currentText().trimmed());
        const QString apn = quotableName(txtAPN->text().trimmed());
        if (!isValidApn(pdp) || !isValidApn(apn)) {
            messageKey("FRMDIALUP_INVALID_APN", Prompter::Exclamation);
            return;
        }
        // The engine takes any answer to a command it has no routine for as success: the modem's
        // own final result decides here.
        const QString reply = TZ__send_wait_reply(
            m_ctx, QStringLiteral("at+cgdcont=1,\"") + pdp + QStringLiteral("\",\"") + apn + QStringLiteral("\"\r"), 5);
        if (!reply.contains(QStringLiteral("OK")) || reply.contains(QStringLiteral("ERROR"))) {
            messageKey("MSGBOX_Network_Service_Provider_did_not_response !", Prompter::Exclamation);
            return;
        }
        // The connection's chat script defines the same context when it dials.
        const DialupEntries entries(peersFolder(m_ctx));
        std::optional<DialupEntry> entry = entries.read(name);
        if (entry && entry->gprs) {
            entry->pdp = pdp;
            entry->apn = apn;
            entries.write(*entry);
        }
        writeDialupKey(QStringLiteral("PDP"), name, pdp);
        writeDialupKey(QStringLiteral("APN"), name, apn);
        writeDialupKey(kDialup, kLastUsed, name + QStringLiteral(",GPRS"));
        writeDialupKey(kDialup, QStringLiteral("PDP"), pdp);
        writeDialupKey(kDialup, QStringLiteral("APN"), apn);
    } else {
        writeDialupKey(QStringLiteral("APN"), name, kGsm);
        writeDialupKey(kDialup, kLastUsed, name + QStringLiteral(",GSM"));
        writeDialupKey(kDialup, QStringLiteral("APN"), kGsm);
    }
    writeDialupKey(QStringLiteral("Configure"), QStringLiteral("Done"), QStringLiteral("1"));
    // Our own record of the connection the Internet and e-mail buttons bring up.
    writeDialupKey(QStringLiteral("Dialup"), QStringLiteral("Default"), name);
    messageKey("MSGBOX_Settings_Saved");
}

}  // namespace dm
