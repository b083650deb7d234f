/*
 * Opens the PIN or PUK window modally with the given prompt and returns the code entered. Cancel,
 * closing the window and OK with an empty box all give no value, so callers handle a single case
 * for no answer.
 */
#include "QtPinWindows.h"

#include "QtModalHook.h"
#include "frmEnterPUK.h"
#include "frmEnterPin.h"

namespace dm {

template <typename Window>
std::optional<QString> QtPinWindows::ask(const QString& prompt) {
    Window window(m_ctx);
    window.setPrompt(prompt);
    if (openModal(m_ctx, window) != QDialog::Accepted || window.strPin().isEmpty()) return std::nullopt;
    return window.strPin();
}

std::optional<QString> QtPinWindows::frmEnterPin(const QString& prompt) {
    return ask<dm::frmEnterPin>(prompt);
}

std::optional<QString> QtPinWindows::frmEnterPUK(const QString& prompt) {
    return ask<dm::frmEnterPUK>(prompt);
}

}  // namespace dm
