#pragma once

namespace dm {

struct Deskmate;
class frmPanel;
class frmSetting;

// The panel's ssrSetting launcher opens the settings window; one window at a time.
void installSettingsWindows(Deskmate& ctx, frmPanel& panel);
// Opens the settings window, or brings the open one forward; dialupFirst starts it on the
// dial-up page (the Internet and e-mail launchers without a connection).
frmSetting* openSettingsWindow(Deskmate& ctx, frmPanel& panel, bool dialupFirst = false);

}  // namespace dm
