/*
 * Converts between Unicode text and the GSM 7-bit default alphabet with its extension table. It
 * looks up codes, counts septets, turns text into septet strings and back, and packs septets into
 * hexadecimal octets for a PDU or unpacks them. A code from gsmCodeOf below 0x100 is a basic
 * septet. A code of 0x100 ORed with a septet marks an extension character, which travels as the
 * escape followed by that septet. Two compile-time tables serve the common cases: codes of
 * characters up to U+00FF, and extension characters by septet.
 */
#include "codec/GsmAlphabet.h"

#include "codec/Hex.h"
#include "platform/LibFunction.h"

#include <array>

namespace dm {

namespace {

// 3GPP TS 23.038, 6.2.1: the default alphabet by septet. 0x1B is the escape.
constexpr char16_t kBasic[128] = {
    u'@',      u'\u00A3', u'$',      u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC', u'\u00F2', u'\u00C7',
    u'\n',     u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5', u'\u0394', u'_',      u'\u03A6', u'\u0393',
    u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8', u'\u03A3', u'\u0398', u'\u039E', u'\u00A0', u'\u00C6', u'\u00E6',
    u'\u00DF', u'\u00C9', u' ',      u'!',      u'"',      u'#',      u'\u00A4', u'%',      u'&',      u'\'',
    u'(',      u')',      u'*',      u'+',      u',',      u'-',      u'.',      u'/',      u'0',      u'1',
    u'2',      u'3',      u'4',      u'5',      u'6',      u'7',      u'8',      u'9',      u':',      u';',
    u'<',      u'=',      u'>',      u'?',      u'\u00A1', u'A',      u'B',      u'C',      u'D',      u'E',
    u'F',      u'G',      u'H',      u'I',      u'J',      u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',      u'Q',      u'R',      u'S',      u'T',      u'U',      u'V',      u'W',      u'X',      u'Y',
    u'Z',      u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7', u'\u00BF', u'a',      u'b',      u'c',
    u'd',      u'e',      u'f',      u'g',      u'h',      u'i',      u'j',      u'k',      u'l',      u'm',
    u'n',      u'o',      u'p',      u'q',      u'r',      u's',      u't',      u'u',      u'v',      u'w',
    u'x',      u'y',      u'z',      u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0'};

// 6.2.1.1: the extension table, septet after the escape -> character.
struct Extension {
    uint8_t septet;
    char16_t ch;
};
constexpr Extension kExtension[] = {{0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
                                    {0x3C, u'['},  {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'\u20AC'}};

// Codes of the characters up to U+00FF, the common case, by direct index.
constexpr std::array<int16_t, 256> makeLatin1Codes() {
    std::array<int16_t, 256> codes{};
    // -1 marks a character with no code.
    for (auto& c : codes) c = -1;
    for (int s = 0; s < 128; ++s)
        if (s != kGsmEscape && kBasic[s] < 256) codes[kBasic[s]] = int16_t(s);
    for (const auto& e : kExtension)
        if (e.ch < 256) codes[e.ch] = int16_t(0x100 | e.septet);
    return codes;
}
constexpr std::array<int16_t, 256> kLatin1Codes = makeLatin1Codes();

constexpr std::array<int16_t, 128> makeExtensionChars() {
    std::array<int16_t, 128> chars{};
    for (auto& c : chars) c = -1;
    // Septets missing from the extension table stay -1.
    for (const auto& e : kExtension) chars[e.septet] = int16_t(e.ch);
    return chars;
}
constexpr std::array<int16_t, 128> kExtensionChars = makeExtensionChars();

}  // namespace

int gsmCodeOf(char16_t c) {
    // For example, 'A' gives 0x41 from the table. The euro sign is above U+00FF, so it is found by
    // the searches and gives 0x165.
    if (c < 256) return kLatin1Codes[c];
    for (int s = 0; s < 128; ++s)
        if (kBasic[s] == c && s != kGsmEscape) return s;
    for (const auto& e : kExtension)
        if (e.ch == c) return 0x100 | e.septet;
    return -1;
}

char16_t gsmCharOf(uint8_t septet) {
    // Masking to 7 bits lets any byte index the table; the escape septet gives the table's own
    // entry at 0x1B.
    return kBasic[septet & 0x7F];
}

bool isGsmText(QStringView text) {
    for (QChar c : text)
        if (gsmCodeOf(c.unicode()) < 0) return false;
    return true;
}

qsizetype gsmSeptetCount(QStringView text) {
    qsizetype count = 0;
    // A character with no code counts one septet, matching the single '?' that tz_text_to_gsm
    // writes for it.
    for (QChar c : text) count += gsmCodeOf(c.unicode()) >= 0x100 ? 2 : 1;
    return count;
}

void appendGsmText(QString& out, const uint8_t* septets, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
        const uint8_t s = septets[i] & 0x7F;
        if (s != kGsmEscape) {
            out += QChar(kBasic[s]);
        } else if (i + 1 == count) {
            out += u' ';
        } else {
            const uint8_t next = septets[++i] & 0x7F;
            const int16_t ext = kExtensionChars[next];
            // An escape followed by a septet missing from the extension table gives that septet's
            // basic character.
            out += QChar(ext >= 0 ? char16_t(ext) : kBasic[next]);
        }
    }
}

QString tz_gsm_to_text(const QString& septets) {
    Septets codes;
    codes.reserve(septets.size());
    for (QChar c : septets) codes.append(uint8_t(c.unicode() & 0x7F));
    QString out;
    out.reserve(codes.size());
    appendGsmText(out, codes.constData(), codes.size());
    return out;
}

QString tz_text_to_gsm(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int code = gsmCodeOf(c.unicode());
        if (code < 0) {
            // A character with no code becomes '?', one septet.
            out += QChar(0x3F);
        } else if (code >= 0x100) {
            out += QChar(kGsmEscape);
            out += QChar(code & 0x7F);
        } else {
            out += QChar(code);
        }
    }
    return out;
}

void appendPackedSeptets(QString& outHex, const uint8_t* septets, qsizetype count) {
    unsigned bits = 0;
    int used = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // Each septet goes above the bits already held, and each full octet leaves from the low
        // end. For example, 0x41 then 0x42 hold 0x2141, which emits 0x41 and keeps 0x21 with 6
        // bits.
        bits |= unsigned(septets[i] & 0x7F) << used;
        used += 7;
        if (used >= 8) {
            appendHexOctet(outHex, bits & 0xFF);
            bits >>= 8;
            used -= 8;
        }
    }
    // The bits left over go out as one last octet with zero high bits, so the example above gives
    // "4121".
    if (used > 0) appendHexOctet(outHex, bits & 0xFF);
}

QString tz_pdu_septet_to_octet(const QString& septets) {
    Septets codes;
    codes.reserve(septets.size());
    for (QChar c : septets) codes.append(uint8_t(c.unicode() & 0x7F));
    QString out;
    out.reserve(codes.size() * 2);
    appendPackedSeptets(out, codes.constData(), codes.size());
    return out;
}

void unpackSeptets(QStringView hex, Septets& out, QString* error) {
    // An odd trailing hex character is ignored.
    const qsizetype octets = hex.size() / 2;
    // Room for up to ceil(octets × 8 / 7) septets.
    out.reserve(out.size() + (octets * 8 + 6) / 7);
    unsigned bits = 0;
    int held = 0;
    for (qsizetype i = 0; i < octets; ++i) {
        const int hi = hexNibble(hex[2 * i].unicode());
        const int lo = hexNibble(hex[2 * i + 1].unicode());
        // Stops at the first bad pair. The septets decoded before it stay in out, and the error is
        // written only when a pointer was given.
        if (hi < 0 || lo < 0) {
            if (error) *error = QStringLiteral("invalid hexadecimal '%1'").arg(hex.mid(2 * i, 2));
            return;
        }
        bits |= unsigned(hi * 16 + lo) << held;
        held += 8;
        while (held >= 7) {
            out.append(uint8_t(bits & 0x7F));
            bits >>= 7;
            held -= 7;
        }
    }
    // Bits left over become one more septet. For example, "4121" gives 0x41 and 0x42, and its 2
    // leftover bits give a third septet, 0x00.
    if (held > 0) out.append(uint8_t(bits & 0x7F));
}

QString tz_pdu_octet_to_septet(const QString& hex, QString* error) {
    Septets codes;
    unpackSeptets(hex, codes, error);
    QString out(codes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < codes.size(); ++i) out[i] = QChar(codes[i]);
    return out;
}

QString tz_pdu_octet_to_septet(const Deskmate& ctx, const QString& hex) {
    QString error;
    QString septets = tz_pdu_octet_to_septet(hex, &error);
    // The error is traced at level 0, and the septets decoded before it are still returned.
    if (!error.isEmpty()) gFunct_TraceLine(ctx, QStringLiteral("error @ tz_pdu_octet_to_septet: ") + error, 0);
    return septets;
}

}  // namespace dm
