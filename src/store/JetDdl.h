#pragma once

#include <QString>

namespace dm {

// Jet's type words in CREATE TABLE / ALTER TABLE, as SQLite needs them: an auto-numbered key
// becomes INTEGER PRIMARY KEY AUTOINCREMENT, and memo and text(n) become TEXT so that a text
// such as "00123" is never stored as the number 123. Other statements pass unchanged.
QString translateJetDdl(const QString& sql);

}  // namespace dm
