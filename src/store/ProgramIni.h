#pragma once

#include "platform/Deskmate.h"

#include <QString>

namespace dm {

// <program folder>/TM4470.ini: dial-up state, the COM port devices and the database password.
QString programIniPath(const Deskmate& ctx);

// The code-page database's password, [Database] CodePagePassword. Only ever handed to the
// opener of that database; never logged.
QString codePagePassword(const Deskmate& ctx);

}  // namespace dm
