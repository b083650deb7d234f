#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace dm::sim {

// The simulator's own SMS PDU handling: it builds the SMS-DELIVER PDUs of arriving messages and
// the SMS-SUBMIT PDUs of text-mode writes, and reads back PDUs that a client hands to the modem.
// PDUs are hexadecimal text with the service centre address in front, as on the AT interface.
namespace pdu {

struct Decoded {
    bool submit = false;  // SMS-SUBMIT (else SMS-DELIVER)
    QString number;       // originating or destination address, "+" in front when international
    QString text;
    QDateTime timestamp;  // service centre time stamp of a DELIVER
    int dcs = 0;
    int concatRef = -1;  // concatenation header, when there is one
    int concatTotal = 0;
    int concatSeq = 0;
    int tpduLength = 0;                // octets after the service centre address
    bool statusReportRequest = false;  // a SUBMIT that asks for a status report
};

// SMS-DELIVER PDUs for a text from a sender: GSM 7-bit when every character fits the default
// alphabet, else UCS2; several parts with a concatenation header when it does not fit one.
QList<QByteArray> deliver(const QString& smsc, const QString& sender, const QString& text, const QDateTime& time,
                          int concatRef);

// One SMS-SUBMIT PDU for a text (text mode writes), 7-bit or UCS2, no service centre address.
QByteArray submit(const QString& destination, const QString& text);

// An SMS-STATUS-REPORT for the message `reference` sent to `recipient`: TP-Status `status`, the
// message handed in at `sent` and delivered (or given up) at `done`.
QByteArray statusReport(const QString& smsc, int reference, const QString& recipient, const QDateTime& sent,
                        const QDateTime& done, int status);

// Reads a PDU; nothing when it is malformed or its user data length disagrees with its size.
std::optional<Decoded> decode(const QByteArray& hex);

}  // namespace pdu
}  // namespace dm::sim
