#pragma once

#include <QByteArray>
#include <QString>

namespace dm::sim {

class Modem;

// Status reports of sent messages, as the network returns them when the sender asked for one:
// +CDS (the report itself) while +CNMI's fourth value is 1.
namespace reports {

// A message `pdu` (hexadecimal SUBMIT) was accepted with `reference`: its report, when it asked
// for one, follows after the network's delay with the scenario's outcome.
void messageSent(Modem& m, const QByteArray& pdu, int reference);
// The network reports on `reference` now with `status` (TP-Status); the recipient is the one the
// reference was sent to, else `recipient`.
void report(Modem& m, int reference, int status, const QString& recipient = {});

}  // namespace reports
}  // namespace dm::sim
