#pragma once

#include <QDateTime>
#include <QString>
#include <deque>
#include <functional>

namespace dm {

struct Deskmate;

// What went over the modem's port, line by line, for the modem log window: commands sent,
// replies received and the codes the modem sent by itself. Secrets are masked as in the log
// files before a line is kept, and only the last kKeep lines are kept.
class AtTraffic {
  public:
    enum class Kind { Sent, Received, Unsolicited };
    struct Line {
        QDateTime time;
        Kind kind;
        QString text;
    };
    static constexpr int kKeep = 5000;

    void sent(const QDateTime& time, const QString& command);
    // Bytes as read; a line is kept once its end has come. `header` is the command outstanding,
    // which decides whether a line is the modem's own code or the answer.
    void received(const QDateTime& time, const QString& bytes, const QString& header);

    const std::deque<Line>& lines() const { return m_lines; }
    // Told of every line kept, as it comes (the open log window).
    std::function<void(const Line&)> onLine;

  private:
    void keep(Line line);

    std::deque<Line> m_lines;
    QString m_partial;
};

AtTraffic& atTraffic(Deskmate& ctx);

}  // namespace dm
