/*
 * Holds the fixed knowledge about each command header: how the dispatcher judges its reply, how
 * many seconds it may take, whether its routine ends the transaction itself, and when the text
 * read so far forms a whole reply. Every lookup compares the header exactly and scans its table in
 * order, so a header that is not listed gets the default. Headers are either complete commands
 * ending in CR or the leading part the sender completes with parameters; the readers that track
 * the exchange ask these functions while a reply is still arriving.
 */
#include "ModemTables.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

namespace dm {

namespace {

using R = ModemResponders;
using A = ReplyAction;

// These long commands are kept once so that kRows and kWaits compare exactly the same text.
constexpr const char* kInitModem = "ATE0V1;+CMEE=1;+CLIP=1;+CRC=0;+CCWA=1,1;+CNMI=0,1,2,0,0;+CSAS\r";
constexpr const char* kCloseModem = "ATH;+WIND=0;+CCED=2,8;+CRC=0;+CMEE=1;+CNMI=0,1,2,0,0;+CSAS;E1;&W\r";
constexpr const char* kPhoneBookSizes =
    "AT+CPBS=\"LD\";+CPBR=?;+CPBS=\"RC\";+CPBR=?;+CPBS=\"MC\";+CPBR=?;+CPBS=\"SM\";+CPBR=?\r";

// The routine member is null for the rows that need no routine (CheckOk, HoldsOk, Success,
// OperatorLongName, RadioOn). Both PIN headers share one routine, whose result goes back untouched
// to the caller.
const DispatchRow kRows[] = {
    {kInitModem, A::CheckOk},
    {"AT+CLIP?\r", A::Routine, &R::Modem_InitModemResponse},
    {"AT+CPIN?\r", A::RoutineReturned, &R::Modem_SimLockResponse},
    {"AT+CPIN=", A::RoutineReturned, &R::Modem_SimLockResponse},
    {"AT+SPEAKER=1;+VGT=192;+VTD=6\r", A::CheckOk},
    {"AT+COPS=3,0;+COPS?\r", A::Routine, &R::Modem_NetworkOperResponse},
    {"AT+COPS=", A::Routine, &R::Modem_NetworkOperResponse},
    {"AT+WIND=63;+CCED=1,8\r", A::CheckOkThenRoutine, &R::Modem_SignalStrength},
    {"AT+CMGL=4\r", A::Routine, &R::Modem_PopulateSMSList},
    {"AT+CPBR=", A::Routine, &R::Modem_GetSIMPhoneBookList},
    {"AT+CSCA?\r", A::RoutineIgnored, &R::Modem_GetServiceCentre},
    {kCloseModem, A::CheckOk},
    {"ATD", A::Routine, &R::Modem_MakeCallResponse},
    {"ATDL\r", A::Routine, &R::Modem_MakeCallResponse},
    {"ATA\r", A::Routine, &R::Modem_AnswerCallResponse},
    {"AT+CHLD=", A::Routine, &R::Modem_ManageCallResponse},
    {"ATH\r", A::Routine, &R::Modem_RejectCallResponse},
    {"AT+CSQ\r", A::Routine, &R::Modem_SignalStrength},
    {"RING", A::Routine, &R::Modem_IncomingCallAlert},
    {"AT+CMGS", A::ReloadThenRoutine, &R::Modem_SendSMSResponse},
    {"AT+CMGR=", A::CountThenRoutine, &R::Modem_GetNewSMSResponse},
    {"AT+CPBW=", A::Routine, &R::Modem_WritePhoneRecResponse},
    {"AT+CMGD=", A::Routine, &R::Modem_WritePhoneRecResponse},
    {kPhoneBookSizes, A::Routine, &R::Modem_PhoneBookSettingResponse},
    {"AT+CPBS=", A::Routine, &R::Modem_PhoneBookSettingResponse},
    {"AT+WDTMF=", A::CheckOk},
    {"AT+CBST", A::Routine, &R::Modem_DataSpeedResponse},
    {"AT+CACM", A::Routine, &R::Modem_AccumCallMeterResponse},
    {"AT+VGR", A::Routine, &R::Modem_SpeakerGainResponse},
    {"AT+COPS=?\r", A::Routine, &R::Modem_GetHomeNetworkListResponse},
    {"+CCWA:", A::Routine, &R::Modem_WaitingCallAlert},
    {"+CUSD:", A::Routine, &R::Modem_UssdResponse},
    {"+CDS:", A::Routine, &R::Modem_StatusReport},
    {"AT+CPMS?\r", A::Routine, &R::Modem_GetSMSStorageResponse},
    {"AT+CREG?\r", A::RoutinePassing, &R::Modem_GSM_RegistrationStatus},
    {"AT+CGREG?\r", A::RoutinePassing, &R::Modem_GPRS_AttachStatus},
    {"AT+CGATT=1\r", A::HoldsOk},
    {"AT+CGSMS=0\r", A::HoldsOk},
    {"AT+CGSMS=1\r", A::HoldsOk},
    {"AT+WOPN=1,", A::OperatorLongName},
    {"AT+WOPN=0,", A::OperatorLongName},
    {"AT+CFUN?\r", A::RadioOn},
    {"AT+CMGF=0\r", A::Success},
    {"AT+CMGF=1\r", A::Success},
};

// The row returned for every header not listed above, including the empty header, so a reply with
// no known header is taken as success.
const DispatchRow kDefaultRow{"", A::Success};

// Seconds per header; a header not listed here gets 0 from fixedWaitSeconds. The longest fixed
// waits belong to the message send and to "AT+WDCP=".
const std::pair<const char*, int> kWaits[] = {
    {kInitModem, 1},
    {"AT+COPS=3,0;+COPS?\r", 1},
    {"AT+SPEAKER=1;+VGT=192;+VTD=6\r", 1},
    {"AT+WIND=63;+CCED=1,8\r", 1},
    {"AT+CMGR=", 1},
    {"AT+CMGW=", 1},
    {"AT+WTONE=1,1,300,15,50;+WIOR=3\r", 1},
    {"AT+WIOR=3\r", 1},
    {"ATH\r", 1},
    {"AT+CBST", 1},
    {kPhoneBookSizes, 1},
    {"AT+CACM", 1},
    {"AT+CPMS?\r", 1},
    {"AT+CREG?\r", 1},
    {"AT+CGATT=1\r", 1},
    {"AT+CGSMS=0\r", 1},
    {"AT+CGSMS=1\r", 1},
    {"AT+WOPN=1,", 1},
    {"AT+WOPN=0,", 1},
    {"AT+CPIN?\r", 1},
    {"AT+CPBS=", 1},
    {"AT+CFUN?\r", 1},
    {"AT+CMGF=0\r", 1},
    {"AT+CMGF=1\r", 1},
    {"AT+CPBR=", 1},
    {"AT+COPS=", 1},
    {"AT+CFUN=1\r", 5},
    {"AT+CMGL=4\r", 2},
    {"AT+CPIN=", 2},
    {"AT+COPS=?\r", 2},
    {kCloseModem, 3},
    {"AT+CMGS", 9},
    {"AT+WDCP=", 8},
};

const char* const kOutliving[] = {"ATD",         "AT+CMGS", "RING",   "ATA\r",    "AT+CMGR=",    "AT+CPIN=",
                                  "AT+COPS=?\r", "+CCWA:",  "ATDL\r", "AT+CHLD=", "AT+CMGL=4\r", "AT+CPBR="};

// Callers pass trimmed lines. Bare words must match whole, while error codes and CONNECT match as
// prefixes, so "CONNECT 9600" and "+CME ERROR: 3" both end a reply.
bool isFinalResult(const QString& line) {
    for (const char* word : {"OK", "ERROR", "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE"})
        if (line == QLatin1String(word)) return true;
    for (const char* start : {"+CME ERROR:", "+CMS ERROR:", "CONNECT"})
        if (line.startsWith(QLatin1String(start))) return true;
    return false;
}

}  // namespace

// With no header (no command outstanding) or with an announced call, nothing final is awaited, so
// any whole line completes the reply.
ReplyEnd replyEndOf(const QString& header) {
    if (header.isEmpty() || header == QLatin1String("RING") || header == QLatin1String("+CCWA:"))
        return ReplyEnd::AnyLine;
    if (header == QLatin1String("AT+CMGS")) return ReplyEnd::Prompt;
    if (header == QLatin1String("AT+CPIN?\r")) return ReplyEnd::SimStatus;
    return ReplyEnd::FinalResult;
}

bool waitOutlivesReply(const QString& header) {
    return header == QLatin1String("AT+CFUN=1\r");
}

// Example: under "AT+CSQ\r", the text "\r\nOK" splits into "" and "OK", and the last piece is
// skipped because it may still grow. Once "\r\nOK\r\n" has arrived, "OK" is followed by a piece
// and the reply is complete.
bool replyComplete(const QString& header, const QString& reply, bool promptAwaited) {
    const ReplyEnd end = replyEndOf(header);
    // The prompt is not followed by a line end: the modem waits for the text after it.
    if (end == ReplyEnd::Prompt && promptAwaited && reply.endsWith(QLatin1String("> "))) return true;
    // Only whole lines count; the last piece may still grow.
    const QStringList lines = reply.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        if (end == ReplyEnd::AnyLine || isFinalResult(line)) return true;
        if (end == ReplyEnd::SimStatus && line.startsWith(QLatin1String("+CPIN:"))) return true;
    }
    return false;
}

// Returns a reference into static storage, so callers may keep it beyond the call.
const DispatchRow& dispatchRow(const QString& header) {
    for (const DispatchRow& row : kRows)
        if (header == QLatin1String(row.header)) return row;
    return kDefaultRow;
}

int fixedWaitSeconds(const QString& header) {
    for (const auto& [h, seconds] : kWaits)
        if (header == QLatin1String(h)) return seconds;
    return 0;
}

bool headerOutlivesReply(const QString& header) {
    return std::any_of(std::begin(kOutliving), std::end(kOutliving),
                       [&](const char* h) { return header == QLatin1String(h); });
}

}  // namespace dm
