#pragma once

#include "platform/Deskmate.h"

#include <QMap>
#include <QString>

namespace dm {

// <program folder>/TM4470.ini: dial-up state, the COM port devices and the database password.
QString programIniPath(const Deskmate& ctx);

// The code-page database's password, [Database] CodePagePassword. Only ever handed to the
// opener of that database; never logged.
QString codePagePassword(const Deskmate& ctx);

// The [Ports] section: COM number -> serial device ("COM3=/dev/ttyUSB0"), for COM1 to COM16.
QMap<int, QString> comPortDevices(const Deskmate& ctx);

}  // namespace dm
