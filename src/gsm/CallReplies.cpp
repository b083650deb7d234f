/*
 * Parses the modem's call replies into plain values, with no side effects. "+CLCC" lists become
 * ListedCall records, and the counts, the joined numbers or names per state and the status
 * sentence are all derived from those records. Each parser finds its tag anywhere in the reply
 * with indexOf and reads up to the next CR LF through lineAfter, so a reply that mixes several
 * lines or unsolicited text still parses. A missing tag gives an empty string or nullopt, never an
 * error.
 */
#include "CallReplies.h"

#include "AtText.h"
#include "PhonebookReplies.h"

#include <QStringList>

namespace dm {

namespace {

// The fields of a reply line split at commas outside double quotes, quotes removed.
QStringList splitFields(const QString& line) {
    // A double quote flips the quoted state and is dropped, so "01,2" inside quotes stays one
    // field. An unbalanced quote keeps the rest of the line as one field, and an empty line gives
    // one empty field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field.trimmed());
    return fields;
}

// A length of -1 makes mid run to the end of the reply when no CR LF follows.
QString lineAfter(const QString& reply, qsizetype from) {
    const qsizetype end = reply.indexOf(QStringLiteral("\r\n"), from);
    return reply.mid(from, end < 0 ? -1 : end - from);
}

// The member pointer picks number or name. Unlike countCalls, state -1 here matches only calls
// whose state is -1.
QString joined(const QList<ListedCall>& calls, int state, QString ListedCall::*field) {
    QStringList out;
    for (const ListedCall& call : calls)
        if (call.state == state) out.append(call.*field);
    return out.join(QStringLiteral(", "));
}

}  // namespace

// Each match moves the search past its tag, so every "+CLCC:" line is read once. Example:
// 1,0,0,0,0,"0123",129,"Home" gives index "1", state 0, number "0123" from field 5 and name "Home"
// from field 7. A line with fewer than three fields is skipped, and an empty state field keeps -1.
QList<ListedCall> parseCallList(const QString& reply) {
    static const QString tag = QStringLiteral("+CLCC:");
    QList<ListedCall> calls;
    for (qsizetype at = reply.indexOf(tag); at >= 0; at = reply.indexOf(tag, at + tag.size())) {
        const QStringList f = splitFields(lineAfter(reply, at + tag.size()));
        if (f.size() < 3) continue;
        ListedCall call;
        call.index = f.at(0);
        call.state = f.at(2).isEmpty() ? -1 : leadingNumber(f.at(2));
        if (f.size() > 5) call.number = f.at(5);
        if (f.size() > 7) call.name = f.at(7);
        calls.append(call);
    }
    return calls;
}

int countCalls(const QList<ListedCall>& calls, int state) {
    if (state < 0) return static_cast<int>(calls.size());
    int n = 0;
    for (const ListedCall& call : calls)
        if (call.state == state) ++n;
    return n;
}

QString callNumbers(const QList<ListedCall>& calls, int state) {
    return joined(calls, state, &ListedCall::number);
}

QString callNames(const QList<ListedCall>& calls, int state) {
    return joined(calls, state, &ListedCall::name);
}

// Only states 0 and 1 count, so a list of only dialling or ringing calls gives the empty string.
QString callStatusText(const QList<ListedCall>& calls) {
    const bool active = countCalls(calls, 0) > 0;
    const bool held = countCalls(calls, 1) > 0;
    if (active && held)
        return QStringLiteral("Active Call: ") + callNumbers(calls, 0) + QStringLiteral(", Held Call: ") +
               callNumbers(calls, 1);
    if (active) return QStringLiteral("In conversation with ") + callNumbers(calls, 0);
    if (held) return QStringLiteral("Call on hold : ") + callNumbers(calls, 1);
    return QString();
}

// An identity is returned whenever the prefix occurs, even with both fields empty. The name is
// searched only after the number's closing quote, and unlike the number it is not trimmed.
std::optional<CallerIdentity> parseCallerIdentity(const QString& reply, const QString& prefix) {
    const qsizetype at = reply.indexOf(prefix);
    if (at < 0) return std::nullopt;
    const QString line = lineAfter(reply, at + prefix.size());
    CallerIdentity id;
    const qsizetype open = line.indexOf(u'"');
    const qsizetype close = open < 0 ? -1 : line.indexOf(u'"', open + 1);
    if (close > open) id.number = line.mid(open + 1, close - open - 1).trimmed();
    if (close >= 0) {
        const qsizetype nameOpen = line.indexOf(u'"', close + 1);
        const qsizetype nameClose = nameOpen < 0 ? -1 : line.indexOf(u'"', nameOpen + 1);
        if (nameClose > nameOpen) id.name = line.mid(nameOpen + 1, nameClose - nameOpen - 1);
    }
    return id;
}

// The first comma after the tag is used. When the tag has no comma after it, the result is an
// empty string rather than nullopt.
std::optional<QString> windIndex(const QString& reply, const QString& tag) {
    const qsizetype at = reply.indexOf(tag);
    if (at < 0) return std::nullopt;
    const qsizetype comma = reply.indexOf(u',', at + tag.size());
    if (comma < 0) return QString();
    return lineAfter(reply, comma + 1).trimmed();
}

// Example: "\r\n0123;\r\nOK" gives "0123". With no ";" after the first CR LF, or a text that
// isDialableNumber rejects, the result is empty.
QString echoedDialNumber(const QString& reply) {
    const qsizetype start = reply.indexOf(QStringLiteral("\r\n"));
    if (start < 0) return QString();
    const qsizetype end = reply.indexOf(u';', start + 2);
    const QString number = end < 0 ? QString() : reply.mid(start + 2, end - start - 2).trimmed();
    return isDialableNumber(number) ? number : QString();
}

QString parseCallMeter(const QString& reply) {
    const qsizetype at = reply.indexOf(QStringLiteral("+CACM:"));
    if (at < 0) return QString();
    const qsizetype open = reply.indexOf(u'"', at);
    const qsizetype close = open < 0 ? -1 : reply.indexOf(u'"', open + 1);
    return close > open ? reply.mid(open + 1, close - open - 1) : QString();
}

QString parseSpeakerGain(const QString& reply) {
    static const QString tag = QStringLiteral("+VGR:");
    const qsizetype at = reply.indexOf(tag);
    return at < 0 ? QString() : lineAfter(reply, at + tag.size()).trimmed();
}

// The code is read between the tag and the first comma after it, or from the whole rest of the
// reply when there is no comma.
QString dataRateText(const QString& reply) {
    static const QString tag = QStringLiteral("+CBST:");
    const qsizetype at = reply.indexOf(tag);
    if (at < 0) return QString();
    const qsizetype comma = reply.indexOf(u',', at);
    const int code = leadingNumber(reply.mid(at + tag.size(), comma < 0 ? -1 : comma - at - tag.size()));
    if (code == 7) return QStringLiteral("9600 bps");
    if (code == 14) return QStringLiteral("14400 bps");
    return QString();
}

}  // namespace dm
