#pragma once

namespace dm {

struct Deskmate;

// Fills in the engine's response routines for the SIM, the initialisation and the network.
void installGsmResponders(Deskmate& ctx);

}  // namespace dm
