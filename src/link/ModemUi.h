#pragma once

#include "ModemReplies.h"

#include <QString>
#include <cstdint>

namespace dm {

struct Deskmate;

// What the modem services show or start on the main panel and the settings window. The panel
// implements it; the defaults do nothing, so the services run without a window.
class ModemUi {
  public:
    virtual ~ModemUi() = default;

    virtual void Panel_PaintAntenna(const QString& strength) { (void)strength; }
    virtual void setOperatorName(const QString& name) { (void)name; }  // lblNetOperName
    virtual void showGPRS(bool visible) { (void)visible; }
    virtual void setStatus(const QString& text) { (void)text; }  // the status line
    virtual void restorePointer() {}
    // The panel's exit control; it ends the program.
    virtual void lblExit_Click() {}

    // The end of the loading sequence, one routine per modem state (0 ready, 1 no modem, 2 no SIM).
    virtual void loadedReady() {}
    virtual void loadedWithoutModem() {}
    virtual void loadedWithoutSIM() {}

    // The modem's port went away (a USB modem unplugged), and the modem is back and set up again.
    virtual void linkLost() {}
    virtual void linkBack() {}

    // The operator list of the last scan, for the settings window.
    virtual void clearNetworkList() {}
    virtual void addNetworkOperator(const NetworkOperator& op) { (void)op; }
};

// The context's panel, or one that does nothing.
ModemUi& modemUi(Deskmate& ctx);

// A modem that stopped answering during `what`: said on the status line and in the event file,
// so that the wait ends instead of starting again.
void reportModemSilent(Deskmate& ctx, const QString& what);

}  // namespace dm
