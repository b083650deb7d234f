#include "CallWindows.h"

#include "frmCallOptions.h"
#include "frmCalls.h"
#include "shell/frmPanel.h"

#include <QPushButton>

namespace dm {

namespace {

// Shows a window of the panel's, loading it afresh unless it is already open.
template <typename W>
void open(W* window) {
    if (!window->isVisible()) {
        window->Form_Load();
        window->show();
    }
    window->raise();
    window->activateWindow();
}

}  // namespace

void installCallWindows(Deskmate& ctx, frmPanel& panel) {
    // Both windows belong to the panel and live as long as it does.
    auto* registers = new frmCalls(ctx, &panel);
    registers->dialNumber = [&panel](const QString& number) { panel.Panel_DialNumber(number); };
    registers->showPanel = [&panel] {
        panel.showNormal();
        panel.raise();
    };
    panel.openCallRegisters = [registers] { open(registers); };

    auto* options = new frmCallOptions(ctx, &panel);
    options->focusNumberBox = [&panel] { panel.focusNumberBox(); };
    panel.openCallOptions = [options] { open(options); };
    panel.lblModemPhone->setEnabled(true);
}

}  // namespace dm
