#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace dm::sim {

// One command of a command line: "+CPBR=1,10" is {"+CPBR", Set, "1,10"}, "E0" is {"E", Action,
// "0"}, "D0123;" is {"D", Action, "0123;"}.
struct AtCommand {
    enum class Kind { Action, Set, Read, Test };
    QByteArray name;  // upper case
    Kind kind = Kind::Action;
    QByteArray args;
};

// Splits what follows "AT" into its commands the way the chipset reads a line: extended commands
// ("+", "%", "&" prefixes) end at ";" outside quotes, basic commands are a letter and digits and
// may follow each other without a separator, and D takes the rest of the line. Nothing on a
// syntax error.
std::optional<QList<AtCommand>> parseAtLine(const QByteArray& body);

// Arguments split at commas outside double quotes, blanks around them removed.
QList<QByteArray> splitArgs(const QByteArray& args);

// The text inside double quotes, or the argument itself when it is not quoted.
QByteArray unquote(const QByteArray& arg);
bool isQuoted(const QByteArray& arg);

// A decimal integer argument; nothing when it is not one.
std::optional<int> toInt(const QByteArray& arg);

}  // namespace dm::sim
