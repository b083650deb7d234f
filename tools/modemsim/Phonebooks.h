#pragma once

#include "ModemState.h"

namespace dm::sim {

namespace phonebooks {
// Puts a call at the top of a call register ("LD", "RC", "MC"); the oldest falls off the end.
void recordCall(SimCard& sim, const QString& book, const QString& number);
// The SIM phonebook's name for a number, or an empty text.
QString nameOf(const SimCard& sim, const QString& number);
}  // namespace phonebooks

}  // namespace dm::sim
