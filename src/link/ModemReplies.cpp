/*
 * Reads fields out of the modem's text replies without changing any state, so the response
 * routines can share them. Positions given to or returned from callers count from 1, with 0 for
 * "not found", while the helpers here work on 0-based indexes. Most readers look for a tag, take
 * the text up to the next CR LF or line end, and trim or convert it. A reader returns nullopt when
 * its tag is absent or its field cannot be ended, so callers can tell "missing" apart from a
 * parsed 0.
 */
#include "ModemReplies.h"

namespace dm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The end of the line that holds index i (the index of its CR or LF, or the text's length).
qsizetype lineEnd(const QString& text, qsizetype i) {
    while (i < text.size() && text[i] != u'\r' && text[i] != u'\n') ++i;
    return i;
}

// The leading digits of a trimmed text as a number; nullopt when they do not fit.
std::optional<int16_t> leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int value = 0;
    for (QChar c : t) {
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
        if (value > INT16_MAX) return std::nullopt;
    }
    return static_cast<int16_t>(value);
}

bool isDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Splits at commas outside double quotes.
QStringList splitFields(const QString& text) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"') quoted = !quoted;
        if (c == u',' && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

// Removes one pair of surrounding quotes only after trimming; a lone quote or unquoted text comes
// back trimmed but otherwise as it was.
QString unquote(const QString& field) {
    const QString f = field.trimmed();
    return f.size() >= 2 && f.startsWith(u'"') && f.endsWith(u'"') ? f.mid(1, f.size() - 2) : f;
}

}  // namespace

// Turns QString's 0-based index into a 1-based position, so a miss (-1) becomes 0. For example,
// instr("ABC", "B") gives 2, and a `from` below 1 is treated as 1.
int instr(const QString& text, const QString& needle, int from) {
    if (from < 1) from = 1;
    return static_cast<int>(text.indexOf(needle, from - 1) + 1);
}

std::optional<int16_t> parseErrorCode(const QString& reply, const QString& header) {
    static const QString cme = QStringLiteral("+CME ERROR:");
    static const QString cms = QStringLiteral("+CMS ERROR:");
    qsizetype p = reply.indexOf(cme);
    if (p < 0) p = reply.indexOf(cms);
    if (p < 0) return 0;
    // A genuine result starts at position 3, after the reply's leading CR LF.
    if (header != QStringLiteral("AT+CMGS") && p + 1 > 7) return 0;
    // Both tags are 11 characters long, so cme.size() also skips a "+CMS ERROR:" tag. For
    // "\r\n+CME ERROR: 10\r\n", p is 2, which passes the check above, and " 10" becomes 10.
    const qsizetype start = p + cme.size();
    const qsizetype end = reply.indexOf(kCrLf, start);
    if (end < 0) return std::nullopt;
    return leadingNumber(reply.mid(start, end - start));
}

std::optional<int16_t> parseSimLockError(const QString& reply) {
    const qsizetype p = reply.indexOf(QStringLiteral(" ERROR"));
    if (p < 0) return std::nullopt;
    const qsizetype colon = reply.indexOf(u':', p);
    // A bare " ERROR" with no colon after it has no code and counts as 0; an unreadable or
    // oversized number also gives 0.
    if (colon < 0) return 0;
    qsizetype end = reply.indexOf(kCrLf, colon);
    if (end < 0) end = reply.size();
    return leadingNumber(reply.mid(colon + 1, end - colon - 1)).value_or(0);
}

std::optional<QString> parseSimState(const QString& reply) {
    static const QString tag = QStringLiteral("+CPIN:");
    const qsizetype p = reply.indexOf(tag);
    if (p < 0) return std::nullopt;
    const qsizetype start = p + tag.size();
    qsizetype end = reply.indexOf(kCrLf, start);
    if (end < 0) end = reply.size();
    return reply.mid(start, end - start).trimmed();
}

// Unlike parseSimState, this keeps the "+CPIN:" tag and stops at the first CR only; without one it
// runs to the end of the reply.
QString cpinLine(const QString& reply) {
    const qsizetype p = reply.indexOf(QStringLiteral("+CPIN:"));
    if (p < 0) return {};
    const qsizetype end = reply.indexOf(u'\r', p);
    return reply.mid(p, end < 0 ? -1 : end - p);
}

bool isValidPin(const QString& text, int length) {
    return text.size() == length && isDigits(text);
}

QString parseRegistration(const QString& reply) {
    // The states are tried in this order and the first substring found wins. Only the "0," form is
    // recognised, so a reply such as "+CREG: 2,1" falls through to the unknown state.
    for (const char* state : {"+CREG: 0,1", "+CREG: 0,2", "+CREG: 0,3", "+CREG: 0,4", "+CREG: 0,5", "+CREG: 0,0"})
        if (reply.contains(QLatin1String(state))) return QString::fromLatin1(state);
    return QStringLiteral("+CREG: 0,4");
}

std::optional<int16_t> parseGprsRegistration(const QString& reply) {
    const auto has = [&](const char* s) { return reply.contains(QLatin1String(s)); };
    // The registered forms are checked first, including one written with a space after the comma,
    // so a reply that also holds another state still counts as registered.
    if (has("+CGREG: 0,1") || has("+CGREG: 0, 1") || has("+CGREG: 0,5")) return -1;
    if (has("+CGREG: 0,2")) return 1;
    if (has("+CGREG: 0,4") || has("+CGREG: 0,3") || has("+CGREG: 0,0")) return 0;
    return std::nullopt;
}

std::optional<OperatorAnswer> parseOperator(const QString& reply) {
    static const QString tag = QStringLiteral("+COPS:");
    const qsizetype p = reply.indexOf(tag);
    if (p < 0) return std::nullopt;
    const qsizetype start = p + tag.size();
    // Only the first line after the tag is split, so a later line cannot add fields.
    const QStringList fields = splitFields(reply.mid(start, lineEnd(reply, start) - start));
    OperatorAnswer answer;
    // Example: "+COPS: 0,2,12345" gives mode 0, name "12345" and numeric true, while "+COPS:
    // 0,0,\"ABC\"" gives name ABC with numeric left false. Fewer than three fields give only the
    // mode, with an empty name.
    answer.mode = leadingNumber(fields[0]).value_or(0);
    if (fields.size() < 3) return answer;
    const QString field = fields[2];
    const qsizetype quote = field.indexOf(u'"');
    if (quote >= 0) {
        const qsizetype close = field.indexOf(u'"', quote + 1);
        // A missing closing quote takes the rest of the field.
        answer.name = field.mid(quote + 1, close < 0 ? -1 : close - quote - 1);
        return answer;
    }
    answer.name = field.trimmed();
    answer.numeric = isDigits(answer.name);
    return answer;
}

// Only exact matches are renamed; any other name, including an empty one, is returned unchanged.
QString convertOperatorName(const QString& name) {
    if (name == QStringLiteral("CHTLDM") || name == QStringLiteral("Chunghwa Telecom LDM"))
        return QStringLiteral("Chunghwa");
    if (name == QStringLiteral("M1-GSM")) return QStringLiteral("M1-3GSM");
    if (name == QStringLiteral("SGP-M1-GSM") || name == QStringLiteral("SGP M1-GSM"))
        return QStringLiteral("SGP-M1-3GSM");
    return name;
}

QString parseOperatorLongName(const QString& reply) {
    if (!reply.contains(QStringLiteral("+WOPN:"))) return {};
    const qsizetype first = reply.indexOf(u'"');
    if (first < 0) return {};
    const qsizetype second = reply.indexOf(u'"', first + 1);
    return reply.mid(first + 1, second < 0 ? -1 : second - first - 1);
}

bool parseOperatorList(const QString& reply, QList<NetworkOperator>& operators) {
    static const QString tag = QStringLiteral("+COPS:");
    const qsizetype p = reply.indexOf(tag);
    if (p < 0) return true;
    qsizetype i = p + tag.size();
    bool afterComma = false;
    // Example: for `+COPS: (2,"L","S","123"),(3,"M","T","456"),,(0-4)` both groups are added, and
    // the two commas in a row stop the walk. Any other character, such as a line end, also ends
    // it.
    while (i < reply.size()) {
        const QChar c = reply[i];
        if (c == u' ') {
            ++i;
        } else if (c == u',') {
            if (afterComma) break;  // an empty field: the modes and formats follow
            afterComma = true;
            ++i;
        } else if (c == u'(') {
            qsizetype close = -1;
            bool quoted = false;
            // Brackets inside quoted names do not close the group.
            for (qsizetype j = i + 1; j < reply.size() && close < 0; ++j) {
                if (reply[j] == u'"') quoted = !quoted;
                if (reply[j] == u')' && !quoted) close = j;
            }
            if (close < 0) return false;
            QStringList fields = splitFields(reply.mid(i + 1, close - i - 1));
            if (fields.size() == 2) fields = {fields[0], QString(), QString(), fields[1]};  // older firmware: no names
            if (fields.size() != 4) break;
            operators.append({fields[0].trimmed(), unquote(fields[1]), unquote(fields[2]), unquote(fields[3])});
            afterComma = false;
            i = close + 1;
        } else {
            break;
        }
    }
    return true;
}

// p is the 1-based position of "+CSQ:", so p - 1 + 5 is the index just past the tag. For
// "\r\n+CSQ: 17,99\r\n", p is 3, start is 7 and the result is "17".
std::optional<QString> parseSignalValue(const QString& reply, int p) {
    const qsizetype start = p - 1 + 5;  // after "+CSQ:"
    if (p < 1 || start > reply.size()) return std::nullopt;
    const qsizetype comma = reply.indexOf(u',', start);
    // A comma found only on a later line is rejected rather than read as this report's value.
    if (comma < 0 || comma > lineEnd(reply, start)) return std::nullopt;
    return reply.mid(start, comma - start).trimmed();
}

std::optional<int16_t> parseClipProvision(const QString& reply, int p) {
    if (p < 1) return std::nullopt;
    // As with +CSQ, p - 1 + 6 is the index just past "+CLIP:". For "+CLIP: 0,1\r\n" the text after
    // the comma is "1", which gives 1; text that is not a number gives 0.
    const qsizetype comma = reply.indexOf(u',', p - 1 + 6);
    if (comma < 0) return std::nullopt;
    const qsizetype end = reply.indexOf(kCrLf, comma + 1);
    if (end < 0) return std::nullopt;
    return leadingNumber(reply.mid(comma + 1, end - comma - 1)).value_or(0);
}

}  // namespace dm
