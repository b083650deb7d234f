#include "PhonebookWindows.h"

#include "frmContact.h"
#include "shell/frmPanel.h"

#include <QPointer>

namespace dm {

void installPhonebookWindows(Deskmate& ctx, frmPanel& panel) {
    // One contacts window at a time: the launcher brings the open one to the front.
    auto window = std::make_shared<QPointer<frmContact>>();
    panel.openContacts = [&ctx, &panel, window] {
        if (!*window) {
            *window = new frmContact(ctx, frmContact::Mode::Browse, &panel);
            (*window)->setWindowFlag(Qt::Window);
            (*window)->setAttribute(Qt::WA_DeleteOnClose);
            (*window)->Form_Load();
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    };
}

}  // namespace dm
