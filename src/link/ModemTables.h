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

// The fixed wait of a header: with the read limit, the longest its reply may take to end.
int fixedWaitSeconds(const QString& header);

// When the reply to a header has ended.
enum class ReplyEnd {
    FinalResult,  // a final result line: OK, ERROR, +CME/+CMS ERROR, NO CARRIER, BUSY, NO ANSWER,
                  // NO DIALTONE, CONNECT
    Prompt,       // the final result, or the "> " prompt where the message text is awaited
    SimStatus,    // the final result, or a "+CPIN:" line: the chipset sends it without OK
    AnyLine,      // nothing is awaited (no command, or a call the modem announced): any whole line
};
ReplyEnd replyEndOf(const QString& header);

// Whether the fixed wait of the header is also the least the exchange lasts: the chipset
// restarts after "AT+CFUN=1" answered OK, and takes no command before it is back.
bool waitOutlivesReply(const QString& header);

// Whether `reply` (the codes already taken out) is complete under the header. `promptAwaited`
// says whether the command sent stopped at the "> " prompt or already carried the message.
bool replyComplete(const QString& header, const QString& reply, bool promptAwaited);

// Headers whose replies come in several pieces: their response routines end the transaction.
bool headerOutlivesReply(const QString& header);

}  // namespace dm
