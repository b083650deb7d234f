#pragma once

#include <QString>

namespace dm {

struct Deskmate;

// A failed store operation: reports the database's last error under the module and routine,
// shows the message of the key when one is given, and returns false for the caller to pass on.
bool reportDbFailure(Deskmate& ctx, const QString& module, const QString& routine,
                     const QString& messageKey = QString());

}  // namespace dm
