#pragma once

#include <QObject>

namespace dm {

// Opens a modal window of ours (PIN entry, editors). The desktop runs the window's own event
// loop until it closes; a test answers the window in place instead, so no test ever blocks.
class ModalHook {
  public:
    enum Result { Rejected = 0, Accepted = 1 };
    virtual ~ModalHook() = default;
    // Shows the window (a dialog) modally; its result when it is closed.
    virtual int exec(QObject& window) = 0;
};

}  // namespace dm
