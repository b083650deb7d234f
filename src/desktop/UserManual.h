#pragma once

#include "platform/Deskmate.h"

#include <QString>

namespace dm {

// The user manual shipped beside the program: <program folder>/manual/index.html.
QString userManualPath(const Deskmate& ctx);
// Opens the manual in the desktop's browser; false when it is missing or nothing could be
// started, and the caller points the user to the printed manual instead.
bool openUserManual(Deskmate& ctx);

}  // namespace dm
