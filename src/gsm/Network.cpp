/*
 * Drives the modem's network commands: reading and selecting the operator, scanning for operators,
 * GPRS registration and attach, and parsing the registration, GPRS and signal-strength answers.
 * Senders go through Modem::Modem_SendCmdWaitReply. The response routines take the reply text,
 * parse it, store the result in the shared clsWMModem (m_ctx.gclsModem) and show it through
 * ModemUi. Answers that take long, such as a manual selection or a scan, are awaited by
 * waitForAnswer, which keeps reading replies under the command's header. As in the rest of the
 * engine, -1 means done or true and 0 means failed or not yet complete.
 */
#include "Network.h"

#include "link/Modem.h"
#include "link/ModemReplies.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <algorithm>
#include <cstdlib>

namespace dm {

namespace {

const QString kOk = QStringLiteral("\r\nOK");
const QString kCopsTag = QStringLiteral("+COPS:");
const QString kScanHeader = QStringLiteral("AT+COPS=?\r");
const QString kGprsQuery = QStringLiteral("AT+CGREG?\r");
// Also the wait applied after an automatic selection, since both go through the same path.
constexpr int kSelectLimitSecs = 60;  // a network search for a manual selection takes that long
constexpr int kAttachLimitSecs = 3;

// True only for a non-empty run of ASCII digits: "20801" passes, while "", "208 01" and "+20801"
// fail.
bool isDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

Network::Network(Deskmate& ctx) : m_ctx(ctx) {}

// Returns -1 as soon as a read returns -1. A command error gives 0 and is cleared so it does not
// leak into the next command. Running past limitSecs also gives 0. The header is set again before
// every read, so each reply is handled as an answer to this command.
int16_t Network::waitForAnswer(const QString& header, int limitSecs) {
    Modem modem(m_ctx);
    const qint64 start = m_ctx.clock->seconds();
    for (;;) {
        m_ctx.gclsModem->strSendCmdHdr = header;
        if (modem.Modem_ReadProcessReply() == -1) return -1;
        if (m_ctx.gblnCmdError) {
            m_ctx.gblnCmdError = false;
            return 0;
        }
        // The absolute difference means a clock that stepped backwards still counts towards the
        // limit instead of stretching the wait.
        if (std::llabs(m_ctx.clock->seconds() - start) >= limitSecs) return 0;
    }
}

// "AT+COPS=3,0;+COPS?" first sets the long alphanumeric name format and then asks for the
// operator. Any key other than the two known ones gives 0 without sending anything.
int16_t Network::Modem_NetworkOperator(const QString& key, bool manual, const QString& operatorCode) {
    Modem modem(m_ctx);
    if (key == QStringLiteral("KEY_CURRENT"))
        return modem.Modem_SendCmdWaitReply(QStringLiteral("AT+COPS=3,0;+COPS?\r"));
    if (key != QStringLiteral("KEY_NEW")) return 0;
    const QString code = operatorCode.trimmed();
    // A manual selection needs a numeric code after trimming. Without one nothing is sent.
    if (manual && !isDigits(code)) return 0;
    const QString header = QStringLiteral("AT+COPS=");
    // Cleared before sending, so an error left over from an earlier command is not taken as this
    // one's.
    m_ctx.gblnCmdError = false;
    // The operator is a string parameter and goes in quotes.
    const int16_t r = modem.Modem_SendCmdWaitReply(
        header, manual ? QStringLiteral("1,2,\"") + code + QStringLiteral("\"\r") : QStringLiteral("0\r"));
    if (r == -1) return -1;
    if (m_ctx.gblnCmdError) {
        m_ctx.gblnCmdError = false;
        return 0;
    }
    // The command was accepted, so the network search itself is awaited, for up to 60 seconds.
    return waitForAnswer(header, kSelectLimitSecs);
}

int16_t Network::Modem_NetworkOperResponse(const QString& reply) {
    if (Modem(m_ctx).Modem_CheckResponse(reply, QStringLiteral(" ERROR")) > 0) return 0;
    clsWMModem& modem = *m_ctx.gclsModem;
    const std::optional<OperatorAnswer> answer = parseOperator(reply);
    // A selection is answered with a plain OK.
    if (!answer && reply.contains(kOk)) return -1;
    if (answer) modem.intNetworkMode = answer->mode;
    // A reply that is neither an error nor a bare OK and cannot be parsed lands here as well, with
    // the same message.
    if (!answer || answer->name.isEmpty()) {
        m_ctx.gstrMsg = Get_Text(m_ctx, QStringLiteral("Network_Operator_Name_not_found"));
        gFunct_DispMsg(m_ctx, m_ctx.gstrMsg, 48, 2);
        return 0;
    }
    // A numeric answer such as "20801" is first turned into a name with "AT+WOPN".
    const QString name = convertOperatorName(answer->numeric ? Modem_GetOperatorName(answer->name) : answer->name);
    modem.strNetworkOper = name;
    // Registration states 1 (home) and 5 (roaming) show the name on the panel. Any other state
    // blanks it, but the name is still kept in strNetworkOper.
    const bool registered = modem.strIMSIAttachStatus == QStringLiteral("+CREG: 0,5") ||
                            modem.strIMSIAttachStatus == QStringLiteral("+CREG: 0,1");
    modemUi(m_ctx).setOperatorName(registered ? name : QString());
    // A parsed answer without its final OK is stored but reported as incomplete.
    return reply.contains(kOk) ? -1 : 0;
}

QString Network::Modem_GetOperatorName(const QString& code) {
    if (!isDigits(code)) return {};
    // Cleared first, so a lookup that fills in nothing returns empty instead of the previous name.
    m_ctx.gstrOperLongName.clear();
    Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+WOPN=0,"), code + u'\r');
    return m_ctx.gstrOperLongName;
}

int16_t Network::Modem_GetHomeNetworkList() {
    // Emptied before sending, so the response routine gathers only this scan's pieces.
    m_ctx.gstrNetworkList.clear();
    m_ctx.gblnCmdError = false;
    if (Modem(m_ctx).Modem_SendCmdWaitReply(kScanHeader) == -1) return -1;
    if (m_ctx.gblnCmdError) return 0;
    return waitForAnswer(kScanHeader, kScanLimitSecs);
}

int16_t Network::Modem_GetHomeNetworkListResponse(const QString& reply) {
    QString& list = m_ctx.gstrNetworkList;
    // The scan's answer comes in pieces cut anywhere, "+COPS:" itself included: every piece since
    // the scan was sent is kept, and the answer is looked for in all of them together.
    list += reply;
    // The error may follow pieces of the answer already collected; it is looked for in the new
    // piece too.
    Modem modem(m_ctx);
    if (modem.Modem_CheckResponse(reply, QStringLiteral(" ERROR")) > 0 ||
        modem.Modem_CheckResponse(list, QStringLiteral(" ERROR")) > 0) {
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_LOAD_NETWORK_ERROR")), 48, 1);
        list.clear();
        m_ctx.gclsModem->strSendCmdHdr.clear();
        return 0;
    }
    const qsizetype tag = list.indexOf(kCopsTag);
    // Waits for both "+COPS:" and an OK after it. Pieces such as "…+CO" and "PS: (2,…)…\r\nOK"
    // only match once they are joined.
    if (tag < 0 || list.indexOf(kOk, tag) < 0) return 0;
    const int16_t r = Modem_ExtractNetworkName(list);
    list.clear();
    if (r == 0) return 0;
    // Clearing the header marks the scan as answered. After a parse that found the list
    // incomplete, the header stays set.
    m_ctx.gclsModem->strSendCmdHdr.clear();
    return -1;
}

int16_t Network::Modem_ExtractNetworkName(const QString& reply) {
    QList<NetworkOperator> operators;
    // The window's list is rebuilt from whatever was parsed, even when the answer was incomplete.
    const bool complete = parseOperatorList(reply, operators);
    ModemUi& ui = modemUi(m_ctx);
    ui.clearNetworkList();
    for (const NetworkOperator& op : operators) ui.addNetworkOperator(op);
    return complete ? -1 : 0;
}

int16_t Network::Modem_GPRS_RegistrationQuery() {
    return Modem(m_ctx).Modem_SendCmdWaitReply(kGprsQuery);
}

// Repeats "AT+CGATT=1" until a reply returns -1 or 3 seconds pass. gblnGPRSAttached follows the
// latest attempt.
int16_t Network::Global_GSMRegistered_GPRSNetworkAttach() {
    Modem modem(m_ctx);
    const qint64 start = m_ctx.clock->seconds();
    int16_t r = 0;
    do {
        r = modem.Modem_SendCmdWaitReply(QStringLiteral("AT+CGATT=1\r"));
        m_ctx.gblnGPRSAttached = r != 0;
    } while (r != -1 && std::llabs(m_ctx.clock->seconds() - start) < kAttachLimitSecs);
    // Messages over the circuit-switched service when it is there, over GPRS otherwise.
    modem.Modem_SendCmdWaitReply(QStringLiteral("AT+CGSMS=3\r"));
    return r == -1 ? -1 : 0;
}

int16_t Network::Modem_GSM_RegistrationStatus(const QString& reply) {
    // Stored as parsed. Other routines compare it with "+CREG: 0,1" and "+CREG: 0,5".
    m_ctx.gclsModem->strIMSIAttachStatus = parseRegistration(reply);
    return -1;
}

int16_t Network::Modem_GPRS_AttachStatus(const QString& reply) {
    // Without a parsable answer, the position of " ERROR" is the result, which is non-zero only
    // when the modem reported an error.
    if (const std::optional<int16_t> r = parseGprsRegistration(reply)) return *r;
    return static_cast<int16_t>(Modem(m_ctx).Modem_CheckResponse(reply, QStringLiteral(" ERROR")));
}

int16_t Network::Modem_SignalStrength(const QString& reply) {
    // p is where "+CSQ:" starts, and the value is parsed from there.
    const int p = Modem(m_ctx).Modem_CheckResponse(reply, QStringLiteral("+CSQ:"));
    if (p > 0 && !m_ctx.gblnCmdError) {
        if (const std::optional<QString> value = parseSignalValue(reply, p)) modemUi(m_ctx).Panel_PaintAntenna(*value);
    }
    return -1;
}

void Network::tmrGPRS_Timer(TimerState& tmrGPRS) {
    // The tick does nothing while dialling or a phonebook transfer runs, so its commands never
    // interleave with theirs.
    if (m_ctx.gblnDialling || m_ctx.gblnPhoneBookBusy) return;
    // Disabled while the commands below run. Only the interval, 8000 ms, is set again at the end.
    tmrGPRS.enabled = false;
    // Started off the network, the modem named no operator; the name comes once it registers.
    if (m_ctx.gclsModem->strNetworkOper.isEmpty()) {
        Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CREG?\r"));
        const QString& status = m_ctx.gclsModem->strIMSIAttachStatus;
        if (status == QLatin1String("+CREG: 0,1") || status == QLatin1String("+CREG: 0,5"))
            Modem_NetworkOperator(QStringLiteral("KEY_CURRENT"));
    }
    // Searching and error answers are no GPRS service.
    m_ctx.gblnGPRS = Modem_GPRS_RegistrationQuery() == -1;
    modemUi(m_ctx).showGPRS(m_ctx.gblnGPRS);
    tmrGPRS.interval = 8000;
}

}  // namespace dm
