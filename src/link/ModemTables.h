#pragma once

#include "ModemResponders.h"

#include <QString>

namespace dm {

// How the dispatcher treats the reply to a header.
enum class ReplyAction {
    Success,          // nothing to check
    CheckOk,          // "\r\nOK" in the reply and no modem error
    HoldsOk,          // "\r\nOK" in the reply
    Routine,          // the routine's 0 fails, anything else succeeds
    RoutineIgnored,   // the routine runs, its result does not count
    RoutineReturned,  // the routine's result is returned without completing the transaction
    RoutinePassing,   // 0 fails, above 0 is returned as it is, below 0 succeeds
    CheckOkThenRoutine,
    ReloadThenRoutine,  // the full message reload, then the routine
    CountThenRoutine,   // one more message read, then the routine
    OperatorLongName,   // the "+WOPN:" name into the global
    RadioOn,            // fails when the radio reports itself off
};

struct DispatchRow {
    const char* header;
    ReplyAction action;
    ModemResponders::Responder ModemResponders::*routine = nullptr;
};

// The row for a header, compared exactly; the default row (success) for any other.
const DispatchRow& dispatchRow(const QString& header);

// Seconds to wait after sending a command before its reply is read.
int fixedWaitSeconds(const QString& header);

// Headers whose replies come in several pieces: their response routines end the transaction.
bool headerOutlivesReply(const QString& header);

}  // namespace dm
