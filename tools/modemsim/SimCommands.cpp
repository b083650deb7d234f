/*
 * AT handlers for SIM security and counters (+CPIN, +CPINC, +CLCK, +CPWD, +CACM and +CIMI), which
 * addSimCommands puts into the command table. They all read or change the SimCard the Modem holds:
 * the PIN, PIN2 and PUK try counters, pinRequest and pinVerified. checkPin and checkPin2 are the
 * shared verification steps. A successful PIN or PUK entry through +CPIN schedules network
 * registration through simBecameReady. Most handlers first pass m.simGate(false) and return its
 * reply when it has one.
 */
#include "Commands.h"
#include "Modem.h"

#include <QRegularExpression>

namespace dm::sim {

namespace {

// Accepts 4 to 8 ASCII digits only, so "123" and "12a4" both fail.
bool isPinText(const QByteArray& pin) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,8}$"));
    return digits.match(QString::fromLatin1(pin)).hasMatch();
}

// A PIN checked against the SIM; a wrong one uses up a try, the last try blocks the PIN.
Reply checkPin(SimCard& sim, const QByteArray& given) {
    // Once pinLeft reaches 0, the PIN is no longer compared at all until a correct PUK in +CPIN
    // resets the counter. Example: with pinLeft at 1, a wrong PIN drops it to 0 and answers SIM
    // PUK.
    if (sim.pinLeft <= 0) return Reply::cme(cme::kSimPuk);
    if (given == sim.pin.toLatin1()) {
        sim.pinLeft = 3;
        return Reply::ok();
    }
    return --sim.pinLeft == 0 ? Reply::cme(cme::kSimPuk) : Reply::cme(cme::kWrongPassword);
}

Reply checkPin2(SimCard& sim, const QByteArray& given) {
    // PIN2 works the same way with its own counter. Once pin2Left is 0, every try answers SIM
    // PUK2.
    if (sim.pin2Left <= 0) return Reply::cme(cme::kSimPuk2);
    if (given == sim.pin2.toLatin1()) {
        sim.pin2Left = 3;
        return Reply::ok();
    }
    return --sim.pin2Left == 0 ? Reply::cme(cme::kSimPuk2) : Reply::cme(cme::kWrongPassword);
}

void simBecameReady(Modem& m) {
    // Registration and the WIND 4 indication come only after the network's registerMs delay, not
    // at the moment the PIN is accepted.
    m.after(m.network().registerMs, [&m] {
        m.setRegistered(true);
        m.wind(4);
    });
}

Reply cpin(Modem& m, const AtCommand& cmd) {
    SimCard& sim = m.sim();
    // The test form answers even with no SIM. Otherwise a missing SIM is reported before a dead
    // one.
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok();
    if (!sim.present) return Reply::cme(cme::kNoSim);
    if (sim.dead) return Reply::cme(cme::kSimFailure);
    if (cmd.kind == AtCommand::Kind::Read) {
        // The chipset ends this answer with the state line itself: no OK follows it.
        if (sim.pinLeft <= 0) return Reply::infoOnly({"+CPIN: SIM PUK"});
        return Reply::infoOnly({m.simReady() ? "+CPIN: READY" : "+CPIN: SIM PIN"});
    }
    if (cmd.kind != AtCommand::Kind::Set) return Reply::error();
    const QList<QByteArray> a = splitArgs(cmd.args);
    const QByteArray first = unquote(a.value(0));
    // PUK mode expects exactly a PUK and a new PIN. The new PIN is checked before the PUK, so a
    // malformed new PIN costs no PUK try. A correct PUK resets the counters to 3 and 10 and marks
    // the PIN as entered.
    if (sim.pinLeft <= 0) {
        const QByteArray newPin = unquote(a.value(1));
        if (a.size() != 2) return Reply::cme(cme::kSimPuk);
        if (!isPinText(newPin)) return Reply::cme(cme::kNotAllowed);
        if (first != sim.puk.toLatin1()) {
            // The tenth wrong PUK kills the SIM for good.
            if (--sim.pukLeft <= 0) {
                sim.dead = true;
                return Reply::cme(cme::kSimFailure);
            }
            return Reply::cme(cme::kWrongPassword);
        }
        sim.pin = QString::fromLatin1(newPin);
        sim.pinLeft = 3;
        sim.pukLeft = 10;
        sim.pinVerified = true;
        simBecameReady(m);
        return Reply::ok();
    }
    // A PIN entered while the SIM is already ready is refused.
    if (m.simReady()) return Reply::cme(cme::kNotAllowed);
    if (a.size() != 1 || !isPinText(first)) return Reply::cme(cme::kNotAllowed);
    const Reply r = checkPin(sim, first);
    if (!r.failed()) {
        sim.pinVerified = true;
        simBecameReady(m);
    }
    return r;
}

Reply clck(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test)
        return Reply::ok({"+CLCK: (\"PS\",\"SC\",\"FD\",\"PN\",\"PU\",\"PP\",\"PC\")"});
    // Only facility SC really locks anything. The other listed facilities can only be queried
    // (mode 2) and always report 0.
    if (auto gate = m.simGate(false)) return *gate;
    SimCard& sim = m.sim();
    if (cmd.kind == AtCommand::Kind::Read) {
        return Reply::ok({"+CLCK: (\"PS\",0),(\"SC\"," + QByteArray(sim.pinRequest ? "1" : "0") +
                          "),(\"FD\",0),(\"PN\",0),(\"PU\",0),(\"PP\",0),(\"PC\",0)"});
    }
    const QList<QByteArray> a = splitArgs(cmd.args);
    const QByteArray facility = unquote(a.value(0)).toUpper();
    const auto mode = toInt(a.value(1));
    // A missing mode, or one outside 0-2 (0 unlock, 1 lock, 2 query), is rejected before the
    // facility is looked at.
    if (cmd.kind != AtCommand::Kind::Set || !mode || *mode < 0 || *mode > 2) return Reply::cme(cme::kNotAllowed);
    static const QList<QByteArray> others{"PS", "FD", "PN", "PU", "PP", "PC"};
    if (facility != "SC") {
        if (!others.contains(facility)) return Reply::cme(cme::kNotSupported);
        return *mode == 2 ? Reply::ok({"+CLCK: 0"}) : Reply::cme(cme::kNotAllowed);
    }
    if (*mode == 2) return Reply::ok({"+CLCK: " + QByteArray(sim.pinRequest ? "1" : "0")});
    if (a.size() < 3) return Reply::cme(cme::kNotAllowed);
    // Locking or unlocking needs the correct PIN as the third argument, and a wrong one uses up a
    // PIN try.
    const Reply r = checkPin(sim, unquote(a[2]));
    if (!r.failed()) {
        sim.pinRequest = *mode == 1;
        // The PIN just given counts as entered: the SIM stays usable until the next power-up.
        sim.pinVerified = true;
    }
    return r;
}

Reply cpwd(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CPWD: (\"SC\",8),(\"P2\",8)"});
    if (auto gate = m.simGate(false)) return *gate;
    const QList<QByteArray> a = splitArgs(cmd.args);
    const QByteArray facility = unquote(a.value(0)).toUpper();
    const QByteArray newPin = unquote(a.value(2));
    // The arguments are facility, old code and new code. The new code is checked before the old
    // one is compared.
    if (cmd.kind != AtCommand::Kind::Set || a.size() != 3 || !isPinText(newPin)) return Reply::cme(cme::kNotAllowed);
    SimCard& sim = m.sim();
    if (facility == "SC") {
        // A SIM whose PIN request is off does not let its PIN be changed.
        if (!sim.pinRequest) return Reply::cme(cme::kNotAllowed);
        const Reply r = checkPin(sim, unquote(a[1]));
        if (!r.failed()) sim.pin = QString::fromLatin1(newPin);
        return r;
    }
    if (facility == "P2") {
        const Reply r = checkPin2(sim, unquote(a[1]));
        if (!r.failed()) sim.pin2 = QString::fromLatin1(newPin);
        return r;
    }
    return Reply::cme(cme::kNotSupported);
}

Reply cacm(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok();
    if (auto gate = m.simGate(false)) return *gate;
    SimCard& sim = m.sim();
    if (cmd.kind == AtCommand::Kind::Read) {
        // The meter is shown as six upper-case hex digits, so 300 gives "00012C".
        return Reply::ok({"+CACM: \"" + QByteArray::number(sim.acm, 16).toUpper().rightJustified(6, '0') + "\""});
    }
    if (cmd.kind != AtCommand::Kind::Set) return Reply::cme(cme::kNotAllowed);
    // Resetting the accumulated call meter needs PIN2.
    const Reply r = checkPin2(sim, unquote(cmd.args));
    if (!r.failed()) sim.acm = 0;
    return r;
}

}  // namespace

void addSimCommands(CommandTable& t) {
    t["+CPIN"] = cpin;
    // Reports the remaining PIN, PIN2, PUK and PUK2 tries in that order. There is no SIM gate, so
    // it answers even without a SIM.
    t["+CPINC"] = [](Modem& m, const AtCommand& c) {
        if (c.kind == AtCommand::Kind::Test) return Reply::ok();
        const SimCard& s = m.sim();
        return Reply::ok({"+CPINC: " + QByteArray::number(s.pinLeft) + "," + QByteArray::number(s.pin2Left) + "," +
                          QByteArray::number(s.pukLeft) + "," + QByteArray::number(s.puk2Left)});
    };
    t["+CLCK"] = clck;
    t["+CPWD"] = cpwd;
    t["+CACM"] = cacm;
    t["+CIMI"] = [](Modem& m, const AtCommand& c) {
        if (auto gate = m.simGate(false)) return *gate;
        // Only the plain action form (AT+CIMI) returns the IMSI. The other forms just answer OK.
        return c.kind == AtCommand::Kind::Action ? Reply::ok({m.sim().imsi.toLatin1()}) : Reply::ok();
    };
}

}  // namespace dm::sim
