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

    void start();
    // The timer's tick. Done and Failed leave the timer stopped and the polling free again.
    State tick();

  private:
    Deskmate& m_ctx;
    QTimer& m_timer;
    int m_ticks = 0;
};

}  // namespace dm
