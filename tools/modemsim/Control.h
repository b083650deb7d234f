#pragma once

#include <QByteArray>

namespace dm::sim {

class Modem;

// One command of the control channel ("ring +33612345678", "fault chunk 5", "state"), applied
// to the modem. Returns the reply line: "OK", "OK <details>", "ERROR <reason>", or for "state"
// the modem side as one line of JSON. The commands are listed in the README.
QByteArray runControl(Modem& modem, const QByteArray& line);

}  // namespace dm::sim
