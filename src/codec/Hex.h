#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace dm {

// Upper-case hexadecimal of n with a "0" in front when the number of digits is odd
// (5 -> "05", 0x1A3 -> "01A3"). A negative n is taken as its 16-bit pattern.
QString tz_hex2(int32_t n);
// The last four digits of "0000" followed by the hexadecimal of n (0xE9 -> "00E9").
QString tz_hex4(int32_t n);

// Value of one hexadecimal digit, -1 for any other character.
inline int hexNibble(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The octet written by the two characters at pos, read as the modem's fields are read: missing
// characters past the end count as nothing ("" is 0, "A" is 10). -1 when a character is not hex.
inline int hexOctetAt(QStringView hex, qsizetype pos) {
    int value = 0;
    for (qsizetype i = pos; i < pos + 2 && i < hex.size(); ++i) {
        const int nibble = hexNibble(hex[i].unicode());
        if (nibble < 0) return -1;
        value = value * 16 + nibble;
    }
    return value;
}

// The four characters at pos as one 16-bit value, -1 when one of them is not hex or missing.
inline int hexWordAt(QStringView hex, qsizetype pos) {
    if (pos + 4 > hex.size()) return -1;
    int value = 0;
    for (qsizetype i = pos; i < pos + 4; ++i) {
        const int nibble = hexNibble(hex[i].unicode());
        if (nibble < 0) return -1;
        value = value * 16 + nibble;
    }
    return value;
}

inline void appendHexOctet(QString& out, unsigned value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    out += QChar(kDigits[(value >> 4) & 0xF]);
    out += QChar(kDigits[value & 0xF]);
}

inline void appendHexWord(QString& out, unsigned value) {
    appendHexOctet(out, (value >> 8) & 0xFF);
    appendHexOctet(out, value & 0xFF);
}

}  // namespace dm
