#pragma once

#include <QString>

namespace dm::sim {

class Modem;

// What the network and the far end do to calls.
namespace calls {
void ring(Modem& m, const QString& number);
void waiting(Modem& m, const QString& number);
void farEndAnswers(Modem& m);
void farEndBusy(Modem& m);
void farEndHangsUp(Modem& m, int index);  // 0: every call
}  // namespace calls

}  // namespace dm::sim
