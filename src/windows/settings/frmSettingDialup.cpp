/*
 * Drives the dial-up connection page of the settings window: it lists the connection entries,
 * shows each one's type, PDP type and APN as stored in the program INI, and lets the user add,
 * edit, delete or create connections through the wizard. fillDialupList rebuilds the combo box and
 * restores the last-used selection from the "Dial-up Connection" section, cmbDialupList_Click
 * reloads the fields for the chosen entry, and optType_Click enables the GPRS-only fields.
 * Setting_SaveAPN checks the fields, defines the GPRS context on the modem, rewrites the
 * connection's chat script only when its text changes, and then records the choice in several INI
 * sections.
 */
#include "DialupEntries.h"
#include "frmDialupEntry.h"
#include "frmSetting.h"
#include "frmWizard.h"

#include "desktop/PppLink.h"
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

// Opens the program INI afresh on each call and passes defaultValue through to IniFile::read,
// which fills value for the key asked.
QString frmSetting::readIni(const QString& section, const QString& key, const QString& defaultValue) const {
    QString value;
    IniFile(programIniPath(m_ctx)).read(section, key, defaultValue, value);
    return value;
}

// Returns IniFile::write's result so that Setting_SaveAPN's record lambda can collect whether
// every write succeeded.
bool frmSetting::writeDialupKey(const QString& section, const QString& key, const QString& value) {
    return IniFile(programIniPath(m_ctx)).write(section, key, value);
}

void frmSetting::fillDialupList() {
    // An empty requirement text hides the hint label; any other text is shown as it is.
    const QString missing = PppLink(m_ctx).missingRequirement();
    lblDialupHint->setText(missing);
    lblDialupHint->setVisible(!missing.isEmpty());
    const QStringList names = DialupEntries(m_ctx).names();
    cmbDialupList->clear();
    cmbDialupList->addItems(names);
    const bool any = !names.isEmpty();
    // Edit, delete, the type options and the PDP box are usable only when at least one entry
    // exists; New and Wizard stay enabled, so an empty list can still be filled.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdEdit, cmdDelete, optGSM, optGPRS, cboPDP}) w->setEnabled(any);
    // With no entries the APN field is blanked and disabled, and the method returns before
    // LastUsed is read.
    if (!any) {
        txtAPN->clear();
        txtAPN->setEnabled(false);
        labPDP->setEnabled(false);
        labAPN->setEnabled(false);
        return;
    }
    // LastUsed holds "name,TYPE": "MyNet,GPRS" splits into "MyNet" and "GPRS". value() gives an
    // empty string for a missing part, so the default yields a list with no type part.
    const QStringList lastUsed = readIni(kDialup, kLastUsed, QStringLiteral("XXX")).split(u',');
    const int index = cmbDialupList->findText(lastUsed.value(0));
    // findText gives -1 when the last-used connection is gone; the combo then has no selection and
    // nothing is loaded.
    cmbDialupList->setCurrentIndex(index);
    if (index < 0) return;
    cmbDialupList_Click();
    // The type stored with LastUsed overrides the one cmbDialupList_Click derived from the entry's
    // APN; any other type text leaves the derived type in place.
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
    // The fields are blanked first, so a GSM entry shows empty PDP and APN rather than the
    // previous entry's values.
    cboPDP->setCurrentText(QString());
    txtAPN->clear();
    const QString name = cmbDialupList->currentText();
    const QString pdp = readIni(QStringLiteral("PDP"), name, QStringLiteral("IP"));
    const QString apn = readIni(QStringLiteral("APN"), name, kNoApn);
    // An entry counts as GPRS only if its stored APN is neither missing (kNoApn) nor the literal
    // GSM marker. For example, APN "internet" gives GPRS with its stored PDP, or "IP" if none is
    // stored.
    const bool gprs = apn != kNoApn && apn != kGsm;
    if (gprs) {
        cboPDP->setCurrentText(pdp);
        txtAPN->setText(apn);
    }
    (gprs ? optGPRS : optGSM)->setChecked(true);
    optType_Click(gprs);
    // Only our own connections are changed; others (Debian's provider) are only used.
    const std::optional<DialupEntry> entry = DialupEntries(m_ctx).read(name);
    // An entry that cannot be read, or is not ours, leaves Edit and Delete disabled.
    const bool ours = entry && entry->ours;
    cmdEdit->setEnabled(ours);
    cmdDelete->setEnabled(ours);
}

void frmSetting::optType_Click(bool gprs) {
    for (QWidget* w : std::initializer_list<QWidget*>{labPDP, cboPDP, labAPN, txtAPN}) w->setEnabled(gprs);
}

void frmSetting::cmdNew_Click() {
    frmDialupEntry dialog(m_ctx, std::nullopt, this);
    // Without a modal hook no dialog is shown at all.
    if (!m_ctx.modal || m_ctx.modal->exec(dialog) != ModalHook::Accepted) return;
    // The list is rebuilt first, and then the new entry is selected by name and loaded, which
    // overrides the last-used selection fillDialupList restored.
    fillDialupList();
    cmbDialupList->setCurrentIndex(cmbDialupList->findText(dialog.entry().name));
    cmbDialupList_Click();
}

void frmSetting::cmdEdit_Click() {
    const std::optional<DialupEntry> entry = DialupEntries(m_ctx).read(cmbDialupList->currentText());
    // The check that the entry is ours is repeated here, even though cmbDialupList_Click disables
    // the button otherwise.
    if (!entry || !entry->ours || !m_ctx.modal) return;
    frmDialupEntry dialog(m_ctx, entry, this);
    // Only the selected entry's fields are reloaded; the list itself is not rebuilt.
    if (m_ctx.modal->exec(dialog) == ModalHook::Accepted) cmbDialupList_Click();
}

void frmSetting::cmdDelete_Click() {
    const QString name = cmbDialupList->currentText();
    if (name.isEmpty() || !m_ctx.prompter) return;
    const int answer =
        m_ctx.prompter->messageBox(text("MSGBOX_Delete_Dial_up_Connection") + u' ' + name + QStringLiteral(" ?"),
                                   Prompter::OkCancel | Prompter::Question, text("VANTOR_DESKMATE"));
    if (answer != Prompter::Ok) return;
    // If the removal fails, showDialupChange reports it and neither the INI nor the list is
    // touched.
    if (const DialupChange change = DialupEntries(m_ctx).remove(name); !change.ok()) {
        showDialupChange(m_ctx, change);
        return;
    }
    // When the deleted connection was the last one used, LastUsed, PDP and APN in the Dial-up
    // Connection section are blanked. The per-name PDP and APN sections are left as they are.
    if (readIni(kDialup, kLastUsed, QStringLiteral("XXX")).split(u',').value(0) == name) {
        for (const QString& key : {kLastUsed, QStringLiteral("PDP"), QStringLiteral("APN")})
            writeDialupKey(kDialup, key, QString());
    }
    fillDialupList();
}

void frmSetting::cmdWizard_Click() {
    frmWizard wizard(m_ctx, this);
    if (m_ctx.modal) m_ctx.modal->exec(wizard);
    // The list is rebuilt whatever the wizard returns, because the wizard writes entries without
    // closing itself.
    fillDialupList();
}

void frmSetting::Setting_SaveAPN() {
    // No selection gives an empty name, which cannot be saved.
    const QString name = cmbDialupList->currentIndex() < 0 ? QString() : cmbDialupList->currentText();
    if (name.isEmpty()) {
        messageKey("SETTINGS_APN_CANNOT_SAVE_DIALUP");
        return;
    }
    // The connection's chat script dials as the page says: the type, and a GPRS connection's
    // context, go into it.
    const DialupEntries entries(m_ctx);
    std::optional<DialupEntry> entry = entries.read(name);
    // A connection that is not ours is treated as absent: its chat script is never rewritten, but
    // the INI records below are still written for its name.
    if (entry && !entry->ours) entry.reset();
    // The script text from before the changes lets the write below happen only when the dialled
    // script actually differs.
    const QString dialledBefore = entry ? DialupEntries::chatScriptText(*entry) : QString();
    const bool gprs = optGPRS->isChecked();
    const QString pdp = quotableName(cboPDP->currentText().trimmed());
    const QString apn = quotableName(txtAPN->text().trimmed());
    if (gprs) {
        if (!isValidApn(pdp) || !isValidApn(apn)) {
            messageKey("FRMDIALUP_INVALID_APN", Prompter::Exclamation);
            return;
        }
        // The engine takes any answer to a command it has no routine for as success: the modem's
        // own final result decides here.
        const QString reply = TZ__send_wait_reply(
            m_ctx, QStringLiteral("at+cgdcont=1,\"") + pdp + QStringLiteral("\",\"") + apn + QStringLiteral("\"\r"), 5);
        // Success needs "OK" and no "ERROR" anywhere in the reply, so an empty reply fails too.
        if (!reply.contains(QStringLiteral("OK")) || reply.contains(QStringLiteral("ERROR"))) {
            messageKey("MSGBOX_Network_Service_Provider_did_not_response !", Prompter::Exclamation);
            return;
        }
        // Only our own entry takes the new values; the modem context is defined for any
        // connection.
        if (entry) {
            entry->gprs = true;
            entry->pdp = pdp;
            entry->apn = apn;
        }
    } else if (entry) {
        entry->gprs = false;
        // A GPRS connection made GSM has no number to dial yet: it is given in the edit dialog.
        if (!isDialableNumber(entry->number)) {
            messageKey("FRMDIALUP_INVALID_NUMBER", Prompter::Exclamation);
            return;
        }
    }
    if (entry && DialupEntries::chatScriptText(*entry) != dialledBefore) {
        if (const DialupChange change = entries.write(*entry, true); !change.ok()) {
            showDialupChange(m_ctx, change);
            return;
        }
    }
    bool saved = true;
    // saved turns false at the first failed write, yet every later write is still attempted,
    // because the write is evaluated before && saved.
    const auto record = [&](const QString& section, const QString& key, const QString& value) {
        saved = writeDialupKey(section, key, value) && saved;
    };
    if (gprs) {
        record(QStringLiteral("PDP"), name, pdp);
        record(QStringLiteral("APN"), name, apn);
        record(kDialup, kLastUsed, name + QStringLiteral(",GPRS"));
        record(kDialup, QStringLiteral("PDP"), pdp);
        record(kDialup, QStringLiteral("APN"), apn);
    } else {
        // GSM stores no PDP; cmbDialupList_Click reads the literal GSM in the per-name APN section
        // back as the GSM type.
        record(QStringLiteral("APN"), name, kGsm);
        record(kDialup, kLastUsed, name + QStringLiteral(",GSM"));
        record(kDialup, QStringLiteral("APN"), kGsm);
    }
    record(QStringLiteral("Configure"), QStringLiteral("Done"), QStringLiteral("1"));
    // Our own record of the connection the Internet and e-mail buttons bring up.
    record(QStringLiteral("Dialup"), QStringLiteral("Default"), name);
    if (!saved) {
        // The failure message names the INI path so the user can see which file could not be
        // written.
        message(
            Get_Text(m_ctx, QStringLiteral("FRMDIALUP_INI_NOT_SAVED")) + QStringLiteral("\r\r") + programIniPath(m_ctx),
            Prompter::Exclamation);
        return;
    }
    messageKey("MSGBOX_Settings_Saved");
}

}  // namespace dm
