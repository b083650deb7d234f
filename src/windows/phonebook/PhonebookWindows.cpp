#include "PhonebookWindows.h"

#include "ContactListItem.h"
#include "frmContact.h"
#include "frmContactSave.h"
#include "frmEditContact.h"
#include "gsm/Phonebook.h"
#include "platform/Deskmate.h"
#include "platform/ModalHook.h"
#include "shell/PanelListModel.h"
#include "shell/frmPanel.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QTreeView>

namespace dm {

namespace {

// The business-card pane's export: the contacts selected in the panel's phonebook list.
void exportFromPanel(Deskmate& ctx, frmPanel& panel) {
    const bool sim = panel.currentListCode() == QLatin1String("SPBK");
    const clsWMContact* store = sim ? ctx.gclsSIMContact.get() : ctx.gclsPCContact.get();
    QList<ContactRecord> chosen;
    QModelIndexList rows = panel.lvwDetail->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& row : rows) chosen << listedContact(store, panel.lvwModel->row(row.row()).cells);
    frmContactSave window(ctx, sim ? frmContactSave::Variant::SIM : frmContactSave::Variant::PC, &panel);
    window.setContacts(chosen);
    if (ctx.modal)
        ctx.modal->exec(window);
    else
        window.exec();
    if (window.imported()) {
        if (sim) {
            ctx.gblnSIMPhoneBookLoaded = false;
            Phonebook(ctx).Global_ReloadSIMPhoneBook();
        }
        panel.Panel_ScreenInit(panel.currentListCode());
    }
}

}  // namespace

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
    panel.setCommand(QStringLiteral("ssrExport"), [&ctx, &panel] { exportFromPanel(ctx, panel); });
    // A number from a message or the dial box, stored as a new contact.
    panel.setContactSaver([&ctx, &panel](const QString& number) {
        frmEditContact editor(ctx, frmEditContact::Variant::Panel, &panel);
        editor.Form_Load();
        editor.newContact(QStringLiteral("PC"), number);
        return (ctx.modal ? ctx.modal->exec(editor) : editor.exec()) == QDialog::Accepted;
    });
    // The message pane's recipients are picked from the same window in its chooser mode.
    panel.setRecipientPicker([&ctx, &panel] {
        // As the contacts launcher does: the SIM's entries are read before the window lists them.
        if (ctx.gintModemState == 0) Phonebook(ctx).Global_ReloadSIMPhoneBook();
        frmContact picker(ctx, frmContact::Mode::Pick, &panel);
        picker.Form_Load();
        const int result = ctx.modal ? ctx.modal->exec(picker) : picker.QDialog::exec();
        return result == QDialog::Accepted ? picker.pickedNames() : QStringList();
    });
}

}  // namespace dm
