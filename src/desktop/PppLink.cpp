/*
 * Runs a dial-up link through pon and poff via ctx.launcher. It shows progress on the modem status
 * line and reports problems in ctx.prompter message boxes, with texts from Get_Text.
 * missingRequirement checks for pon and for the dip and dialout groups. bringUp runs pon with
 * updetach; on failure it reports pppd's last lines and calls hangUp. offerHangUp works on its
 * own: it finds a pppd still running and offers to stop it.
 */
#include "PppLink.h"

#include "link/ModemUi.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "platform/Launcher.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/ProgramIni.h"

namespace dm {

namespace {

const QString kModule = QStringLiteral("PppLink");
// poff gets at most 15 seconds.
constexpr int kPoffBoundMs = 15000;

// The last lines pppd wrote: its own account of why the link did not come up.
QString lastLines(const QString& output, int count) {
    // Blank lines are dropped and the rest trimmed. With count 3 and five lines, lines three to
    // five are joined with CR; fewer lines are all kept.
    QStringList lines;
    for (const QString& line : output.split(u'\n'))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    // qMax keeps the start at 0 when there are fewer lines than count.
    return lines.mid(qMax(0, int(lines.size()) - count)).join(u'\r');
}

}  // namespace

QString PppLink::text(const char* key) const {
    return Get_Text(m_ctx, QLatin1String(key));
}

void PppLink::show(const QString& message) {
    // Without a prompter the message is dropped.
    if (m_ctx.prompter) m_ctx.prompter->messageBox(message, Prompter::Exclamation, text("VANTOR_DESKMATE"));
}

QString PppLink::missingRequirement() {
    // Without a launcher nothing can be checked, so nothing is reported missing.
    if (!m_ctx.launcher) return QString();
    Launcher& launcher = *m_ctx.launcher;
    if (launcher.findProgram(QStringLiteral("pon")).isEmpty()) return text("DIALUP_NEEDS_PPP");
    QStringList groups;
    // Each group the user lacks gets its own adduser command. With only dialout missing, the
    // message names "dialout" and shows "sudo adduser $USER dialout" between CRs.
    for (const QString& group : {QStringLiteral("dip"), QStringLiteral("dialout")})
        if (!launcher.memberOf(group)) groups << group;
    if (groups.isEmpty()) return QString();
    QStringList commands;
    for (const QString& group : groups) commands << QStringLiteral("sudo adduser $USER ") + group;
    return text("DIALUP_NEEDS_GROUPS").arg(groups.join(QStringLiteral(", ")), u'\r' + commands.join(u'\r') + u'\r');
}

bool PppLink::bringUp(const QString& name) {
    ModemUi& ui = modemUi(m_ctx);
    const QString connecting = text("STA_DIALUP_CONNECTING").arg(name);
    ui.setStatus(connecting);
    // The bound is passed in milliseconds (90000). The callback appends the elapsed seconds to the
    // status, for example "… 12 s".
    const ProcessResult r = m_ctx.launcher->runProgram(
        QStringLiteral("pon"), {name, QStringLiteral("updetach")}, {}, kBoundSeconds * 1000,
        [&](int seconds) { ui.setStatus(connecting + QStringLiteral(" %1 s").arg(seconds)); });
    // The status line is cleared whatever the outcome.
    ui.setStatus(QString());
    if (r.started && r.finished && r.exitCode == 0) return true;
    QString reason;
    // If pon did not start, the ppp package is reported missing. If it ran past the bound, the
    // timeout message is shown. Otherwise pppd's last three lines are the reason.
    if (!r.started)
        reason = text("DIALUP_NEEDS_PPP");
    else if (!r.finished)
        reason = text("DIALUP_NO_LINK_IN_TIME").arg(kBoundSeconds);
    else
        reason = lastLines(r.output, 3);
    // A failure with no output still gets a reason, for example "pppd: 2".
    if (reason.isEmpty()) reason = QStringLiteral("pppd: %1").arg(r.exitCode);
    gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("bringUp"),
                       {r.exitCode, kModule, QStringLiteral("pon ") + name + QStringLiteral(": ") + reason});
    show(text("DIALUP_FAILED").arg(name) + QStringLiteral("\r\r") + reason);
    // pppd may still be dialling (persist, or killed at the bound): the modem must be free.
    if (r.started) hangUp(name);
    return false;
}

void PppLink::hangUp(const QString& name) {
    m_ctx.launcher->runProgram(QStringLiteral("poff"), {name}, {}, kPoffBoundMs);
}

bool PppLink::offerHangUp() {
    if (!m_ctx.launcher || !m_ctx.prompter) return false;
    Launcher& launcher = *m_ctx.launcher;
    if (launcher.findProgram(QStringLiteral("pon")).isEmpty()) return false;
    const ProcessResult running = launcher.runProgram(QStringLiteral("pidof"), {QStringLiteral("pppd")}, {}, 5000);
    // pidof exits with 0 only when it found a pppd. Any other exit, or a timeout, means nothing is
    // offered.
    if (!running.finished || running.exitCode != 0) return false;
    QString name;
    // The peer name comes from Dialup/Default; an empty one leads to "poff -a" below.
    IniFile(programIniPath(m_ctx)).read(QStringLiteral("Dialup"), QStringLiteral("Default"), QString(), name);
    const int answer = m_ctx.prompter->messageBox(text("DIALUP_STILL_UP"), Prompter::Question | Prompter::YesNo,
                                                  text("VANTOR_DESKMATE"));
    if (answer != Prompter::Yes) return false;
    // Without a name of ours, every link pppd holds: the program cannot tell which has the modem.
    launcher.runProgram(QStringLiteral("poff"), {name.isEmpty() ? QStringLiteral("-a") : name}, {}, kPoffBoundMs);
    return true;
}

}  // namespace dm
