#include "UnsolicitedCodes.h"

#include "Modem.h"
#include "platform/Deskmate.h"

#include <QRegularExpression>
#include <utility>

namespace dm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Line starts of the codes; "RING" and "NO CARRIER" are whole lines.
const char* const kCodes[] = {"RING",   "NO CARRIER", "+CRING:", "+CMTI:", "+CLIP:", "+CCWA:", "+CSQ:",
                              "+CREG:", "+CGREG:",    "+WIND:",  "+CUSD:", "+CDS:",  "+CDSI:"};

// An unfinished line that may still turn out to be a code.
bool mayBecomeCode(const QString& piece) {
    for (const char* code : kCodes) {
        const QLatin1String c(code);
        if (c.startsWith(piece) || piece.startsWith(c)) return true;
    }
    return false;
}

// Where a code that runs over several lines ends: a USSD text may hold line breaks inside its
// quotes, and a status report in PDU mode is followed by its PDU. `lineEnd` is where the code's
// first line ends; the end of the input means the code is not complete yet.
qsizetype codeEnd(const QString& in, qsizetype start, qsizetype lineEnd) {
    const QStringView first = QStringView(in).mid(start, lineEnd - start);
    const auto nextLineEnd = [&](qsizetype from) {
        while (from < in.size() && in[from] != u'\r' && in[from] != u'\n') ++from;
        return from;
    };
    if (first.startsWith(QLatin1String("+CUSD:")) && first.count(u'"') % 2 == 1) {
        const qsizetype close = in.indexOf(u'"', lineEnd);
        return close < 0 ? in.size() : nextLineEnd(close);
    }
    if (first.startsWith(QLatin1String("+CDS:")) && !first.contains(u'"')) {
        qsizetype pdu = lineEnd;
        while (pdu < in.size() && (in[pdu] == u'\r' || in[pdu] == u'\n')) ++pdu;
        return pdu >= in.size() ? in.size() : nextLineEnd(pdu);
    }
    return lineEnd;
}

bool isRing(const QString& line) {
    return line == QLatin1String("RING") || line.startsWith(QLatin1String("+CRING:"));
}

// The header line of a message in text mode ("+CMGL: 1,\"REC READ\",..."): the line after it
// is the message's text, whatever it says.
bool isTextMessageHeader(const QString& line) {
    return (line.startsWith(QLatin1String("+CMGL:")) || line.startsWith(QLatin1String("+CMGR:"))) &&
           line.contains(u'"');
}

// A line that carries the words of a code the services act on, without being that code.
bool carriesCodeWords(const QString& line) {
    const QString trimmed = line.trimmed();
    for (const char* code : {"+CMTI:", "+CRING:", "+CCWA:"})
        if (trimmed.indexOf(QLatin1String(code)) >= 0) return true;
    return false;
}

}  // namespace

bool isCallHeader(const QString& header) {
    for (const char* h : {"ATD", "ATDL\r", "ATA\r", "AT+CHLD=", "ATH\r", "RING", "+CCWA:"})
        if (header == QLatin1String(h)) return true;
    return false;
}

bool isUnsolicitedLine(const QString& text, const QString& header) {
    const QString line = text.trimmed();
    const auto starts = [&](const char* s) { return line.startsWith(QLatin1String(s)); };
    if (isRing(line) || starts("+CDS:") || starts("+CDSI:")) return true;
    if (starts("+CMTI:")) return cmtiIndex(line).has_value();
    if (starts("+CUSD:")) return !header.contains(QLatin1String("+CUSD?"));
    if (starts("+CLIP:")) return !header.contains(QLatin1String("+CLIP?"));
    if (starts("+CCWA:")) return !header.contains(QLatin1String("+CCWA?"));
    if (starts("+CSQ:")) return !header.contains(QLatin1String("+CSQ")) && !header.contains(QLatin1String("+CCED=1"));
    if (starts("+CREG:")) return !header.contains(QLatin1String("+CREG?"));
    if (starts("+CGREG:")) return !header.contains(QLatin1String("+CGREG?"));
    if (starts("+WIND:") || line == QLatin1String("NO CARRIER")) return !isCallHeader(header);
    return false;
}

std::optional<QString> cmtiIndex(const QString& line) {
    // The index goes into the command that reads the message: digits only.
    static const QRegularExpression form(QStringLiteral("^\\+CMTI: *\"?[A-Z]{2}\"? *, *(\\d{1,5})$"));
    const auto m = form.match(line.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

QString UnsolicitedCodes::filter(const QString& bytes, const QString& header) {
    const QString in = m_partial + bytes;
    m_partial.clear();
    QString out;
    out.reserve(in.size());
    const bool startedAtLine = m_lineStart;
    bool lineStart = m_lineStart;
    qsizetype i = 0;
    while (i < in.size()) {
        const QChar c = in[i];
        if (c == u'\r' || c == u'\n') {
            out += c;
            lineStart = true;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < in.size() && in[end] != u'\r' && in[end] != u'\n') ++end;
        if (lineStart) end = codeEnd(in, i, end);
        // A CR at the very end may still be followed by its LF.
        const bool finished = end < in.size() && !(in[end] == u'\r' && end + 1 == in.size());
        const QString line = in.mid(i, end - i);
        const bool text = lineStart && m_textLineNext;
        if (lineStart && !text && !finished && mayBecomeCode(line)) {
            // Kept back with the line end framing it, to be joined with the next read.
            const qsizetype framing = out.endsWith(kCrLf) ? 2 : 0;
            m_partial = out.right(framing) + in.mid(i);
            out.chop(framing);
            m_lineStart = out.isEmpty() ? startedAtLine : (out.back() == u'\r' || out.back() == u'\n');
            return out;
        }
        if (lineStart) m_textLineNext = false;
        if (lineStart && !text && finished && isUnsolicitedLine(line, header)) {
            queue(line, header);
            qsizetype after = end;
            if (in[after] == u'\r') ++after;
            if (after < in.size() && in[after] == u'\n') ++after;
            // The code came framed in line ends of its own, perhaps in the middle of a line of
            // the reply: what was around it joins up again.
            if (out.endsWith(kCrLf)) {
                out.chop(2);
                lineStart = out.isEmpty() ? startedAtLine : (out.back() == u'\r' || out.back() == u'\n');
            }
            i = after;
            continue;
        }
        if (finished && lineStart && isTextMessageHeader(line)) m_textLineNext = true;
        if (finished && carriesCodeWords(line)) noteOdd(line);
        out += line;
        lineStart = false;
        i = end;
    }
    m_lineStart = lineStart;
    return out;
}

void UnsolicitedCodes::noteOdd(const QString& line) {
    // A modem repeating the same noise fills the event file once, not forever.
    constexpr qsizetype kRemembered = 64;
    if (m_oddSeen.contains(line) || m_oddSeen.size() >= kRemembered) return;
    m_oddSeen.insert(line);
    m_odd << line;
}

QStringList UnsolicitedCodes::takeOddLines() {
    return std::exchange(m_odd, {});
}

void UnsolicitedCodes::queue(const QString& text, const QString& header) {
    const QString line = text.trimmed();
    // A signal report is taken only while no command is outstanding.
    if (line.startsWith(QLatin1String("+CSQ:")) && !header.isEmpty()) return;
    const QString framed = kCrLf + line + kCrLf;
    if (!m_units.isEmpty()) {
        QString& last = m_units.last();
        const QString first = last.mid(2, last.indexOf(kCrLf, 2) - 2);
        const bool lone = last.count(kCrLf) == 2;
        // The caller's identity follows its ring; a waiting call follows the "+WIND: 5" that
        // created it.
        if ((line.startsWith(QLatin1String("+CLIP:")) && isRing(first) && !last.contains(QLatin1String("+CLIP:"))) ||
            (line.startsWith(QLatin1String("+CCWA:")) && lone && first.startsWith(QLatin1String("+WIND: 5")))) {
            last += framed;
            return;
        }
    }
    m_units << framed;
}

QString UnsolicitedCodes::takeUnit() {
    return m_units.isEmpty() ? QString() : m_units.takeFirst();
}

void UnsolicitedCodes::clear() {
    m_units.clear();
    m_partial.clear();
    m_lineStart = true;
    m_textLineNext = false;
}

UnsolicitedCodes& unsolicitedCodes(Deskmate& ctx) {
    if (!ctx.unsolicited) ctx.unsolicited = std::make_shared<UnsolicitedCodes>();
    return *ctx.unsolicited;
}

ExchangeScope::ExchangeScope(Deskmate& ctx) : m_ctx(ctx) {
    ++unsolicitedCodes(ctx).depth;
}

ExchangeScope::~ExchangeScope() {
    if (--unsolicitedCodes(m_ctx).depth == 0) Modem(m_ctx).serveUnsolicited();
}

}  // namespace dm
