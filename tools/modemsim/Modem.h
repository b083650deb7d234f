#pragma once

#include "Commands.h"
#include "ModemState.h"
#include "Scenario.h"

#include <QDateTime>
#include <QJsonObject>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>

namespace dm {
class Clock;
}

namespace dm::sim {

// A message being typed after the "> " prompt of +CMGS or +CMGW; complete() runs on Ctrl-Z.
struct PduInput {
    std::function<Reply(Modem&, const QByteArray&)> complete;
    bool textMode = false;
};

// The simulated Wavecom modem: bytes in, bytes out on a time line. Input is read at the clock's
// time; every answer and unsolicited code is put on the line at the time the chipset would send
// it, and take() hands out what has been sent by a given time. The command families live in
// their own files (Commands.h); this class holds the line discipline, the framing of results,
// the time line, the faults and the events a test or the control channel raises.
class Modem {
  public:
    explicit Modem(const Clock& clock, ModemSetup setup = defaultSetup());

    // The serial line. clientBaud is the speed the far end's port is set to (0: unknown); when it
    // differs from the modem's speed each side hears garbage.
    void receive(const QByteArray& bytes, int clientBaud);
    QByteArray take(qint64 nowMs, int clientBaud);
    int pending(qint64 nowMs, int clientBaud);
    int lineSpeed() const;  // the speed the modem sends at now

    // Events of the network and the far end.
    QList<int> deliverSms(const QString& from, const QString& text);  // the SIM indexes used
    std::optional<int> deliverPdu(const QByteArray& pduHex);          // an SMS-DELIVER as it comes
    void ring(const QString& number);                                 // an incoming call
    void waitingCall(const QString& number);                          // a second call during a call
    void farEndAnswers();                                             // the dialled party answers
    void farEndBusy();
    void farEndHangsUp(int callIndex = 0);  // 0: every call
    void setSignal(int rssi);
    void setRegistration(int stat);
    void setGprsRegistration(int stat);
    void networkUssd(const QString& text);  // a USSD message the network starts
    // The network reports on the message sent with `reference` (TP-Status `status`).
    void statusReport(int reference, int status, const QString& recipient = {});

    // Faults.
    void setChunking(int bytes, int gapMs = 20);  // replies cut into pieces of n bytes
    void setReplyDelay(int ms);                   // every reply comes that much later
    // Codes (e.g. "RING") put together into the next reply, each framed as a line of its own,
    // after its line `afterLine` (from 1; 0: a line chosen by the fault seed).
    void injectIntoNextReply(const QByteArray& unsolicited, int afterLine = 0);
    void injectIntoNextReply(const QList<QByteArray>& codes, int afterLine = 0);
    // Line noise: the code lands in the middle of the next reply, inside one of its lines.
    void injectMidline(const QByteArray& unsolicited);
    void setFaultSeed(quint32 seed) { m_rng.seed(seed); }
    void setSilent(bool silent);                  // hears nothing, answers nothing
    void failSends(int cmsError, int count = 1);  // the network refuses the next sends
    void clearFaults();
    void unplug();
    void plug();  // powers up again like a modem plugged back in
    bool isPlugged() const { return m_plugged; }

    // The modem side as JSON: SIM messages, phonebooks, PDUs sent, calls, settings.
    QJsonObject stateJson() const;

    // For the command families.
    qint64 now() const { return m_now; }
    Profile& profile() { return m_profile; }
    Profile& storedProfile() { return m_stored; }
    SimCard& sim() { return m_sim; }
    Network& network() { return m_net; }
    const Device& device() const { return m_device; }
    QList<Call>& calls() { return m_calls; }
    QList<QByteArray>& sentPdus() { return m_sent; }
    const QString& imei() const { return m_imei; }
    int& autoSignalReports() { return m_autoCsq; }
    int& radio() { return m_cfun; }
    bool simReady() const;
    // The error a command of the SIM, SMS (sms true) or network family gets while the SIM is not
    // ready, or nothing.
    std::optional<Reply> simGate(bool sms) const;
    int registration() const;  // +CREG status as reported now
    int nextMessageReference() { return m_messageRef = (m_messageRef + 1) % 256; }
    int nextConcatReference() { return m_concatRef = (m_concatRef + 1) % 256; }
    int nextCallSerial() { return ++m_callSerial; }
    // The modem's own clock (+CCLK), running from the time it was last set.
    QDateTime modemTime() const;
    void setModemTime(const QDateTime& time);
    std::optional<int> takeSendFailure();

    void unsolicited(const QByteArray& text);                // framed and sent, or held while busy
    void wind(int indication, const QByteArray& text = {});  // +WIND: n when the mask allows it
    void finalResult(const Reply& reply);                    // a late final result (dialling)
    void after(qint64 delayMs, std::function<void()> action);
    void afterReply(std::function<void()> action);  // once the current line's answer is out
    void beginPduInput(PduInput input);
    void powerUp(bool announce);
    void restart();  // the radio switched back on: OK now, a power-up shortly after
    void setRegistered(bool registered);

  private:
    struct Out {
        qint64 at;
        QByteArray bytes;
        int baud;
    };

    void advance(qint64 nowMs);
    void reportRegistration(int before);
    void processByte(char c);
    void executeLine(const QByteArray& line);
    void finishPdu(char terminator);
    void sendReply(QByteArray bytes, qint64 delayMs);
    int injectionPoint(const QByteArray& reply);
    void put(const QByteArray& bytes, qint64 at);
    void flushHeld(qint64 at);
    QByteArray frameInfo(const QList<QByteArray>& lines) const;
    QByteArray frameFinal(const Reply& reply) const;
    QByteArray frameLine(const QByteArray& text) const;

    const Clock& m_clock;
    CommandTable m_table;
    Profile m_profile;
    Profile m_stored;
    SimCard m_sim;
    Network m_net;
    Device m_device;
    QString m_imei;
    QList<Call> m_calls;
    QList<QByteArray> m_sent;
    int m_cfun = 1;
    int m_autoCsq = 0;
    bool m_registered = false;
    int m_messageRef = 0;
    int m_concatRef = 0;
    int m_callSerial = 0;
    qint64 m_clockOffsetMs = 0;
    int m_autoBaud = 115200;

    qint64 m_now = 0;
    qint64 m_busyUntil = 0;
    qint64 m_restartUntil = 0;  // +CME ERROR: 515 before then, but for the device commands
    QList<QByteArray> m_answeredWhileRestarting;
    int m_epoch = 0;
    bool m_plugged = true;
    QByteArray m_line;
    std::optional<PduInput> m_pdu;
    QByteArray m_pduData;
    std::deque<std::pair<qint64, QByteArray>> m_inbox;
    std::multimap<qint64, std::function<void()>> m_timers;
    std::deque<Out> m_out;
    QList<QByteArray> m_held;
    QList<std::function<void()>> m_afterReply;

    int m_chunk = 0;
    int m_chunkGap = 20;
    int m_replyDelay = 0;
    QList<QByteArray> m_inject;
    int m_injectAfter = 0;
    bool m_injectMidline = false;
    std::mt19937 m_rng{1};
    bool m_silent = false;
    int m_sendError = 0;
    int m_sendErrorCount = 0;
};

}  // namespace dm::sim
