/*
 * Creates both call windows as children of the panel and wires them both ways. The panel gets open
 * functions that go through openWindow, and each window gets lambdas that call back into the
 * panel, captured by reference.
 */
#include "CallWindows.h"

#include "frmCallOptions.h"
#include "frmCalls.h"
#include "shell/frmPanel.h"
#include "windows/OpenWindow.h"

#include <QPushButton>

namespace dm {

void installCallWindows(Deskmate& ctx, frmPanel& panel) {
    // Both windows belong to the panel and live as long as it does.
    auto* registers = new frmCalls(ctx, &panel);
    registers->dialNumber = [&panel](const QString& number) { panel.Panel_DialNumber(number); };
    registers->showPanel = [&panel] {
        panel.showNormal();
        panel.raise();
    };
    panel.openCallRegisters = [registers] { openWindow(registers); };

    auto* options = new frmCallOptions(ctx, &panel);
    options->focusNumberBox = [&panel] { panel.focusNumberBox(); };
    panel.openCallOptions = [options] { openWindow(options); };
    panel.lblModemPhone->setEnabled(true);
}

}  // namespace dm
