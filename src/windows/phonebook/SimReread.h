#pragma once

#include <QTimer>

namespace dm {

struct Deskmate;

// Reads the SIM phonebook again after a change: the listing is asked for, then the window's
// tmrLoad looks every 2000 ms whether it has all come, 20 times at the most. The panel's
// polling is held back meanwhile.
class SimReread {
  public:
    enum class State { Reading, Done, Failed };
    SimReread(Deskmate& ctx, QTimer& timer) : m_ctx(ctx), m_timer(timer) {}
    ~SimReread() { stop(); }
    SimReread(const SimReread&) = delete;
    SimReread& operator=(const SimReread&) = delete;

    void start();
    // The timer's tick. Done and Failed leave the timer stopped and the polling free again.
    State tick();
    // The window ends before the listing has come: the polling is let free again. The listing
    // still coming is parsed when it arrives, and the next phonebook view reads the SIM anew.
    void stop();
    bool reading() const { return m_reading; }

  private:
    Deskmate& m_ctx;
    QTimer& m_timer;
    int m_ticks = 0;
    bool m_reading = false;
};

}  // namespace dm
