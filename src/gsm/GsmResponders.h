#pragma once

#include "link/ModemResponders.h"

namespace dm {

struct Deskmate;

// A responder that runs a routine of a service made for the call.
template <typename Service>
ModemResponders::Responder responder(Deskmate& ctx, int16_t (Service::*routine)(const QString&)) {
    Deskmate* c = &ctx;
    return [c, routine](const QString& reply) { return (Service(*c).*routine)(reply); };
}

// Fills in the engine's response routines for the SIM, the initialisation and the network.
void installGsmResponders(Deskmate& ctx);

}  // namespace dm
