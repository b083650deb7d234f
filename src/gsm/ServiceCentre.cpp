/*
 * Reads and writes the SIM's message centre number with AT+CSCA. A successful read or write also
 * stores the number in ModemSMS's strServiceCentre.
 */
#include "ServiceCentre.h"

#include "AtText.h"
#include "ModemSMS.h"
#include "link/tz_sdk.h"
#include "platform/Deskmate.h"

namespace dm {

std::optional<QString> parseServiceCentre(const QString& answer) {
    static const QString header = QStringLiteral("+CSCA:");
    const qsizetype at = answer.indexOf(header);
    if (at < 0) return std::nullopt;
    const qsizetype open = answer.indexOf(u'"', at);
    const qsizetype close = open < 0 ? -1 : answer.indexOf(u'"', open + 1);
    if (close < 0) return std::nullopt;
    // The number is whatever lies between the first two quotes after the header, trimmed, so
    // +CSCA: "",129 gives an empty string.
    return answer.mid(open + 1, close - open - 1).trimmed();
}

std::optional<QString> readServiceCentre(Deskmate& ctx) {
    const std::optional<QString> number = parseServiceCentre(TZ__send_wait(ctx, QStringLiteral("AT+CSCA?\r"), 1));
    if (number) ModemSMS::of(ctx).strServiceCentre = *number;
    return number;
}

bool writeServiceCentre(Deskmate& ctx, const QString& typed) {
    const QString number = typedNumber(typed.trimmed());
    if (!isDialableNumber(number)) return false;
    // 145 marks an international number and 129 any other, the GSM type-of-address codes.
    const QString type = number.startsWith(u'+') ? QStringLiteral("145") : QStringLiteral("129");
    const QString answer =
        TZ__send_wait(ctx, QStringLiteral("AT+CSCA=\"") + number + QStringLiteral("\",") + type + u'\r', 1);
    if (!answer.contains(QLatin1String("OK")) || answer.contains(QLatin1String("ERROR"))) return false;
    ModemSMS::of(ctx).strServiceCentre = number;
    return true;
}

}  // namespace dm
