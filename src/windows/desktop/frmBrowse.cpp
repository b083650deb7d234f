/*
 * Dialog that picks the fax program and starts it. The path comes from the settings or from
 * Browse. OK checks the path, closes the modem when its state is 0, remembers the path if it names
 * a file and starts the program, then accepts and calls endProgram. A failed start or Cancel calls
 * takeModemBack instead, leaving the opener to restore the modem.
 */
#include "frmBrowse.h"

#include "gsm/ModemInit.h"
#include "platform/Deskmate.h"
#include "platform/Launcher.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"
#include "store/clsWMSetting.h"
#include "windows/DialogRows.h"
#include "windows/phonebook/Direction.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dm {

frmBrowse::frmBrowse(Deskmate& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmBrowse"));
    setWindowTitle(Get_Text(ctx, QStringLiteral("FRMBROWSE_frmBrowse")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    const FileRow file = addFileRow(ctx, this, layout, QStringLiteral("lblfile"));
    lblfile = file.label;
    txtPath = file.path;
    cmdBrowse = file.browse;
    // Without a settings object the path starts empty.
    if (ctx.gclsSetting) txtPath->setText(ctx.gclsSetting->FaxApp());
    layout->addStretch();

    const OkCancelRow buttons = addOkCancelRow(ctx, this, layout);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setMinimumWidth(460);
    setLanguageDirection(ctx, this);
    SetWindowCharSet(ctx, this);
}

void frmBrowse::cmdBrowse_Click() {
    const QString path = m_ctx.prompter->openFileName(Get_Text(m_ctx, QStringLiteral("FRMBROWSE_strMsg_fileheader")),
                                                      QStringLiteral("Programs (*)"));
    // An empty result, as from a cancelled file dialog, keeps the path already in the field.
    if (!path.isEmpty()) txtPath->setText(path);
}

void frmBrowse::cmdOK_Click() {
    const QString path = txtPath->text().trimmed();
    if (path.isEmpty()) {
        m_ctx.prompter->messageBox(Get_Text(m_ctx, QStringLiteral("FRMBROWSE_strMsg_file")), Prompter::Exclamation,
                                   Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")));
        return;
    }
    if (m_ctx.gintModemState == 0) {
        // The fax program finds the modem at its automatic baud rate.
        m_ctx.gblnResetBaudOnClose = true;
        // If the modem cannot be closed (result 0), nothing is started and the dialog stays open.
        if (ModemInit(m_ctx).Modem_CloseModem() == 0) return;
    }
    // Only a path naming an existing file is stored, both on the settings object and through
    // UpdateFaxApp.
    if (QFileInfo(path).isFile() && m_ctx.gclsSetting) {
        m_ctx.gclsSetting->setFaxApp(path);
        m_ctx.gclsSetting->UpdateFaxApp(path);
    }
    if (!m_ctx.launcher->startProgram(path, {})) {
        m_ctx.prompter->messageBox(
            QStringLiteral("Cannot find the file (or one of its components). Make sure the path and filename are "
                           "correct and that all the required libraries are available."),
            Prompter::Exclamation, QStringLiteral("File Not Found"));
        // The dialog stays open after a failed start so another path can be tried.
        if (takeModemBack) takeModemBack();
        return;
    }
    // The dialog is accepted before endProgram runs.
    accept();
    if (endProgram) endProgram();
}

void frmBrowse::cmdCancel_Click() {
    if (takeModemBack) takeModemBack();
    reject();
}

}  // namespace dm
