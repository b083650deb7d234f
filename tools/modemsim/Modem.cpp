/*
 * Simulates a serial-attached GSM modem against a shared Clock. Client bytes go into an inbox,
 * advance() replays timers and input in time order up to a given moment, and replies land in a
 * timestamped output queue that take() and pending() drain. Each byte is echoed and gathered into
 * a line. executeLine parses the line, dispatches each command through the command table and
 * frames the combined answer, while unsolicited codes are held back during a busy command or an
 * open message prompt. A power-up epoch counter voids timers from earlier power cycles, and the
 * fault setters change how later replies are chunked, delayed, interrupted or refused.
 */
#include "Modem.h"

#include "Calls.h"
#include "Sms.h"
#include "StatusReports.h"
#include "platform/Clock.h"

#include <QJsonArray>
#include <limits>

namespace dm::sim {

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr char kEsc = 0x1B;
// Characters beyond kMaxLine are dropped until the carriage return, which still executes the
// truncated line.
constexpr int kMaxLine = 1024;

// What a byte sent at one speed looks like to a port set to another: never plain text.
char garble(char c) {
    return char((quint8(c) * 13 + 0x85) | 0x80);
}

QByteArray garbled(QByteArray bytes) {
    for (char& c : bytes) c = garble(c);
    return bytes;
}

}  // namespace

Modem::Modem(const Clock& clock, ModemSetup setup)
    : m_clock(clock),
      m_profile(setup.profile),
      m_stored(setup.profile),
      m_sim(std::move(setup.sim)),
      m_net(std::move(setup.network)),
      m_device(setup.device),
      m_imei(std::move(setup.imei)) {
    // Only the device commands are answered during a restart; the families added after this line
    // get +CME busy until it ends.
    addDeviceCommands(m_table);
    m_answeredWhileRestarting = m_table.keys();
    addSimCommands(m_table);
    addSmsCommands(m_table);
    addPhonebookCommands(m_table);
    addCallCommands(m_table);
    addNetworkCommands(m_table);
    // m_now starts at the clock's time, so timers and delays count from it.
    m_now = m_clock.msecs();
    m_busyUntil = m_now;
    // The modem has been on for a while when the program meets it: no power-up codes, and a SIM
    // without PIN request is already registered.
    powerUp(false);
    // A device set up with the radio off overrides the radio-on and registration that powerUp just
    // set.
    if (m_device.radio == 0) {
        m_cfun = 0;
        m_registered = false;
    }
}

// ---- the line ----

int Modem::lineSpeed() const {
    return m_profile.ipr != 0 ? m_profile.ipr : m_autoBaud;
}

void Modem::receive(const QByteArray& bytes, int clientBaud) {
    const qint64 now = m_clock.msecs();
    // Catches up first so that earlier timers and queued input run before these bytes arrive.
    advance(now);
    if (!m_plugged || bytes.isEmpty()) return;
    // Autobaud adopts the client's speed. A fixed speed that differs garbles every byte, and
    // garbled bytes cannot form "AT", so the line gets no answer.
    if (m_profile.ipr == 0 && clientBaud != 0) m_autoBaud = clientBaud;
    const bool mismatch = clientBaud != 0 && m_profile.ipr != 0 && clientBaud != m_profile.ipr;
    m_inbox.emplace_back(now, mismatch ? garbled(bytes) : bytes);
    // Runs again so that input which can be handled now is processed before the call returns.
    advance(now);
}

QByteArray Modem::take(qint64 nowMs, int clientBaud) {
    advance(nowMs);
    QByteArray out;
    // Only output due by nowMs leaves, and each piece is garbled when it was queued at a speed
    // other than the reader's.
    while (!m_out.empty() && m_out.front().at <= nowMs) {
        const Out& o = m_out.front();
        const bool mismatch = clientBaud != 0 && o.baud != clientBaud;
        out += mismatch ? garbled(o.bytes) : o.bytes;
        m_out.pop_front();
    }
    return out;
}

int Modem::pending(qint64 nowMs, int clientBaud) {
    Q_UNUSED(clientBaud);  // garbling keeps the size
    advance(nowMs);
    int n = 0;
    for (const Out& o : m_out) {
        if (o.at > nowMs) break;
        n += int(o.bytes.size());
    }
    return n;
}

// Repeatedly runs whichever comes first, the next timer or the next input, until both lie after
// nowMs; input cannot start before m_busyUntil, and on a tie the timer runs first. Input is
// consumed byte by byte and stops as soon as a reply makes the modem busy. The rest of the chunk
// stays at the front of the inbox for a later pass.
void Modem::advance(qint64 nowMs) {
    constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    for (;;) {
        const qint64 timer = m_timers.empty() ? kNever : m_timers.begin()->first;
        const qint64 input = m_inbox.empty() ? kNever : std::max(m_inbox.front().first, m_busyUntil);
        const qint64 t = std::min(timer, input);
        if (t > nowMs) break;
        // m_now only moves forward, so a handler sees the time of the event it handles.
        m_now = std::max(m_now, t);
        if (timer <= input) {
            // The action is moved out and erased before it runs, because it may add or clear
            // timers itself.
            auto action = std::move(m_timers.begin()->second);
            m_timers.erase(m_timers.begin());
            action();
            continue;
        }
        QByteArray& bytes = m_inbox.front().second;
        int used = 0;
        while (used < bytes.size() && m_busyUntil <= m_now) processByte(bytes[used++]);
        bytes.remove(0, used);
        if (bytes.isEmpty()) m_inbox.pop_front();
    }
    m_now = std::max(m_now, nowMs);
}

void Modem::processByte(char c) {
    if (m_silent) return;
    // While a message body is awaited, bytes go into m_pduData instead of the command line, and in
    // text mode each carriage return brings a new prompt. Ctrl-Z completes the input and ESC
    // cancels it.
    if (m_pdu) {
        if (c == kCtrlZ || c == kEsc) {
            finishPdu(c);
        } else {
            if (m_profile.echo) put(QByteArray(1, c), m_now);
            if (m_pdu->textMode && c == '\r') put("\r\n> ", m_now);
            m_pduData.append(c);
        }
        return;
    }
    if (m_profile.echo) put(QByteArray(1, c), m_now);
    if (c == '\r') {
        const QByteArray line = m_line;
        m_line.clear();
        executeLine(line);
    } else if (c == '\b') {
        m_line.chop(1);
    } else if (c != '\n' && m_line.size() < kMaxLine) {
        m_line.append(c);
    }
}

void Modem::executeLine(const QByteArray& line) {
    // Anything before "AT" is noise the chipset skips; a line without it gets no answer.
    const int at = int(line.toUpper().indexOf("AT"));
    if (at < 0) return;
    // The text after "AT" is parsed into commands; a parse failure answers ERROR for the whole
    // line with no delay.
    const auto commands = parseAtLine(line.mid(at + 2));
    if (!commands) {
        sendReply(frameFinal(Reply::error()), 0);
        return;
    }
    QByteArray out;
    qint64 delay = 0;
    bool infoOnly = false;
    for (const AtCommand& cmd : *commands) {
        QByteArray key = cmd.name;
        // Every S-register name, such as S0 or S12, dispatches to the single "S" handler.
        if (key.size() > 1 && key[0] == 'S' && std::isdigit(static_cast<unsigned char>(key[1]))) key = "S";
        const auto handler = m_table.find(key);
        Reply r = Reply::error();
        if (handler != m_table.end()) {
            // While the chipset restarts it serves its own commands; the SIM and the network wait.
            const bool restarting = m_now < m_restartUntil && !m_answeredWhileRestarting.contains(key);
            r = restarting ? Reply::cme(cme::kBusy) : handler.value()(*this, cmd);
        }
        // Info lines and delays add up across the commands of one line. The first command that
        // fails, prompts, ends with its own text or sends no final code stops the line, and later
        // commands are not run. A line ending on an InfoOnly reply gets no OK after it.
        infoOnly = r.final == Reply::Final::InfoOnly;
        out += frameInfo(r.info);
        delay += r.delayMs;
        if (r.final == Reply::Final::Prompt) {
            sendReply(out + "\r\n> ", delay);
            return;
        }
        if (r.final == Reply::Final::None) {
            sendReply(out, delay);
            return;
        }
        if (r.failed() || r.final == Reply::Final::Text) {
            sendReply(out + frameFinal(r), delay);
            return;
        }
    }
    // Example: "ATE0V1" runs both handlers and answers with a single OK.
    sendReply(infoOnly ? out : out + frameFinal(Reply::ok()), delay);
}

void Modem::beginPduInput(PduInput input) {
    m_pdu = std::move(input);
    m_pduData.clear();
}

void Modem::finishPdu(char terminator) {
    PduInput input = std::move(*m_pdu);
    // Message mode is left before replying, because flushHeld skips while m_pdu is set; held codes
    // can then follow this reply.
    m_pdu.reset();
    const QByteArray data = m_pduData;
    m_pduData.clear();
    // ESC gives up the message; nothing is sent or stored.
    const Reply r = terminator == kEsc ? Reply::ok() : input.complete(*this, data);
    sendReply(frameInfo(r.info) + frameFinal(r), r.delayMs);
}

void Modem::finalResult(const Reply& reply) {
    put(frameFinal(reply), m_now);
}

void Modem::sendReply(QByteArray bytes, qint64 delayMs) {
    // Injected codes are spliced in once, into the first non-empty reply: either at the byte
    // midpoint or after the complete line that injectionPoint picks.
    if (!m_inject.isEmpty() && !bytes.isEmpty()) {
        QByteArray codes;
        for (const QByteArray& code : m_inject) codes += frameLine(code);
        bytes.insert(m_injectMidline ? int(bytes.size()) / 2 : injectionPoint(bytes), codes);
        m_inject.clear();
    }
    // The modem stays busy for the handler's delay. The configured reply delay only postpones
    // delivery and does not block input.
    m_busyUntil = m_now + delayMs;
    const qint64 at = m_busyUntil + m_replyDelay;
    put(bytes, at);
    // Held unsolicited codes are queued at the same moment, after the reply.
    flushHeld(at);
    // The list is moved out and cleared first, because an action may itself queue more after-reply
    // actions.
    const auto actions = std::move(m_afterReply);
    m_afterReply.clear();
    for (const auto& action : actions) action();
}

void Modem::put(const QByteArray& bytes, qint64 at) {
    if (!m_plugged || bytes.isEmpty()) return;
    // With chunking, each piece of step bytes leaves m_chunkGap ms after the previous one.
    // Example: 10 bytes, chunk 4 and gap 20 give pieces at at, at + 20 and at + 40.
    const int step = m_chunk > 0 ? m_chunk : int(bytes.size());
    for (int i = 0; i < bytes.size(); i += step) {
        const qint64 t = at + (m_chunk > 0 ? qint64(i / step) * m_chunkGap : 0);
        // Later output never overtakes earlier output on a serial line.
        const qint64 when = m_out.empty() ? t : std::max(t, m_out.back().at);
        // Each piece records the line speed at queue time, and take() compares it with the
        // reader's speed.
        m_out.push_back(Out{when, bytes.mid(i, step), lineSpeed()});
    }
}

void Modem::unsolicited(const QByteArray& text) {
    if (m_silent) return;
    // The chipset keeps its unsolicited codes back while a command or a message prompt runs.
    if (m_pdu || m_busyUntil > m_now) {
        m_held.append(text);
        return;
    }
    put(frameLine(text), m_now);
}

void Modem::flushHeld(qint64 at) {
    if (m_pdu) return;
    for (const QByteArray& text : m_held) put(frameLine(text), at);
    m_held.clear();
}

void Modem::wind(int indication, const QByteArray& text) {
    // Mask bit 0 covers indications 0 and 1; indication n > 1 has bit n - 1.
    const int bit = indication <= 1 ? 1 : 1 << (indication - 1);
    if (m_profile.wind & bit) unsolicited("+WIND: " + (text.isEmpty() ? QByteArray::number(indication) : text));
}

void Modem::after(qint64 delayMs, std::function<void()> action) {
    // The epoch is captured so that a timer armed before a power-up or unplug, both of which bump
    // m_epoch, does nothing if it ever fires.
    const int epoch = m_epoch;
    m_timers.emplace(m_now + delayMs, [this, epoch, action = std::move(action)] {
        if (epoch == m_epoch) action();
    });
}

void Modem::afterReply(std::function<void()> action) {
    m_afterReply.append(std::move(action));
}

// ---- framing ----

QByteArray Modem::frameLine(const QByteArray& text) const {
    // Verbose mode wraps text in CR LF on both sides; numeric mode only ends it with CR LF.
    return m_profile.verbose ? "\r\n" + text + "\r\n" : text + "\r\n";
}

QByteArray Modem::frameInfo(const QList<QByteArray>& lines) const {
    if (lines.isEmpty()) return {};
    QByteArray joined;
    // Several info lines share one frame, separated by CR LF alone.
    for (const QByteArray& l : lines) joined += (joined.isEmpty() ? "" : "\r\n") + l;
    return frameLine(joined);
}

QByteArray Modem::frameFinal(const Reply& r) const {
    // Quiet mode suppresses every final code, errors included; info lines are still sent.
    if (m_profile.quiet) return {};
    using F = Reply::Final;
    const auto code = [&](int numeric, const QByteArray& word) {
        return m_profile.verbose ? "\r\n" + word + "\r\n" : QByteArray::number(numeric) + "\r";
    };
    switch (r.final) {
        case F::Ok:
            return code(0, "OK");
        case F::Error:
            return code(4, "ERROR");
        case F::Cme:
            // With +CMEE 0, +CME and +CMS errors both fall back to plain ERROR, numeric 4.
            if (m_profile.cmee == 0) return code(4, "ERROR");
            return frameLine("+CME ERROR: " + QByteArray::number(r.code));
        case F::Cms:
            if (m_profile.cmee == 0) return code(4, "ERROR");
            return frameLine("+CMS ERROR: " + QByteArray::number(r.code));
        case F::Text: {
            // The numeric code is the word's position in this list: "NO CARRIER" gives 3 and
            // "BUSY" gives 7.
            static const QList<QByteArray> numbered{"OK", "CONNECT",     "RING", "NO CARRIER", "ERROR",
                                                    "",   "NO DIALTONE", "BUSY", "NO ANSWER"};
            return code(int(numbered.indexOf(r.text)), r.text);
        }
        case F::None:
        case F::Prompt:
        case F::InfoOnly:
            break;
    }
    return {};
}

// ---- SIM and network state ----

bool Modem::simReady() const {
    // Ready means present, not dead, not out of PIN attempts, and either no PIN request or the PIN
    // already entered.
    return m_sim.present && !m_sim.dead && m_sim.pinLeft > 0 && (!m_sim.pinRequest || m_sim.pinVerified);
}

// The checks run in the same order as simReady, so the first unmet condition picks the error. It
// comes in +CMS form for SMS commands and +CME form otherwise, and there is none when the SIM is
// ready.
std::optional<Reply> Modem::simGate(bool sms) const {
    if (simReady()) return std::nullopt;
    if (!m_sim.present) return sms ? Reply::cms(cms::kNoSim) : Reply::cme(cme::kNoSim);
    if (m_sim.dead) return sms ? Reply::cms(cms::kSimFailure) : Reply::cme(cme::kSimFailure);
    if (m_sim.pinLeft <= 0) return sms ? Reply::cms(cms::kSimPuk) : Reply::cme(cme::kSimPuk);
    return sms ? Reply::cms(cms::kSimPin) : Reply::cme(cme::kSimPin);
}

int Modem::registration() const {
    // Gives 0 with no usable SIM or with the radio off, 2 while not registered, and the network's
    // configured stat otherwise.
    if (!simReady() || m_cfun == 0) return 0;
    return m_registered ? m_net.creg : 2;
}

void Modem::setRegistered(bool registered) {
    const int before = registration();
    m_registered = registered;
    reportRegistration(before);
}

// Reports only a real change, and only in +CREG mode 1 or 2; mode 2 adds the cell location.
void Modem::reportRegistration(int before) {
    const int stat = registration();
    if (stat == before) return;
    if (m_profile.creg == 1) unsolicited("+CREG: " + QByteArray::number(stat));
    if (m_profile.creg == 2) unsolicited("+CREG: " + QByteArray::number(stat) + cellLocation());
}

void Modem::powerUp(bool announce) {
    ++m_epoch;  // timers of the previous power cycle die
    m_timers.clear();
    const int mask = m_profile.wind;
    // The live profile reloads from the stored one but keeps its +WIND mask across the restart.
    m_profile = m_stored;
    m_profile.wind = mask;
    m_calls.clear();
    m_line.clear();
    m_pdu.reset();
    m_held.clear();
    m_inbox.clear();
    m_busyUntil = m_now;
    m_cfun = 1;
    m_autoCsq = 0;
    // The PIN entry is forgotten, so a SIM with a PIN request is not ready until the PIN is given
    // again.
    m_sim.pinVerified = false;
    m_registered = false;
    if (announce) {
        // Announced power-ups, from restart() and plug(), open the restart window and send the
        // +WIND power-up indications that the mask allows.
        m_restartUntil = m_now + m_device.restartMs;
        if (m_sim.present) wind(1);
        wind(3);
        wind(7);
    }
    // A silent power-up registers at once. An announced one registers after the restart and
    // registration times, and only if the SIM was ready at power-up.
    if (simReady() && !announce) m_registered = true;
    if (simReady() && announce) {
        after(m_device.restartMs + m_net.registerMs, [this] {
            setRegistered(true);
            wind(4);
        });
    }
}

void Modem::restart() {
    constexpr qint64 kRestartDelayMs = 300;
    // Setting the window now keeps the chipset busy from this moment through the 300 ms wait;
    // powerUp later sets the same end time.
    if (m_device.restartMs > 0) m_restartUntil = m_now + kRestartDelayMs + m_device.restartMs;
    after(kRestartDelayMs, [this] { powerUp(true); });
}

QDateTime Modem::modemTime() const {
    // Modem time is the simulated clock plus an offset, so it advances with m_now.
    return QDateTime::fromMSecsSinceEpoch(m_now + m_clockOffsetMs);
}

void Modem::setModemTime(const QDateTime& time) {
    m_clockOffsetMs = time.toMSecsSinceEpoch() - m_now;
}

// Each call uses up one configured failure; once count of them are gone, sends succeed again.
std::optional<int> Modem::takeSendFailure() {
    if (m_sendErrorCount <= 0) return std::nullopt;
    --m_sendErrorCount;
    return m_sendError;
}

// ---- events ----

QList<int> Modem::deliverSms(const QString& from, const QString& text) {
    // Each event first catches up with the clock, so it happens after all earlier input and
    // timers.
    advance(m_clock.msecs());
    return m_plugged ? sms::deliverText(*this, from, text) : QList<int>();
}

std::optional<int> Modem::deliverPdu(const QByteArray& pduHex) {
    advance(m_clock.msecs());
    return m_plugged ? sms::deliverPdu(*this, pduHex) : std::nullopt;
}

void Modem::ring(const QString& number) {
    advance(m_clock.msecs());
    if (m_plugged) calls::ring(*this, number);
}

void Modem::waitingCall(const QString& number) {
    advance(m_clock.msecs());
    if (m_plugged) calls::waiting(*this, number);
}

void Modem::farEndAnswers() {
    advance(m_clock.msecs());
    // Far-end call events are passed on even while unplugged.
    calls::farEndAnswers(*this);
}

void Modem::farEndBusy() {
    advance(m_clock.msecs());
    calls::farEndBusy(*this);
}

void Modem::farEndHangsUp(int callIndex) {
    advance(m_clock.msecs());
    calls::farEndHangsUp(*this, callIndex);
}

void Modem::setSignal(int rssi) {
    advance(m_clock.msecs());
    m_net.rssi = rssi;
    // Automatic +CSQ reports go out on every set, whether the value changed or not.
    if (m_autoCsq) unsolicited("+CSQ: " + QByteArray::number(rssi) + ",99");
}

void Modem::setRegistration(int stat) {
    advance(m_clock.msecs());
    const int before = registration();
    m_net.creg = stat;
    reportRegistration(before);
}

void Modem::setGprsRegistration(int stat) {
    advance(m_clock.msecs());
    // +CGREG reports only a change, and only when enabled; mode 2 adds the cell location for stat
    // 1 or 5.
    const bool changed = m_net.cgreg != stat;
    m_net.cgreg = stat;
    if (changed && m_profile.cgreg > 0)
        unsolicited("+CGREG: " + QByteArray::number(stat) +
                    (m_profile.cgreg == 2 && (stat == 1 || stat == 5) ? cellLocation() : QByteArray()));
}

void Modem::networkUssd(const QString& text) {
    advance(m_clock.msecs());
    if (m_plugged) reportUssd(*this, 0, UssdAnswer{text});
}

void Modem::statusReport(int reference, int status, const QString& recipient) {
    advance(m_clock.msecs());
    if (m_plugged) reports::report(*this, reference, status, recipient);
}

// ---- faults ----

void Modem::setChunking(int bytes, int gapMs) {
    // Negative values clamp to 0, and a chunk size of 0 turns chunking off.
    m_chunk = std::max(0, bytes);
    m_chunkGap = std::max(0, gapMs);
}

void Modem::setReplyDelay(int ms) {
    m_replyDelay = std::max(0, ms);
}

void Modem::injectIntoNextReply(const QByteArray& unsolicited, int afterLine) {
    injectIntoNextReply(QList<QByteArray>{unsolicited}, afterLine);
}

void Modem::injectIntoNextReply(const QList<QByteArray>& codes, int afterLine) {
    // Replaces any injection still pending; afterLine 0 leaves the line to the seeded random
    // choice in injectionPoint.
    m_inject = codes;
    m_injectAfter = afterLine;
    m_injectMidline = false;
}

void Modem::injectMidline(const QByteArray& unsolicited) {
    m_inject = {unsolicited};
    m_injectMidline = true;
}

int Modem::injectionPoint(const QByteArray& reply) {
    // The ends of the reply's complete lines; before the reply when it has none (a prompt).
    QList<int> ends;
    for (int i = 1; i < reply.size(); ++i)
        if (reply[i] == '\n' && reply[i - 1] == '\r' && i >= 2 && reply[i - 2] != '\n') ends << i + 1;
    if (ends.isEmpty()) return 0;
    // A fixed afterLine past the last line clamps to the last one, and a random pick lies between
    // 1 and the number of line ends.
    const int n = m_injectAfter > 0 ? m_injectAfter : int(m_rng() % quint32(ends.size())) + 1;
    return ends[std::min(n, int(ends.size())) - 1];
}

void Modem::setSilent(bool silent) {
    m_silent = silent;
}

void Modem::failSends(int cmsError, int count) {
    m_sendError = cmsError;
    m_sendErrorCount = count;
}

void Modem::clearFaults() {
    // The chunk gap, the chosen injection line and the seed stay as set; they matter only once
    // chunking or injection is set again.
    m_chunk = 0;
    m_replyDelay = 0;
    m_inject.clear();
    m_silent = false;
    m_sendErrorCount = 0;
}

void Modem::unplug() {
    advance(m_clock.msecs());
    // Queued output, input and all timers are dropped, while the modem state is kept until plug()
    // power-cycles it.
    m_plugged = false;
    m_out.clear();
    m_inbox.clear();
    ++m_epoch;
    m_timers.clear();
}

void Modem::plug() {
    advance(m_clock.msecs());
    // Plugging a modem that is already plugged does nothing.
    if (m_plugged) return;
    m_plugged = true;
    powerUp(true);
}

// ---- state ----

QJsonObject Modem::stateJson() const {
    QJsonArray sent;
    for (const QByteArray& p : m_sent) sent.append(pduJson(p));
    QJsonArray calls;
    for (const Call& c : m_calls) {
        calls.append(QJsonObject{{QStringLiteral("index"), c.index},
                                 {QStringLiteral("direction"), c.dir},
                                 {QStringLiteral("state"), c.state},
                                 {QStringLiteral("number"), c.number},
                                 {QStringLiteral("multiparty"), c.mpty}});
    }
    const QJsonObject settings{
        {QStringLiteral("echo"), m_profile.echo},
        {QStringLiteral("verbose"), m_profile.verbose},
        {QStringLiteral("cmee"), m_profile.cmee},
        {QStringLiteral("cmgf"), m_profile.cmgf},
        {QStringLiteral("ipr"), m_profile.ipr},
        {QStringLiteral("wind"), m_profile.wind},
        {QStringLiteral("speaker"), m_profile.speaker},
        {QStringLiteral("vgr"), m_profile.vgr},
        {QStringLiteral("vgt"), m_profile.vgt},
        {QStringLiteral("cbst"), QJsonArray{m_profile.cbst[0], m_profile.cbst[1], m_profile.cbst[2]}},
        {QStringLiteral("cnmi"),
         QJsonArray{m_profile.cnmi[0], m_profile.cnmi[1], m_profile.cnmi[2], m_profile.cnmi[3], m_profile.cnmi[4]}}};
    QJsonObject contexts;
    // Contexts and forwarding entries are keyed by their numbers written as strings.
    for (auto it = m_net.pdpContexts.begin(); it != m_net.pdpContexts.end(); ++it) {
        contexts.insert(QString::number(it.key()), QString::fromLatin1(*it));
    }
    QJsonObject forwarding;
    for (auto it = m_net.forwarding.begin(); it != m_net.forwarding.end(); ++it) {
        forwarding.insert(QString::number(it.key()),
                          QJsonObject{{QStringLiteral("number"), it->number}, {QStringLiteral("active"), it->active}});
    }
    const QJsonObject network{
        {QStringLiteral("registration"), registration()}, {QStringLiteral("operator"), m_net.current},
        {QStringLiteral("automatic"), m_net.autoSelect},  {QStringLiteral("signal"), m_net.rssi},
        {QStringLiteral("gprsAttached"), m_net.attached}, {QStringLiteral("cgsms"), m_net.cgsms},
        {QStringLiteral("pdpContexts"), contexts},        {QStringLiteral("radio"), m_cfun},
        {QStringLiteral("forwarding"), forwarding}};
    return QJsonObject{{QStringLiteral("plugged"), m_plugged},  {QStringLiteral("simReady"), simReady()},
                       {QStringLiteral("sim"), simJson(m_sim)}, {QStringLiteral("sent"), sent},
                       {QStringLiteral("calls"), calls},        {QStringLiteral("settings"), settings},
                       {QStringLiteral("network"), network}};
}

}  // namespace dm::sim
