#pragma once

#include "platform/ModalHook.h"

class QDialog;

namespace dm {

struct Deskmate;

// The desktop's modal windows: the dialog's own event loop.
class QtModalHook : public ModalHook {
  public:
    int exec(QObject& window) override;
};

// Opens one of our dialogs through the context's hook (the desktop's when none is set).
int openModal(Deskmate& ctx, QDialog& window);

}  // namespace dm
