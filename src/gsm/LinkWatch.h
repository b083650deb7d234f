#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>

namespace dm {

struct Deskmate;

// Notices that the modem's port went away (a USB modem unplugged, a write or read failing)
// and takes the modem back, on the same port or another, once it answers again: discovery,
// SIM check, initialisation, PDU mode, and a listing that picks up what arrived in the gap.
// Nothing stored is touched meanwhile. Every step is short; no tick waits for the modem.
class LinkWatch {
  public:
    explicit LinkWatch(Deskmate& ctx) : m_ctx(ctx) {}

    // The panel's timer tick (every few seconds).
    void tick();
    bool isLost() const { return m_lost; }

  private:
    bool portGone();
    void lose();
    void probe();
    int16_t answered();
    void takeBack(int16_t port);

    Deskmate& m_ctx;
    bool m_lost = false;
    bool m_probing = false;
    qint64 m_probedAt = 0;  // seconds; an answer is given time to come before the next probe
    std::array<QString, 17> m_collected;
};

}  // namespace dm
