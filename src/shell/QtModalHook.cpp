/*
 * Runs a window modally through the context's hook, made on first use; a window that is no dialog
 * is never shown and counts as rejected.
 */
#include "QtModalHook.h"

#include "platform/Deskmate.h"

#include <QDialog>

namespace dm {

int QtModalHook::exec(QObject& window) {
    auto* dialog = qobject_cast<QDialog*>(&window);
    return dialog ? dialog->exec() : Rejected;
}

int openModal(Deskmate& ctx, QDialog& window) {
    if (!ctx.modal) ctx.modal = std::make_shared<QtModalHook>();
    return ctx.modal->exec(window);
}

}  // namespace dm
