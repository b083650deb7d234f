/*
 * Starts the desktop's browser, e-mail or fax program for the panel, whose three launcher hooks
 * installDesktopWindows binds to one shared DesktopLaunch. Browser and e-mail run through launch:
 * confirmConnection checks and confirms the last used dial-up connection and, for GPRS, sets the
 * modem's PDP context. Only when it returns true does WinCall start the program. ended then ends
 * this program after a start, or takes the modem back after a failed one, and the fax dialog gets
 * those same two endings as hooks.
 */
#include "DesktopWindows.h"

#include "desktop/PppLink.h"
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
    const auto firstTime = [&] {
        m_ctx.prompter->messageBox(text("MODEM_SETUP_MSG"), Prompter::Information,
                                   text("FIRST_TIME_MODEM_SETUP_TITLE"));
        openDialupSettings();
        return false;
    };
    // read returns the length of the value it yields, so a length equal to the default's means
    // LastUsed was taken as unset, and the user is sent to the first-time setup.
    if (length == kNotDefined.size()) return firstTime();
    // A missing requirement is only reported; the settings window is not opened.
    if (const QString missing = PppLink(m_ctx).missingRequirement(); !missing.isEmpty()) {
        m_ctx.prompter->messageBox(missing, Prompter::Exclamation, text("VANTOR_DESKMATE"));
        return false;
    }
    // A connection deleted since it was chosen (here or by hand) is no choice at all.
    gstrConnectionName = lastUsed.section(u',', 0, 0);
    // Only the text before the first comma of LastUsed is the name, e.g. "Office,1" gives
    // "Office".
    if (!DialupEntries(m_ctx).exists(gstrConnectionName)) return firstTime();
    QString pdp;
    QString apn;
    ini.read(QStringLiteral("PDP"), gstrConnectionName, QStringLiteral("PDP Not Defined"), pdp);
    ini.read(QStringLiteral("APN"), gstrConnectionName, QStringLiteral("APN Not Defined"), apn);
    // An APN of "GSM" marks a GSM data connection; every other value, the default "APN Not
    // Defined" included, counts as GPRS.
    const bool gprs = apn != QLatin1String("GSM");
    QString question = text("MSGBOX_Program_will_use_your") + QStringLiteral("\r\r") +
                       text(gprs ? "MSGBOX_GPRS_Dial_up_connection" : "MSGBOX_GSM_Dial_up_connection") + u' ' +
                       gstrConnectionName;
    if (gprs) question += QStringLiteral("\rPDP: ") + pdp + QStringLiteral("     APN: ") + apn;
    question += QStringLiteral("\r\r") + text("MSGBOX_Do_you_wish_to_use_this_Dial_up_Connection");
    // Any answer but Yes opens the dial-up settings so another connection can be chosen.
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
        // With PDP "IP" and APN "internet" the command is at+cgdcont=1,"IP","internet" ending in a
        // carriage return. A reply without OK, or with ERROR, stops the launch with no message.
        const QString reply = TZ__send_wait_reply(
            m_ctx, QStringLiteral("at+cgdcont=1,\"") + pdp + QStringLiteral("\",\"") + apn + QStringLiteral("\"\r"), 5);
        if (!reply.contains(QStringLiteral("OK")) || reply.contains(QStringLiteral("ERROR"))) return false;
    }
    // Our own record of the connection the launchers bring up: start-up hangs it up when pppd
    // still holds the modem.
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
    // The WinCall start result decides the ending: true ends this program, false takes the modem
    // back.
    ended(program == Program::Browser ? winCall.WinCall_StartInternetExplorer(gstrConnectionName)
                                      : winCall.WinCall_StartDefaultEmail(gstrConnectionName));
}

void DesktopLaunch::ssrInternet_Click() {
    launch(Program::Browser);
}

void DesktopLaunch::ssrEmail_Click() {
    launch(Program::Email);
}

void DesktopLaunch::ssrFax_Click() {
    // The fax path confirms no connection; frmBrowse closes the modem itself and calls these hooks
    // from its OK and cancel paths.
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
