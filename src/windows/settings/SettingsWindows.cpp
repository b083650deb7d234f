#include "SettingsWindows.h"

#include "frmSetting.h"
#include "shell/frmPanel.h"

namespace dm {

frmSetting* openSettingsWindow(Deskmate& ctx, frmPanel& panel, bool dialupFirst) {
    // A closed window is only waiting to be deleted.
    auto* open = panel.findChild<frmSetting*>(QStringLiteral("frmSetting"), Qt::FindDirectChildrenOnly);
    if (open && open->isVisible()) {
        if (dialupFirst) open->selectPage(QStringLiteral("9X"));
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new frmSetting(ctx, &panel);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the window brings the panel back to the front.
    QObject::connect(window, &QObject::destroyed, &panel, [&panel] {
        panel.raise();
        panel.activateWindow();
    });
    window->Form_Load(dialupFirst);
    window->show();
    return window;
}

void installSettingsWindows(Deskmate& ctx, frmPanel& panel) {
    panel.openSettings = [&ctx, &panel] { openSettingsWindow(ctx, panel); };
}

}  // namespace dm
