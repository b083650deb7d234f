#pragma once

namespace dm {

struct Deskmate;
class frmPanel;
class frmServices;

// Puts the "Services" entry on the panel and wires the services window to it: the entry and the
// dial box's service codes open it, and so does a message the network sends by itself. A delivery
// report refreshes the outbox shown.
frmServices* installServicesWindows(Deskmate& ctx, frmPanel& panel);

}  // namespace dm
