#pragma once

namespace dm {

struct Deskmate;
class frmPanel;

// Wires the call registers and call options windows to the panel: the call-data launcher opens
// the registers, lblModemPhone the options, and a register entry is dialled by the panel.
void installCallWindows(Deskmate& ctx, frmPanel& panel);

}  // namespace dm
