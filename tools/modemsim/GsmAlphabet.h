#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dm::sim {

// The GSM 7-bit default alphabet with its extension table, and the septet packing of SMS user
// data. The simulator keeps its own copy so that it never shares a bug with the program's codec.
namespace gsm7 {

// Septets for the text (an extension character is ESC followed by its septet), or nothing when
// a character has no place in the alphabet.
std::optional<QByteArray> fromText(const QString& text);
QString toText(const QByteArray& septets);

// Packs septets into octets from the least significant bit, starting after fillBits zero bits.
QByteArray pack(const QByteArray& septets, int fillBits = 0);
// Unpacks count septets from octets, skipping the first fillBits bits.
QByteArray unpack(const QByteArray& octets, int count, int fillBits = 0);

}  // namespace gsm7
}  // namespace dm::sim
