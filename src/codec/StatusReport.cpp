/*
 * Parses an SMS-STATUS-REPORT PDU octet by octet through Octets. Its bad flag stays set once any
 * read runs short or is not hexadecimal, so one check after several reads covers them all.
 */
#include "StatusReport.h"

#include "Hex.h"

#include <QTimeZone>

namespace dm {

namespace {

class Octets {
  public:
    explicit Octets(const QString& hex) : m_hex(hex) {}
    int next() {
        const int v = m_pos + 2 <= m_hex.size() ? hexOctetAt(m_hex, m_pos) : -1;
        m_pos += 2;
        if (v < 0) m_bad = true;
        return v;
    }
    bool bad() const { return m_bad; }

  private:
    QString m_hex;
    qsizetype m_pos = 0;
    bool m_bad = false;
};

int bcd(int octet) {
    // Semi-octets are swapped: 0x42 reads as 24.
    return (octet & 0x0F) * 10 + (octet >> 4);
}

QDateTime timestamp(Octets& in) {
    int v[7];
    for (int& o : v) o = in.next();
    if (in.bad()) return {};
    // Bit 3 of the low nibble is the sign and its other bits the tens digit: 0x23 gives 32 quarter
    // hours, +28800 seconds.
    const int quarters = (v[6] & 0x07) * 10 + (v[6] >> 4);
    const int offset = (v[6] & 0x08 ? -quarters : quarters) * 900;
    return QDateTime(QDate(2000 + bcd(v[0]), bcd(v[1]), bcd(v[2])), QTime(bcd(v[3]), bcd(v[4]), bcd(v[5])),
                     QTimeZone(offset));
}

}  // namespace

std::optional<StatusReport> parseStatusReport(const QString& pduHex) {
    Octets in(pduHex.trimmed());
    const int sca = in.next();
    for (int i = 0; i < sca; ++i) in.next();
    const int first = in.next();
    if (in.bad() || (first & 0x03) != 0x02) return std::nullopt;
    StatusReport r;
    r.reference = in.next();
    const int digits = in.next();
    const int type = in.next();
    if (in.bad() || digits > 20) return std::nullopt;
    QString number;
    for (int i = 0; i < (digits + 1) / 2; ++i) {
        const int o = in.next();
        for (int nibble : {o & 0x0F, o >> 4})
            if (number.size() < digits) number += QStringLiteral("0123456789*#abc?").at(nibble);
    }
    r.recipient = ((type & 0x70) == 0x10 ? QStringLiteral("+") : QString()) + number;
    // Read only to move past it; a short timestamp still marks the PDU bad.
    timestamp(in);  // when the centre took the message
    r.delivered = timestamp(in);
    r.status = in.next();
    if (in.bad()) return std::nullopt;
    return r;
}

bool statusDelivered(int status) {
    return status >= 0 && status < 0x20;
}

bool statusFailed(int status) {
    return status >= 0x40;
}

}  // namespace dm
