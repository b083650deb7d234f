#include "Modem.h"

#include "ModemReplies.h"
#include "ModemTables.h"
#include "UnsolicitedCodes.h"
#include "clsWMModem.h"
#include "frmComms.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "tz_sdk.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <exception>

namespace dm {

namespace {

const QString kModule = QStringLiteral("Modem");
const QString kOk = QStringLiteral("\r\nOK");
// Serving codes that bring more codes ends there; the rest waits for the next turn.
constexpr int kServeLimitSecs = 60;
constexpr int kReadLimitSecs = 5;

QString required(const Deskmate& ctx, const char* what) {
    return Get_Text(ctx, QStringLiteral("MBOX_REQUIRED")) + QLatin1String(what);
}

QString errorText(const Deskmate& ctx, int16_t code, const QString& reply, const QString& header) {
    const auto text = [&](const char* key) { return Get_Text(ctx, QLatin1String(key)); };
    switch (code) {
        case 10:
        case 310:
            return text("MBOX_SIM_NOT_INSERTED");
        case 13:
        case 313:
            return text("MBOX_SIM_FAILURE");
        case 515:
            return text("MBOX_MODEM_NOT_READY");
        case 20:
        case 322:
            return text("MBOX_MEMORY_FULL");
        case 16:
            return text("MSG_INVALID_PIN");
        case 11:
        case 311:
            return required(ctx, "SIM PIN");
        case 17:
        case 317:
            return required(ctx, "SIM PIN2");
        case 12:
        case 316:
            return required(ctx, "SIM PUK");
        case 18:
        case 318:
            return required(ctx, "SIM PUK2");
        case 5:
        case 312:
            return required(ctx, "PH-SIM PIN");
        case 40:
            return required(ctx, "PH-NET PIN");
        case 24:
            return text("MBOX_CONTACT_NAME_TOO_LONG");
        case 26:
            return text("MBOX_PHONE_NO_TOO_LONG");
        case 30:
        case 330:
            return text("MBOX_NO_NETWORK_SERVICE");
        case 28:
        case 21:
            return text("MBOX_MESSAGE_FAILED_SENT");
        case 103:
        case 106:
        case 111:
            return QStringLiteral("Unable to attach to the GPRS network");
        case 107:
            return QStringLiteral("GPRS service not allowed");
        case 112:
            return QStringLiteral("GPRS service not allowed at this location");
        case 113:
            return QStringLiteral("GPRS roaming not allowed at this location");
        default:
            return QStringLiteral("Error Response:") + reply + u'\r' + QStringLiteral("Command Send:") + header;
    }
}

// Blanks go, a command's closing CR stays.
QString trimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    return text.mid(from, to - from);
}

// Headers under which no answer is awaited: idle, or a call announced by the modem.
bool awaitsNoAnswer(const QString& header) {
    return header.isEmpty() || header == QLatin1String("RING") || header == QLatin1String("+CCWA:");
}

// A listing or scan whose pieces are still coming: a code served now would send its own
// command into the middle of it.
bool collectsPieces(const QString& header) {
    for (const char* h : {"AT+CMGL=4\r", "AT+CPBR=", "AT+COPS=?\r", "AT+CMGR=",
                          "AT+CPBS=\"LD\";+CPBR=?;+CPBS=\"RC\";+CPBR=?;+CPBS=\"MC\";+CPBR=?;+CPBS=\"SM\";+CPBR=?\r"})
        if (header == QLatin1String(h)) return true;
    return false;
}

// The lines of a buffer, blanks trimmed, empty ones left out.
QStringList linesOf(const QString& reply) {
    QStringList lines;
    for (const QString& line : reply.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines << trimmed;
    }
    return lines;
}

bool anyLineStarts(const QStringList& lines, const char* code) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(QLatin1String(code)); });
}

// The answer after a message was sent at the "> " prompt, as the buffer's first words.
bool isSendResult(const QString& reply) {
    qsizetype from = 0;
    while (from < reply.size() && (reply[from] == u'\r' || reply[from] == u'\n' || reply[from] == u' ')) ++from;
    const QStringView head = QStringView(reply).mid(from);
    return head.startsWith(QLatin1String("> \r\n+CMS ERROR:")) || head.startsWith(QLatin1String("> \r\n+CMGS:"));
}

}  // namespace

Modem::Modem(Deskmate& ctx) : m_ctx(ctx) {
    if (!m_ctx.gclsModem) m_ctx.gclsModem = std::make_shared<clsWMModem>();
}

clsWMModem& Modem::modem() {
    return *m_ctx.gclsModem;
}

ModemResponders& Modem::responders(Deskmate& ctx) {
    if (!ctx.responders) ctx.responders = std::make_shared<ModemResponders>();
    return *ctx.responders;
}

void Modem::connectReceiveEvent() {
    if (!m_ctx.comms) return;
    Deskmate* ctx = &m_ctx;
    m_ctx.comms->onReceive = [ctx] {
        // Raised while an exchange waits (the windows are repainted meanwhile): that exchange
        // reads the data itself.
        const UnsolicitedCodes& codes = unsolicitedCodes(*ctx);
        if (codes.depth > 0 || codes.serving) return;
        Modem engine(*ctx);
        engine.m_onReceiveEvent = true;
        engine.Modem_ReadProcessReply();
    };
}

int Modem::Modem_CheckResponse(const QString& reply, const QString& expected) {
    m_ctx.gblnCmdError = false;
    const int16_t code = Modem_DecodeError(reply);
    if (code > 0) {
        m_ctx.gblnCmdError = true;
        return code;
    }
    if (expected == QStringLiteral(" ERROR")) return 0;
    const int p = instr(reply, expected);
    if (p >= 1) return p;
    m_ctx.gstrMsg = QStringLiteral("Response:") + expected + QStringLiteral(" not found !") + u'\r' +
                    QStringLiteral("Send Command:") + modem().strSendCmdHdr;
    return 0;
}

bool Modem::replyFailed(const QString& reply) {
    Modem_CheckResponse(reply, QStringLiteral(" ERROR"));
    if (m_ctx.gblnCmdError) return true;
    for (const QString& line : reply.split(QStringLiteral("\r\n")))
        if (line.trimmed() == QLatin1String("ERROR")) return true;
    return false;
}

int16_t Modem::Modem_DecodeError(const QString& reply) {
    const QString& header = modem().strSendCmdHdr;
    const std::optional<int16_t> code = parseErrorCode(reply, header);
    if (!code) {
        gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("Modem_DecodeError"),
                           {5, kModule, QStringLiteral("The error code is not ended by a line end.")});
        return 0;
    }
    if (*code > 0) m_ctx.gstrMsg = errorText(m_ctx, *code, reply, header);
    return *code;
}

int16_t Modem::Modem_SendCmd(const QString& command) {
    modem().strRecvBuff.clear();
    if (!m_ctx.comms || !m_ctx.comms->MSComm1(m_ctx.gintCommPort)) {
        gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("Modem_SendCmd"),
                           {68, kModule, QStringLiteral("The modem's port has no serial control.")});
        return 0;
    }
    TZ__send_wait(m_ctx, trimBlanks(command), 0);
    return -1;
}

int16_t Modem::Modem_SendCmdNoWait(const QString& header, const QString& parameter) {
    modem().strSendCmdHdr = header;
    const QString command = parameter.isEmpty() ? header : header + parameter;
    modem().promptAwaited = !command.contains(QChar(0x1A));
    if (Modem_SendCmd(command) != 0) return -1;
    m_ctx.gstrMsg = QStringLiteral("Failed sending command ") + command;
    gFunct_DispMsg(m_ctx, m_ctx.gstrMsg, 48, 2);
    return 0;
}

int16_t Modem::Modem_SendCmdWaitReply(const QString& header, const QString& parameter) {
    ExchangeScope exchange(m_ctx);
    if (Modem_SendCmdNoWait(header, parameter) == 0) return 0;
    return Modem_ReadProcessReply();
}

int16_t Modem::Modem_ReadReply() {
    Clock& clock = *m_ctx.clock;
    const QString& header = modem().strSendCmdHdr;
    // The fixed wait of the header is no pause before reading any more: the read ends as soon
    // as the reply is complete, and the wait and the read limit together bound a reply that
    // never ends.
    const int wait = fixedWaitSeconds(header);
    const int limit = wait + kReadLimitSecs;
    const int least = waitOutlivesReply(header) ? wait : 0;
    QString& buffer = modem().strRecvBuff;
    buffer.clear();
    const qint64 start = clock.seconds();
    const UnsolicitedCodes& codes = unsolicitedCodes(m_ctx);
    // One poll's pause at least: a caller that repeats a command until some seconds have passed
    // must see the time move even when every reply is there at once.
    clock.pause();
    for (;;) {
        if (TZ__in_count(m_ctx) > 0) buffer += TZ__read_from_com(m_ctx, m_ctx.gintCommPort);
        const qint64 elapsed = std::llabs(clock.seconds() - start);
        if (elapsed >= least && replyComplete(header, buffer, modem().promptAwaited)) break;
        // The receive event reads what came by itself: a complete line is as much as it waits for.
        if (m_onReceiveEvent && buffer.size() >= 6 && buffer.endsWith(QStringLiteral("\r\n"))) break;
        if (elapsed >= limit) break;
        // The modem spoke by itself and no answer is awaited: that is served at once.
        if (buffer.isEmpty() && !codes.isEmpty() && (m_onReceiveEvent || awaitsNoAnswer(header))) break;
        clock.pause();
    }
    return -1;
}

int16_t Modem::Modem_ReadProcessReply() {
    ExchangeScope exchange(m_ctx);
    return Modem_ReadReply() != 0 ? Modem_ProcessReply() : 0;
}

void Modem::serveUnsolicited() {
    UnsolicitedCodes& codes = unsolicitedCodes(m_ctx);
    if (codes.serving || codes.depth > 0 || !m_ctx.gclsModem) return;
    codes.serving = true;
    ++codes.turn;
    const qint64 start = m_ctx.clock->seconds();
    // A modem that repeats a code while it is being served gets it served once per turn.
    QSet<QString> served;
    while (!codes.isEmpty() && !collectsPieces(modem().strSendCmdHdr) &&
           std::llabs(m_ctx.clock->seconds() - start) < kServeLimitSecs) {
        const QString unit = codes.takeUnit();
        if (served.contains(unit)) continue;
        served.insert(unit);
        // Counted as an exchange, so that what a code's routine reads is served by this loop
        // and not by a nested one.
        ExchangeScope exchange(m_ctx);
        // No command is outstanding any more; only a call's header goes on being served.
        if (!isCallHeader(modem().strSendCmdHdr)) modem().strSendCmdHdr.clear();
        modem().strRecvBuff = unit;
        m_servingCode = true;
        Modem_ProcessReply();
        m_servingCode = false;
    }
    codes.serving = false;
}

int16_t Modem::Modem_ChkIncomingSingal(const QString& reply) {
    if (reply.trimmed().isEmpty()) return -1;
    QString& header = modem().strSendCmdHdr;
    if (isSendResult(reply)) {
        header = QStringLiteral("AT+CMGS");
        return -1;
    }
    // Only a code the serial read took out of the line, or a buffer made of nothing but such
    // codes, is unsolicited: words in a reply's text (a name, an operator, a message) never are.
    const QStringList lines = linesOf(reply);
    if (!m_servingCode &&
        !std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return isUnsolicitedLine(l, header); }))
        return -1;
    if (std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l == QLatin1String("RING") || l.startsWith(QLatin1String("+CRING: VOICE"));
        })) {
        header = QStringLiteral("RING");
    } else if (anyLineStarts(lines, "+CUSD:")) {
        header = QStringLiteral("+CUSD:");
    } else if (anyLineStarts(lines, "+CDS")) {
        header = QStringLiteral("+CDS:");  // a status report, or "+CDSI:" where one was stored
    } else if (!anyLineStarts(lines, "+CMTI:") || run(&ModemResponders::Modem_GetNewSMS, reply, 0) != -1) {
        if (anyLineStarts(lines, "+CCWA:"))
            header = QStringLiteral("+CCWA:");
        else if (anyLineStarts(lines, "+CSQ:") && header.isEmpty())
            header = QStringLiteral("AT+CSQ\r");
    }
    return -1;
}

int16_t Modem::run(ModemResponders::Responder ModemResponders::*routine, const QString& reply, int16_t unset) {
    const ModemResponders::Responder& f = responders(m_ctx).*routine;
    return f ? f(reply) : unset;
}

bool Modem::checkOk(const QString& reply) {
    return Modem_CheckResponse(reply, kOk) != 0 && !m_ctx.gblnCmdError;
}

int16_t Modem::Modem_ProcessReply() {
    const QString reply = modem().strRecvBuff;
    if (reply.trimmed().isEmpty()) return 0;
    try {
        if (Modem_ChkIncomingSingal(reply) == 0) return 0;
        const DispatchRow& row = dispatchRow(modem().strSendCmdHdr);
        int16_t r = -1;
        switch (row.action) {
            case ReplyAction::Success:
                break;
            case ReplyAction::CheckOk:
                r = checkOk(reply) ? -1 : 0;
                break;
            case ReplyAction::HoldsOk:
                r = reply.contains(kOk) ? -1 : 0;
                break;
            case ReplyAction::Routine:
                r = run(row.routine, reply);
                break;
            case ReplyAction::RoutineIgnored:
                run(row.routine, reply);
                break;
            case ReplyAction::RoutineReturned:
                return run(row.routine, reply);
            case ReplyAction::RoutinePassing:
                r = run(row.routine, reply);
                if (r > 0) return r;
                break;
            case ReplyAction::CheckOkThenRoutine:
                r = checkOk(reply) ? run(row.routine, reply) : 0;
                break;
            case ReplyAction::ReloadThenRoutine:
                if (responders(m_ctx).Modem_ReloadAllSMS) responders(m_ctx).Modem_ReloadAllSMS();
                r = run(row.routine, reply);
                break;
            case ReplyAction::CountThenRoutine:
                ++m_ctx.gintSMSReadCount;
                r = run(row.routine, reply);
                break;
            case ReplyAction::OperatorLongName:
                m_ctx.gstrOperLongName = parseOperatorLongName(reply);
                break;
            case ReplyAction::RadioOn:
                r = reply.contains(QStringLiteral("+CFUN: 0")) ? 0 : -1;
                break;
        }
        if (r == 0) return 0;
    } catch (const std::exception& e) {
        gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("Modem_ProcessReply"),
                           {5, kModule, QString::fromLocal8Bit(e.what())});
        return 0;
    }
    if (!headerOutlivesReply(modem().strSendCmdHdr)) modem().strSendCmdHdr.clear();
    return -1;
}

}  // namespace dm
