#pragma once

#include "Modem.h"
#include "platform/FakeComPort.h"

namespace dm::sim {

// The simulated modem as the far end of a FakeComPort: what the program writes reaches the
// modem at the clock's time, and the port reads what the modem has sent by then. The port's
// speed comes from the settings text of each write ("9600,N,8,1").
class ModemLine : public FakeLine {
  public:
    explicit ModemLine(const Clock& clock, ModemSetup setup = defaultSetup()) : m_modem(clock, std::move(setup)) {}

    void received(const QByteArray& bytes, const QString& settings) override;
    QByteArray take(qint64 nowMs) override { return m_modem.take(nowMs, m_baud); }
    int pending(qint64 nowMs) override { return m_modem.pending(nowMs, m_baud); }

    Modem& modem() { return m_modem; }

  private:
    Modem m_modem;
    int m_baud = 0;
};

}  // namespace dm::sim
