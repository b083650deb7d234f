/*
 * Tracks SMS delivery reports. Whether reports are wanted is a flag in the program's INI file.
 * messageSent stores the reference numbers of a send on the newest PC message in tblSMS.
 * Modem_StatusReport, registered by of(), accepts a report as a stored "+CDSI:" index, as a
 * text-mode "+CDS:" line or as a PDU after "+CDS:". It records the report in tblReport, linked to
 * the matching sent message, and then calls onReport. outboxStates folds the latest report of each
 * reference into one outbox text per message; withStatusReportRequest sets the request bit in an
 * outgoing PDU, and messageReference reads the reference from a "+CMGS:" answer.
 */
#include "DeliveryReports.h"

#include "codec/Hex.h"
#include "link/Modem.h"
#include "link/ModemResponders.h"
#include "link/tz_sdk.h"
#include "platform/Deskmate.h"
#include "platform/IniFile.h"
#include "platform/LibFunction.h"
#include "store/NumberMatch.h"
#include "store/ProgramIni.h"
#include "store/Recordset.h"
#include "store/clsWMDBConnect.h"

#include <QRegularExpression>
#include <algorithm>

namespace dm {

namespace {

const QString kSection = QStringLiteral("Messages");
const QString kKey = QStringLiteral("DeliveryReports");
constexpr int kSrrBit = 0x20;

// "12, 13" gives [12, 13]; empty parts are skipped, and a part that is not a number becomes 0.
QList<int> references(const QString& stored) {
    QList<int> refs;
    for (const QString& r : stored.split(u',', Qt::SkipEmptyParts)) refs << r.trimmed().toInt();
    return refs;
}

// "+CDS: <fo>,<mr>,"<ra>",<tora>,"<scts>","<dt>",<st>" of a modem in text mode.
std::optional<StatusReport> textModeReport(const QString& line) {
    // The groups capture the reference, the recipient, the discharge time and the status. The
    // first octet, the address type and the centre time stamp are matched but not kept, and the
    // address type may be empty.
    static const QRegularExpression form(
        QStringLiteral("\\+CDS:\\s*\\d+,(\\d+),\"([^\"]*)\",\\d*,\"[^\"]*\",\"([^\"]*)\",(\\d+)"));
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch()) return std::nullopt;
    StatusReport r;
    r.reference = m.captured(1).toInt();
    r.recipient = m.captured(2);
    // left(17) keeps exactly the length of the format, dropping anything after the seconds. A
    // two-digit year reads into the 1900s, hence the added 100 years.
    r.delivered = QDateTime::fromString(m.captured(3).left(17), QStringLiteral("yy/MM/dd,HH:mm:ss")).addYears(100);
    r.status = m.captured(4).toInt();
    return r;
}

// The PDU line that follows a "+CDS: <length>" or "+CMGR: ..." line.
QString pduAfter(const QString& text, const QString& header) {
    const qsizetype at = text.indexOf(header);
    if (at < 0) return QString();
    const QStringList lines = text.mid(at).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines.value(1).trimmed();
}

}  // namespace

DeliveryReports::DeliveryReports(Deskmate& ctx) : m_ctx(ctx) {}

// There is one instance per context. Only its first creation installs the responder, whose raw
// pointer stays valid while ctx.deliveryReports holds the object.
DeliveryReports& DeliveryReports::of(Deskmate& ctx) {
    if (ctx.deliveryReports) return *ctx.deliveryReports;
    ctx.deliveryReports = std::make_shared<DeliveryReports>(ctx);
    DeliveryReports* reports = ctx.deliveryReports.get();
    Modem::responders(ctx).Modem_StatusReport = [reports](const QString& unit) {
        return reports->Modem_StatusReport(unit);
    };
    return *reports;
}

bool DeliveryReports::wanted() const {
    QString value;
    IniFile(programIniPath(m_ctx)).read(kSection, kKey, QStringLiteral("0"), value);
    // A missing key reads as "0"; only "1" turns reports on.
    return value.trimmed() == QLatin1String("1");
}

bool DeliveryReports::setWanted(bool on) {
    return IniFile(programIniPath(m_ctx)).write(kSection, kKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void DeliveryReports::routeReports() {
    // New messages stay announced as "+CMTI:", as the initialisation set them.
    TZ__send_wait(m_ctx, QStringLiteral("AT+CNMI=0,1,2,1,0\r"), 1);
}

void DeliveryReports::messageSent(const QList<int>& refs) {
    // The references go to the PC row with the highest SMSID. This must therefore run after the
    // sent message's row is written and before any other PC row is. An empty list or no database
    // changes nothing.
    if (!m_ctx.db || refs.isEmpty()) return;
    QStringList joined;
    for (int r : refs) joined << QString::number(r);
    m_ctx.db->ExecuteSQL(QStringLiteral("update tblSMS set SMSReports = ? where SMSLoc = 'PC' and SMSID = "
                                        "(select max(SMSID) from tblSMS where SMSLoc = 'PC')"),
                         {joined.join(u',')});
}

int16_t DeliveryReports::Modem_StatusReport(const QString& unit) {
    std::optional<StatusReport> report;
    if (unit.contains(QLatin1String("+CDSI:"))) {
        // Stored by the modem: read, then taken off the SIM.
        const QString index = unit.section(u',', -1).trimmed();
        bool number = false;
        index.toInt(&number);
        if (!number || index.startsWith(u'+') || index.startsWith(u'-')) return 0;
        const QString answer = TZ__send_wait(m_ctx, QStringLiteral("AT+CMGR=") + index + u'\r', 1);
        report = parseStatusReport(pduAfter(answer, QStringLiteral("+CMGR:")));
        // The report is deleted from the SIM only when it parsed, so an unreadable one stays
        // stored.
        if (report) TZ__send_wait(m_ctx, QStringLiteral("AT+CMGD=") + index + u'\r', 1);
    } else if (unit.contains(u'"')) {
        report = textModeReport(unit);
    } else {
        report = parseStatusReport(pduAfter(unit, QStringLiteral("+CDS:")));
    }
    // Returns -1 once a report is recorded, and 0 for any unit it cannot parse.
    if (!report) return 0;
    record(*report);
    if (onReport) onReport();
    return -1;
}

void DeliveryReports::record(const StatusReport& report) {
    if (!m_ctx.db) return;
    // References go round at 256: the newest message that used this one, to this recipient.
    QVariant smsId;
    const auto sent = m_ctx.db->QueryRecordset(
        QStringLiteral("select SMSID, SMSPhoneNo, SMSReports from tblSMS where SMSLoc = 'PC' and SMSReports <> '' "
                       "order by SMSID desc"));
    // Sent messages are walked newest first. The first one that lists the reference and whose
    // number matches the recipient (any score above 0, or any number when the report has none)
    // gets the report. When none matches, SMSID is stored as null.
    for (; sent && !sent->isEOF(); sent->MoveNext()) {
        if (!references(sent->Fields(QStringLiteral("SMSReports")).toString()).contains(report.reference)) continue;
        const QString number = sent->Fields(QStringLiteral("SMSPhoneNo")).toString();
        if (report.recipient.isEmpty() || NumberMatchScore(number, report.recipient) > 0) {
            smsId = sent->Fields(QStringLiteral("SMSID"));
            break;
        }
    }
    m_ctx.db->ExecuteSQL(QStringLiteral("insert into tblReport (ReportRef, ReportNumber, ReportStatus, ReportTime, "
                                        "SMSID, ReportLastUpdtDate) values (?, ?, ?, ?, ?, ?)"),
                         {report.reference, report.recipient, report.status,
                          report.delivered.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), smsId,
                          m_ctx.db->GetCurrentDate()});
}

QHash<QString, QString> DeliveryReports::outboxStates() {
    QHash<QString, QString> states;
    if (!m_ctx.db) return states;
    // The latest report of each part, by message.
    QHash<QString, QHash<int, std::pair<int, QString>>> latest;
    const auto reports = m_ctx.db->QueryRecordset(QStringLiteral(
        "select SMSID, ReportRef, ReportStatus, ReportTime from tblReport where SMSID is not null order by rowid"));
    for (; reports && !reports->isEOF(); reports->MoveNext())
        latest[reports->Fields(QStringLiteral("SMSID")).toString()]
              [reports->Fields(QStringLiteral("ReportRef")).toInt()] = {
                  reports->Fields(QStringLiteral("ReportStatus")).toInt(),
                  reports->Fields(QStringLiteral("ReportTime")).toString()};
    const auto sent = m_ctx.db->QueryRecordset(
        QStringLiteral("select SMSID, SMSReports from tblSMS where SMSLoc = 'PC' and SMSReports <> ''"));
    for (; sent && !sent->isEOF(); sent->MoveNext()) {
        const QString id = sent->Fields(QStringLiteral("SMSID")).toString();
        const QHash<int, std::pair<int, QString>>& parts = latest.value(id);
        int delivered = 0;
        QString lastTime;
        std::optional<int> failure;
        const QList<int> refs = references(sent->Fields(QStringLiteral("SMSReports")).toString());
        // References with no report yet count as neither delivered nor failed, which keeps the
        // message pending. When several parts failed, the last one in list order gives the reason.
        for (int ref : refs) {
            if (!parts.contains(ref)) continue;
            const auto& [status, time] = parts[ref];
            if (statusFailed(status)) failure = status;
            if (statusDelivered(status)) {
                ++delivered;
                // The times are stored as "yyyy/MM/dd HH:mm:ss", so the greatest string is the
                // latest time; left(16) below then drops the seconds.
                lastTime = std::max(lastTime, time);
            }
        }
        if (failure)
            states.insert(id, Get_Text(m_ctx, QStringLiteral("OUTBOX_FAILED")) + QStringLiteral(" (") +
                                  reasonText(*failure) + u')');
        else if (delivered == refs.size())
            states.insert(id, Get_Text(m_ctx, QStringLiteral("OUTBOX_DELIVERED")) + u' ' + lastTime.left(16));
        else
            states.insert(id, Get_Text(m_ctx, QStringLiteral("OUTBOX_PENDING")));
    }
    return states;
}

QString DeliveryReports::reasonText(int status) const {
    const auto text = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    // Each listed code maps to one reason text. Any other code gives the generic error text
    // followed by the code as two hex digits.
    switch (status) {
        case 0x46:
            return text("REPORT_REASON_EXPIRED");
        case 0x41:
        case 0x42:
        case 0x63:
            return text("REPORT_REASON_REJECTED");
        case 0x47:
        case 0x48:
        case 0x49:
            return text("REPORT_REASON_DELETED");
        case 0x60:
        case 0x61:
        case 0x62:
            return text("REPORT_REASON_UNREACHABLE");
        default:
            return text("REPORT_REASON_ERROR") + u' ' + tz_hex2(status);
    }
}

QString withStatusReportRequest(const QString& tail) {
    // "=<len>\r" then the PDU: the service centre's length octet, its address, then the first octet.
    const qsizetype pdu = tail.indexOf(u'\r') + 1;
    if (pdu <= 0) return tail;
    const int sca = hexOctetAt(tail, pdu);
    // The first octet follows the length octet and that many address octets, two hex digits each.
    // A length of 07 puts it 16 characters into the PDU, and a length of 00 puts it 2 characters
    // in. std::max keeps a negative length from moving the offset back before the check below.
    const qsizetype first = pdu + 2 + 2 * qsizetype(std::max(sca, 0));
    const int octet = hexOctetAt(tail, first);
    if (sca < 0 || octet < 0 || first + 2 > tail.size()) return tail;
    QString out = tail;
    QString hex;
    // For example, a first octet of 0x11 becomes 0x31, which replaces the two characters at that
    // offset. The rest of the tail, including the length before "\r", is kept.
    appendHexOctet(hex, unsigned(octet | kSrrBit));
    out.replace(first, 2, hex);
    return out;
}

std::optional<int> messageReference(const QString& answer) {
    static const QRegularExpression mr(QStringLiteral("\\+CMGS:\\s*(\\d+)"));
    // "+CMGS: 12" gives 12; an answer without that tag gives nullopt.
    const QRegularExpressionMatch m = mr.match(answer);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
}

}  // namespace dm
