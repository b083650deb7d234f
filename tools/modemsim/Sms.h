#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace dm::sim {

class Modem;

// Messages arriving from the network, stored on the SIM and announced as +CNMI asks.
namespace sms {
QList<int> deliverText(Modem& m, const QString& from, const QString& text);
std::optional<int> deliverPdu(Modem& m, const QByteArray& pduHex);
}  // namespace sms

}  // namespace dm::sim
