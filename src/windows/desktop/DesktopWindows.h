#pragma once

#include "desktop/WinCall.h"

#include <QString>
#include <memory>

namespace dm {

struct Deskmate;
class frmPanel;

// The panel's Internet, e-mail and fax launchers: the dial-up connection confirmed (or the
// settings window opened on its dial-up page), the modem closed, the desktop's program started,
// then the program ends; a start that fails takes the modem back.
class DesktopLaunch {
  public:
    DesktopLaunch(Deskmate& ctx, frmPanel& panel);

    void ssrInternet_Click();
    void ssrEmail_Click();
    void ssrFax_Click();

    WinCall winCall;
    QString gstrConnectionName;  // the connection the last confirmation named

  private:
    enum class Program { Browser, Email };
    void launch(Program program);
    // Steps up to the start: true when the user confirmed a connection that is ready.
    bool confirmConnection();
    void openDialupSettings();
    void ended(bool started);

    Deskmate& m_ctx;
    frmPanel& m_panel;
};

// Wires the launchers to the panel; the returned object lives in the panel's hooks.
std::shared_ptr<DesktopLaunch> installDesktopWindows(Deskmate& ctx, frmPanel& panel);

}  // namespace dm
