#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace dm {

// An SMS-STATUS-REPORT (TS 23.040 9.2.2.3): what the message centre says became of a message
// sent with the status-report request bit.
struct StatusReport {
    int reference = 0;    // TP-MR of the message reported on, as "+CMGS: <mr>" gave it
    QString recipient;    // "+" in front when international
    QDateTime delivered;  // TP-DT: when it was delivered, or given up
    int status = 0;       // TP-ST
};

// The report in a PDU as the modem gives it, service centre address in front; nothing when the
// PDU is no status report or is cut short.
std::optional<StatusReport> parseStatusReport(const QString& pduHex);

// TP-ST classes: 0x00-0x1F the message was delivered, 0x20-0x3F the centre still tries, 0x40
// and above it gave up.
bool statusDelivered(int status);
bool statusFailed(int status);

}  // namespace dm
