/*
 * Serves a modem over a pseudo-terminal. open creates a non-blocking master, opens the slave
 * itself, sets the line raw at the modem's speed and points the optional link at the slave; close
 * undoes all of this and drops output not yet written. readInput passes what arrives on the master
 * to the modem along with the baud rate the client set. flushOutput writes the modem's due output
 * and keeps what the terminal cannot take for the next call.
 */
#include "PtyServer.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>

namespace dm::sim {

namespace {

struct Speed {
    speed_t code;
    int baud;
};
// Translates between termios speed codes and baud numbers. A speed not listed leaves open's line
// speed unchanged and makes clientBaud report 0.
constexpr Speed kSpeeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},    {B19200, 19200},
                             {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};

}  // namespace

PtyServer::PtyServer(Modem& modem, QString linkPath) : m_modem(modem), m_link(std::move(linkPath)) {}

PtyServer::~PtyServer() {
    close();
}

bool PtyServer::open() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        // close also resets both descriptors to -1, so isOpen is false after a failure.
        close();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    m_slave = ::open(m_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        close();
        return false;
    }
    // A raw line at the modem's speed, so that a client that sets nothing still understands it.
    termios t{};
    tcgetattr(m_slave, &t);
    cfmakeraw(&t);
    for (const Speed& s : kSpeeds) {
        if (s.baud == m_modem.lineSpeed()) cfsetspeed(&t, s.code);
    }
    tcsetattr(m_slave, TCSANOW, &t);
    if (!m_link.isEmpty()) {
        // Anything already at the link path is removed first, because QFile::link fails when the
        // name exists.
        QFile::remove(m_link);
        QFile::link(m_slavePath, m_link);
    }
    return true;
}

void PtyServer::close() {
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
    m_slave = m_master = -1;
    m_unwritten.clear();
    if (!m_link.isEmpty()) QFile::remove(m_link);
}

int PtyServer::clientBaud() const {
    termios t{};
    if (m_slave < 0 || tcgetattr(m_slave, &t) != 0) return 0;
    const speed_t code = cfgetospeed(&t);
    for (const Speed& s : kSpeeds) {
        if (s.code == code) return s.baud;
    }
    return 0;
}

void PtyServer::readInput() {
    char buf[4096];
    for (;;) {
        // The master is non-blocking, so the loop ends once read returns 0, or -1 when nothing is
        // left.
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0) break;
        m_modem.receive(QByteArray(buf, int(n)), clientBaud());
    }
}

void PtyServer::flushOutput(qint64 nowMs) {
    if (m_master < 0) return;
    // The modem decides what is due from nowMs and the client's speed.
    m_unwritten += m_modem.take(nowMs, clientBaud());
    while (!m_unwritten.isEmpty()) {
        const ssize_t n = ::write(m_master, m_unwritten.constData(), size_t(m_unwritten.size()));
        if (n <= 0) break;  // the terminal is full; the rest goes on the next round
        m_unwritten.remove(0, int(n));
    }
}

}  // namespace dm::sim
