/*
 * Formats integers as upper-case hexadecimal, padded to an even digit count or to four digits,
 * reading negatives as 16-bit patterns.
 */
#include "codec/Hex.h"

namespace dm {

static QString hexOf(int32_t n) {
    const uint32_t value = n < 0 ? uint32_t(uint16_t(n)) : uint32_t(n);
    return QString::number(value, 16).toUpper();
}

QString tz_hex2(int32_t n) {
    const QString digits = hexOf(n);
    return digits.size() % 2 ? u'0' + digits : digits;
}

QString tz_hex4(int32_t n) {
    return (QStringLiteral("0000") + hexOf(n)).right(4);
}

}  // namespace dm
