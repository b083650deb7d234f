#pragma once

namespace dm {

// Shows a window of the panel's, loading it afresh unless it is already open.
template <typename W>
void openWindow(W* window) {
    if (!window->isVisible()) {
        window->Form_Load();
        window->show();
    }
    window->raise();
    window->activateWindow();
}

}  // namespace dm
