#pragma once

#include "CallReplies.h"

#include <QString>
#include <cstdint>

namespace dm {

struct Deskmate;

// Voice calls: dialling, answering, rejecting, hold and multiparty, the caller's identity,
// the call status line and duration, DTMF, and the call meter, speaker gain and data speed.
class Calls {
  public:
    explicit Calls(Deskmate& ctx) : m_ctx(ctx) {}

    int16_t Modem_MakeCall(const QString& number);
    int16_t Modem_RedialCall();
    int16_t Modem_AnswerCall();
    // code "0", "1", "1X", "2", "3" or "4"; an index below 1 means the last listed call.
    int16_t Modem_RejectCall(const QString& code, int index);
    int16_t Modem_ManageCall(const QString& code, int index);
    int16_t Modem_AnswerWaitingCall();
    // Ignored outside a conversation and for keys a keypad does not have.
    int16_t Modem_PlayDTMFTone(const QString& key);
    // mode "KEY_CURRENT" reads, "KEY_NEW" sets.
    int16_t Modem_AccumCallMeter(const QString& mode, const QString& pin2);
    int16_t Modem_SpeakerGain(const QString& mode, const QString& gain);
    int16_t Modem_DataSpeed(const QString& mode, const QString& speedCode);

    int16_t Modem_MakeCallResponse(const QString& reply);
    int16_t Modem_AnswerCallResponse(const QString& reply);
    int16_t Modem_ManageCallResponse(const QString& reply);
    int16_t Modem_RejectCallResponse(const QString& reply);
    int16_t Modem_IncomingCallAlert(const QString& reply);
    int16_t Modem_WaitingCallAlert(const QString& reply);
    int16_t Modem_ExtractCallerID(const QString& reply, const QString& prefix);
    int16_t Modem_GetDisconnectCallIndex(const QString& reply);
    int16_t Modem_AccumCallMeterResponse(const QString& reply);
    int16_t Modem_SpeakerGainResponse(const QString& reply);
    int16_t Modem_DataSpeedResponse(const QString& reply);

    // The calls as the modem lists them now (AT+CLCC through the serial layer).
    QList<ListedCall> queryCallList();
    // The panel's call-status timer tick.
    void Global_ShowCallStatus();
    // Makes the program's call list the modem's own: calls it no longer lists leave, the others
    // take its states (active or held). For actions the modem is told of directly.
    void followModemCalls(const QList<ListedCall>& listed);
    // The panel's duration timer tick: now - dtStartTime as "hh:mm:ss".
    QString tmrDuration_Timer();

  private:
    bool hasError(const QString& reply);
    // Takes a call the network ended off the call list: code "1X" by index, "1" the active one.
    void releaseListed(const QString& code, int index);
    int16_t alert(const QString& reply, int16_t& counter, const QString& prefix);

    Deskmate& m_ctx;
};

// Fills in the engine's response routines for calls and hooks the call list's status refresh.
void installCallResponders(Deskmate& ctx);

}  // namespace dm
