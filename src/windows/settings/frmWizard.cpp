/*
 * Offers a dialog that creates a dial-up connection for a provider picked from the list kept in
 * Wizard.ini in the program folder. The constructor lays out the widgets and calls Form_Load,
 * which fills in the texts and the provider list. cmdCreate_Click builds a DialupEntry from
 * Wizard.ini and the provider's own "<name>.txt" file, asks before replacing an existing
 * connection, writes the entry through DialupEntries, and marks configuration done in the program
 * INI. The dialog stays open after a creation; only Close rejects it.
 */
#include "frmWizard.h"

#include "DialupEntries.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"
#include "store/ProgramIni.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dm {

frmWizard::frmWizard(Deskmate& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmWizard"));
    // The Hebrew interface is laid out right to left.
    setLayoutDirection(ctx.gstrLanguageCode == QLatin1String("HEBREW") ? Qt::RightToLeft : Qt::LeftToRight);
    setMinimumWidth(360);
    labDialupList = new QLabel(this);
    labDialupList->setObjectName(QStringLiteral("labDialupList"));
    cmbDialupList = new QComboBox(this);
    cmbDialupList->setObjectName(QStringLiteral("cmbDialupList"));
    labDialupList->setBuddy(cmbDialupList);
    cmdCreate = new QPushButton(this);
    cmdCreate->setObjectName(QStringLiteral("cmdCreate"));
    cmdCreate->setDefault(true);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    // No code here calls accept, so the dialog ends only through Close or by being shut.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreate);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labDialupList);
    layout->addWidget(cmbDialupList);
    layout->addStretch();
    layout->addLayout(buttons);
    Form_Load();
}

QString frmWizard::text(const char* key) const {
    return Get_Text(m_ctx, QLatin1String(key));
}

QString frmWizard::wizardValue(const QString& section, const QString& key, const QString& defaultValue) const {
    QString value;
    IniFile(QDir(m_ctx.programFolder).filePath(QStringLiteral("Wizard.ini"))).read(section, key, defaultValue, value);
    return value;
}

void frmWizard::Form_Load() {
    // Called before this dialog's write to the program INI in cmdCreate_Click.
    makeProgramIniWritable(m_ctx);
    SetWindowCharSet(m_ctx, this);
    setWindowTitle(text("Network_Connection_Wizard"));
    labDialupList->setText(text("FRMWIZARD_labDialupList"));
    cmbDialupList->setAccessibleName(labDialupList->text());
    cmdCreate->setText(text("FRMWIZARD_cmdCreate"));
    cmdClose->setText(text("FRMWIZARD_cmdClose"));
    // The default text converts to 0 with toInt, which leaves the list empty. For example, Count=3
    // reads the provider keys 1 through 3.
    const int count =
        wizardValue(QStringLiteral("Provider"), QStringLiteral("Count"), QStringLiteral("Count not defined")).toInt();
    cmbDialupList->clear();
    for (int i = 1; i <= count; ++i)
        cmbDialupList->addItem(
            wizardValue(QStringLiteral("Provider"), QString::number(i), QStringLiteral("Telco not defined")));
    // Nothing is preselected, so cmdCreate_Click requires the user to pick a provider.
    cmbDialupList->setCurrentIndex(-1);
}

void frmWizard::cmdCreate_Click() {
    if (cmbDialupList->currentIndex() < 0) {
        gFunct_DispMsg(m_ctx, text("PLEASE_SELECT_A_SERVICE_PROVIDER"), Prompter::Exclamation, 1);
        return;
    }
    DialupEntry entry;
    entry.name = cmbDialupList->currentText();
    // The provider name becomes the connection name and also the base of a file name below, so it
    // is checked first.
    if (!isValidConnectionName(entry.name)) {
        gFunct_DispMsg(m_ctx, text("FRMDIALUP_INVALID_NAME"), Prompter::Exclamation, 1);
        return;
    }
    // The provider's lines of a peer file; a file without Count gives none.
    const IniFile lines(QDir(m_ctx.programFolder).filePath(entry.name + QStringLiteral(".txt")));
    QString countText;
    lines.read(entry.name, QStringLiteral("Count"), QStringLiteral("0"), countText);
    entry.extraLines.clear();
    // A Count that is not a number gives 0, so no lines are read. Each line read is handed to
    // takePeerLine.
    for (int i = 1; i <= countText.toInt(); ++i) {
        QString line;
        lines.read(entry.name, QString::number(i), QString(), line);
        entry.takePeerLine(line);
    }
    // A provider without its PDP type gets the usual one, which the modem then also defines.
    entry.pdp = wizardValue(QStringLiteral("PDP"), entry.name, QStringLiteral("IP"));
    entry.apn = wizardValue(QStringLiteral("APN"), entry.name, QStringLiteral("PDP not defined"));
    // Only the literal GSM APN makes a GSM entry; a missing APN gets the default text, which
    // counts as GPRS. A dial number is read only for GSM entries.
    entry.gprs = entry.apn != QLatin1String("GSM");
    if (!entry.gprs) entry.number = wizardValue(QStringLiteral("Number"), entry.name, QString());
    const QString device = modemDevice(m_ctx);
    // When modemDevice gives an empty string, /dev/modem is used.
    entry.device = device.isEmpty() ? QStringLiteral("/dev/modem") : device;

    // A connection of the provider's name is replaced only when the user says so, and keeps the
    // login the user gave it.
    const DialupEntries entries(m_ctx);
    const std::optional<DialupEntry> existing = entries.read(entry.name);
    if (existing) {
        // Without a prompter the answer is No, so an existing connection is never replaced without
        // being asked.
        const int answer = m_ctx.prompter ? m_ctx.prompter->messageBox(text("FRMDIALUP_REPLACE").arg(entry.name),
                                                                       Prompter::Question | Prompter::YesNo,
                                                                       text("MSGBOX_Creat_New_Connection"))
                                          : int(Prompter::No);
        if (answer != Prompter::Yes) return;
        if (!existing->user.isEmpty()) entry.user = existing->user;
        if (!existing->password.isEmpty()) entry.password = existing->password;
    }
    // The second argument is true exactly when a connection of this name already exists.
    if (const DialupChange change = entries.write(entry, existing.has_value()); !change.ok()) {
        showDialupChange(m_ctx, change);
        return;
    }
    recordConnectionType(m_ctx, entry);
    // The Configure/Done key is written here just as Setting_SaveAPN writes it, but this call's
    // result is not checked.
    IniFile(programIniPath(m_ctx)).write(QStringLiteral("Configure"), QStringLiteral("Done"), QStringLiteral("1"));
    if (m_ctx.prompter)
        m_ctx.prompter->messageBox(text("MSGBOX_Dial_up_Connection_Created"), Prompter::Information,
                                   text("MSGBOX_Creat_New_Connection"));
}

}  // namespace dm
