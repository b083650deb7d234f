#pragma once

#include "codec/StatusReport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace dm {

struct Deskmate;

// Delivery reports: with the setting on, messages go out asking for a status report, the modem
// passes the reports on as "+CDS:" (or stores them and says "+CDSI:"), and each is matched to
// the sent part by the message reference of "+CMGS: <mr>", kept with the outbox copy
// (tblSMS.SMSReports). Every report is kept in tblReport, one for no known message too.
class DeliveryReports {
  public:
    explicit DeliveryReports(Deskmate& ctx);

    // The context's instance, hooked into the engine on first use.
    static DeliveryReports& of(Deskmate& ctx);

    // "Ask for delivery reports": [Messages] DeliveryReports of TM4470.ini, off by default.
    bool wanted() const;
    bool setWanted(bool on);
    // Before a send that asks for reports: they are to come as "+CDS:".
    void routeReports();
    // The outbox copy just saved (the newest message on the PC) keeps its parts' references.
    void messageSent(const QList<int>& references);

    int16_t Modem_StatusReport(const QString& unit);
    // Stores a report against the newest sent message with its reference and recipient.
    void record(const StatusReport& report);

    // What the outbox shows for each message sent asking for reports, by message number:
    // "Delivered <time>" once every part is, "Failed (<reason>)" when a part failed, else "Pending".
    QHash<QString, QString> outboxStates();

    // A report came; the outbox shown is refreshed.
    std::function<void()> onReport;

  private:
    QString reasonText(int status) const;

    Deskmate& m_ctx;
};

// The command tail of AT+CMGS ("=<len>\r<pdu>^Z") with the status-report request bit set in the
// SMS-SUBMIT's first octet.
QString withStatusReportRequest(const QString& tail);
// The message reference of a send's answer ("+CMGS: 12").
std::optional<int> messageReference(const QString& answer);

}  // namespace dm
