#pragma once

#include "platform/Deskmate.h"

#include <QString>

namespace dm {

// A SIM phonebook name as the modem reads it: "80" + UCS2, "81" or "82" + count, base and
// octets (3GPP TS 31.102 annex A), or plain text, which is returned unchanged.
QString tz_sim_name_decode(const Deskmate& ctx, const QString& field);

// In the Chinese, Thai and Hebrew languages a name with a character beyond ASCII is written
// in the shorter of the "80" and "81" forms; it is cut at its end until it fits maxOctets
// (the SIM's name length; 0 or less for no limit). Every other name is returned unchanged.
QString tz_sim_name_encode(const Deskmate& ctx, const QString& name, int maxOctets);

}  // namespace dm
