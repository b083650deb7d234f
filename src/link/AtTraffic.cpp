#include "AtTraffic.h"

#include "UnsolicitedCodes.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"

namespace dm {

void AtTraffic::keep(Line line) {
    line.text = maskSecrets(line.text);
    m_lines.push_back(line);
    while (m_lines.size() > std::size_t(kKeep)) m_lines.pop_front();
    if (onLine) onLine(m_lines.back());
}

void AtTraffic::sent(const QDateTime& time, const QString& command) {
    // The end of a message's text (Ctrl-Z) is shown as it is written on a terminal.
    for (QString line : command.split(u'\r', Qt::SkipEmptyParts))
        keep({time, Kind::Sent, line.replace(QChar(0x1A), QLatin1String("^Z"))});
}

void AtTraffic::received(const QDateTime& time, const QString& bytes, const QString& header) {
    m_partial += bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_partial.size(); ++i) {
        const QChar c = m_partial.at(i);
        if (c != u'\r' && c != u'\n') continue;
        const QString line = m_partial.mid(start, i - start);
        start = i + 1;
        if (line.isEmpty()) continue;
        keep({time, isUnsolicitedLine(line, header) ? Kind::Unsolicited : Kind::Received, line});
    }
    m_partial.remove(0, start);
    // A prompt ("> " before the text of a message) ends no line; it is shown as it comes.
    if (m_partial.trimmed() == QLatin1String(">")) {
        keep({time, Kind::Received, m_partial});
        m_partial.clear();
    }
}

AtTraffic& atTraffic(Deskmate& ctx) {
    if (!ctx.atTraffic) ctx.atTraffic = std::make_shared<AtTraffic>();
    return *ctx.atTraffic;
}

}  // namespace dm
