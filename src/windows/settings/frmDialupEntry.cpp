/*
 * Edits one dial-up connection in a dialog. The constructor lays out the boxes and fills them from
 * the given entry, or from a default DialupEntry when none is given, which marks the dialog as
 * new. entry() builds the result on top of that starting entry, so fields without a box keep their
 * values. cmdOK_Click() checks the result through DialupEntries, writes it and records its type
 * before closing with accept. Any refusal or failed write shows its message and keeps the dialog
 * open.
 */
#include "frmDialupEntry.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dm {

frmDialupEntry::frmDialupEntry(Deskmate& ctx, const std::optional<DialupEntry>& entry, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_new(!entry), m_original(entry.value_or(DialupEntry{})) {
    setObjectName(QStringLiteral("frmDialupEntry"));
    setWindowTitle(text(m_new ? "FRMSETTING_cmdNew" : "FRMSETTING_cmdEdit") + QStringLiteral(" - ") +
                   text("SETTINGS_dial_up_connections"));
    // Only the Hebrew language code gets a right-to-left layout; every other language lays out
    // left to right.
    setLayoutDirection(ctx.gstrLanguageCode == QLatin1String("HEBREW") ? Qt::RightToLeft : Qt::LeftToRight);
    setMinimumWidth(380);

    auto box = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    txtName = box("txtName");
    txtNumber = box("txtNumber");
    txtAPN = box("txtAPN");
    txtUser = box("txtUser");
    txtPassword = box("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtDevice = box("txtDevice");
    cboPDP = new QComboBox(this);
    cboPDP->setObjectName(QStringLiteral("cboPDP"));
    cboPDP->setEditable(true);
    cboPDP->addItems(pdpTypes());
    optGSM = new QRadioButton(QStringLiteral("GSM"), this);
    optGSM->setObjectName(QStringLiteral("optGSM"));
    optGPRS = new QRadioButton(QStringLiteral("GPRS"), this);
    optGPRS->setObjectName(QStringLiteral("optGPRS"));
    // Only the GSM button is connected: the two buttons are exclusive, so a switch in either
    // direction toggles optGSM as well.
    connect(optGSM, &QRadioButton::toggled, this, [this] { optType_Click(); });

    auto* type = new QHBoxLayout;
    type->addWidget(optGSM);
    type->addWidget(optGPRS);
    type->addStretch();
    auto* form = new QFormLayout;
    const auto row = [&](const char* key, QWidget* field) {
        auto* label = new QLabel(text(key), this);
        label->setBuddy(field);
        field->setAccessibleName(label->text());
        form->addRow(label, field);
    };
    row("FRMDIALUP_lblName", txtName);
    form->addRow(new QLabel(text("FRMSETTING_labNetworkType"), this), type);
    row("FRMDIALUP_lblNumber", txtNumber);
    row("FRMSETTING_labPDP", cboPDP);
    row("FRMSETTING_labAPN", txtAPN);
    row("FRMDIALUP_lblUser", txtUser);
    row("FRMDIALUP_lblPassword", txtPassword);
    row("FRMDIALUP_lblDevice", txtDevice);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(text("FRMOK_cmdOk"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(text("FRMCANCEL_cmdcancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    const DialupEntry& e = m_original;
    txtName->setText(e.name);
    // An edit is written with replace set, to the files of the name it was read under, so that
    // name cannot be changed here.
    txtName->setReadOnly(!m_new);
    (e.gprs ? optGPRS : optGSM)->setChecked(true);
    txtNumber->setText(e.number);
    cboPDP->setCurrentText(e.pdp);
    txtAPN->setText(e.apn);
    txtUser->setText(e.user);
    txtPassword->setText(e.password);
    const QString device = modemDevice(ctx);
    // The device falls back in order: the entry's own device, then the modem's COM port device
    // from modemDevice(), then /dev/modem when neither is known.
    txtDevice->setText(!e.device.isEmpty() ? e.device : device.isEmpty() ? QStringLiteral("/dev/modem") : device);
    // This call is needed even after setChecked. A GPRS entry checks optGPRS while optGSM stays
    // unchecked, so no toggled signal fires, and without this call the number box would stay
    // enabled.
    optType_Click();
    SetWindowCharSet(ctx, this);
}

QString frmDialupEntry::text(const char* key) const {
    return Get_Text(m_ctx, QLatin1String(key));
}

void frmDialupEntry::optType_Click() {
    const bool gprs = optGPRS->isChecked();
    txtNumber->setEnabled(!gprs);
    cboPDP->setEnabled(gprs);
    txtAPN->setEnabled(gprs);
}

DialupEntry frmDialupEntry::entry() const {
    DialupEntry e = m_original;
    e.name = txtName->text().trimmed();
    e.gprs = optGPRS->isChecked();
    e.number = txtNumber->text().trimmed();
    e.pdp = cboPDP->currentText().trimmed();
    e.apn = txtAPN->text().trimmed();
    e.user = txtUser->text().trimmed();
    // The password is the only field that is not trimmed, so leading or trailing spaces stay part
    // of it.
    e.password = txtPassword->text();
    e.device = txtDevice->text().trimmed();
    return e;
}

void frmDialupEntry::cmdOK_Click() {
    const DialupEntry e = entry();
    const DialupEntries entries(m_ctx);
    DialupChange change = entries.refusal(e);
    // For a new connection, a name already in use is refused with FRMDIALUP_EXISTS before anything
    // is written. An edit skips this check because it replaces its own files.
    if (change.ok() && m_new && entries.exists(e.name)) change.key = QStringLiteral("FRMDIALUP_EXISTS");
    if (change.ok()) change = entries.write(e, !m_new);
    if (!change.ok()) {
        showDialupChange(m_ctx, change);
        return;
    }
    // The type goes to TM4470.ini only after the files were written, so a refused or failed write
    // records nothing.
    recordConnectionType(m_ctx, e);
    accept();
}

}  // namespace dm
