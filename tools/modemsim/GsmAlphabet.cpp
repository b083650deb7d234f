/*
 * Converts between Qt text and GSM 7-bit septets with a 128-entry basic table and an
 * escape-prefixed extension table. It also packs septets into octets for SMS user data and unpacks
 * them again. fromText searches the basic table first and the extension table second, and toText
 * reverses this by direct lookup. pack and unpack place septet i at bit fillBits + 7 * i, least
 * significant bit first, so for the same fill one undoes the other.
 */
#include "GsmAlphabet.h"

namespace dm::sim::gsm7 {

namespace {

// Indexed by septet value; slot 0x1B is the escape into the extension table.
constexpr char16_t kBasic[128] = {
    u'@',      u'\u00A3', u'$',      u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC', u'\u00F2', u'\u00C7',
    u'\n',     u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5', u'\u0394', u'_',      u'\u03A6', u'\u0393',
    u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8', u'\u03A3', u'\u0398', u'\u039E', u'\x1B',   u'\u00C6', u'\u00E6',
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

struct Extension {
    char septet;
    char16_t ch;
};
// Each entry pairs the septet that follows ESC with the character it stands for.
constexpr Extension kExtension[] = {{0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
                                    {0x3C, u'['},  {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'\u20AC'}};

}  // namespace

std::optional<QByteArray> fromText(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        bool found = false;
        // A linear search that skips the escape slot, so no text character ever turns into a lone
        // escape septet.
        for (int i = 0; i < 128 && !found; ++i) {
            if (i != 0x1B && kBasic[i] == c.unicode()) {
                out.append(char(i));
                found = true;
            }
        }
        for (const Extension& e : kExtension) {
            if (!found && e.ch == c.unicode()) {
                out.append(char(0x1B)).append(e.septet);
                found = true;
            }
        }
        if (!found) return std::nullopt;
    }
    return out;
}

QString toText(const QByteArray& septets) {
    QString out;
    for (int i = 0; i < septets.size(); ++i) {
        const int s = septets[i] & 0x7F;
        // A trailing ESC with nothing after it falls through to the basic table.
        if (s == 0x1B && i + 1 < septets.size()) {
            const char next = char(septets[++i] & 0x7F);
            QChar ch(u' ');  // an unknown extension shows as a space, as handsets do
            for (const Extension& e : kExtension) {
                if (e.septet == next) ch = QChar(e.ch);
            }
            out.append(ch);
        } else {
            out.append(QChar(kBasic[s]));
        }
    }
    return out;
}

// Example without fill: septets 0x41, 0x42. The first fills bits 0 to 6 of byte 0. The second
// starts at bit 7, and its zero low bit leaves byte 0 at 0x41 while the rest gives byte 1 0x21.
// The 14 bits need 2 octets.
QByteArray pack(const QByteArray& septets, int fillBits) {
    const int bits = fillBits + septets.size() * 7;
    QByteArray out((bits + 7) / 8, '\0');
    int pos = fillBits;
    for (char s : septets) {
        const int v = s & 0x7F;
        out[pos / 8] = char(out[pos / 8] | (v << (pos % 8)));
        // A septet starting at bit offset 0 or 1 fits in its byte; from offset 2 up it spills into
        // the next one.
        if (pos % 8 > 1) out[pos / 8 + 1] = char(out[pos / 8 + 1] | (v >> (8 - pos % 8)));
        pos += 7;
    }
    return out;
}

QByteArray unpack(const QByteArray& octets, int count, int fillBits) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        const int pos = fillBits + i * 7;
        // Stops early when the octets run out, so short input yields fewer than count septets; a
        // missing upper byte leaves the high bits zero.
        if (pos / 8 >= octets.size()) break;
        int v = (quint8(octets[pos / 8]) >> (pos % 8));
        if (pos % 8 > 1 && pos / 8 + 1 < octets.size()) v |= quint8(octets[pos / 8 + 1]) << (8 - pos % 8);
        out.append(char(v & 0x7F));
    }
    return out;
}

}  // namespace dm::sim::gsm7
