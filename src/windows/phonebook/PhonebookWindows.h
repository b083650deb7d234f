#pragma once

namespace dm {

struct Deskmate;
class frmPanel;

// Gives the panel its opener of the contacts window (the ssrContact launcher) and the business-card
// pane's contact export (ssrExport).
void installPhonebookWindows(Deskmate& ctx, frmPanel& panel);

}  // namespace dm
