/*
 * Turns an accepted SUBMIT into a status report and emits it as an unsolicited +CDS. messageSent
 * records the recipient under the reference and schedules report after the network's delay. report
 * reads that recipient back and writes text fields when cmgf is 1, or else the PDU after its
 * length. A report on a reference never recorded falls back to the given recipient, or "0".
 */
#include "StatusReports.h"

#include "Modem.h"
#include "Pdu.h"

namespace dm::sim::reports {

void messageSent(Modem& m, const QByteArray& pdu, int reference) {
    const auto d = pdu::decode(pdu);
    if (!d) return;
    m.network().sentTo.insert(reference, d->number);
    const int delay = m.network().reportMs;
    // A negative reportMs turns automatic reports off. The recipient is still recorded, so a later
    // direct call to report still finds it.
    if (!d->statusReportRequest || delay < 0) return;
    m.after(delay, [&m, reference] { report(m, reference, m.network().reportStatus); });
}

void report(Modem& m, int reference, int status, const QString& recipient) {
    if (m.profile().cnmi.value(3) != 1) return;
    const QString to = m.network().sentTo.value(reference, recipient.isEmpty() ? QStringLiteral("0") : recipient);
    const QDateTime done = m.modemTime();
    const QByteArray hex = pdu::statusReport(m.sim().smsc, reference, to, done.addSecs(-5), done, status);
    if (m.profile().cmgf == 1) {
        const auto stamp = [](const QDateTime& t) {
            return "\"" + t.toString(QStringLiteral("yy/MM/dd,HH:mm:ss")).toLatin1() + "+00\"";
        };
        m.unsolicited("+CDS: 6," + QByteArray::number(reference) + ",\"" + to.toLatin1() + "\"," +
                      (to.startsWith(u'+') ? "145," : "129,") + stamp(done.addSecs(-5)) + "," + stamp(done) + "," +
                      QByteArray::number(status));
        return;
    }
    // The first hex byte is the SMSC part's length in octets, and the +CDS length leaves it out.
    // Example: 60 hex characters starting "07" give 30 - 1 - 7 = 22.
    const int sca = hex.left(2).toInt(nullptr, 16);
    m.unsolicited("+CDS: " + QByteArray::number(hex.size() / 2 - 1 - sca) + "\r\n" + hex);
}

}  // namespace dm::sim::reports
