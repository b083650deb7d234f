#pragma once

#include "platform/Deskmate.h"

namespace dm {

// Run by start-up before the main database is opened, in this order. Each opens its own
// connection; a failing statement is passed over and the next one runs. A copy into the
// scratch table that fails never lets its source table be dropped, and a copy back that fails
// restores the table as it was, so the settings row and the folders survive any failure.
void db_upgrade(const Deskmate& ctx);
void db_upgradeFolders(const Deskmate& ctx);

}  // namespace dm
