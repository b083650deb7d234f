#pragma once

#include "AtParser.h"
#include "ModemState.h"
#include "Reply.h"

#include <QHash>
#include <functional>
#include <optional>

namespace dm::sim {

class Modem;

using Handler = std::function<Reply(Modem&, const AtCommand&)>;
using CommandTable = QHash<QByteArray, Handler>;

// A numeric setting in the usual shape: "+NAME?" gives "+NAME: v", "+NAME=?" the range, "+NAME=v"
// sets it when it lies in the range.
Reply intSetting(const AtCommand& cmd, int& value, int lo, int hi);
// The "+NAME: ..." line of a command's answer.
QByteArray infoLine(const AtCommand& cmd, const QByteArray& value);
// A phone number's characters as the dial string check sees them: digits, "*", "#", "+" first.
bool isDialNumber(const QString& number);

// The location area and cell the modem camps on, as +CREG and +CGREG add them: ,"lac","ci".
QByteArray cellLocation();
// Texts in the character set chosen with +CSCS: hexadecimal UTF-16 for "UCS2"; nothing when the
// hexadecimal is not valid.
QByteArray toCharset(Modem& m, const QString& text);
std::optional<QString> fromCharset(Modem& m, const QByteArray& raw);
// A +CUSD: report of a network answer, shown when the presentation is on: UCS2 (DCS 0x48, 0x11)
// in hexadecimal, 7-bit as text in the +CSCS character set or packed in hexadecimal.
void reportUssd(Modem& m, int status, const UssdAnswer& answer);

// Each command family adds its commands to the table the modem dispatches on.
void addDeviceCommands(CommandTable& table);
void addSimCommands(CommandTable& table);
void addSmsCommands(CommandTable& table);
void addPhonebookCommands(CommandTable& table);
void addCallCommands(CommandTable& table);
void addNetworkCommands(CommandTable& table);

}  // namespace dm::sim
