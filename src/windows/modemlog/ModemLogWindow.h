#pragma once

namespace dm {

struct Deskmate;
class frmPanel;

// Gives the panel the modem log: Ctrl+L and an entry of the Help button's menu open it.
void installModemLogWindow(Deskmate& ctx, frmPanel& panel);

}  // namespace dm
