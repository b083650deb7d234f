#pragma once

#include "ModemResponders.h"

#include <QString>
#include <cstdint>

namespace dm {

struct Deskmate;
class clsWMModem;

// The command engine: one AT exchange at a time, named by its header, the reply read into the
// receive buffer and handed to the response routine of that header. Results follow the
// program's convention: -1 success, 0 failure, some dispatch results passed through.
class Modem {
  public:
    explicit Modem(Deskmate& ctx);

    // Did the reply carry a modem error (its code), and if not, where is the expected text
    // (from 1, 0 when absent)? Wider than 16 bits: a message listing can pass 32767 characters.
    int Modem_CheckResponse(const QString& reply, const QString& expected);
    // The "+CME ERROR:"/"+CMS ERROR:" code of a reply, its message left in gstrMsg; 0 for none.
    int16_t Modem_DecodeError(const QString& reply);

    // A modem error code, or a bare "ERROR" line (errors before numeric codes are switched on).
    bool replyFailed(const QString& reply);

    int16_t Modem_SendCmd(const QString& command);
    int16_t Modem_SendCmdNoWait(const QString& header, const QString& parameter = {});
    int16_t Modem_SendCmdWaitReply(const QString& header, const QString& parameter = {});
    int16_t Modem_ReadReply();
    int16_t Modem_ReadProcessReply();
    int16_t Modem_ProcessReply();

    // Gives unsolicited input its pseudo-header before the reply is dispatched.
    int16_t Modem_ChkIncomingSingal(const QString& reply);

    // Serves the unsolicited codes taken out of the reads, in arrival order, once no exchange
    // runs; a code whose routine talks to the modem is served to its end before the next.
    void serveUnsolicited();

    // Makes the serial controls' receive event read and dispatch through the engine.
    void connectReceiveEvent();

    // The response routines of the services, made on first use.
    static ModemResponders& responders(Deskmate& ctx);

  private:
    clsWMModem& modem();
    // A routine nobody has filled in yet answers `unset`.
    int16_t run(ModemResponders::Responder ModemResponders::*routine, const QString& reply, int16_t unset = -1);
    int16_t dispatch(const QString& header, const QString& reply);
    bool checkOk(const QString& reply);

    Deskmate& m_ctx;
    bool m_onReceiveEvent = false;  // the read was started by the receive event, not by a command
    bool m_servingCode = false;     // the buffer is a code taken out of the reads
};

}  // namespace dm
