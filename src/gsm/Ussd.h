#pragma once

#include "UssdText.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace dm {

struct Deskmate;

// Service codes (USSD): a code goes out with AT+CUSD and the network answers later with a
// "+CUSD:" code, which reaches Modem_UssdResponse through the unsolicited codes like a new
// message does; so does a message the network starts by itself. One instance per context.
class Ussd {
  public:
    explicit Ussd(Deskmate& ctx);

    // The context's instance, hooked into the engine on first use.
    static Ussd& of(Deskmate& ctx);

    // Asks the modem to show what the network says by itself, at the end of loading.
    void enablePresentation();
    // Sends a code, or the reply to a menu. False with the reason in gstrMsg when the code is
    // not one or the modem refuses it.
    bool send(const QString& code);
    // Ends the session: a menu the network waits on, or a request still unanswered.
    void cancel();
    // The SIM's subscriber identity (AT+CIMI), so that each SIM keeps its own usual codes; empty
    // when the modem does not tell.
    QString simIdentity();

    bool waiting() const { return m_waiting; }  // a request waits for the network's answer
    bool inMenu() const { return m_menu; }      // the network waits for a reply
    // The answer has been awaited for as long as a network takes at most.
    bool answerOverdue() const;

    int16_t Modem_UssdResponse(const QString& unit);

    // Every report the network sends, answers and its own messages alike; the window shows them.
    std::function<void(const UssdReport&)> onReport;

    static constexpr int kAnswerSeconds = 30;

  private:
    Deskmate& m_ctx;
    bool m_waiting = false;
    bool m_menu = false;
    qint64 m_sentAt = 0;
};

}  // namespace dm
