#pragma once

#include <QString>

namespace dm {

// An installed program keeps its read-only files under the prefix (<prefix>/share/deskmate,
// laid out as the staged tree: bin/, DB/, MELODY/) and its writable ones in the user's data
// folder, which gets the same layout so that <root>/bin and <root>/DB stay side by side.

// The shared tree of a program installed in <prefix>/bin, or empty when the program runs from
// a staged tree (a DB folder beside its own folder) or has no shared tree.
QString installedSharedTree(const QString& programFolder);

// Makes userRoot the program's tree: the read-only files linked from sharedRoot, the writable
// ones (TM4470.ini, the main database, the melodies) copied from the shipped defaults when
// absent, so that a user's changes survive. Returns the program folder (userRoot/bin), or an
// empty string when the folder cannot be made.
QString prepareUserTree(const QString& sharedRoot, const QString& userRoot);

}  // namespace dm
