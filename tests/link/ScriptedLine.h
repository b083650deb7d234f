#pragma once

#include "platform/Clock.h"
#include "platform/FakeComPort.h"

#include <QList>
#include <QMap>

namespace dm::test {

// The far end of a fake port that answers command lines from a script, on the clock's time
// line. With a rate set it behaves like a modem at a fixed baud rate: it hears only commands
// sent at that rate, and "AT+IPR=<rate>" moves it to the new rate.
class ScriptedLine : public FakeLine {
  public:
    explicit ScriptedLine(Clock& clock) : m_clock(clock) {}

    // Answers the command line (without its CR) with the reply after delayMs.
    void on(const QByteArray& command, const QByteArray& reply, qint64 delayMs = 0) {
        m_script[command] = {reply, delayMs};
    }
    // Echoes every command line heard, as a modem does until echo is switched off.
    void setEcho(bool echo) { m_echo = echo; }
    void setRate(const QString& rate) { m_rate = rate; }
    QString rate() const { return m_rate; }
    // Bytes the far end sends by itself, delayMs from now.
    void push(const QByteArray& bytes, qint64 delayMs = 0) { m_out.append({m_clock.msecs() + delayMs, bytes}); }

    QByteArray written() const { return m_written; }

    void received(const QByteArray& bytes, const QString& settings) override {
        m_written += bytes;
        if (!m_rate.isEmpty() && settings.section(u',', 0, 0) != m_rate) return;
        m_line += bytes;
        for (qsizetype cr = m_line.indexOf('\r'); cr >= 0; cr = m_line.indexOf('\r')) {
            QByteArray command = m_line.left(cr);
            m_line.remove(0, cr + 1);
            answer(command);
        }
    }
    QByteArray take(qint64 nowMs) override {
        QByteArray due;
        for (auto it = m_out.begin(); it != m_out.end();) {
            if (it->due <= nowMs) {
                due += it->bytes;
                it = m_out.erase(it);
            } else {
                ++it;
            }
        }
        return due;
    }
    int pending(qint64 nowMs) override {
        int n = 0;
        for (const Chunk& c : m_out)
            if (c.due <= nowMs) n += c.bytes.size();
        return n;
    }

  private:
    struct Chunk {
        qint64 due;
        QByteArray bytes;
    };
    struct Answer {
        QByteArray reply;
        qint64 delayMs;
    };

    void answer(const QByteArray& command) {
        if (m_echo) push(command + '\r');
        if (!m_rate.isEmpty() && command.startsWith("AT+IPR=")) {
            push("\r\nOK\r\n");
            m_rate = QString::fromLatin1(command.mid(7));
            return;
        }
        auto it = m_script.constFind(command);
        if (it != m_script.constEnd()) push(it->reply, it->delayMs);
    }

    Clock& m_clock;
    QMap<QByteArray, Answer> m_script;
    QList<Chunk> m_out;
    QByteArray m_line;
    QByteArray m_written;
    QString m_rate;
    bool m_echo = false;
};

}  // namespace dm::test
