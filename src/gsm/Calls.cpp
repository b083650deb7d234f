/*
 * Runs voice calls over AT commands. Command methods send ATD, ATA, ATH, AT+CHLD and the settings
 * commands through Modem. The response methods, registered by installCallResponders, read the
 * replies and unsolicited lines (+WIND, +CLIP, +CCWA, BUSY, NO CARRIER) and keep the clsWMModem
 * call list, the CallPanel and the ModemUi status line current. State shared across calls lives in
 * Deskmate (gblnDialling, the ring counters, intLastActiveCalls) and on the modem
 * (blnInConversation, dtStartTime, strSendCmdHdr). Global_ShowCallStatus re-reads AT+CLCC to bring
 * the panel and duration timer up to date; it is hooked to the modem's onCallStatusChanged, which
 * followModemCalls suspends while it rebuilds the list.
 */
#include "Calls.h"

#include "AtText.h"
#include "CallPanel.h"
#include "GsmResponders.h"
#include "Phonebook.h"
#include "PhonebookReplies.h"
#include "codec/SimName.h"
#include "link/Melody.h"
#include "link/Modem.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/ContactLookup.h"

#include <QTime>
#include <algorithm>
#include <utility>

namespace dm {

// Creates a default panel on first use, so every caller gets a reference; that default keeps only
// the number.
CallPanel& callPanel(Deskmate& ctx) {
    if (!ctx.callPanel) ctx.callPanel = std::make_shared<CallPanel>();
    return *ctx.callPanel;
}

namespace {

// With the CR LF in front, only an "OK" that starts a line counts as the end of a reply.
const QString kEndOfReply = QStringLiteral("\r\nOK");
// Wrapping back to 1 keeps the counter inside int16_t during a long ring.
constexpr int kRingCounterLimit = 3000;

}  // namespace

bool Calls::hasError(const QString& reply) {
    return Modem(m_ctx).Modem_CheckResponse(reply, QStringLiteral(" ERROR")) > 0;
}

// gblnDialling is set before the number is checked. A successful ATD returns at once with the flag
// still set, for the responses or the status refresh to clear. An empty or invalid number, or one
// that fails the plus-sign check, clears the flag, returns 0 and refocuses the number box.
int16_t Calls::Modem_MakeCall(const QString& number) {
    m_ctx.gblnDialling = true;
    const QString n = typedNumber(number);
    if (n.isEmpty()) {
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_ENTER_PHONE_NO")), Prompter::Exclamation, 1);
    } else if (Phonebook(m_ctx).Global_PlusSignConstraint(n)) {
        if (isDialableNumber(n))
            return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("ATD"), n + QStringLiteral(";\r")) ? -1 : 0;
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_INVALID_PHONE_NO")), Prompter::Exclamation, 1);
    }
    m_ctx.gblnDialling = false;
    callPanel(m_ctx).focusNumberBox();
    return 0;
}

int16_t Calls::Modem_RedialCall() {
    m_ctx.gblnDialling = true;
    const int16_t ok = Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("ATDL\r"));
    // The header is overwritten after the send, so later readers of strSendCmdHdr see "ATD" as for
    // a typed dial, not "ATDL".
    m_ctx.gclsModem->strSendCmdHdr = QStringLiteral("ATD");
    return ok ? -1 : 0;
}

int16_t Calls::Modem_AnswerCall() {
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("ATA\r")) ? -1 : 0;
}

int16_t Calls::Modem_RejectCall(const QString& code, int index) {
    Melody(m_ctx).Global_ClosePCBuzzle();
    clsWMModem& modem = *m_ctx.gclsModem;
    // With two or more calls on the list, the code goes to Modem_ManageCall (AT+CHLD) with the
    // same code and index. ATH is sent only otherwise.
    if (modem.calls().size() >= 2) return Modem_ManageCall(code, index);
    const int16_t ok = Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("ATH\r"));
    int16_t released = 0;
    // The list entry is released after ATH, whatever its outcome, with the code's leading digit as
    // the mode ("1X" gives 1).
    modem.ReleaseCurrentCall(int16_t(code.left(1).toInt()), int16_t(index), released);
    return ok ? -1 : 0;
}

// Each code maps to a list-release mode and an AT+CHLD parameter: "0" to mode 1, "1" to mode 2,
// "1X" to mode 3. "2" and "3" swap active and held locally, and "4" is sent as it is. Any other
// code returns 0 without sending. An index below 1 becomes the list size; for example, with three
// calls index 0 becomes 3.
int16_t Calls::Modem_ManageCall(const QString& code, int index) {
    clsWMModem& modem = *m_ctx.gclsModem;
    if (index < 1) index = int(modem.calls().size());
    QString parameter = code;
    int16_t released = 0;
    if (code == QStringLiteral("0")) {
        modem.ReleaseCurrentCall(1, int16_t(index), released);
    } else if (code == QStringLiteral("1")) {
        modem.ReleaseCurrentCall(2, int16_t(index), released);
    } else if (code == QStringLiteral("1X")) {
        modem.ReleaseCurrentCall(3, int16_t(index), released);
        // When ReleaseCurrentCall leaves 2 in released, the plain "1" is sent. Otherwise the index
        // is appended, so index 2 sends "AT+CHLD=12".
        parameter = released == 2 ? QStringLiteral("1") : QStringLiteral("1") + QString::number(index);
    } else if (code == QStringLiteral("2") || code == QStringLiteral("3")) {
        modem.ActiveHoldCall(false);
    } else if (code != QStringLiteral("4")) {
        return 0;
    }
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CHLD="), parameter + u'\r') ? -1 : 0;
}

int16_t Calls::Modem_AnswerWaitingCall() {
    Melody(m_ctx).Global_ClosePCBuzzle();
    int16_t ok;
    // When AT+CLCC lists no call, AT+CHLD=2 is sent and the controls are shown; otherwise ATA is
    // sent. The status is refreshed in both cases.
    if (countCalls(queryCallList(), -1) < 1) {
        ok = Modem_ManageCall(QStringLiteral("2"), 0);
        callPanel(m_ctx).showCallControls();
    } else {
        ok = Modem_AnswerCall();
    }
    Global_ShowCallStatus();
    return ok;
}

int16_t Calls::Modem_PlayDTMFTone(const QString& key) {
    static const QString keys = QStringLiteral("0123456789ABCD#*");
    if (!m_ctx.gclsModem->blnInConversation || key.size() != 1 || !keys.contains(key)) return 0;
    // One command line sends the key twice: first through AT+WDTMF, then as +VTS.
    return Modem(m_ctx).Modem_SendCmdWaitReply(
               QStringLiteral("AT+WDTMF="), QStringLiteral("1,\"") + key + QStringLiteral("\",9,2;+VTS=") + key + u'\r')
               ? -1
               : 0;
}

int16_t Calls::Modem_AccumCallMeter(const QString& mode, const QString& pin2) {
    if (mode == QStringLiteral("KEY_NEW")) {
        // PIN2 must be a non-empty string of digits. The trailing "+CACM?" makes the same reply
        // carry the meter value for Modem_AccumCallMeterResponse.
        if (pin2.isEmpty() || !std::all_of(pin2.cbegin(), pin2.cend(), [](QChar c) { return c.isDigit(); })) return 0;
        return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CACM"), u'=' + pin2 + QStringLiteral(";+CACM?\r"))
                   ? -1
                   : 0;
    }
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CACM"), QStringLiteral("?\r")) ? -1 : 0;
}

int16_t Calls::Modem_SpeakerGain(const QString& mode, const QString& gain) {
    // A gain that is not a number becomes 0; for example, " 64 " sends "=64;&W". AT&W also stores
    // the setting in the modem's profile.
    const QString parameter = mode == QStringLiteral("KEY_NEW")
                                  ? u'=' + QString::number(gain.trimmed().toInt()) + QStringLiteral(";&W\r")
                                  : QStringLiteral("?\r");
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+VGR"), parameter) ? -1 : 0;
}

int16_t Calls::Modem_DataSpeed(const QString& mode, const QString& speedCode) {
    // A speed code of "7" sends "=7,0,1;&W"; dataRateText turns codes 7 and 14 back into text.
    const QString parameter = mode == QStringLiteral("KEY_NEW")
                                  ? u'=' + QString::number(speedCode.trimmed().toInt()) + QStringLiteral(",0,1;&W\r")
                                  : QStringLiteral("?\r");
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CBST"), parameter) ? -1 : 0;
}

void Calls::releaseListed(const QString& code, int index) {
    int16_t released = 0;
    // Mode 3 releases the call with the given index, and mode 2 releases the active call; these
    // are the same modes Modem_ManageCall uses for "1X" and "1".
    m_ctx.gclsModem->ReleaseCurrentCall(code == QStringLiteral("1X") ? 3 : 2, int16_t(index), released);
}

// The order of the checks decides the result: error, then +WIND: 5, +WIND: 2, the final OK, BUSY,
// then a disconnect. A reply that matches none of these returns -1 only when it echoed a dial
// number.
int16_t Calls::Modem_MakeCallResponse(const QString& reply) {
    if (hasError(reply)) return 0;
    CallPanel& panel = callPanel(m_ctx);
    const QString connecting = Get_Text(m_ctx, QStringLiteral("STA_CONNECTING"));
    // The chipset names the number it redials ("0123;") in a line of its own, which may be read
    // before or together with "+WIND: 5".
    const QString dialled = echoedDialNumber(reply);
    // A redial (ATDL) leaves the box empty, so the echoed number fills it. A number the user typed
    // is kept.
    if (panel.numberBox().trimmed().isEmpty()) panel.setNumberBox(dialled);
    if (reply.contains(QStringLiteral("+WIND: 5"))) {
        // An empty box here means no number is known for the new call, so that call is dropped by
        // mode 3 with index 0 and the user is asked for a number.
        if (panel.numberBox().trimmed().isEmpty()) {
            Modem_RejectCall(QStringLiteral("1X"), 0);
            gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_ENTER_PHONE_NO")), Prompter::Exclamation, 1);
            return 0;
        }
        modemUi(m_ctx).setStatus(panel.numberBox() + u' ' + connecting);
        return -1;
    }
    if (reply.contains(QStringLiteral("+WIND: 2"))) {
        modemUi(m_ctx).setStatus(panel.numberBox() + u' ' + connecting);
        return -1;
    }
    clsWMModem& modem = *m_ctx.gclsModem;
    if (reply.contains(kEndOfReply)) {
        const QString number = panel.numberBox().trimmed();
        if (number.isEmpty()) {
            Modem_RejectCall(QStringLiteral("1X"), 0);
            gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_ENTER_PHONE_NO")), Prompter::Exclamation, 1);
            return 0;
        }
        // The dial's OK starts the duration timer whenever AT+CLCC lists any call, even one that
        // is still being set up.
        const QList<ListedCall> calls = queryCallList();
        modemUi(m_ctx).setStatus(callStatusText(calls));
        if (calls.isEmpty()) {
            modem.blnInConversation = false;
        } else {
            modem.dtStartTime = m_ctx.clock->now();
            panel.startDurationTimer();
            modem.blnInConversation = true;
        }
        // The call's index is that of the active listed call whose number equals the box; the last
        // match wins, and 0 stays when none matches. Status "2" is also what followModemCalls
        // gives calls in state 0.
        int16_t index = 0;
        for (const ListedCall& c : calls)
            if (c.state == 0 && c.number == number) index = leadingNumber(c.index);
        bool added = false;
        modem.AddCallToList(number, QString(), number, QStringLiteral("2"), index, added);
        return -1;
    }
    if (reply.contains(QStringLiteral("BUSY"))) {
        modemUi(m_ctx).setStatus(Get_Text(m_ctx, QStringLiteral("STA_LINE_BUSY")));
        // BUSY drops the call by mode 3 with index 0 and ends dialling.
        releaseListed(QStringLiteral("1X"), 0);
        m_ctx.gblnDialling = false;
        return -1;
    }
    if (Modem_GetDisconnectCallIndex(reply)) return -1;
    return dialled.isEmpty() ? 0 : -1;
}

int16_t Calls::Modem_GetDisconnectCallIndex(const QString& reply) {
    // The index follows the tag's comma, so "+WIND: 6,1" releases call 1. A tag without a comma
    // gives index 0.
    if (const auto index = windIndex(reply, QStringLiteral("+WIND: 6"))) {
        releaseListed(QStringLiteral("1X"), leadingNumber(*index));
        return -1;
    }
    if (reply.contains(QStringLiteral("NO CARRIER"))) {
        // Without an index it is the call in conversation that ended, never the one on hold.
        releaseListed(QStringLiteral("1"), 0);
        return -1;
    }
    return 0;
}

int16_t Calls::alert(const QString& reply, int16_t& counter, const QString& prefix) {
    if (hasError(reply)) {
        counter = 0;
        return 0;
    }
    // The first ring plays the melody and the second does not, because only odd counts play.
    if (++counter > kRingCounterLimit) counter = 1;
    // A waiting call rings with the call melody too. Without a working player the caller is
    // still shown: the player has logged why it failed.
    if (counter % 2 == 1 && !Melody(m_ctx).Global_PlayPCBuzzle(QStringLiteral("RING"))) counter = 0;
    // An incoming call sets the header to "RING", and a waiting call sets it to "+CCWA:".
    m_ctx.gclsModem->strSendCmdHdr = prefix == QStringLiteral("+CLIP:") ? QStringLiteral("RING") : prefix;
    // If the same reply also reports a disconnect, the ringing ends: the counter resets and the
    // caller is not read.
    if (Modem_GetDisconnectCallIndex(reply)) {
        counter = 0;
        return -1;
    }
    return Modem_ExtractCallerID(reply, prefix);
}

int16_t Calls::Modem_IncomingCallAlert(const QString& reply) {
    return alert(reply, m_ctx.intRingCount, QStringLiteral("+CLIP:"));
}

int16_t Calls::Modem_WaitingCallAlert(const QString& reply) {
    return alert(reply, m_ctx.intWaitingRingCount, QStringLiteral("+CCWA:"));
}

// Returns -1 even when the prefix is missing. An empty number is shown and kept as caller text
// "UNKNOWN", but the list receives the empty number itself. Only a waiting call takes its index
// from a "+WIND: 5" in the same reply; an incoming call gets index 0.
int16_t Calls::Modem_ExtractCallerID(const QString& reply, const QString& prefix) {
    const auto id = parseCallerIdentity(reply, prefix);
    if (!id) return -1;
    clsWMModem& modem = *m_ctx.gclsModem;
    const QString caller = id->number.isEmpty() ? QStringLiteral("UNKNOWN") : id->number;
    modem.strHoldCaller = caller;
    const bool waiting = prefix == QStringLiteral("+CCWA:");
    int16_t index = 0;
    if (waiting)
        if (const auto created = windIndex(reply, QStringLiteral("+WIND: 5"))) index = leadingNumber(*created);
    modemUi(m_ctx).setStatus(
        GetNameByNumber(m_ctx, caller) + u' ' +
        Get_Text(m_ctx, waiting ? QStringLiteral("MSG_WAITING_CALL") : QStringLiteral("MSG_NEW_INCOMING_CALL")));
    bool added = false;
    // The name is decoded from the SIM's coding before it is stored. Status "1" is the same value
    // followModemCalls gives calls that are not active.
    modem.AddCallToList(id->number, tz_sim_name_decode(m_ctx, id->name), caller, QStringLiteral("1"), index, added);
    return -1;
}

int16_t Calls::Modem_AnswerCallResponse(const QString& reply) {
    if (hasError(reply)) return 0;
    if (reply.contains(kEndOfReply)) {
        m_ctx.gclsModem->ActiveHoldCall(false);
        return -1;
    }
    // NO CARRIER is checked here before "+WIND: 6". A reply that holds both releases the active
    // call, not the call with the index.
    if (reply.contains(QStringLiteral("NO CARRIER"))) {
        releaseListed(QStringLiteral("1"), 0);
        return -1;
    }
    return Modem_GetDisconnectCallIndex(reply);
}

int16_t Calls::Modem_ManageCallResponse(const QString& reply) {
    if (hasError(reply)) return 0;
    if (reply.contains(kEndOfReply)) {
        m_ctx.gclsModem->strSendCmdHdr = QStringLiteral("ATA\r");
        return -1;
    }
    return Modem_GetDisconnectCallIndex(reply);
}

int16_t Calls::Modem_RejectCallResponse(const QString& reply) {
    if (hasError(reply)) return 0;
    // Any other reply returns 0 and leaves the status as it was.
    if (reply.contains(kEndOfReply) || reply.contains(QStringLiteral("+WIND: 6"))) {
        Global_ShowCallStatus();
        return -1;
    }
    return 0;
}

int16_t Calls::Modem_AccumCallMeterResponse(const QString& reply) {
    if (hasError(reply)) return 0;
    // A reply without a quoted "+CACM:" value stores an empty string.
    m_ctx.gclsModem->strAccCallMeter = parseCallMeter(reply);
    return -1;
}

int16_t Calls::Modem_SpeakerGainResponse(const QString& reply) {
    if (hasError(reply)) return 0;
    m_ctx.gclsModem->strVolume = parseSpeakerGain(reply);
    return -1;
}

int16_t Calls::Modem_DataSpeedResponse(const QString& reply) {
    if (hasError(reply)) return 0;
    const QString rate = dataRateText(reply);
    // Unlike the meter and the gain, an unknown speed code keeps the previous rate text.
    if (!rate.isEmpty()) m_ctx.gclsModem->strDataRate = rate;
    return -1;
}

QList<ListedCall> Calls::queryCallList() {
    return parseCallList(TZ__send_wait_reply(m_ctx, QStringLiteral("AT+CLCC\r"), 3).trimmed());
}

// The timer starts only when the count of active calls rises from 0. Later refreshes with calls
// still active keep the first start time.
void Calls::Global_ShowCallStatus() {
    clsWMModem& modem = *m_ctx.gclsModem;
    CallPanel& panel = callPanel(m_ctx);
    const QList<ListedCall> calls = queryCallList();
    const int active = countCalls(calls, 0);
    if (m_ctx.intLastActiveCalls == 0 && active > 0) {
        modem.dtStartTime = m_ctx.clock->now();
        panel.startDurationTimer();
        modem.blnInConversation = true;
    }
    m_ctx.intLastActiveCalls = int16_t(active);
    // The status line is written when the calls changed since the last refresh, so that what
    // other services show in between (a new message, the new-call hint) stays until then.
    QString seen;
    // Each call adds "index,state,number;" (for example "1,0,0123;"). std::exchange stores the new
    // text on the panel and returns the old one for the comparison.
    for (const ListedCall& c : calls) seen += c.index + u',' + QString::number(c.state) + u',' + c.number + u';';
    const bool changed = seen != std::exchange(panel.lastCallList, seen);
    if (calls.isEmpty()) {
        panel.stopDurationTimer();
        panel.setDuration(QStringLiteral("00:00:00"));
        // A call the program still knew of (one no refresh saw) has ended too.
        if (changed || modem.blnInConversation || !modem.calls().isEmpty())
            modemUi(m_ctx).setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
        panel.setNumberBox(QString());
        panel.showCallControls();
        modem.blnInConversation = false;
        m_ctx.gblnDialling = false;
        return;
    }
    // While a call is being dialled (2, 3) the box keeps its number, which the answer needs, and
    // the status line says whom it connects to; while one rings in (4) or waits (5) the status
    // line keeps its caller's name.
    const bool settingUp =
        std::any_of(calls.cbegin(), calls.cend(), [](const ListedCall& c) { return c.state >= 2 && c.state <= 5; });
    const QString text = callStatusText(calls);
    if (settingUp || text.isEmpty()) return;
    if (changed) modemUi(m_ctx).setStatus(text);
    // The box shows the names of the active calls, which is empty when AT+CLCC listed no names.
    panel.setNumberBox(callNames(calls, 0));
}

void Calls::followModemCalls(const QList<ListedCall>& listed) {
    clsWMModem& modem = *m_ctx.gclsModem;
    const QList<clsWMCall> known = modem.calls();
    // The list is built anew in one go; the status is refreshed once afterwards by the caller.
    const auto refresh = std::exchange(modem.onCallStatusChanged, nullptr);
    int16_t released = 0;
    // The first call is released by its own index until the list is empty. The loop stops early if
    // a release removes nothing, so it cannot run forever.
    while (!modem.calls().isEmpty()) {
        const qsizetype before = modem.calls().size();
        modem.ReleaseCurrentCall(3, int16_t(leadingNumber(modem.calls().constFirst().strIndex)), released);
        if (modem.calls().size() == before) break;
    }
    QStringList held;
    modem.strActiveCaller.clear();
    for (const ListedCall& call : listed) {
        // The name and caller text the program had for the number go on with it.
        const auto same = std::find_if(known.cbegin(), known.cend(),
                                       [&](const clsWMCall& c) { return c.strCallPhone == call.number; });
        // Name and caller text are matched by number to the list as it was before the rebuild. A
        // call the program did not know takes the modem's name, and its number or "UNKNOWN" as
        // caller text.
        const QString name = same != known.cend() ? same->strCallName : call.name;
        const QString caller = same != known.cend()    ? same->strCaller
                               : call.number.isEmpty() ? QStringLiteral("UNKNOWN")
                                                       : call.number;
        const QString status = call.state == 0 ? QStringLiteral("2") : QStringLiteral("1");
        int16_t index = int16_t(leadingNumber(call.index));
        bool added = false;
        modem.AddCallToList(call.number, name, caller, status, index, added);
        // Only calls that AddCallToList actually added, and that are not active, go into
        // strHoldCaller.
        if (added && call.state != 0) held << caller;
    }
    modem.strHoldCaller = held.join(QStringLiteral(", "));
    modem.blnInConversation = countCalls(listed, 0) > 0;
    modem.onCallStatusChanged = refresh;
}

// Example: 3725 seconds gives "01:02:05". Hours are not wrapped, so 90000 seconds gives
// "25:00:00".
QString Calls::tmrDuration_Timer() {
    const qint64 secs = m_ctx.gclsModem->dtStartTime.secsTo(m_ctx.clock->now());
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                             .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(secs % 60, 2, 10, QLatin1Char('0'));
    callPanel(m_ctx).setDuration(text);
    return text;
}

void installCallResponders(Deskmate& ctx) {
    ModemResponders& r = Modem::responders(ctx);
    r.Modem_MakeCallResponse = responder(ctx, &Calls::Modem_MakeCallResponse);
    r.Modem_AnswerCallResponse = responder(ctx, &Calls::Modem_AnswerCallResponse);
    r.Modem_ManageCallResponse = responder(ctx, &Calls::Modem_ManageCallResponse);
    r.Modem_RejectCallResponse = responder(ctx, &Calls::Modem_RejectCallResponse);
    r.Modem_IncomingCallAlert = responder(ctx, &Calls::Modem_IncomingCallAlert);
    r.Modem_WaitingCallAlert = responder(ctx, &Calls::Modem_WaitingCallAlert);
    r.Modem_DataSpeedResponse = responder(ctx, &Calls::Modem_DataSpeedResponse);
    r.Modem_AccumCallMeterResponse = responder(ctx, &Calls::Modem_AccumCallMeterResponse);
    r.Modem_SpeakerGainResponse = responder(ctx, &Calls::Modem_SpeakerGainResponse);
    Deskmate* c = &ctx;
    // The hook is set only if the modem exists when this runs. It holds a raw pointer to ctx and
    // builds a new Calls on each refresh, so ctx must outlive the modem's hook.
    if (ctx.gclsModem) ctx.gclsModem->onCallStatusChanged = [c] { Calls(*c).Global_ShowCallStatus(); };
}

}  // namespace dm
