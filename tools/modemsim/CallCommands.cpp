/*
 * Simulates the modem's voice calls: the dial, answer, hang-up and call-control AT handlers, and
 * the calls functions that play the network's side (a caller ringing, a waiting call, the far end
 * answering, being busy or hanging up). All of them work on the shared list m.calls(), where each
 * Call's state holds one of the State numbers that +CLCC prints, and they report changes through
 * m.wind, m.unsolicited and m.finalResult. Steps that come later are queued with m.after and look
 * their call up again when they fire, because it may have been released in the meantime.
 * addCallCommands puts the handlers in the command table.
 */
#include "Calls.h"
#include "Commands.h"
#include "Modem.h"
#include "Phonebooks.h"

namespace dm::sim {

namespace {

// At most two calls exist at once: dial refuses a third, and waiting drops it. The times are the
// ring repeat period, the delay before +WIND: 5 for a dialled call, and the delay before it starts
// alerting.
constexpr int kMaxCalls = 2;
constexpr qint64 kRingPeriodMs = 3000;
constexpr qint64 kCreatedMs = 200;
constexpr qint64 kAlertingMs = 1500;

// The values are the state numbers printed in +CLCC. chld uses -1 as a temporary marker outside
// this range.
enum State { Active = 0, Held = 1, Dialling = 2, Alerting = 3, Incoming = 4, Waiting = 5 };

int freeCallIndex(const QList<Call>& calls) {
    // Returns the smallest index from 1 that no call uses; with calls 1 and 3 present it gives 2.
    // The loop ends because the list is finite.
    for (int i = 1;; ++i) {
        if (std::none_of(calls.begin(), calls.end(), [i](const Call& c) { return c.index == i; })) return i;
    }
}

Call* findState(Modem& m, std::initializer_list<int> states) {
    // Returns the first call in list order whose state is any of states, not the one whose state
    // is listed first.
    for (Call& c : m.calls()) {
        if (std::find(states.begin(), states.end(), c.state) != states.end()) return &c;
    }
    return nullptr;
}

Call* findIndex(Modem& m, int index) {
    for (Call& c : m.calls()) {
        if (c.index == index) return &c;
    }
    return nullptr;
}

Call* findSerial(Modem& m, int serial) {
    // Serials come from m.nextCallSerial, so a timer holding a serial does not act on a later call
    // that reused the same index.
    for (Call& c : m.calls()) {
        if (c.serial == serial) return &c;
    }
    return nullptr;
}

// A dialled call that never got a line: its final result, then +WIND: 6 for the release.
void endDialling(Modem& m, const Call& call, const QByteArray& result) {
    // The index is copied before removal, because call may refer to an element of the very list
    // removeIf changes.
    const int index = call.index;
    m.calls().removeIf([index](const Call& c) { return c.index == index; });
    m.finalResult(Reply::result(result));
    m.wind(6, "6," + QByteArray::number(index));
}

QByteArray quotedNumber(const Call& c) {
    // For example, number +4412 with type 145 gives "+4412",145.
    return "\"" + c.number.toLatin1() + "\"," + QByteArray::number(c.type);
}

// Removes a call; a caller who was never answered is a missed call. The far end's releases say
// NO CARRIER for calls that had a line; +WIND: 6 reports every release.
void release(Modem& m, int index, bool byFarEnd) {
    for (int i = 0; i < m.calls().size(); ++i) {
        // The call is copied before removeAt, so its state and number stay readable afterwards.
        // Traced cases: a local release of an Active call sends nothing; the far end hanging up an
        // Active call sends NO CARRIER and then +WIND: 6; a local release of an Incoming call
        // records a missed call and sends nothing.
        const Call c = m.calls()[i];
        if (c.index != index) continue;
        m.calls().removeAt(i);
        if (c.state == Incoming || c.state == Waiting) phonebooks::recordCall(m.sim(), QStringLiteral("MC"), c.number);
        if (byFarEnd && c.state != Incoming && c.state != Waiting) m.finalResult(Reply::result("NO CARRIER"));
        if (byFarEnd || c.state == Waiting) m.wind(6, "6," + QByteArray::number(c.index));
        return;
    }
}

void releaseWhere(Modem& m, const std::function<bool(const Call&)>& which) {
    // Indexes are collected first and released afterwards, because release removes entries from
    // the list being walked.
    QList<int> indexes;
    for (const Call& c : m.calls()) {
        if (which(c)) indexes.append(c.index);
    }
    for (int i : indexes) release(m, i, false);
}

void ringLoop(Modem& m, int index) {
    // While the call is still Incoming, repeats RING (or +CRING: VOICE when crc is on) and +CLIP
    // when clip is on, every 3 seconds. Answering or releasing the call ends the chain at the next
    // tick, because the lookup fails or the state check does.
    const Call* c = findIndex(m, index);
    if (!c || c->state != Incoming) return;
    m.unsolicited(m.profile().crc ? "+CRING: VOICE" : "RING");
    if (m.profile().clip) m.unsolicited("+CLIP: " + quotedNumber(*c));
    m.after(kRingPeriodMs, [&m, index] { ringLoop(m, index); });
}

Call newCall(Modem& m, int dir, int state, const QString& number) {
    Call c;
    c.index = freeCallIndex(m.calls());
    c.dir = dir;
    c.state = state;
    c.number = number;
    // Type 145 is used for a number starting with "+" and 129 for any other.
    c.type = number.startsWith(u'+') ? 145 : 129;
    c.serial = m.nextCallSerial();
    return c;
}

Reply dial(Modem& m, const AtCommand& cmd) {
    QByteArray target = cmd.args;
    if (auto gate = m.simGate(false)) return *gate;
    // The tone and pulse modifiers of analogue modems mean nothing here and are skipped.
    if (target.startsWith('T') || target.startsWith('t') || target.startsWith('P') || target.startsWith('p'))
        target.remove(0, 1);
    const bool redial = target.toUpper().startsWith('L');
    if (redial) {  // ATDL: the last number dialled
        const auto& ld = m.sim().phonebooks[QStringLiteral("LD")].entries;
        if (ld.isEmpty()) return Reply::error();
        const PhonebookEntry& e = ld.first();
        target = ((e.type == 145 ? "+" : "") + e.number + ";").toLatin1();
    }
    // A trailing ";" marks a voice call, so "0123;" dials 0123. Without it the number is still
    // checked, then answered with NO CARRIER.
    const bool voice = target.endsWith(';');
    const QString number = QString::fromLatin1(voice ? target.chopped(1) : target).trimmed();
    if (!isDialNumber(number)) return Reply::error();
    // Only registration states 1 and 5 allow a call.
    if (m.registration() != 1 && m.registration() != 5) return Reply::result("NO CARRIER");
    if (!voice) return Reply::result("NO CARRIER");  // no data service behind this modem
    // Refused when two calls already exist or any call is still being set up or ringing, so only
    // one call is ever being set up at a time.
    if (m.calls().size() >= kMaxCalls || findState(m, {Dialling, Alerting, Incoming, Waiting})) {
        return Reply::cme(cme::kNotAllowed);
    }
    for (Call& c : m.calls()) c.state = Held;  // the call in progress goes on hold
    // dir 0 marks a call made from this side.
    const Call call = newCall(m, 0, Dialling, number);
    m.calls().append(call);
    phonebooks::recordCall(m.sim(), QStringLiteral("LD"), number);
    const int index = call.index;
    const int serial = call.serial;
    // Timeline from the dial: +WIND: 5 after 200 ms; Alerting and +WIND: 2 after 1500 ms; then the
    // far end answers farEndAnswerMs after alerting. The no-answer timer counts from the dial
    // itself. A negative network time disables that step.
    m.after(kCreatedMs, [&m, index] { m.wind(5, "5," + QByteArray::number(index)); });
    m.after(kAlertingMs, [&m, serial] {
        Call* c = findSerial(m, serial);
        if (!c || c->state != Dialling) return;
        c->state = Alerting;
        m.wind(2);
        if (m.network().farEndAnswerMs >= 0) m.after(m.network().farEndAnswerMs, [&m] { calls::farEndAnswers(m); });
    });
    // The network gives up on a party that never picks up.
    if (m.network().noAnswerMs >= 0) {
        m.after(m.network().noAnswerMs, [&m, serial] {
            const Call* c = findSerial(m, serial);
            if (c && (c->state == Dialling || c->state == Alerting)) endDialling(m, *c, m.network().noAnswerResult);
        });
    }
    // The final result comes when the far end answers, is busy or never picks up. A redial
    // first names the number it dials, in a line of its own.
    Reply r = Reply::none();
    if (redial) r.info.append(target);
    return r;
}

Reply answer(Modem& m, const AtCommand&) {
    // Takes the first Incoming or Waiting call in list order. Any Active call goes on hold, so
    // answering a waiting call holds the current one. Returns NO CARRIER when nothing is ringing.
    Call* c = findState(m, {Incoming, Waiting});
    if (!c) return Reply::result("NO CARRIER");
    for (Call& other : m.calls()) {
        if (other.state == Active) other.state = Held;
    }
    c->state = Active;
    phonebooks::recordCall(m.sim(), QStringLiteral("RC"), c->number);
    return Reply::ok();
}

Reply hangUp(Modem& m, const AtCommand&) {
    releaseWhere(m, [](const Call&) { return true; });
    return Reply::ok();
}

void activate(Modem& m, Call& c) {
    if (c.state == Incoming || c.state == Waiting) phonebooks::recordCall(m.sim(), QStringLiteral("RC"), c.number);
    c.state = Active;
}

Reply chld(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CHLD: (0,1,1x,2,2x,3,4)"});
    const QByteArray a = cmd.args.trimmed();
    // The first digit is the operation. Any digits after it give a call index x, allowed only with
    // 1 and 2 and only for an existing call: "12" releases call 2, "13" fails when call 3 does not
    // exist.
    if (cmd.kind != AtCommand::Kind::Set || a.isEmpty() || !std::isdigit(static_cast<unsigned char>(a[0])) ||
        m.calls().isEmpty()) {
        return Reply::cme(cme::kNotAllowed);
    }
    const int code = a[0] - '0';
    std::optional<int> x;
    if (a.size() > 1) {
        x = toInt(a.mid(1));
        if (!x || (code != 1 && code != 2) || !findIndex(m, *x)) return Reply::cme(cme::kNotAllowed);
    }
    Call* waiting = findState(m, {Waiting});
    switch (code) {
        case 0:
            // With a waiting call, 0 rejects only that call, which still sends +WIND: 6 because it
            // was Waiting. Otherwise 0 releases every held call.
            if (waiting) {
                release(m, waiting->index, false);
            } else {
                releaseWhere(m, [](const Call& c) { return c.state == Held; });
            }
            return Reply::ok();
        case 1:
            if (x) {
                release(m, *x, false);
                return Reply::ok();
            }
            // Without x, 1 releases the active calls, then takes up the first Waiting or Held call
            // in list order.
            releaseWhere(m, [](const Call& c) { return c.state == Active; });
            if (Call* next = findState(m, {Waiting, Held})) activate(m, *next);
            return Reply::ok();
        case 2:
            if (x) {  // a call out of the conference; the others go on hold
                for (Call& c : m.calls()) c.state = c.index == *x ? Active : Held;
                return Reply::ok();
            }
            // Active calls are marked -1 so the search for a Waiting or Held call cannot pick
            // them, then they become Held. With call 1 Active and call 2 Held: 1 becomes -1, 2
            // becomes Active, 1 becomes Held.
            for (Call& c : m.calls()) {
                if (c.state == Active) c.state = -1;
            }
            if (Call* next = findState(m, {Waiting, Held})) activate(m, *next);
            for (Call& c : m.calls()) {
                if (c.state == -1) c.state = Held;
            }
            return Reply::ok();
        case 3:
            // A conference needs both a held and an active call. Every call then becomes Active
            // and part of the conference.
            if (!findState(m, {Held}) || !findState(m, {Active})) return Reply::cme(cme::kNotAllowed);
            for (Call& c : m.calls()) {
                c.state = Active;
                c.mpty = true;
            }
            return Reply::ok();
        case 4:
            // Transfer joins the held and the active call and leaves them to each other.
            if (m.calls().size() != 2 || !findState(m, {Held}) || !findState(m, {Active})) {
                return Reply::cme(cme::kNotAllowed);
            }
            // After the checks both calls are released locally, so the only reply is OK.
            releaseWhere(m, [](const Call&) { return true; });
            return Reply::ok();
        default:
            return Reply::cme(cme::kNotAllowed);
    }
}

Reply clcc(Modem& m, const AtCommand& cmd) {
    // Any kind other than Action gets a plain OK with no call lines. Each line reads +CLCC:
    // index,dir,state,0,mpty,"number",type, plus ,"name" when the SIM phonebooks know the number;
    // for example +CLCC: 1,0,0,0,0,"0123",129.
    if (cmd.kind != AtCommand::Kind::Action) return Reply::ok();
    Reply r = Reply::ok();
    for (const Call& c : m.calls()) {
        QByteArray line = "+CLCC: " + QByteArray::number(c.index) + "," + QByteArray::number(c.dir) + "," +
                          QByteArray::number(c.state) + ",0," + (c.mpty ? "1" : "0") + "," + quotedNumber(c);
        const QString name = phonebooks::nameOf(m.sim(), c.number);
        if (!name.isEmpty()) line += ",\"" + name.toLatin1() + "\"";
        r.info.append(line);
    }
    return r;
}

bool isDtmfKey(const QByteArray& key) {
    // Exactly one character from the set, with letters in either case: "a" passes, "10" fails.
    return key.size() == 1 && QByteArray("0123456789*#ABCD").contains(key.toUpper());
}

Reply vts(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+VTS: (0-9,#,*,A-D)"});
    if (cmd.kind != AtCommand::Kind::Set || !isDtmfKey(unquote(cmd.args))) return Reply::cme(cme::kNotAllowed);
    // Tones go down an established call only.
    return findState(m, {Active}) ? Reply::ok() : Reply::cme(cme::kNotAllowed);
}

Reply wdtmf(Modem&, const AtCommand& cmd) {
    // Checks only that the mode is 0 or 1 and that the optional key is a DTMF key; the later
    // arguments are not checked.
    const QList<QByteArray> a = splitArgs(cmd.args);
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+WDTMF: (0-1),(0-9,*,#,A,B,C,D),(0-15),(0-50)"});
    const auto mode = toInt(a.value(0));
    if (cmd.kind != AtCommand::Kind::Set || !mode || *mode < 0 || *mode > 1 ||
        (a.size() > 1 && !isDtmfKey(unquote(a[1])))) {
        return Reply::cme(cme::kNotAllowed);
    }
    return Reply::ok();
}

Reply clip(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({"+CLIP: " + QByteArray::number(m.profile().clip) + ",1"});
    return intSetting(cmd, m.profile().clip, 0, 1);
}

// 0 ready, 3 ringing, 4 a call in progress.
Reply cpas(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CPAS: (0-5)"});
    if (cmd.kind != AtCommand::Kind::Action) return Reply::cme(cme::kNotAllowed);
    // Status 3 means calls exist but none is Active, Held, Dialling or Alerting, which leaves only
    // Incoming or Waiting calls.
    const int status = findState(m, {Active, Held, Dialling, Alerting}) ? 4 : (m.calls().isEmpty() ? 0 : 3);
    return Reply::ok({"+CPAS: " + QByteArray::number(status)});
}

Reply ccwa(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CCWA: (0-1)"});
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({"+CCWA: " + QByteArray::number(m.profile().ccwa)});
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto n = toInt(a.value(0));
    // mode is -2 when absent and -1 when it is not an integer; -1 is refused, as is any value
    // above 2. Mode 2 asks for the status.
    const int mode = a.size() > 1 ? toInt(a[1]).value_or(-1) : -2;
    if (cmd.kind != AtCommand::Kind::Set || !n || *n < 0 || *n > 1 || mode == -1 || mode > 2) {
        return Reply::cme(cme::kNotAllowed);
    }
    m.profile().ccwa = *n;
    if (mode == 2) return Reply::ok({"+CCWA: 1,1"});  // the service is active on the network
    return Reply::ok();
}

}  // namespace

namespace calls {

void ring(Modem& m, const QString& number) {
    // When a call already exists the caller becomes a waiting call instead. Otherwise the call is
    // added as Incoming, +WIND: 5 goes out, and the first RING is sent at once.
    if (!m.calls().isEmpty()) {
        waiting(m, number);
        return;
    }
    const Call c = newCall(m, 1, Incoming, number);
    m.calls().append(c);
    m.wind(5, "5," + QByteArray::number(c.index));
    ringLoop(m, c.index);
}

void waiting(Modem& m, const QString& number) {
    // A waiting call needs exactly one existing call; with none, or with the maximum already, the
    // caller is dropped without any report.
    if (m.calls().isEmpty() || m.calls().size() >= kMaxCalls) return;
    const Call c = newCall(m, 1, Waiting, number);
    m.calls().append(c);
    m.wind(5, "5," + QByteArray::number(c.index));
    if (m.profile().ccwa) m.unsolicited("+CCWA: " + quotedNumber(c) + ",1");
}

void farEndAnswers(Modem& m) {
    // The first Dialling or Alerting call becomes Active, and the OK held back by dial is sent
    // now.
    Call* c = findState(m, {Dialling, Alerting});
    if (!c) return;
    c->state = Active;
    m.finalResult(Reply::ok());
}

void farEndBusy(Modem& m) {
    if (const Call* c = findState(m, {Dialling, Alerting})) endDialling(m, *c, "BUSY");
}

void farEndHangsUp(Modem& m, int index) {
    // Index 0 hangs up every call. Each one counts as released by the far end, so a call with a
    // line gets NO CARRIER.
    QList<int> indexes;
    for (const Call& c : m.calls()) {
        if (index == 0 || c.index == index) indexes.append(c.index);
    }
    for (int i : indexes) release(m, i, true);
}

}  // namespace calls

void addCallCommands(CommandTable& t) {
    // The keys are upper case, the form parseAtLine gives names in. +CRC is set through the same
    // intSetting as +CLIP, with the range 0 to 1.
    t["D"] = dial;
    t["A"] = answer;
    t["H"] = hangUp;
    t["+CHLD"] = chld;
    t["+CLCC"] = clcc;
    t["+VTS"] = vts;
    t["+WDTMF"] = wdtmf;
    t["+CRC"] = [](Modem& m, const AtCommand& c) { return intSetting(c, m.profile().crc, 0, 1); };
    t["+CLIP"] = clip;
    t["+CCWA"] = ccwa;
    t["+CPAS"] = cpas;
}

}  // namespace dm::sim
