#include "DesktopWindows.h"

#include "frmBrowse.h"
#include "gsm/AtText.h"
#include "link/tz_sdk.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "platform/LibFunction.h"
#include "platform/ModalHook.h"
#include "platform/Prompter.h"
#include "shell/frmPanel.h"
#include "store/ProgramIni.h"
#include "windows/settings/DialupEntries.h"
#include "windows/settings/SettingsWindows.h"

namespace dm {

namespace {

const QString kDialup = QStringLiteral("Dial-up Connection");
const QString kNotDefined = QStringLiteral("Network Not Defined");

}  // namespace

DesktopLaunch::DesktopLaunch(Deskmate& ctx, frmPanel& panel) : winCall(ctx), m_ctx(ctx), m_panel(panel) {}

void DesktopLaunch::openDialupSettings() {
    openSettingsWindow(m_ctx, m_panel, true);
}

bool DesktopLaunch::confirmConnection() {
    const IniFile ini(programIniPath(m_ctx));
    QString lastUsed;
    const int length = ini.read(kDialup, QStringLiteral("LastUsed"), kNotDefined, lastUsed);
    const auto text = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    if (length == kNotDefined.size()) {
        m_ctx.prompter->messageBox(text("MODEM_SETUP_MSG"), Prompter::Information,
                                   text("FIRST_TIME_MODEM_SETUP_TITLE"));
        openDialupSettings();
        return false;
    }
    QString pdp;
    QString apn;
    if (length != 0) {
        gstrConnectionName = lastUsed.section(u',', 0, 0);
        ini.read(QStringLiteral("PDP"), gstrConnectionName, QStringLiteral("PDP Not Defined"), pdp);
        ini.read(QStringLiteral("APN"), gstrConnectionName, QStringLiteral("APN Not Defined"), apn);
    }
    const bool gprs = apn != QLatin1String("GSM");
    QString question = text("MSGBOX_Program_will_use_your") + QStringLiteral("\r\r") +
                       text(gprs ? "MSGBOX_GPRS_Dial_up_connection" : "MSGBOX_GSM_Dial_up_connection") + u' ' +
                       gstrConnectionName;
    if (gprs) question += QStringLiteral("\rPDP: ") + pdp + QStringLiteral("     APN: ") + apn;
    question += QStringLiteral("\r\r") + text("MSGBOX_Do_you_wish_to_use_this_Dial_up_Connection");
    if (m_ctx.prompter->messageBox(question, Prompter::Information | Prompter::YesNo, text("VANTOR_DESKMATE")) !=
        Prompter::Yes) {
        openDialupSettings();
        return false;
    }
    if (gprs) {
        // The values come from a file the user can edit: nothing in them may end the command.
        if (!isValidApn(pdp) || !isValidApn(apn)) {
            m_ctx.prompter->messageBox(text("FRMDIALUP_INVALID_APN"), Prompter::Exclamation, text("VANTOR_DESKMATE"));
            return false;
        }
        const QString reply = TZ__send_wait_reply(
            m_ctx, QStringLiteral("at+cgdcont=1,\"") + pdp + QStringLiteral("\",\"") + apn + QStringLiteral("\"\r"), 5);
        if (!reply.contains(QStringLiteral("OK")) || reply.contains(QStringLiteral("ERROR"))) return false;
    }
    // Our own record of the connection the launchers bring up.
    makeProgramIniWritable(m_ctx);
    IniFile(programIniPath(m_ctx)).write(QStringLiteral("Dialup"), QStringLiteral("Default"), gstrConnectionName);
    return true;
}

void DesktopLaunch::ended(bool started) {
    if (started) {
        if (m_panel.endProgram) m_panel.endProgram();
    } else {
        winCall.takeModemBack();
    }
}

void DesktopLaunch::launch(Program program) {
    if (!confirmConnection()) return;
    // pon is handed the name as one argument; a name it would take for an option is not passed.
    const QString peer = isValidConnectionName(gstrConnectionName) ? gstrConnectionName : QString();
    ended(program == Program::Browser ? winCall.WinCall_StartInternetExplorer(peer)
                                      : winCall.WinCall_StartDefaultEmail());
}

void DesktopLaunch::ssrInternet_Click() {
    launch(Program::Browser);
}

void DesktopLaunch::ssrEmail_Click() {
    launch(Program::Email);
}

void DesktopLaunch::ssrFax_Click() {
    frmBrowse window(m_ctx, &m_panel);
    window.endProgram = [this] { ended(true); };
    window.takeModemBack = [this] { winCall.takeModemBack(); };
    m_ctx.modal->exec(window);
}

std::shared_ptr<DesktopLaunch> installDesktopWindows(Deskmate& ctx, frmPanel& panel) {
    auto launch = std::make_shared<DesktopLaunch>(ctx, panel);
    panel.startInternet = [launch] { launch->ssrInternet_Click(); };
    panel.startEmail = [launch] { launch->ssrEmail_Click(); };
    panel.startFax = [launch] { launch->ssrFax_Click(); };
    return launch;
}

}  // namespace dm
