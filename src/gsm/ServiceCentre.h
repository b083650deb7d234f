#pragma once

#include <QString>
#include <optional>

namespace dm {

struct Deskmate;

// The SIM's message centre number, through which every message goes (AT+CSCA).

// The number of a "+CSCA:" answer: empty when the SIM has none; nothing without the line.
std::optional<QString> parseServiceCentre(const QString& answer);
// Reads it from the modem; nothing when the modem does not say.
std::optional<QString> readServiceCentre(Deskmate& ctx);
// Writes a number checked as any number the modem is given; false when it is no number or the
// modem refuses it.
bool writeServiceCentre(Deskmate& ctx, const QString& number);

}  // namespace dm
