/*
 * Encodes and decodes SMS PDUs as uppercase hexadecimal text. deliver, submit and statusReport
 * build a TPDU from the address, timestamp and user data helpers, then put a service centre field
 * in front; for submit that field is a single zero octet. deliver first splits a long text with
 * split and gives each part a concatenation header. decode runs the other way: a Reader walks the
 * octets, readAddress and readTimestamp mirror address and timestamp, and the user data is
 * unpacked with the same fill-bit rule that userData uses.
 */
#include "Pdu.h"

#include "GsmAlphabet.h"

#include <QTimeZone>
#include <cctype>

namespace dm::sim::pdu {

namespace {

// TP-UDHI bit of the first octet, set when the user data begins with a header; decode tests it to
// find the header's length octet.
constexpr int kUdhiFlag = 0x40;

// Drops one leading '+' and leaves the rest as it is.
QString digitsOf(const QString& number) {
    return number.startsWith(u'+') ? number.mid(1) : number;
}

// Packs digits two per octet with the first digit in the low nibble; '*' and '#' become 0xA and
// 0xB, and an odd count ends with a 0xF filler, so "12345" gives 0x21 0x43 0xF5.
QByteArray semiOctets(const QString& digits) {
    QByteArray out;
    for (int i = 0; i < digits.size(); i += 2) {
        const auto nibble = [](QChar c) {
            if (c == u'*') return 0xA;
            if (c == u'#') return 0xB;
            return c.digitValue() & 0xF;
        };
        const int lo = nibble(digits[i]);
        const int hi = i + 1 < digits.size() ? nibble(digits[i + 1]) : 0xF;
        out.append(char(lo | (hi << 4)));
    }
    return out;
}

// True only for a non-empty run of digits, '*' and '#' after an optional '+'; anything else, such
// as a name, is sent as an alphanumeric address.
bool isDialString(const QString& s) {
    for (QChar c : digitsOf(s)) {
        if (!c.isDigit() && c != u'*' && c != u'#') return false;
    }
    return !digitsOf(s).isEmpty();
}

// Address field as in TS 23.040: length in semi-octets, type, value. A sender made of letters
// ("Operator") goes as an alphanumeric address.
QByteArray address(const QString& number) {
    QByteArray out;
    // Letter addresses are cut to 11 characters, and a text outside the 7-bit alphabet becomes
    // "?". Type 0xD0 is what readAddress treats as alphanumeric, since 0xD0 & 0x70 is 0x50, and
    // the length is two semi-octets per packed octet.
    if (!isDialString(number)) {
        const QByteArray septets = gsm7::fromText(number.left(11)).value_or(QByteArray("?"));
        const QByteArray packed = gsm7::pack(septets);
        out.append(char(packed.size() * 2)).append(char(0xD0)).append(packed);
        return out;
    }
    // The length counts digits, not octets, so "+4912345" gives 07 91 and then four octets;
    // readAddress restores the '+' because 0x91 & 0x70 is 0x10.
    const QString digits = digitsOf(number);
    out.append(char(digits.size())).append(char(number.startsWith(u'+') ? 0x91 : 0x81)).append(semiOctets(digits));
    return out;
}

// Seven octets, each holding two swapped decimal digits with the tens in the low nibble, so 25
// becomes 0x52; only the last two digits of the year are kept.
QByteArray timestamp(const QDateTime& t) {
    const auto swapped = [](int v) { return char((v % 10) << 4 | (v / 10)); };
    // The zone is counted in quarter hours, with the sign in bit 0x08: UTC+01:00 gives 3600 / 900
    // = 4 and octet 0x40, while UTC-01:00 gives 0x48.
    const int quarters = t.offsetFromUtc() / 900;
    char tz = swapped(qAbs(quarters));
    if (quarters < 0) tz = char(tz | 0x08);
    return QByteArray() + swapped(t.date().year() % 100) + swapped(t.date().month()) + swapped(t.date().day()) +
           swapped(t.time().hour()) + swapped(t.time().minute()) + swapped(t.time().second()) + tz;
}

QByteArray serviceCentre(const QString& smsc) {
    // An empty centre is a single zero length octet, which decode skips as an empty field.
    if (smsc.isEmpty()) return QByteArray(1, '\0');
    const QByteArray a = address(smsc).mid(1);  // type and value; the length counts octets here
    // For "+4912345" address gives 07 91 94 21 43 F5, and this yields 05 91 94 21 43 F5 because
    // five octets follow the length.
    return char(a.size()) + a;
}

struct UserData {
    QByteArray octets;
    int length = 0;  // UDL: septets for 7-bit, octets for UCS2
};

// The header goes in front with its own length octet. For UCS2, each UTF-16 unit is written
// big-endian and the length counts octets, header included.
UserData userData(bool ucs2, const QString& text, const QByteArray& header) {
    UserData ud;
    QByteArray udh;
    if (!header.isEmpty()) udh = char(header.size()) + header;
    if (ucs2) {
        ud.octets = udh;
        for (QChar c : text) ud.octets.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        ud.length = ud.octets.size();
        return ud;
    }
    // A text outside the 7-bit alphabet would become empty here; the callers choose 7-bit only
    // when fromText succeeds on the whole text.
    const QByteArray septets = gsm7::fromText(text).value_or(QByteArray());
    const int headerBits = udh.size() * 8;
    // The text starts on a septet boundary after the header. A six-octet concatenation header is
    // 48 bits, so fill is 1 and the header counts as (48 + 1) / 7 = 7 septets; 153 text septets
    // then give a length of 160.
    const int fill = (7 - headerBits % 7) % 7;
    ud.octets = udh + gsm7::pack(septets, fill);
    ud.length = (headerBits + fill) / 7 + septets.size();
    return ud;
}

// Splits a text into parts of at most `size` units of its alphabet without cutting an escape
// pair or a surrogate pair.
QStringList split(const QString& text, bool ucs2, int size) {
    // Each unit is costed in its alphabet: a character that needs an escape costs two septets, and
    // a surrogate pair costs two UCS2 units. A unit that would push the part past size starts a
    // new part.
    QStringList parts;
    QString part;
    int used = 0;
    for (int i = 0; i < text.size(); ++i) {
        QString unit = text.mid(i, 1);
        if (text[i].isHighSurrogate() && i + 1 < text.size()) unit = text.mid(i++, 2);
        const int cost = ucs2 ? int(unit.size()) : int(gsm7::fromText(unit).value_or(QByteArray(1, '?')).size());
        if (used + cost > size) {
            parts.append(part);
            part.clear();
            used = 0;
        }
        part += unit;
        used += cost;
    }
    parts.append(part);
    return parts;
}

// A bounded cursor over the raw octets. Reading past the end yields 0 or an empty array and sets a
// bad flag that stays set, so decode can read a whole header and check once.
class Reader {
  public:
    explicit Reader(QByteArray bytes) : m_b(std::move(bytes)) {}
    bool has(int n) const { return m_pos + n <= m_b.size(); }
    int octet() { return has(1) ? quint8(m_b[m_pos++]) : (m_bad = true, 0); }
    QByteArray take(int n) {
        if (!has(n)) {
            m_bad = true;
            return {};
        }
        m_pos += n;
        return m_b.mid(m_pos - n, n);
    }
    int pos() const { return m_pos; }
    int remaining() const { return int(m_b.size()) - m_pos; }
    bool bad() const { return m_bad; }

  private:
    QByteArray m_b;
    int m_pos = 0;
    bool m_bad = false;
};

// The length is in semi-octets, so the value takes (len + 1) / 2 octets. For the alphanumeric type
// the septet count is len * 4 / 7; four octets written as length 8 give 4 septets.
QString readAddress(Reader& r) {
    const int len = r.octet();
    const int type = r.octet();
    const QByteArray value = r.take((len + 1) / 2);
    if ((type & 0x70) == 0x50) return gsm7::toText(gsm7::unpack(value, len * 4 / 7));
    QString digits;
    for (char c : value) {
        // Low nibble first, stopping after len digits so the trailing filler nibble is not taken
        // as a digit.
        for (int nibble : {c & 0xF, (c >> 4) & 0xF}) {
            if (digits.size() < len) digits += QStringLiteral("0123456789*#abc").at(nibble);
        }
    }
    return ((type & 0x70) == 0x10 ? QStringLiteral("+") : QString()) + digits;
}

// A short buffer gives an invalid QDateTime. Each octet is read with the tens from the low nibble,
// the reverse of timestamp's swap, and the year is taken as 2000 plus two digits.
QDateTime readTimestamp(Reader& r) {
    const QByteArray t = r.take(7);
    if (t.size() != 7) return {};
    const auto v = [&](int i) { return (t[i] & 0xF) * 10 + ((t[i] >> 4) & 0xF); };
    // The sign bit 0x08 is masked off the tens digit before the zone is computed.
    const int quarters = (t[6] & 0x7) * 10 + ((t[6] >> 4) & 0xF);
    const int offset = (t[6] & 0x8 ? -quarters : quarters) * 900;
    return QDateTime(QDate(2000 + v(0), v(1), v(2)), QTime(v(3), v(4), v(5)), QTimeZone(offset));
}

}  // namespace

// Yields one PDU per part. A 7-bit text fits 160 septets alone or 153 per part, and UCS2 fits 70
// or 67 units; the difference leaves room for the six-octet header. used counts septets, so an
// escaped character counts as two. Every part carries the low octet of concatRef, the total and a
// sequence number starting at 1.
QList<QByteArray> deliver(const QString& smsc, const QString& sender, const QString& text, const QDateTime& time,
                          int concatRef) {
    const bool ucs2 = !gsm7::fromText(text).has_value();
    const int single = ucs2 ? 70 : 160;
    const int multi = ucs2 ? 67 : 153;
    const int used = ucs2 ? int(text.size()) : int(gsm7::fromText(text)->size());
    const QStringList parts = used <= single ? QStringList{text} : split(text, ucs2, multi);
    QList<QByteArray> out;
    for (int i = 0; i < parts.size(); ++i) {
        QByteArray header;
        if (parts.size() > 1) {
            header = QByteArray::fromHex("0003") + char(concatRef & 0xFF) + char(parts.size()) + char(i + 1);
        }
        const UserData ud = userData(ucs2, parts[i], header);
        QByteArray tpdu;
        tpdu.append(char(0x04 | (header.isEmpty() ? 0 : kUdhiFlag)));  // SMS-DELIVER, no more messages
        // Protocol identifier 0, then data coding 0x08 for UCS2 or 0x00 for 7-bit, the two values
        // that decode's dcs tests tell apart.
        tpdu.append(address(sender)).append('\0').append(char(ucs2 ? 0x08 : 0x00)).append(timestamp(time));
        tpdu.append(char(ud.length)).append(ud.octets);
        out.append((serviceCentre(smsc) + tpdu).toHex().toUpper());
    }
    return out;
}

// The message reference and the service centre are both written as zero octets. First octet 0x11
// puts 2 in the validity format bits, which decode reads as one validity octet.
QByteArray submit(const QString& destination, const QString& text) {
    const bool ucs2 = !gsm7::fromText(text).has_value();
    const UserData ud = userData(ucs2, text, {});
    QByteArray tpdu;
    tpdu.append(char(0x11)).append('\0').append(address(destination)).append('\0');  // relative validity
    tpdu.append(char(ucs2 ? 0x08 : 0x00)).append(char(0xA7)).append(char(ud.length)).append(ud.octets);
    return (QByteArray(1, '\0') + tpdu).toHex().toUpper();
}

// Carries no user data. The recipient and both times use the same encoders as deliver, and status
// is cut to one octet.
QByteArray statusReport(const QString& smsc, int reference, const QString& recipient, const QDateTime& sent,
                        const QDateTime& done, int status) {
    QByteArray tpdu;
    tpdu.append(char(0x06)).append(char(reference & 0xFF));  // SMS-STATUS-REPORT, no more messages
    tpdu.append(address(recipient)).append(timestamp(sent)).append(timestamp(done)).append(char(status & 0xFF));
    return (serviceCentre(smsc) + tpdu).toHex().toUpper();
}

std::optional<Decoded> decode(const QByteArray& hex) {
    // Empty, odd-length or non-hex input is refused before any octet is read.
    if (hex.isEmpty() || hex.size() % 2 != 0) return std::nullopt;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    Reader r(QByteArray::fromHex(hex));
    Decoded d;
    // The centre's length octet counts octets, so this skips its type and value in one step.
    r.take(r.octet());  // service centre address
    const int tpduStart = r.pos();
    const int first = r.octet();
    const int mti = first & 0x3;
    // The low two bits of the first octet choose SUBMIT (1) or DELIVER (0); any other type is
    // refused.
    if (mti == 1) {
        d.submit = true;
        d.statusReportRequest = first & 0x20;
        r.octet();  // message reference
        d.number = readAddress(r);
        r.octet();  // protocol identifier
        d.dcs = r.octet();
        const int vpf = (first >> 3) & 0x3;
        // Validity format 2 is one octet, 0 is none, and 1 or 3 is seven octets.
        r.take(vpf == 2 ? 1 : (vpf == 0 ? 0 : 7));
    } else if (mti == 0) {
        d.number = readAddress(r);
        r.octet();
        d.dcs = r.octet();
        d.timestamp = readTimestamp(r);
    } else {
        return std::nullopt;
    }
    const int udl = r.octet();
    // One check covers every short read above, because the Reader's bad flag stays set.
    if (r.bad()) return std::nullopt;
    const bool ucs2 = (d.dcs & 0xC0) == 0 && (d.dcs & 0x0C) == 0x08;
    const bool eightBit = ((d.dcs & 0xC0) == 0 && (d.dcs & 0x0C) == 0x04) || (d.dcs & 0xF4) == 0xF4;
    // 7-bit length is in septets, so 160 septets need (1120 + 7) / 8 = 140 octets. Octets left
    // over or missing make the PDU malformed.
    const int udOctets = (ucs2 || eightBit) ? udl : (udl * 7 + 7) / 8;
    if (r.remaining() != udOctets) return std::nullopt;
    const QByteArray ud = r.take(udOctets);
    int headerOctets = 0;
    if (first & kUdhiFlag) {
        // The header's first octet gives its length without itself. Only a concatenation element
        // with identifier 0 and length 3 is kept, and a later one overwrites an earlier one.
        headerOctets = ud.isEmpty() ? 0 : quint8(ud[0]) + 1;
        if (headerOctets > ud.size()) return std::nullopt;
        for (int i = 1; i + 1 < headerOctets;) {
            const int iei = quint8(ud[i]), len = quint8(ud[i + 1]);
            if (iei == 0 && len == 3 && i + 4 < headerOctets) {
                d.concatRef = quint8(ud[i + 2]);
                d.concatTotal = quint8(ud[i + 3]);
                d.concatSeq = quint8(ud[i + 4]);
            }
            i += 2 + len;
        }
    }
    if (ucs2) {
        for (int i = headerOctets; i + 1 < ud.size(); i += 2) d.text += QChar(quint8(ud[i]) << 8 | quint8(ud[i + 1]));
    } else if (eightBit) {
        d.text = QString::fromLatin1(ud.mid(headerOctets));
    } else {
        // Same fill rule as userData: the header and fill bits are skipped as whole septets, so a
        // six-octet header takes 7 of the udl septets.
        const int headerBits = headerOctets * 8;
        const int fill = (7 - headerBits % 7) % 7;
        const int skip = (headerBits + fill) / 7;
        d.text = gsm7::toText(gsm7::unpack(ud, udl - skip, headerBits + fill));
    }
    // Counts the octets after the service centre field, the length a PDU-mode send command states.
    d.tpduLength = int(QByteArray::fromHex(hex).size()) - tpduStart;
    return d;
}

}  // namespace dm::sim::pdu
