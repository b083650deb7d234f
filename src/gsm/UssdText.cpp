#include "UssdText.h"

#include "AtText.h"
#include "codec/GsmAlphabet.h"
#include "codec/Hex.h"

namespace dm {

namespace {

bool isHex(const QString& text) {
    for (QChar c : text)
        if (hexNibble(c.unicode()) < 0) return false;
    return true;
}

// TS 23.038 coding groups of cell broadcast and USSD.
bool isUcs2(int dcs) {
    return dcs == 0x11 || (dcs & 0xCC) == 0x48;
}

bool isSevenBit(int dcs) {
    const int group = dcs >> 4;
    return group == 0x0 || dcs == 0x10 || group == 0x2 || group == 0x3 || ((dcs & 0xC0) == 0x40 && (dcs & 0x0C) == 0) ||
           (group == 0xF && (dcs & 0x04) == 0);
}

// Septets a packed answer may hold: printable characters, line ends, and the GSM letters below
// 0x20 that a short text may well use (@ £ $ ¥ è é ù ì ò). Plain text that happens to be
// hexadecimal ("1234") unpacks to control codes and stays text.
bool plausibleSeptet(char16_t s) {
    return (s >= 0x20 && s < 0x7F) || s == 0x0A || s == 0x0D || s <= 0x08;
}

std::optional<QString> unpacked(const QString& hex) {
    if (hex.isEmpty() || hex.size() % 2 != 0 || !isHex(hex)) return std::nullopt;
    const qsizetype octets = hex.size() / 2;
    QString septets = tz_pdu_octet_to_septet(hex).left(octets * 8 / 7);
    // Seven spare bits at the end make a septet of filler: CR as the standard asks, or zero bits.
    if (octets % 7 == 0 && !septets.isEmpty() && (septets.back() == u'\r' || septets.back() == QChar(0)))
        septets.chop(1);
    for (QChar s : septets)
        if (!plausibleSeptet(s.unicode())) return std::nullopt;
    return tz_gsm_to_text(septets);
}

}  // namespace

QString decodeUssdText(const QString& raw, int dcs) {
    if (isUcs2(dcs) && raw.size() % 4 == 0 && isHex(raw)) {
        QString text;
        for (qsizetype i = 0; i < raw.size(); i += 4) text += QChar(char16_t(hexWordAt(raw, i)));
        return text;
    }
    if (isSevenBit(dcs)) return unpacked(raw).value_or(raw);
    return raw;
}

std::optional<UssdReport> parseUssdReport(const QString& unit) {
    static const QString header = QStringLiteral("+CUSD:");
    const qsizetype at = unit.indexOf(header);
    if (at < 0) return std::nullopt;
    const QString rest = unit.mid(at + header.size()).trimmed();
    UssdReport report;
    bool ok = false;
    report.status = rest.section(u',', 0, 0).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    const qsizetype open = rest.indexOf(u'"');
    const qsizetype close = rest.lastIndexOf(u'"');
    if (open < 0 || close <= open) return report;
    const QString after = rest.mid(close + 1).trimmed();
    if (after.startsWith(u',')) report.dcs = after.mid(1).trimmed().toInt(&ok);
    if (!ok) report.dcs = -1;
    report.text = decodeUssdText(rest.mid(open + 1, close - open - 1), report.dcs < 0 ? 0x0F : report.dcs);
    return report;
}

bool isServiceCode(const QString& typed) {
    const QString code = typedNumber(typed.trimmed());
    return code.size() >= 2 && code.endsWith(u'#') && isDialableNumber(code);
}

}  // namespace dm
