#pragma once

namespace dm {

struct Deskmate;
class frmPanel;

// Gives the panel its opener of the contacts window (the ssrContact launcher).
void installPhonebookWindows(Deskmate& ctx, frmPanel& panel);

}  // namespace dm
