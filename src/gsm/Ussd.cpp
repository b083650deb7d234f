/*
 * Runs a service-code session over the modem. send puts out AT+CUSD with the code and marks a
 * request as waiting. The later "+CUSD:" report comes in through the responder that `of` installs:
 * it clears the wait, notes whether the network expects a reply and passes the report to onReport.
 * cancel and answerOverdue work on the same two flags.
 */
#include "Ussd.h"

#include "AtText.h"
#include "link/Modem.h"
#include "link/ModemResponders.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

#include <cstdlib>

namespace dm {

namespace {

// A reply is accepted only when it holds OK and nowhere holds ERROR, so "+CME ERROR: 30" followed
// by OK still fails.
bool accepted(const QString& answer) {
    return answer.contains(QLatin1String("OK")) && !answer.contains(QLatin1String("ERROR"));
}

}  // namespace

Ussd::Ussd(Deskmate& ctx) : m_ctx(ctx) {}

Ussd& Ussd::of(Deskmate& ctx) {
    if (ctx.ussd) return *ctx.ussd;
    ctx.ussd = std::make_shared<Ussd>(ctx);
    Ussd* ussd = ctx.ussd.get();
    // The responder keeps a raw pointer into the instance that ctx.ussd holds, so the report
    // reaches this same object.
    Modem::responders(ctx).Modem_UssdResponse = [ussd](const QString& unit) { return ussd->Modem_UssdResponse(unit); };
    return *ussd;
}

void Ussd::enablePresentation() {
    TZ__send_wait(m_ctx, QStringLiteral("AT+CUSD=1\r"), 1);
}

bool Ussd::send(const QString& typed) {
    const QString code = typedNumber(typed.trimmed());
    // The code goes inside quotes on the command line: only what a keypad types.
    if (!isDialableNumber(code)) {
        m_ctx.gstrMsg = Get_Text(m_ctx, QStringLiteral("MBOX_INVALID_SERVICE_CODE"));
        return false;
    }
    // Waiting from before the command: an answer that comes with its OK is served when the
    // exchange ends, and ends the wait.
    m_waiting = true;
    // A new request starts outside any menu; only a report with status 1 sets it again.
    m_menu = false;
    m_sentAt = m_ctx.clock->seconds();
    const QString answer = TZ__send_wait(m_ctx, QStringLiteral("AT+CUSD=1,\"") + code + QStringLiteral("\",15\r"), 1);
    if (accepted(answer)) return true;
    m_waiting = false;
    m_ctx.gstrMsg = Get_Text(m_ctx, QStringLiteral("MBOX_SERVICE_CODE_REFUSED"));
    return false;
}

void Ussd::cancel() {
    m_waiting = false;
    m_menu = false;
    TZ__send_wait(m_ctx, QStringLiteral("AT+CUSD=2\r"), 1);
}

QString Ussd::simIdentity() {
    const QString answer = TZ__send_wait(m_ctx, QStringLiteral("AT+CIMI\r"), 1);
    for (const QString& line : answer.split(QStringLiteral("\r\n"))) {
        const QString digits = line.trimmed();
        // A line of 6 to 15 digits is taken as the identity; the echoed command, OK and empty
        // lines all fail this test.
        bool number = digits.size() >= 6 && digits.size() <= 15;
        for (QChar c : digits) number = number && c.isDigit();
        if (number) return digits;
    }
    return QString();
}

bool Ussd::answerOverdue() const {
    // With kAnswerSeconds at 30, a request sent at second 100 is overdue from second 130.
    return m_waiting && std::llabs(m_ctx.clock->seconds() - m_sentAt) >= kAnswerSeconds;
}

int16_t Ussd::Modem_UssdResponse(const QString& unit) {
    const std::optional<UssdReport> report = parseUssdReport(unit);
    // Gives 0 when the unit holds no readable report and leaves the flags as they were; gives -1
    // once the report is served.
    if (!report) return 0;
    m_waiting = false;
    m_menu = report->status == 1;
    if (onReport) onReport(*report);
    return -1;
}

}  // namespace dm
