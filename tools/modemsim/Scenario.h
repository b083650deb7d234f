#pragma once

#include "ModemState.h"

#include <QJsonObject>
#include <optional>

namespace dm::sim {

// Everything a modem starts from.
struct ModemSetup {
    Profile profile;
    SimCard sim;
    Network network;
    Device device;
    QString imei = QStringLiteral("351234567890128");
};

// A SIM with a few contacts and messages, no PIN request, registered at home.
ModemSetup defaultSetup();

// A scenario file (JSON, described in the README) over the default setup; nothing and an error
// text when the file is not valid.
std::optional<ModemSetup> parseScenario(const QByteArray& json, QString* error);

// The SIM's messages and phonebooks as JSON, with each PDU decoded beside it.
QJsonObject simJson(const SimCard& sim);
QJsonObject pduJson(const QByteArray& pdu);

QString statusWord(int status);         // "REC UNREAD" .. "STO SENT"
int statusNumber(const QString& word);  // -1 when unknown

}  // namespace dm::sim
