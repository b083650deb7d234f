/*
 * Parses the modem's SMS answers: new-message indications, listings and reads in PDU or text mode,
 * storage use and the centre number. Listings and reads share one path. The reply is cut into
 * entries at each header and the header line is split into fields. A +CMGL header carries the
 * index as its first field, while a read takes it from readIndex.
 */
#include "SmsReplies.h"

#include "codec/PduCodec.h"
#include "link/UnsolicitedCodes.h"

#include <QRegularExpression>
#include <QStringList>

namespace dm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The pieces of the reply that each begin with the header, up to the next header.
QStringList entriesOf(const QString& reply, const QString& header) {
    QStringList entries;
    qsizetype at = reply.indexOf(header);
    while (at >= 0) {
        const qsizetype next = reply.indexOf(header, at + header.size());
        // The last entry runs to the end of the reply, trailing OK included.
        entries << reply.mid(at, next < 0 ? -1 : next - at);
        at = next;
    }
    return entries;
}

// Fields after the colon, split at commas outside double quotes, quotes removed.
QStringList headerFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (QChar c : line.mid(line.indexOf(u':') + 1)) {
        if (c == u'"') {
            // Quotes only toggle the state and are dropped, so 3,"a,b",x gives 3, a,b and x. A
            // line with no colon is split whole.
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

bool isHex(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit() && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f')) return false;
    return true;
}

QString field(const QStringList& fields, int i) {
    return i < fields.size() ? fields[i] : QString();
}

// The modem's "yy/MM/dd,hh:mm:ss+zz" in the form a PDU's time stamp takes, so that the lists
// show it alike in both modes; a form not recognised is kept as given.
QString textTimeStamp(const QString& modemTime) {
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d),(\\d\\d):(\\d\\d):(\\d\\d)"));
    const auto m = re.match(modemTime);
    if (!m.hasMatch()) return modemTime;
    QString digits;
    // The six two-digit groups are joined into twelve digits for tz_format_timestamp; the zone
    // after them is not passed on.
    for (int i = 1; i <= 6; ++i) digits += m.captured(i);
    return tz_format_timestamp(digits);
}

}  // namespace

std::optional<QString> smsIndicationIndex(const QString& text) {
    // Only whole lines count: a code cut by the line is not complete, its index may still grow.
    const QStringList lines = text.split(kCrLf);
    // The last piece has no CR LF after it and is skipped. For +CMTI: "SM",1 still arriving, the 1
    // could yet become 12.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (const auto index = cmtiIndex(lines[i])) return index;
    return std::nullopt;
}

QString smsStatusWord(int status) {
    static const char* const words[] = {"REC UNREAD", "REC READ", "STO UNSENT", "STO SENT", "ALL"};
    // Status numbers 0 to 4 as a PDU-mode listing uses them; any other number gives an empty word.
    return status >= 0 && status <= 4 ? QString::fromLatin1(words[status]) : QString();
}

QList<SmsPduEntry> smsPduEntries(const QString& reply, const QString& header, const QString& readIndex) {
    const bool listing = header.startsWith(QLatin1String("+CMGL"));
    QList<SmsPduEntry> out;
    for (const QString& entry : entriesOf(reply, header)) {
        const QStringList lines = entry.split(kCrLf);
        const QStringList fields = headerFields(lines[0]);
        SmsPduEntry e;
        e.index = listing ? field(fields, 0) : readIndex;
        bool ok = false;
        e.status = field(fields, listing ? 1 : 0).toInt(&ok);
        if (!ok) e.status = -1;
        for (int i = 1; i < lines.size() && e.pdu.isEmpty(); ++i)
            if (isHex(lines[i].trimmed())) e.pdu = lines[i].trimmed().toUpper();
        if (!e.pdu.isEmpty()) out << e;
    }
    return out;
}

QList<SmsTextEntry> smsTextEntries(const QString& reply, const QString& header, const QString& readIndex) {
    const bool listing = header.startsWith(QLatin1String("+CMGL"));
    QList<SmsTextEntry> out;
    for (const QString& entry : entriesOf(reply, header)) {
        const qsizetype lineEnd = entry.indexOf(kCrLf);
        // An entry whose header line has no CR LF yet is skipped.
        if (lineEnd < 0) continue;
        const QStringList fields = headerFields(entry.left(lineEnd));
        // A read has no index field, so status, number, name and time sit one field earlier than
        // in a listing.
        const int first = listing ? 1 : 0;
        SmsTextEntry e;
        e.index = listing ? field(fields, 0) : readIndex;
        e.status = field(fields, first);
        e.number = field(fields, first + 1);
        e.name = field(fields, first + 2);
        e.dateTime = textTimeStamp(field(fields, first + 3));
        QString body = entry.mid(lineEnd + 2);
        const qsizetype ok = body.indexOf(QLatin1String("\r\nOK"));
        if (ok >= 0) body.truncate(ok);
        while (body.endsWith(kCrLf)) body.chop(2);
        e.text = body;
        out << e;
    }
    return out;
}

std::optional<SmsStorage> smsStorage(const QString& reply) {
    const qsizetype cpms = reply.indexOf(QLatin1String("+CPMS:"));
    if (cpms < 0) return std::nullopt;
    const qsizetype sm = reply.indexOf(QLatin1String("SM"), cpms);
    if (sm < 0) return std::nullopt;
    // Takes the text from the first SM after the header to the line end and splits it at commas.
    // SM",5,30 gives used 5 and size 30; a field that is not a number reads as 0.
    const QStringList parts = reply.mid(sm).section(kCrLf, 0, 0).split(u',');
    SmsStorage s;
    s.used = field(parts, 1).trimmed().toInt();
    s.size = field(parts, 2).trimmed().toInt();
    return s;
}

std::optional<QString> smsServiceCentre(const QString& reply) {
    static const QString header = QStringLiteral("+CSCA:");
    const qsizetype at = reply.indexOf(header);
    if (at < 0) return std::nullopt;
    // Expects one blank and the opening quote after the colon, and the closing quote just before
    // the comma. +CSCA: "+100",145 gives +100, while an empty number gives nullopt.
    const qsizetype start = at + header.size() + 2;
    const qsizetype comma = reply.indexOf(u',', start);
    if (comma < 0 || comma - 1 <= start) return std::nullopt;
    return reply.mid(start, comma - 1 - start);
}

}  // namespace dm
