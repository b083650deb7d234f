/*
 * Decodes modem PDUs into PDU_MSG values and builds SMS-SUBMIT PDUs for sending. decodePdu walks
 * the hex with a FieldReader whose position keeps advancing past the end, so a short PDU yields
 * zero or empty fields instead of failing. readAddress and alphabetOf interpret the address and
 * coding-scheme octets. userDataToText later turns the raw user-data hex kept in PDU_MSG into
 * text, skipping any header by its length octet. tz_pdu_encode picks 7-bit or UCS2, packs the
 * optional header and text, and prefixes the TPDU length that AT+CMGS needs.
 */
#include "codec/PduCodec.h"

#include "codec/Concat.h"
#include "codec/GsmAlphabet.h"
#include "codec/Hex.h"
#include "codec/TextConvert.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

namespace dm {

namespace {

// Reads the PDU field by field. A field past the end reads as 0 or empty, as the modem's short
// PDUs are read; a field with a character that is not hexadecimal is reported and skipped.
class FieldReader {
  public:
    FieldReader(QStringView pdu, QStringList* errors) : m_pdu(pdu), m_errors(errors) {}

    // The next octet, -1 when it is not hexadecimal.
    int octet() {
        const int value = hexOctetAt(m_pdu, m_pos);
        const QStringView field = take(2);
        if (value < 0 && m_errors) m_errors->append(QStringLiteral("Invalid hexadecimal.") + field.toString());
        return value;
    }

    QStringView take(qsizetype count) {
        // Start and length are clamped to the PDU, yet the position always advances by the full
        // count, so later fields past the end read as empty views.
        const qsizetype start = qMin(m_pos, m_pdu.size());
        const qsizetype length = qMin(count, m_pdu.size() - start);
        m_pos += count;
        return m_pdu.sliced(start, length);
    }

    QStringView rest() { return take(qMax<qsizetype>(0, m_pdu.size() - m_pos)); }
    void skip(qsizetype count) { m_pos += count; }
    void setPosition(qsizetype pos) { m_pos = pos; }

  private:
    QStringView m_pdu;
    QStringList* m_errors;
    qsizetype m_pos = 0;
};

// BCD fields store the later digit first, so each pair is swapped: "2143F5" becomes "12345F"; a
// lone last character stays where it is.
QString swapSemiOctets(QStringView digits) {
    QString out(digits.size(), Qt::Uninitialized);
    QChar* d = out.data();
    qsizetype i = 0;
    for (; i + 1 < digits.size(); i += 2) {
        d[i] = digits[i + 1];
        d[i + 1] = digits[i];
    }
    if (i < digits.size()) d[i] = digits[i];
    return out;
}

// Type of number (bits 4-6 of the type of address).
constexpr int kInternational = 1;
constexpr int kAlphanumeric = 5;

// An address field: length in semi-octets, type, value. An alphanumeric address (an operator
// or a bank) is GSM 7-bit text; any other is swapped digits, with "*" and "#" coded as A and B.
QString readAddress(FieldReader& reader) {
    const int digits = reader.octet();
    const int type = reader.octet();
    // The length counts semi-octets, but the field fills whole octets: 11 digits occupy 12
    // characters, the last an F filler.
    const int length = digits < 0 ? 0 : digits + (digits & 1);
    const QStringView field = reader.take(length);
    if (type >= 0 && ((type >> 4) & 7) == kAlphanumeric) {
        Septets septets;
        unpackSeptets(field, septets);
        QString name;
        // The semi-octets hold digits*4 bits, so 14 semi-octets give 56 bits, that is 8 septets;
        // this cut drops any extra septet that unpacking produced from padding.
        appendGsmText(name, septets.constData(), qMin<qsizetype>(septets.size(), digits * 4 / 7));
        return name;
    }
    QString number = swapSemiOctets(field).left(qMax(digits, 0));
    for (QChar& c : number) {
        if (c == u'A') c = u'*';
        if (c == u'B') c = u'#';
    }
    if (type >= 0 && ((type >> 4) & 7) == kInternational) number.prepend(u'+');
    return number;
}

// 3GPP TS 23.038, 4: the groups of the coding scheme. Message-waiting groups carry 7-bit or
// UCS2 text whatever bits 2 and 3 say.
int16_t alphabetOf(int dcs) {
    // Gives 0 for 7-bit, 1 for 8-bit, 2 for UCS2 and 3 for reserved: 0x08 falls to the default,
    // (0x08 & 0x0C) >> 2 = 2, UCS2; 0xF4 is group F with bit 2 set, so 8-bit.
    switch (dcs >> 4) {
        case 0xC:
        case 0xD:
            return 0;
        case 0xE:
            return 2;
        case 0xF:
            return (dcs & 0x04) ? 1 : 0;
        default:
            return int16_t((dcs & 0x0C) >> 2);
    }
}

// Septets taken by a user data header of the given length octet, fill bits included.
int headerSeptets(int headerLength) {
    // The length octet itself is counted, then bits are rounded up to septets: length 5 means 6
    // octets, 48 bits, and (48 + 6) / 7 gives 7 septets, the last bit being fill.
    return ((headerLength + 1) * 8 + 6) / 7;
}

constexpr QStringView kConcatMark = u"0000000";

}  // namespace

QString tz_swap_semi_octets(const QString& digits) {
    return swapSemiOctets(digits);
}

QString tz_format_timestamp(const QString& digits) {
    // A short input leaves the missing parts empty; only the first twelve digits are used, so the
    // time-zone pair is dropped.
    const auto two = [&](qsizetype pos) { return digits.mid(pos, 2); };
    return two(4) + u'/' + two(2) + u'/' + two(0) + QStringLiteral(", ") + two(6) + u':' + two(8) + u':' + two(10);
}

PDU_MSG decodePdu(QStringView pdu, QStringList* errors) {
    PDU_MSG msg;
    FieldReader reader(pdu, errors);
    const int serviceCentreLength = reader.octet();
    // The first octet is the service centre address length in octets, so the TPDU starts 2 + 2 *
    // length characters in; an invalid length counts as 0.
    reader.setPosition(2 + 2 * qMax(serviceCentreLength, 0));
    // A first octet that is not hexadecimal becomes 0, so the message is read as a DELIVER without
    // a header.
    const int firstOctet = qMax(reader.octet(), 0);
    const int indicator = firstOctet & 3;  // 3 is reserved and read as a DELIVER
    const auto type = indicator == 1 ? PDU_MSG::Submit : indicator == 2 ? PDU_MSG::StatusReport : PDU_MSG::Deliver;
    msg.setMessageType(type);
    msg.setHasUserDataHeader(firstOctet & 0x40);

    if (type == PDU_MSG::StatusReport) {
        reader.skip(2);  // message reference
        msg.setSenderNumber(readAddress(reader));
        msg.setTimeStamp(tz_format_timestamp(swapSemiOctets(reader.take(14))));
        return msg;
    }
    if (type == PDU_MSG::Submit) reader.skip(2);  // message reference
    msg.setSenderNumber(readAddress(reader));
    reader.skip(2);  // protocol identifier
    const int dcs = reader.octet();
    if (dcs >= 0) msg.setDataCodingScheme_Alphabet(alphabetOf(dcs));
    if (type == PDU_MSG::Deliver) {
        msg.setTimeStamp(tz_format_timestamp(swapSemiOctets(reader.take(14))));
    } else {
        // Validity period format: none, enhanced (7 octets), relative (1), absolute (7).
        static constexpr int kValidityChars[4] = {0, 14, 2, 14};
        // The validity-period format sits in bits 3 and 4: 0x11 gives (0x11 >> 3) & 3 = 2, a
        // one-octet relative period, so two characters are skipped.
        reader.skip(kValidityChars[(firstOctet >> 3) & 3]);
    }
    const int dataLength = reader.octet();
    if (dataLength >= 0) msg.setDataLength(int16_t(dataLength));
    msg.setMessage(reader.rest().toString());
    return msg;
}

PDU_MSG tz_pdu_decode(const Deskmate& ctx, const QString& pdu) {
    QStringList errors;
    PDU_MSG msg = decodePdu(pdu, &errors);
    // Without a prompter the collected errors are dropped.
    if (ctx.prompter)
        for (const QString& error : errors)
            ctx.prompter->messageBox(error, Prompter::Critical, Get_Text(ctx, QStringLiteral("VANTOR_DESKMATE")));
    return msg;
}

QString userDataToText(const Deskmate& ctx, int16_t alphabet, QStringView userData, int dataLength, bool hasHeader,
                       int32_t& codePage) {
    const int headerLength = hasHeader ? qMax(hexOctetAt(userData, 0), 0) : -1;
    const bool concat = hasHeader && tz_concat_info(userData).has_value();
    QString text;
    if (concat) text = kConcatMark.toString();
    if (alphabet == 0) {
        Septets septets;
        unpackSeptets(userData, septets);
        // The text ends at the stated septet count but never past the septets unpacked; the start
        // skips the header and its fill, so with UDHL 5 the first 7 septets are skipped.
        const qsizetype end = qBound(qsizetype(0), qsizetype(dataLength), qsizetype(septets.size()));
        const qsizetype start = hasHeader ? qMin<qsizetype>(headerSeptets(headerLength), end) : 0;
        text.reserve(text.size() + end - start);
        appendGsmText(text, septets.constData() + start, end - start);
        codePage = kCodePageNone;
        return text;
    }
    if (alphabet == 2) {
        const QString body = userData.mid(hasHeader ? 2 * (headerLength + 1) : 0).toString();
        // The code page is cleared so tz_ucs2_to_text detects it; Chinese that fits both tables is
        // then settled by the language.
        codePage = kCodePageNone;
        text += tz_ucs2_to_text(ctx, body, codePage);
        if (codePage == kCodePageChinese)
            codePage = ctx.gstrLanguageCode == u"CHT" ? kCodePageTraditional : kCodePageSimplified;
        return text;
    }
    // Any other alphabet returns the user data as given, header included, and leaves codePage
    // unchanged.
    return userData.toString();
}

QString tz_pdu_text(const Deskmate& ctx, const PDU_MSG& msg, int32_t& codePage) {
    return userDataToText(ctx, msg.DataCodingScheme_Alphabet(), msg.Message(), msg.DataLength(),
                          msg.hasUserDataHeader(), codePage);
}

bool tz_has_extended_chars(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80 && c.unicode() != 0x20AC) return true;
    return false;
}

bool tz_needs_ucs2(const Deskmate& ctx, const QString& text) {
    if (!isGsmText(text)) return true;
    return codePageOfLanguage(ctx.gstrLanguageCode) != kCodePageNone && tz_has_extended_chars(text);
}

QString tz_pdu_encode(const Deskmate& ctx, const QString& number, const QString& message, const QString& header,
                      int32_t& codePage, int16_t& forceUcs2) {
    const bool ucs2 = forceUcs2 || tz_needs_ucs2(ctx, message);
    if (!ucs2 && !tz_has_extended_chars(message)) codePage = kCodePageNone;

    // Only the header's own octets; a 7-bit fill octet the caller appended is implied by packing.
    const int headerLength = header.isEmpty() ? -1 : qMax(hexOctetAt(header, 0), 0);
    const QStringView headerHex = QStringView(header).left(2 * (headerLength + 1));

    QString userData;
    int userDataLength = 0;
    if (ucs2) {
        userData = headerHex.toString() + textToUcs2(ctx, message, codePage);
        userDataLength = int(userData.size() / 2);
    } else {
        Septets septets;
        if (headerLength >= 0) {
            unpackSeptets(headerHex, septets);
            // Unpacking the header octets as septets and resizing to headerSeptets leaves zero
            // fill septets after them, so packing rebuilds the header bytes plus zero fill bits
            // and the text starts on a septet boundary.
            septets.resize(headerSeptets(headerLength));
        }
        for (QChar c : message) {
            const int code = gsmCodeOf(c.unicode());
            if (code >= 0x100) septets.append(uint8_t(kGsmEscape));
            septets.append(uint8_t(code & 0x7F));
        }
        userData.reserve(septets.size() * 2);
        appendPackedSeptets(userData, septets.constData(), septets.size());
        userDataLength = int(septets.size());
    }

    QString digits;
    const QString trimmed = number.trimmed();
    // Only ASCII digits, "*" and "#" are kept; spaces, dashes and a leading "+" are dropped, the
    // "+" choosing the type octet instead.
    for (QChar c : trimmed) {
        if (c.isDigit() && c.unicode() < 0x80)
            digits += c;
        else if (c == u'*')
            digits += u'A';
        else if (c == u'#')
            digits += u'B';
    }
    const qsizetype digitCount = digits.size();
    if (digitCount % 2) digits += u'F';

    const QString dcs = ucs2 ? QStringLiteral("08") : QStringLiteral("00");
    QString pdu;
    pdu.reserve(32 + digits.size() + userData.size());
    // An empty service centre address (the modem's stored centre), then the first octet, SUBMIT
    // with a relative validity period and 0x40 when a header follows, then message reference 0.
    pdu += header.isEmpty() ? QStringLiteral("001100") : QStringLiteral("005100");
    appendHexOctet(pdu, unsigned(digitCount));
    pdu += trimmed.startsWith(u'+') ? QStringLiteral("91") : QStringLiteral("81");
    pdu += swapSemiOctets(digits);
    pdu += QStringLiteral("00");
    pdu += dcs;
    pdu += QStringLiteral("AA");
    // An over-long text keeps its true length, which the modem refuses, rather than a wrapped one.
    if (userDataLength < 256)
        appendHexOctet(pdu, unsigned(userDataLength));
    else
        pdu += tz_hex2(userDataLength);
    pdu += userData;

    QString result;
    result.reserve(pdu.size() + userData.size() + 20);
    result += u'=';
    // AT+CMGS counts only TPDU octets, so the one-octet service centre field "00" is subtracted.
    result += QString::number(pdu.size() / 2 - 1);
    result += u'\r';
    result += pdu;
    // Ctrl-Z (26) ends the PDU for the modem; the parts after it hand the user data and coding
    // scheme back to the caller.
    result += QChar(26);
    result += QStringLiteral("----");
    result += userData;
    result += QStringLiteral("----");
    result += dcs;
    return result;
}

}  // namespace dm
