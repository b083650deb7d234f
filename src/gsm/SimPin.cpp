/*
 * Unlocks the SIM and manages its PIN through AT+CPIN, AT+CLCK and AT+CPWD. At start-up,
 * checkAtStartup works on the serial line directly, looping between a state query and a prompt.
 * Later, Modem_SimLockResponse handles the engine's answers. Both keep the lock state in
 * gstrSIMState and the entered code in gclsModem's strPin. Prompts go through frmEnterPin and
 * frmEnterPUK, where a cancelled entry ends the program. gintModemState becomes 2 whenever the SIM
 * is left unusable.
 */
#include "SimPin.h"

#include "PinWindows.h"
#include "link/Modem.h"
#include "link/ModemReplies.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

namespace dm {

namespace {

// A PIN, or a PUK with the new PIN, as the modem takes them after "AT+CPIN=".
bool isValidPinEntry(const QString& entry) {
    const QStringList parts = entry.split(u',');
    // Two parts are the PUK and then the new PIN; any other count, such as 1,2,3, is refused.
    return (parts.size() == 1 && isValidPin(parts[0])) ||
           (parts.size() == 2 && isValidPin(parts[0], 8) && isValidPin(parts[1]));
}

bool accepted(const QString& reply) {
    return reply.contains(QStringLiteral("OK\r"));
}

// How long a modem that has just restarted may answer "busy" before the SIM counts as not ready.
constexpr qint64 kBusyLimitSecs = 30;

}  // namespace

SimPin::SimPin(Deskmate& ctx) : m_ctx(ctx) {}

void SimPin::show(const QString& text, int style) {
    if (m_ctx.prompter) m_ctx.prompter->messageBox(text, style, Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")));
}

void SimPin::showKey(const char* key, int style) {
    show(Get_Text(m_ctx, QLatin1String(key)), style);
}

QString SimPin::enterPrompt(const QString& state) const {
    return Get_Text(m_ctx, QStringLiteral("MBOX_ENTER")) + QStringLiteral("\r\r ") + state;
}

int16_t SimPin::Modem_ChkSIMStatus() {
    return Modem(m_ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CPIN?\r"));
}

int16_t SimPin::Modem_SetSIMPin(const QString& pin) {
    if (!isValidPinEntry(pin)) return 0;
    return Modem(m_ctx).Modem_SendCmdNoWait(QStringLiteral("AT+CPIN="), pin + u'\r');
}

int16_t SimPin::Modem_SimLockResponse(const QString& reply) {
    // These are the standard +CME ERROR numbers. 16 is a wrong password; 11, 17, 12, 18, 5 and 40
    // name the code the SIM or phone now wants. 515 is handed back at once.
    if (const std::optional<int16_t> code = parseSimLockError(reply)) {
        switch (*code) {
            case 16:
                m_ctx.gstrMsg = Get_Text(m_ctx, QStringLiteral("MSG_INVALID_PIN"));
                // After the switch, a wrong PIN goes on to the state check below. If gstrSIMState
                // still says SIM PIN, the prompt opens again.
                gFunct_DispMsg(m_ctx, m_ctx.gstrMsg, 48, 1);
                break;
            case 11:
                m_ctx.gstrSIMState = QStringLiteral("SIM PIN");
                break;
            case 17:
                m_ctx.gstrSIMState = QStringLiteral("SIM PIN2");
                break;
            case 12:
                m_ctx.gstrSIMState = QStringLiteral("SIM PUK");
                break;
            case 18:
                m_ctx.gstrSIMState = QStringLiteral("SIM PUK2");
                break;
            case 5:
                m_ctx.gstrSIMState = QStringLiteral("PH-SIM PIN");
                break;
            case 40:
                m_ctx.gstrSIMState = QStringLiteral("PH-NET PIN");
                break;
            case 515:
                return 515;
            default:
                // Any other error code marks the SIM unusable and ends the handling here.
                m_ctx.gintModemState = 2;
                return 0;
        }
    } else if (reply.contains(QStringLiteral("\r\nOK"))) {
        // A plain OK clears the engine's pending command header and returns 2 without looking at
        // the state.
        m_ctx.gclsModem->strSendCmdHdr.clear();
        return 2;
    } else if (const std::optional<QString> state = parseSimState(reply)) {
        m_ctx.gstrSIMState = *state;
    }

    const QString& state = m_ctx.gstrSIMState;
    if (state == QStringLiteral("READY")) return 1;
    static const QStringList locked = {QStringLiteral("SIM PIN"),    QStringLiteral("SIM PIN2"),
                                       QStringLiteral("SIM PUK"),    QStringLiteral("SIM PUK2"),
                                       QStringLiteral("PH-SIM PIN"), QStringLiteral("PH-NET PIN")};
    // States outside the six locked ones, an empty gstrSIMState included, give 0 with no prompt.
    if (!locked.contains(state)) return 0;

    modemUi(m_ctx).restorePointer();
    m_ctx.gstrMsg = enterPrompt(state);
    clsWMModem& modem = *m_ctx.gclsModem;
    // Cleared first, so a cancelled or blank entry leaves no earlier code behind.
    modem.strPin.clear();
    const std::optional<QString> entry =
        state == QStringLiteral("SIM PUK") ? frmEnterPUK(m_ctx.gstrMsg) : frmEnterPin(m_ctx.gstrMsg);
    if (!entry) return 0;
    modem.strPin = *entry;
    if (modem.strPin.trimmed().isEmpty()) {
        m_ctx.gstrMsg = Get_Text(m_ctx, QStringLiteral("MSG_NO_PIN"));
        gFunct_DispMsg(m_ctx, m_ctx.gstrMsg, 48, 1);
        modem.strPin.clear();
        return 0;
    }
    // The result is Modem_SetSIMPin's, which is 0 when the entry fails isValidPinEntry.
    return Modem_SetSIMPin(modem.strPin);
}

SimCheck SimPin::checkAtStartup() {
    clsWMModem& modem = *m_ctx.gclsModem;
    // With the factory settings the modem answers a wrong PIN with a bare "ERROR"; the answers
    // below are told apart by their numeric codes.
    TZ__send_wait(m_ctx, QStringLiteral("AT+CMEE=1\r"), 1);
    QString reply;
    Clock& clock = *m_ctx.clock;
    std::optional<qint64> busySince;
    for (;;) {
        const QString answer = TZ__cpin_query(m_ctx);
        // Right after a restart the modem answers 515 until it has read the SIM: ask again a
        // second later.
        if (answer.contains(QStringLiteral("+CME ERROR: 515"))) {
            // busySince marks the first 515 of a run, and any other answer resets it. The modem is
            // asked again each second, at 1, 2 and so on up to 29. From second 30 on, the answer
            // falls through to the state checks.
            if (!busySince) busySince = clock.seconds();
            if (clock.seconds() - *busySince < kBusyLimitSecs) {
                const qint64 asked = clock.seconds();
                while (clock.seconds() - asked < 1) clock.pause();
                continue;
            }
        } else {
            busySince.reset();
        }
        const QString line = cpinLine(answer);
        if (line == QStringLiteral("+CPIN: READY")) return SimCheck::Ready;
        if (line == QStringLiteral("+CPIN: SIM PIN")) {
            modemUi(m_ctx).restorePointer();
            modem.strPin.clear();
            const std::optional<QString> pin = frmEnterPin(enterPrompt(QStringLiteral("SIM PIN")));
            // An empty or cancelled entry quits the program instead of asking again.
            if (!pin || pin->trimmed().isEmpty()) return SimCheck::Quit;
            modem.strPin = *pin;
            reply = TZ__cpin_enter(m_ctx, modem.strPin);
            if (accepted(reply)) return SimCheck::Ready;
            if (reply.contains(QStringLiteral("+CME ERROR: 16"))) {
                // A wrong PIN goes back to querying the state rather than straight to the prompt,
                // so the modem's current lock decides what is asked next.
                showKey("BAD_PIN");
                continue;
            }
            if (reply.contains(QStringLiteral("+CME ERROR: 12"))) continue;  // blocked: now asks for the PUK
            show(maskSecrets(reply));
            m_ctx.gintModemState = 2;
            return SimCheck::NotReady;
        }
        // Any state other than READY, SIM PIN and SIM PUK, including SIM PIN2 and the phone locks,
        // leaves the program without SIM services.
        if (line != QStringLiteral("+CPIN: SIM PUK")) {
            m_ctx.gintModemState = 2;
            return SimCheck::NotReady;
        }
        modemUi(m_ctx).restorePointer();
        modem.strPin.clear();
        const std::optional<QString> puk = frmEnterPUK(enterPrompt(QStringLiteral("SIM PUK")));
        if (!puk || puk->trimmed().isEmpty()) return SimCheck::Quit;
        modem.strPin = *puk;
        reply = TZ__cpin_enter(m_ctx, modem.strPin);
        if (accepted(reply)) return SimCheck::Ready;
        // Only a wrong PUK (16) asks again. Any other refusal leaves the loop with reply holding
        // the PUK answer.
        if (!reply.contains(QStringLiteral("+CME ERROR: 16"))) break;
        showKey("BAD_PIN_PUK", 64);
    }
    // 13 is the standard SIM failure code; with no usable SIM the program quits.
    if (reply.contains(QStringLiteral("+CME ERROR: 13"))) {
        showKey("BAD_SIM_ERROR_13");
        return SimCheck::Quit;
    }
    show(maskSecrets(reply));
    m_ctx.gintModemState = 2;
    return SimCheck::NotReady;
}

int16_t SimPin::setPinRequest(bool on, const QString& pin) {
    const QString p = pin.trimmed();
    if (!isValidPin(p)) {
        showKey("ERROR_SIM_PIN");
        return 0;
    }
    const QString reply =
        TZ__send_wait_reply(m_ctx, QStringLiteral("AT+CLCK=\"SC\",") + (on ? u'1' : u'0') + u',' + p + u'\r', 20);
    if (reply.contains(QStringLiteral("OK"))) {
        showKey(on ? "SIM_PIN_ENABLED_OK" : "SIM_PIN_DISABLED_OK");
        // -1 means success here; every failure returns 0 after telling the user why.
        return -1;
    }
    if (reply.contains(QStringLiteral("+CME ERROR: 16")))
        showKey("BAD_PIN");
    else if (reply.contains(QStringLiteral("+CME ERROR: 12")))
        showKey("SIM_PUK_REQUIRED");
    else
        show(QStringLiteral("Error!\r") + maskSecrets(reply));
    return 0;
}

bool SimPin::changePin(const QString& oldPin, const QString& newPin) {
    const QString oldP = oldPin.trimmed();
    const QString newP = newPin.trimmed();
    if (!isValidPin(oldP) || !isValidPin(newP)) {
        showKey("ERROR_SIM_PIN");
        return false;
    }
    // AT+CPWD on SC replaces the PIN, given the old one and then the new one.
    const QString reply = TZ__send_wait_reply(m_ctx, QStringLiteral("AT+CPWD=\"SC\",") + oldP + u',' + newP + u'\r', 8);
    if (reply.contains(QStringLiteral("OK"))) {
        showKey("CHANGE_PIN_SUCCESSFUL");
        return true;
    }
    if (reply.contains(QStringLiteral("+CME ERROR: 16")))
        showKey("BAD_PIN");
    else if (reply.contains(QStringLiteral("+CME ERROR: 12")))
        showKey("SIM_PUK_REQUIRED");
    else
        show(maskSecrets(reply));
    return false;
}

std::optional<QString> SimPin::ask(const QString& prompt) {
    // Without a prompter the prompt counts as cancelled, which leads to cancel and the program
    // ending.
    if (!m_ctx.prompter) return std::nullopt;
    return m_ctx.prompter->askText(Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")), prompt, true);
}

std::optional<QString> SimPin::cancel() {
    m_ctx.gclsModem->strPin.clear();
    showKey("ENTER_PIN_QUIT");
    // Runs modemUi's exit action, then returns nullopt so that every caller treats the entry as
    // cancelled.
    modemUi(m_ctx).lblExit_Click();
    return std::nullopt;
}

std::optional<QString> SimPin::frmEnterPin(const QString& prompt) {
    // A shell window, when given, replaces the text prompt completely, validation included.
    if (m_ctx.pinWindows) return m_ctx.pinWindows->frmEnterPin(prompt);
    for (;;) {
        const std::optional<QString> pin = ask(prompt);
        if (!pin) return cancel();
        if (isValidPin(pin->trimmed())) return pin->trimmed();
        showKey("ERROR_SIM_PIN");
    }
}

std::optional<QString> SimPin::frmEnterPUK(const QString& prompt) {
    if (m_ctx.pinWindows) return m_ctx.pinWindows->frmEnterPUK(prompt);
    const QString pukPrompt = prompt + u'\r' + Get_Text(m_ctx, QStringLiteral("PUK_MSG")) + u'\r' +
                              Get_Text(m_ctx, QStringLiteral("SIM_PUK"));
    for (;;) {
        const std::optional<QString> puk = ask(pukPrompt);
        if (!puk) return cancel();
        // Both codes are asked before either is checked, so one bad code makes the user type both
        // again.
        const std::optional<QString> pin = ask(Get_Text(m_ctx, QStringLiteral("NEW_PIN")));
        if (!pin) return cancel();
        if (!isValidPin(puk->trimmed(), 8))
            showKey("ERROR_SIM_PUK");
        else if (!isValidPin(pin->trimmed()))
            showKey("ERROR_SIM_PIN");
        else
            return puk->trimmed() + u',' + pin->trimmed();
    }
}

}  // namespace dm
