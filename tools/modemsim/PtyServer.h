#pragma once

#include "Modem.h"

#include <QString>

namespace dm::sim {

// Serves a modem on a pseudo-terminal: bytes written to the slave reach the modem with the
// speed the slave's line is set to, and the modem's output is written back when it is due.
// Unplugging closes the terminal; plugging in opens a new one (and moves the link to it).
class PtyServer {
  public:
    PtyServer(Modem& modem, QString linkPath);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    bool open();  // false when no pseudo-terminal could be made
    void close();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int fd() const { return m_master; }

    void readInput();                // when the master is readable
    void flushOutput(qint64 nowMs);  // whatever the modem has sent by now

  private:
    int clientBaud() const;

    Modem& m_modem;
    QString m_link;
    int m_master = -1;
    int m_slave = -1;  // kept open so that the line survives a client closing it
    QString m_slavePath;
    QByteArray m_unwritten;
};

}  // namespace dm::sim
