#pragma once

#include <cstdint>

namespace dm {

struct Deskmate;

// The program's global set-up: the shared objects of the context, opening the link, waits.
class Global {
  public:
    explicit Global(Deskmate& ctx);

    // -1, or 0 when the link could not be opened.
    int16_t Global_Initialize();
    // The ports are opened by the hidden serial window; nothing is left to open here.
    bool Global_OpenComm() { return true; }
    // A busy wait of whole seconds of the clock.
    void Global_DelayInSec(int seconds);
    // true: makes the modem state, the settings, the database connection and the message and
    // contact stores that are missing and initialises them; false: releases all of them.
    void Global_InitObjects(bool create);

  private:
    Deskmate& m_ctx;
};

}  // namespace dm
