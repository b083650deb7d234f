/*
 * Maps the four message status strings to box codes and to text keys, and cuts a message down to
 * its first line. The status match is exact and case-sensitive.
 */
#include "SMSRecord.h"

namespace dm {

QString smsBoxForStatus(const QString& status) {
    if (status == QLatin1String("REC UNREAD") || status == QLatin1String("REC READ")) return QStringLiteral("IBX");
    if (status == QLatin1String("STO SENT")) return QStringLiteral("OBX");
    if (status == QLatin1String("STO UNSENT")) return QStringLiteral("DFT");
    return {};
}

QString smsStatusTextKey(const QString& status) {
    if (status == QLatin1String("STO SENT")) return QStringLiteral("STA_SMS_STATUS_SENT");
    if (status == QLatin1String("STO UNSENT")) return QStringLiteral("STA_SMS_STATUS_UNSENT");
    if (status == QLatin1String("REC READ")) return QStringLiteral("STA_SMS_STATUS_READ");
    if (status == QLatin1String("REC UNREAD")) return QStringLiteral("STA_SMS_STATUS_NEW");
    return {};
}

QString smsFirstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    return text.left(end);
}

}  // namespace dm
