#pragma once

#include <QString>

namespace dm {

// Checks for what typed, imported or received text may put into an AT command line.

// A number as typed ("+33 6 12-34 (56).78") without the blanks, "-", "(", ")" and "." people
// write between its digits.
QString typedNumber(const QString& typed);

// A number the modem may dial or store: [0-9+*#], "+" only as the first character.
bool isDialableNumber(const QString& number);

// A name inside double quotes on the command line, without the characters that would end
// the quoted text or the command and start another: '"', CR, LF, Ctrl-Z and ESC.
QString quotableName(const QString& name);

}  // namespace dm
