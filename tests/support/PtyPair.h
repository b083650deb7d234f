#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace dm::test {

// Polls cond until it holds or a second has passed; the far end of a pty answers within
// microseconds, so the bound is only a guard against a hang.
inline bool within1s(const std::function<bool()>& cond) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > 1000) return false;
        ::poll(nullptr, 0, 1);
    }
    return true;
}

// A pseudo-terminal pair: the program opens the slave's path as its serial device, the test
// plays the modem on the master. The pair also holds the slave open itself, so that the
// master sees no hang-up while the program closes and reopens the port.
class PtyPair {
  public:
    PtyPair() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
        m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios raw{};
        if (m_slave >= 0 && tcgetattr(m_slave, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(m_slave, TCSANOW, &raw);
        }
    }
    ~PtyPair() {
        if (m_slave >= 0) ::close(m_slave);
        if (m_master >= 0) ::close(m_master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_master >= 0 && m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }
    int master() const { return m_master; }
    bool write(const QByteArray& bytes) const { return ::write(m_master, bytes.data(), bytes.size()) == bytes.size(); }

  private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

// Answers each command line (without its CR) that arrives on the master, on its own thread,
// until destroyed.
class PtyResponder {
  public:
    PtyResponder(PtyPair& pty, std::function<QByteArray(const QByteArray&)> answer)
        : m_pty(pty), m_answer(std::move(answer)), m_thread([this] { run(); }) {}
    ~PtyResponder() {
        m_stop = true;
        m_thread.join();
    }

  private:
    void run() {
        QByteArray line;
        while (!m_stop) {
            pollfd p{m_pty.master(), POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
            char buf[256];
            ssize_t n = ::read(m_pty.master(), buf, sizeof buf);
            if (n <= 0) continue;
            line.append(buf, n);
            for (qsizetype cr = line.indexOf('\r'); cr >= 0; cr = line.indexOf('\r')) {
                QByteArray reply = m_answer(line.left(cr));
                line.remove(0, cr + 1);
                if (!reply.isEmpty()) m_pty.write(reply);
            }
        }
    }

    PtyPair& m_pty;
    std::function<QByteArray(const QByteArray&)> m_answer;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace dm::test
