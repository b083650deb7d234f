/*
 * Answers the network family of AT commands for the simulated modem: registration, GPRS attach,
 * operator selection and scan, signal, PDP contexts, USSD and voice call forwarding. Each handler
 * reads or changes the modem's Profile and Network and returns a Reply. Where the air would take
 * time, it sets the reply's delayMs instead of blocking. USSD answers come later, through
 * Modem::after and reportUssd, as unsolicited +CUSD lines, and a menu answer keeps
 * Network::ussdSession so that the next code is looked up as "code/reply". addNetworkCommands puts
 * the handlers into the CommandTable by command name.
 */
#include "Commands.h"
#include "GsmAlphabet.h"
#include "Modem.h"

namespace dm::sim {

namespace {

constexpr int kPlmnSelectionFailure = 529;  // the chipset's own code for a failed manual search
// Delay on the OK of a +CGATT set, for attach and detach alike.
constexpr qint64 kAttachMs = 500;
constexpr qint64 kSupplementaryMs = 1000;  // a USSD or forwarding request's round trip to the network

// Home (1) or roaming (5) as +CREG reports them; 0, 2 and 3 count as not registered.
bool registered(Modem& m) {
    return m.registration() == 1 || m.registration() == 5;
}

// Compares key, ignoring case, with the numeric code (format 2), the short name (1) or the long
// name (any other value); returns the first match in list order, or null.
const Operator* findOperator(Modem& m, const QString& key, int format) {
    for (const Operator& o : m.network().operators) {
        const QString& field = format == 2 ? o.numeric : (format == 1 ? o.shortName : o.longName);
        if (field.compare(key, Qt::CaseInsensitive) == 0) return &o;
    }
    return nullptr;
}

QByteArray operatorName(const Operator& o, int format) {
    return (format == 2 ? o.numeric : (format == 1 ? o.shortName : o.longName)).toLatin1();
}

// Read appends the location fields only in mode 2 while registered, e.g. n=2 at home gives +CREG:
// 2,1 followed by cellLocation(); every other kind goes to intSetting with the range 0 to 2.
Reply creg(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Read) {
        const int n = m.profile().creg;
        QByteArray line = "+CREG: " + QByteArray::number(n) + "," + QByteArray::number(m.registration());
        if (n == 2 && registered(m)) line += cellLocation();
        return Reply::ok({line});
    }
    return intSetting(cmd, m.profile().creg, 0, 2);
}

// Reports 0 while the modem is unregistered or detached, whatever Network::cgreg holds, and that
// value otherwise.
int gprsStatus(Modem& m) {
    return registered(m) && m.network().attached ? m.network().cgreg : 0;
}

Reply cgreg(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Read) {
        const int n = m.profile().cgreg;
        const int stat = gprsStatus(m);
        QByteArray line = "+CGREG: " + QByteArray::number(n) + "," + QByteArray::number(stat);
        if (n == 2 && (stat == 1 || stat == 5)) line += cellLocation();
        return Reply::ok({line});
    }
    return intSetting(cmd, m.profile().cgreg, 0, 2);
}

Reply cgatt(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Read)
        return Reply::ok({"+CGATT: " + QByteArray(m.network().attached ? "1" : "0")});
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CGATT: (0-1)"});
    const auto v = toInt(cmd.args);
    if (cmd.kind != AtCommand::Kind::Set || !v || *v < 0 || *v > 1) return Reply::cme(cme::kNotAllowed);
    // Attaching needs registration; detaching is accepted at any time.
    if (*v == 1 && !registered(m)) return Reply::cme(cme::kNoNetwork);
    m.network().attached = *v == 1;
    Reply r = Reply::ok();
    r.delayMs = kAttachMs;
    return r;
}

Reply copsRead(Modem& m) {
    const int mode = m.network().autoSelect ? 0 : 1;
    const Operator* o = findOperator(m, m.network().current, 2);
    // Without registration, or when the current code is not in the operator list, only the mode is
    // answered.
    if (!registered(m) || !o) return Reply::ok({"+COPS: " + QByteArray::number(mode)});
    const int format = m.profile().copsFormat;
    // Older firmware gives the numeric code without quotes.
    const QByteArray quote = format == 2 && m.device().oldFirmware ? "" : "\"";
    return Reply::ok({"+COPS: " + QByteArray::number(mode) + "," + QByteArray::number(format) + "," + quote +
                      operatorName(*o, format) + quote});
}

// The scan of the air takes its time; the list names every operator heard with its status.
Reply copsScan(Modem& m) {
    if (m.radio() == 0) return Reply::cme(cme::kNoNetwork);
    QByteArray line = "+COPS: ";
    for (int i = 0; i < m.network().operators.size(); ++i) {
        const Operator& o = m.network().operators[i];
        // Forbidden wins: a forbidden operator reads 3 even when it is the current one; 2 is given
        // only while registered.
        const int status = o.forbidden ? 3 : (registered(m) && o.numeric == m.network().current ? 2 : 1);
        // Older firmware lists only the status and the numeric code.
        const QByteArray fields = m.device().oldFirmware
                                      ? o.numeric.toLatin1()
                                      : "\"" + o.longName.toLatin1() + "\",\"" + o.shortName.toLatin1() + "\",\"" +
                                            o.numeric.toLatin1() + "\"";
        line += (i ? "," : "") + ("(" + QByteArray::number(status) + "," + fields + ")");
    }
    Reply r = Reply::ok({line});
    // The scan delay applies even when the operator list is empty.
    r.delayMs = m.network().scanMs;
    return r;
}

Reply copsSet(Modem& m, const AtCommand& cmd) {
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto mode = toInt(a.value(0));
    // A missing format keeps the stored one; a format that is given but unreadable becomes -1 and
    // fails the range check.
    const int format = a.size() > 1 ? toInt(a[1]).value_or(-1) : m.profile().copsFormat;
    if (!mode || *mode < 0 || *mode > 4 || format < 0 || format > 2) return Reply::cme(cme::kNotAllowed);
    if (*mode == 3) {
        m.profile().copsFormat = format;
        return Reply::ok();
    }
    if (auto gate = m.simGate(false)) return *gate;
    Network& net = m.network();
    // Mode 2 deregisters, and mode 0 returns to automatic selection and registers; both answer at
    // once, without selectMs.
    if (*mode == 2) {
        m.setRegistered(false);
        return Reply::ok();
    }
    if (*mode == 0) {
        net.autoSelect = true;
        m.setRegistered(true);
        return Reply::ok();
    }
    // The chipset also takes a numeric code without quotes, as its manuals show it.
    if (a.size() < 3 || (!isQuoted(a[2]) && format != 2)) return Reply::cme(cme::kNotAllowed);
    const Operator* o = findOperator(m, QString::fromLatin1(unquote(a[2])), format);
    Reply r = Reply::ok();
    // An unknown or forbidden operator fails mode 1 with its own code, while mode 4 answers OK and
    // falls back to automatic selection below, leaving registration as it was.
    if (!o) {
        r = *mode == 4 ? Reply::ok() : Reply::cme(kPlmnSelectionFailure);
    } else if (o->forbidden) {
        r = *mode == 4 ? Reply::ok() : Reply::cme(cme::kNetworkNotAllowed);
    } else {
        net.current = o->numeric;
        net.autoSelect = false;
        m.setRegistered(true);
    }
    if (*mode == 4 && r.final == Reply::Final::Ok && (!o || o->forbidden)) net.autoSelect = true;
    r.delayMs = net.selectMs;
    return r;
}

Reply cops(Modem& m, const AtCommand& cmd) {
    switch (cmd.kind) {
        case AtCommand::Kind::Read:
            return copsRead(m);
        case AtCommand::Kind::Test:
            return copsScan(m);
        case AtCommand::Kind::Set:
            return copsSet(m, cmd);
        case AtCommand::Kind::Action:
            break;
    }
    return Reply::cme(cme::kNotAllowed);
}

Reply wopn(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+WOPN: (0-1)"});
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto format = toInt(a.value(0));
    // Needs exactly a format and a numeric code, e.g. AT+WOPN=0,"20801" gives the long name and
    // format 1 gives the short one.
    if (cmd.kind != AtCommand::Kind::Set || !format || *format < 0 || *format > 1 || a.size() != 2) {
        return Reply::cme(cme::kNotAllowed);
    }
    const Operator* o = findOperator(m, QString::fromLatin1(unquote(a[1])), 2);
    if (!o) return Reply::cme(cme::kNotFound);
    return Reply::ok({"+WOPN: " + QByteArray::number(*format) + ",\"" + operatorName(*o, *format) + "\""});
}

Reply csq(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CSQ: (0-31,99),(99)"});
    // Only the plain action reads the signal; read and set get a bare ERROR rather than a +CME
    // code.
    if (cmd.kind != AtCommand::Kind::Action) return Reply::error();
    const int rssi = m.radio() == 0 ? 99 : m.network().rssi;
    return Reply::ok({"+CSQ: " + QByteArray::number(rssi) + ",99"});
}

Reply cgdcont(Modem& m, const AtCommand& cmd) {
    auto& contexts = m.network().pdpContexts;
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CGDCONT: (1-4),\"IP\",,,(0-1),(0-1)"});
    if (cmd.kind == AtCommand::Kind::Read) {
        Reply r = Reply::ok();
        // QMap iterates by key, so contexts come in cid order; each stored value already holds the
        // quoted type and APN.
        for (auto it = contexts.begin(); it != contexts.end(); ++it) {
            r.info.append("+CGDCONT: " + QByteArray::number(it.key()) + "," + *it + ",\"\",0,0");
        }
        return r;
    }
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto cid = toInt(a.value(0));
    if (cmd.kind != AtCommand::Kind::Set || !cid || *cid < 1 || *cid > 4) return Reply::cme(cme::kNotAllowed);
    // A lone cid undefines that context; removing one that is not defined still answers OK.
    if (a.size() == 1) {
        contexts.remove(*cid);
        return Reply::ok();
    }
    const QByteArray type = unquote(a[1]).toUpper();
    if ((type != "IP" && type != "PPP") || (a.size() > 2 && !isQuoted(a[2]))) return Reply::cme(cme::kNotAllowed);
    // E.g. AT+CGDCONT=1,"ip","internet" stores "IP","internet", which reads back as +CGDCONT:
    // 1,"IP","internet","",0,0; arguments after the APN are ignored.
    contexts.insert(*cid, "\"" + type + "\"," + (a.size() > 2 ? a[2] : QByteArray("\"\"")));
    return Reply::ok();
}

// USSD: the code goes to the network, OK comes at once and the network's answer later as +CUSD.
// An answer with a menu (+CUSD: 1) keeps the session open: the next code is the reply to it.
Reply cusd(Modem& m, const AtCommand& cmd) {
    int& presentation = m.profile().cusd;
    QString& session = m.network().ussdSession;
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CUSD: (0-2)"});
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({"+CUSD: " + QByteArray::number(presentation)});
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto n = toInt(a.value(0));
    if (cmd.kind != AtCommand::Kind::Set || !n || *n < 0 || *n > 2 || a.size() > 3) return Reply::cme(cme::kNotAllowed);
    // n=2 ends a waiting menu and leaves the presentation setting as it was.
    if (*n == 2) {
        session.clear();
        return Reply::ok();
    }
    if (a.size() == 1) {
        presentation = *n;
        return Reply::ok();
    }
    if (auto gate = m.simGate(false)) return *gate;
    if (!registered(m)) return Reply::cme(cme::kNoNetwork);
    const auto code = fromCharset(m, unquote(a[1]));
    if (!isQuoted(a[1]) || !code) return Reply::cme(cme::kNotAllowed);
    // Presentation is set before the send, so AT+CUSD=0,"*100#" sends the code but reportUssd then
    // shows nothing.
    presentation = *n;
    // Inside a menu the reply is looked up under session/code: session "*100#" with reply "1"
    // gives "*100#/1".
    const QString key = session.isEmpty() ? *code : session + u'/' + *code;
    // The session stays cleared unless the coming answer is itself a menu.
    session.clear();
    const auto known = m.network().ussd.constFind(key);
    const std::optional<UssdAnswer> answer =
        known == m.network().ussd.constEnd() ? std::nullopt : std::optional<UssdAnswer>(*known);
    m.after(kSupplementaryMs, [&m, answer, key] {
        if (!answer) {
            reportUssd(m, 4, {});  // the network does not support the code
        } else if (!answer->silent) {
            if (answer->menu) m.network().ussdSession = key;
            reportUssd(m, answer->menu ? 1 : 0, *answer);
        }
    });
    return Reply::ok();
}

QList<int> forwardingReasons(int reason) {
    if (reason == 4) return {0, 1, 2, 3};  // all forwardings
    if (reason == 5) return {1, 2, 3};     // all conditional ones
    return {reason};
}

// Unset or inactive reasons read +CCFC: 0,7. An active one gives status 1, class 1 and type 145
// only for a number starting with +, and reason 2 adds its time after three empty fields, e.g.
// +CCFC: 1,1,"+331234",145,,,25.
QByteArray forwardingLine(int reason, const Forwarding& f) {
    if (!f.active) return "+CCFC: 0,7";
    QByteArray line = "+CCFC: 1,1,\"" + f.number.toLatin1() + "\"," + (f.number.startsWith(u'+') ? "145" : "129");
    if (reason == 2) line += ",,," + QByteArray::number(f.noReplySeconds);
    return line;
}

// Call forwarding for voice: +CCFC=reason,mode[,number[,type[,class[,subaddr[,satype[,time]]]]]].
Reply ccfc(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CCFC: (0-5)"});
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto reason = toInt(a.value(0));
    const auto mode = toInt(a.value(1));
    if (cmd.kind != AtCommand::Kind::Set || !reason || !mode || *reason < 0 || *reason > 5 || *mode < 0 || *mode > 4)
        return Reply::cme(cme::kNotAllowed);
    if (auto gate = m.simGate(false)) return *gate;
    if (!registered(m)) return Reply::cme(cme::kNoNetwork);
    const QString number = QString::fromLatin1(unquote(a.value(2)));
    if (a.size() > 2 && (!isQuoted(a[2]) || !isDialNumber(number))) return Reply::cme(cme::kInvalidDialString);
    // The time is read only from the eighth argument, with 20 as the default, and it is
    // range-checked for every reason although only reason 2 keeps it.
    const auto seconds = a.size() > 7 ? toInt(a[7]) : std::optional<int>(20);
    if (!seconds || *seconds < 5 || *seconds > 30) return Reply::cme(cme::kNotAllowed);
    QMap<int, Forwarding>& all = m.network().forwarding;
    Reply r = Reply::ok();
    // The delay holds only for success; every error returns at once.
    r.delayMs = kSupplementaryMs;
    if (*mode == 2) {
        if (*reason > 3) return Reply::cme(cme::kNotAllowed);
        r.info.append(forwardingLine(*reason, all.value(*reason)));
        return r;
    }
    const QList<int> reasons = forwardingReasons(*reason);
    // Enabling without a number needs a stored one for every reason covered, e.g. mode 1 with
    // reason 4 fails if any of 0 to 3 has none.
    if (*mode == 1 && number.isEmpty() &&
        std::any_of(reasons.begin(), reasons.end(), [&all](int i) { return all.value(i).number.isEmpty(); })) {
        return Reply::cme(cme::kNotAllowed);  // nothing to forward to
    }
    if (*mode == 3 && number.isEmpty()) return Reply::cme(cme::kNotAllowed);
    for (int i : reasons) {
        if (*mode == 4) {
            all.remove(i);
            continue;
        }
        // operator[] creates an entry for a reason never set, so mode 0 leaves an inactive entry;
        // it keeps the number, so a later mode 1 can enable it again.
        Forwarding& f = all[i];
        if (!number.isEmpty()) f.number = number;
        if (i == 2) f.noReplySeconds = *seconds;
        f.active = *mode != 0;
    }
    return r;
}

}  // namespace

// Fixed location fields appended by +CREG and +CGREG in mode 2 while registered.
QByteArray cellLocation() {
    return ",\"0006\",\"7D02\"";
}

void reportUssd(Modem& m, int status, const UssdAnswer& answer) {
    // Only presentation 1 shows the result; under any other setting a menu answer still opens the
    // session, but nothing is reported.
    if (m.profile().cusd != 1) return;
    QByteArray line = "+CUSD: " + QByteArray::number(status);
    // Empty text, as with status 4, gives just +CUSD: <status>.
    if (!answer.text.isEmpty()) {
        QByteArray text;
        // A dcs whose bits under mask 0xCC equal 0x48, or a dcs of 0x11, goes as four upper-case
        // hex digits per character, e.g. A gives 0041; the default 15 masks to 0x0C and takes the
        // other branches.
        if ((answer.dcs & 0xCC) == 0x48 || answer.dcs == 0x11) {
            // UCS2 goes as hexadecimal UTF-16 whatever +CSCS says.
            for (QChar c : answer.text) text += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        } else if (answer.packed) {
            // Packed answers ignore +CSCS; when gsm7::fromText gives nothing, an empty array is
            // packed.
            text = gsm7::pack(gsm7::fromText(answer.text).value_or(QByteArray())).toHex().toUpper();
        } else {
            text = toCharset(m, answer.text);
        }
        line += ",\"" + text + "\"," + QByteArray::number(answer.dcs);
    }
    m.unsolicited(line);
}

void addNetworkCommands(CommandTable& t) {
    t["+CREG"] = creg;
    t["+CGREG"] = cgreg;
    t["+CGATT"] = cgatt;
    // +CGSMS keeps its value in Network rather than in the Profile.
    t["+CGSMS"] = [](Modem& m, const AtCommand& c) { return intSetting(c, m.network().cgsms, 0, 3); };
    t["+COPS"] = cops;
    t["+WOPN"] = wopn;
    t["+CSQ"] = csq;
    t["+CGDCONT"] = cgdcont;
    t["+CUSD"] = cusd;
    t["+CCFC"] = ccfc;
}

}  // namespace dm::sim
