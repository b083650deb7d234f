#pragma once

#include "Network.h"

#include <cstdint>

namespace dm {

struct Deskmate;

// Where the panel's loading sequence stands (the panel holds it between ticks).
struct LoadingState {
    static constexpr int16_t kDone = 888;
    int16_t step = 0;  // 2 .. 8 while loading, kDone at the end
    int16_t gprsFailures = 0;
    int16_t pduModeFailures = 0;
};

// The panel's loading timer: from start-up to the ready state, one step per tick.
class LoadingSequence {
  public:
    explicit LoadingSequence(Deskmate& ctx);

    // One tick of Timer1. Leaves Timer1 enabled for the next step, or off at the end with the
    // GPRS timer started when the modem is usable.
    void Timer1_Timer(LoadingState& state, TimerState& timer1, TimerState& tmrGPRS);

  private:
    void attachToGprs(LoadingState& state);
    void finish(TimerState& tmrGPRS);

    Deskmate& m_ctx;
};

}  // namespace dm
