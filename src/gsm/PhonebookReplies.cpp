/*
 * Parses the modem's phonebook answers into plain values without talking to the modem. It reads
 * storage sizes from the four +CPBR=? replies, entries from a +CPBR listing and the index from a
 * +CPBF find. Each parser scans the reply by its header tag and delimiters. Numeric fields all go
 * through leadingNumber, which ignores the line ends and OK that follow them.
 */
#include "PhonebookReplies.h"

#include <QStringList>

namespace dm {

int16_t leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int value = 0;
    for (QChar c : t) {
        // Stops at the first non-digit, so empty text or a leading sign gives 0. Once the value
        // passes INT16_MAX it is clamped, so "40000" returns 32767.
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > INT16_MAX) return INT16_MAX;
    }
    return static_cast<int16_t>(value);
}

std::optional<PhonebookSizes> parsePhonebookSizes(const QString& reply) {
    // The text before the first tag is piece 0, so four answers make at least five pieces. They
    // are read as LD, RC, MC and SM, in the order the struct's fields take them.
    const QStringList pieces = reply.split(QStringLiteral("+CPBR:"));
    if (pieces.size() < 5) return std::nullopt;
    int16_t highest[4] = {};
    QStringList simFields;
    for (int i = 0; i < 4; ++i) {
        const QStringList fields = pieces.at(i + 1).split(u',');
        const QString& range = fields.first();
        const qsizetype dash = range.indexOf(u'-');
        // The range looks like (1-250): the digits between the dash and the closing bracket give
        // the highest index, here 250.
        const qsizetype close = range.indexOf(u')', dash);
        if (dash < 0 || close < 0) return std::nullopt;
        highest[i] = leadingNumber(range.mid(dash + 1, close - dash - 1));
        // Only the SM answer is kept for its number and name lengths, so (1-250),40,18 gives 40
        // and 18.
        if (i == 3) simFields = fields;
    }
    if (simFields.size() < 3) return std::nullopt;
    return PhonebookSizes{
        highest[0], highest[1], highest[2], highest[3], leadingNumber(simFields.at(1)), leadingNumber(simFields.at(2))};
}

bool isPlainAcknowledgement(const QString& reply) {
    const qsizetype ok = reply.indexOf(QStringLiteral("OK"));
    if (ok < 0) return false;
    const QString before = reply.left(ok).trimmed();
    // The trimmed text ends on a non-blank, so its last line is empty only when nothing but blanks
    // come before the first OK. A reply of CR LF then OK is true, while an echoed command before
    // the OK makes it false.
    return before.mid(before.lastIndexOf(u'\n') + 1).isEmpty();
}

namespace {

QString unquoted(const QString& field) {
    // Drops the first and last characters without looking at them; a field shorter than two
    // characters gives an empty string.
    return field.size() >= 2 ? field.mid(1, field.size() - 2) : QString();
}

}  // namespace

std::optional<QList<PhoneEntry>> parsePhoneEntries(const QString& reply, QList<PhoneEntry>* parsed) {
    static const QString tag = QStringLiteral("+CPBR:");
    static const QString eol = QStringLiteral("\r\n");
    QList<PhoneEntry> entries;
    qsizetype pos = 0;
    while (pos < reply.size()) {
        const qsizetype at = reply.indexOf(tag, pos);
        if (at < 0) break;
        qsizetype from = at + tag.size();
        QString fields[4];
        for (int f = 0; f < 4; ++f) {
            // Index, number and type end at commas, but the name ends only at CR LF. So +CPBR:
            // 1,"123",129,"Ann, B" followed by CR LF yields the name Ann, B.
            const qsizetype end = f < 3 ? reply.indexOf(u',', from) : reply.indexOf(eol, from);
            if (end < 0) {
                // A missing delimiter, as in a listing still arriving, fails the whole reply. The
                // complete entries before it still reach the caller through parsed.
                if (parsed) *parsed = entries;
                return std::nullopt;
            }
            fields[f] = reply.mid(from, end - from).trimmed();
            from = end + 1;
        }
        entries.append({fields[0], unquoted(fields[1]), fields[2], unquoted(fields[3])});
        pos = from + 1;  // past the CR LF that ended the name
    }
    if (parsed) *parsed = entries;
    return entries;
}

int16_t parseFindReply(const QString& reply, const QString& name, bool exact) {
    static const QString tag = QStringLiteral("+CPBF:");
    QString text = reply;
    const qsizetype first = text.indexOf(tag);
    // Text before the first entry and from the final OK on is dropped, so that only entries are
    // split.
    if (first >= 0) text = text.mid(first);
    const qsizetype ok = text.indexOf(QStringLiteral("\nOK"));
    if (ok >= 0) text = text.left(ok);
    const QStringList entries = text.split(tag);
    // The modem lists every name that begins with the text; an exact find looks at each.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        QString entry = entries.at(i).trimmed();
        if (entry.indexOf(u'\n') >= 0) entry = entry.left(entry.indexOf(u'\n'));
        const QStringList fields = entry.split(u',');
        if (fields.size() < 4) continue;
        if (!exact) return leadingNumber(fields.at(0));
        // Fields from the fourth on are joined again because a name may hold commas, then cut at
        // the CR. With entries 3 "Anna" and 7 "Ann", an exact find of Ann returns 7, while a
        // non-exact find returns 3.
        QString found = fields.mid(3).join(u',');
        if (found.indexOf(u'\r') >= 0) found = found.left(found.indexOf(u'\r'));
        if (found.trimmed() == u'"' + name.trimmed() + u'"') return leadingNumber(fields.at(0));
    }
    return 0;
}

}  // namespace dm
