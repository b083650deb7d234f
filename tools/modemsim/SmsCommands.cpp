/*
 * SMS AT commands over the single SIM storage "SM", plus the sms:: entry points that bring network
 * messages onto the SIM. Stored messages are always kept as hex PDUs in the SimCard slot map. Text
 * mode (+CMGF=1) changes only how messages are shown and how typed input becomes a PDU. +CMGW and
 * +CMGS answer with a prompt and give beginPduInput a callback that later receives the typed data
 * and ends in store or send. Incoming messages follow the second +CNMI value: either sent straight
 * out as +CMT or stored and announced with +CMTI.
 */
#include "Commands.h"
#include "Modem.h"
#include "Pdu.h"
#include "Scenario.h"
#include "Sms.h"
#include "StatusReports.h"

namespace dm::sim {

namespace {

// This is the largest TPDU length PDU-mode +CMGW/+CMGS accepts on the command line.
constexpr int kMaxTpdu = 164;

bool textMode(Modem& m) {
    return m.profile().cmgf == 1;
}

Reply badParameter(Modem& m) {
    return Reply::cms(textMode(m) ? cms::kInvalidTextParameter : cms::kInvalidPduParameter);
}

// Returns the lowest free 1-based slot, or 0 when full. With size 3 and slots 1 and 3 used, it
// returns 2.
int freeIndex(const SimCard& sim) {
    for (int i = 1; i <= sim.smsSize; ++i) {
        if (!sim.sms.contains(i)) return i;
    }
    return 0;
}

QByteArray quoted(const QString& s) {
    return "\"" + s.toLatin1() + "\"";
}

QByteArray textTimestamp(const QDateTime& t) {
    // The zone is written in quarter hours as a sign and two digits. An offset of 3600 s gives
    // "+04", and -5400 s gives "-06".
    const int quarters = t.offsetFromUtc() / 900;
    const QByteArray zone = (quarters < 0 ? "-" : "+") + QByteArray::number(qAbs(quarters)).rightJustified(2, '0');
    return "\"" + t.toString(QStringLiteral("yy/MM/dd,HH:mm:ss")).toLatin1() + zone + "\"";
}

// The lines a stored message gives in a listing or a read: header fields after the prefix, then
// the PDU or the text.
QList<QByteArray> messageLines(Modem& m, const QByteArray& prefix, const SmsSlot& slot) {
    const auto d = pdu::decode(slot.pdu);
    if (!textMode(m)) {
        return {prefix + QByteArray::number(slot.status) + ",," + QByteArray::number(d ? d->tpduLength : 0), slot.pdu};
    }
    QByteArray header = prefix + quoted(statusWord(slot.status)) + "," + quoted(d ? d->number : QString()) + ",";
    if (d && !d->submit) header += "," + textTimestamp(d->timestamp);
    return {header, d ? d->text.toLatin1() : QByteArray()};
}

void markRead(SmsSlot& slot) {
    // Only REC UNREAD moves to REC READ. Sent and unsent messages keep their status.
    if (slot.status == 0) slot.status = 1;
}

Reply cmgl(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) {
        return Reply::ok({textMode(m) ? "+CMGL: (\"REC UNREAD\",\"REC READ\",\"STO UNSENT\",\"STO SENT\",\"ALL\")"
                                      : "+CMGL: (0-4)"});
    }
    if (auto gate = m.simGate(true)) return *gate;
    // Without arguments only unread messages (0) are listed. Text mode needs a quoted status word
    // or "ALL" (mapped to 4), while PDU mode takes a number from 0 to 4.
    int wanted = 0;
    if (cmd.kind == AtCommand::Kind::Set) {
        if (textMode(m)) {
            const QString word = QString::fromLatin1(unquote(cmd.args));
            wanted = word == QStringLiteral("ALL") ? 4 : statusNumber(word);
            if (!isQuoted(cmd.args)) wanted = -1;
        } else {
            wanted = toInt(cmd.args).value_or(-1);
        }
        if (wanted < 0 || wanted > 4) return badParameter(m);
    }
    Reply r = Reply::ok();
    for (auto it = m.sim().sms.begin(); it != m.sim().sms.end(); ++it) {
        if (wanted != 4 && it->status != wanted) continue;
        r.info += messageLines(m, "+CMGL: " + QByteArray::number(it.key()) + ",", *it);
        // Every message listed is marked read, including when everything is listed.
        markRead(*it);
    }
    return r;
}

Reply cmgr(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok();
    if (auto gate = m.simGate(true)) return *gate;
    const auto index = toInt(cmd.args);
    // A missing or non-numeric index is a parameter error. An index with no message in it is an
    // invalid index.
    if (cmd.kind != AtCommand::Kind::Set || !index) return badParameter(m);
    auto it = m.sim().sms.find(*index);
    if (it == m.sim().sms.end()) return Reply::cms(cms::kInvalidIndex);
    Reply r = Reply::ok(messageLines(m, "+CMGR: ", *it));
    markRead(*it);
    return r;
}

Reply cmgd(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) {
        return Reply::ok({"+CMGD: (1-" + QByteArray::number(m.sim().smsSize) + "),(0-4)"});
    }
    if (auto gate = m.simGate(true)) return *gate;
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto index = toInt(a.value(0));
    // A missing flag means 0, which deletes just the given index.
    const int flag = a.size() > 1 ? toInt(a[1]).value_or(-1) : 0;
    if (cmd.kind != AtCommand::Kind::Set || !index || flag < 0 || flag > 4) return badParameter(m);
    SimCard& sim = m.sim();
    if (flag == 0) {
        if (*index < 1 || *index > sim.smsSize) return Reply::cms(cms::kInvalidIndex);
        sim.sms.remove(*index);  // an empty location is deleted without complaint
        return Reply::ok();
    }
    // Flags 1..4 delete read messages, then also sent, then also unsent ones, then all.
    for (auto it = sim.sms.begin(); it != sim.sms.end();) {
        const int s = it->status;
        // Flag 1 removes status 1; flag 2 also removes status 3; flag 3 also removes status 2;
        // flag 4 removes everything, unread included. The index argument is ignored in these
        // cases.
        const bool gone = flag == 4 || s == 1 || (flag >= 2 && s == 3) || (flag >= 3 && s == 2);
        it = gone ? sim.sms.erase(it) : std::next(it);
    }
    return Reply::ok();
}

// Drops CR, LF and spaces from the typed data and upper-cases the rest, so hex split across lines
// still decodes.
QByteArray hexOf(const QByteArray& data) {
    QByteArray hex;
    for (char c : data) {
        if (c != '\r' && c != '\n' && c != ' ') hex.append(c);
    }
    return hex.toUpper();
}

// The hexadecimal PDU typed after the prompt, checked against the length given on the command.
std::optional<pdu::Decoded> typedPdu(const QByteArray& data, int announced) {
    const auto d = pdu::decode(hexOf(data));
    // The decoded TPDU length must equal the length announced on the command, otherwise the input
    // is rejected.
    if (!d || d->tpduLength != announced) return std::nullopt;
    return d;
}

QString typedText(const QByteArray& data) {
    QString text = QString::fromLatin1(data);
    // Carriage returns typed at the prompt become line feeds in the message text.
    text.replace(u'\r', u'\n');
    return text;
}

Reply store(Modem& m, const QByteArray& pdu, int status) {
    const int index = freeIndex(m.sim());
    if (index == 0) return Reply::cms(cms::kMemoryFull);
    m.sim().sms.insert(index, SmsSlot{status, pdu});
    return Reply::ok({"+CMGW: " + QByteArray::number(index)});
}

// The checks run in order: the registration must be 1 or 5, then a PDU starting with "00" needs an
// SMSC on the SIM, then any injected send failure is taken. Only when all pass is the PDU
// recorded, given a reference and passed to the status-report logic. Every outcome, errors
// included, waits sendMs.
Reply send(Modem& m, const QByteArray& pdu) {
    Reply r;
    if (m.registration() != 1 && m.registration() != 5) {
        r = Reply::cms(cms::kNoNetwork);
    } else if (m.sim().smsc.isEmpty() && pdu.startsWith("00")) {
        r = Reply::cms(cms::kSmscUnknown);  // no centre in the PDU nor on the SIM
    } else if (const auto failure = m.takeSendFailure()) {
        r = Reply::cms(*failure);
    } else {
        m.sentPdus().append(pdu);
        const int reference = m.nextMessageReference();
        r = Reply::ok({"+CMGS: " + QByteArray::number(reference)});
        reports::messageSent(m, pdu, reference);
    }
    r.delayMs = m.network().sendMs;
    return r;
}

// The address and status of a text-mode +CMGW/+CMGS ("+CMGW="0612",129,"STO UNSENT"").
struct TextTarget {
    QString number;
    // Defaults to 2 (STO UNSENT) when +CMGW gives no status word.
    int status = 2;
};

// The first argument must be a quoted dial number; the second one is ignored. Only +CMGW reads a
// third argument, which must be STO UNSENT or STO SENT; received-status words and unknown words
// are rejected.
std::optional<TextTarget> textTarget(const AtCommand& cmd, bool withStatus) {
    const QList<QByteArray> a = splitArgs(cmd.args);
    TextTarget t;
    if (a.isEmpty() || !isQuoted(a[0])) return std::nullopt;
    t.number = QString::fromLatin1(unquote(a[0]));
    if (!isDialNumber(t.number)) return std::nullopt;
    if (withStatus && a.size() > 2) {
        t.status = statusNumber(QString::fromLatin1(unquote(a[2])));
        if (t.status < 2) return std::nullopt;
    }
    return t;
}

Reply promptCommand(Modem& m, const AtCommand& cmd, bool sending) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok();
    if (auto gate = m.simGate(true)) return *gate;
    if (cmd.kind != AtCommand::Kind::Set) return badParameter(m);
    // Only +CMGW checks for free space, and it does so before showing the prompt.
    if (!sending && freeIndex(m.sim()) == 0) return Reply::cms(cms::kMemoryFull);
    if (textMode(m)) {
        const auto target = textTarget(cmd, !sending);
        if (!target) return badParameter(m);
        // The callback captures the sending flag and target by value, because it runs later when
        // the typed data arrives. It always builds a submit PDU from the text.
        m.beginPduInput({[sending, t = *target](Modem& modem, const QByteArray& data) {
                             const QByteArray p = pdu::submit(t.number, typedText(data));
                             return sending ? send(modem, p) : store(modem, p, t.status);
                         },
                         true});
        return Reply::prompt();
    }
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto length = toInt(a.value(0));
    // The PDU-mode length must be 1-164. The optional status (0-3, default 2) is only allowed for
    // +CMGW, so +CMGS with a second argument is rejected.
    const int status = a.size() > 1 ? toInt(a[1]).value_or(-1) : 2;
    if (!length || *length < 1 || *length > kMaxTpdu || status < 0 || status > 3 || (sending && a.size() > 1)) {
        return badParameter(m);
    }
    m.beginPduInput({[sending, announced = *length, status](Modem& modem, const QByteArray& data) {
                         const auto d = typedPdu(data, announced);
                         // +CMGS needs a SUBMIT PDU, while +CMGW also stores deliver PDUs. Either
                         // way the cleaned, upper-case hex is what gets kept.
                         if (!d || (sending && !d->submit)) return Reply::cms(cms::kInvalidPduParameter);
                         return sending ? send(modem, hexOf(data)) : store(modem, hexOf(data), status);
                     },
                     false});
    return Reply::prompt();
}

Reply cpms(Modem& m, const AtCommand& cmd) {
    // Older firmware has two storages (read and write), not three.
    const int storages = m.device().oldFirmware ? 2 : 3;
    // Repeats one part once per storage. On old firmware with 2 of 20 slots used, the read form
    // gives +CPMS: "SM",2,20,"SM",2,20.
    const auto repeated = [storages](const QByteArray& each) {
        QByteArray all;
        for (int i = 0; i < storages; ++i) all += (i ? "," : "") + each;
        return all;
    };
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CPMS: " + repeated("(\"SM\")")});
    if (auto gate = m.simGate(true)) return *gate;
    const QByteArray used = QByteArray::number(m.sim().sms.size());
    const QByteArray size = QByteArray::number(m.sim().smsSize);
    const QByteArray counts = used + "," + size;
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({"+CPMS: " + repeated("\"SM\"," + counts)});
    const QList<QByteArray> a = splitArgs(cmd.args);
    if (cmd.kind != AtCommand::Kind::Set || a.isEmpty() || a.size() > storages) return badParameter(m);
    for (const QByteArray& mem : a) {
        // Any storage name other than SM, in any case, is not supported. The set form answers with
        // the counts only.
        if (unquote(mem).toUpper() != "SM") return Reply::cms(cms::kNotSupported);
    }
    return Reply::ok({"+CPMS: " + repeated(counts)});
}

Reply csca(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok();
    if (auto gate = m.simGate(true)) return *gate;
    QString& smsc = m.sim().smsc;
    if (cmd.kind == AtCommand::Kind::Read) {
        // The type is shown as 145 when the centre starts with '+', and 129 otherwise.
        return Reply::ok({"+CSCA: " + quoted(smsc) + "," + (smsc.startsWith(u'+') ? "145" : "129")});
    }
    const QList<QByteArray> a = splitArgs(cmd.args);
    const QString number = QString::fromLatin1(unquote(a.value(0)));
    if (cmd.kind != AtCommand::Kind::Set || !isQuoted(a.value(0)) || !isDialNumber(number)) return badParameter(m);
    const int type = a.size() > 1 ? toInt(a[1]).value_or(0) : 0;
    // Type 145 adds a '+' when it is missing. Other types keep the number exactly as given,
    // including any '+' it already has.
    smsc = (type == 145 && !number.startsWith(u'+') ? QStringLiteral("+") : QString()) + number;
    return Reply::ok();
}

Reply cnmi(Modem& m, const AtCommand& cmd) {
    QList<int>& v = m.profile().cnmi;
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CNMI: (0-3),(0-3),(0-3),(0-2),(0-1)"});
    if (cmd.kind == AtCommand::Kind::Read) {
        QByteArray line = "+CNMI: ";
        for (int i = 0; i < v.size(); ++i) line += (i ? "," : "") + QByteArray::number(v[i]);
        return Reply::ok({line});
    }
    // Holds the upper bound for each of the five positions. Empty positions keep their current
    // value, so AT+CNMI=2,,0 leaves the second one as it was. The new values are written only
    // after every argument passes the check.
    static const int kMax[] = {3, 3, 3, 2, 1};
    const QList<QByteArray> a = splitArgs(cmd.args);
    QList<int> next = v;
    if (cmd.kind != AtCommand::Kind::Set || a.size() > 5) return badParameter(m);
    for (int i = 0; i < a.size(); ++i) {
        const auto n = toInt(a[i]);
        if (!a[i].isEmpty() && (!n || *n < 0 || *n > kMax[i])) return badParameter(m);
        if (n) next[i] = *n;
    }
    v = next;
    return Reply::ok();
}

Reply csms(Modem&, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Read) return Reply::ok({"+CSMS: 0,1,1,1"});
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+CSMS: (0)"});
    // Only message service 0 is accepted.
    if (cmd.kind == AtCommand::Kind::Set && toInt(cmd.args) == 0) return Reply::ok({"+CSMS: 1,1,1"});
    return Reply::cms(cms::kNotSupported);
}

}  // namespace

namespace sms {

QList<int> deliverText(Modem& m, const QString& from, const QString& text) {
    QList<int> indexes;
    // The timestamp comes from the modem's clock, and all parts of one text share one
    // concatenation reference.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(m.now());
    for (const QByteArray& p : pdu::deliver(m.sim().smsc, from, text, time, m.nextConcatReference())) {
        // The result holds slot indexes, with 0 for parts sent as +CMT. A part that is dropped
        // adds nothing.
        if (const auto index = deliverPdu(m, p)) indexes.append(*index);
    }
    return indexes;
}

std::optional<int> deliverPdu(Modem& m, const QByteArray& pduHex) {
    const QByteArray hex = pduHex.trimmed().toUpper();
    const auto d = pdu::decode(hex);
    // The PDU is refused when it does not decode, when it is a SUBMIT PDU, or while the SIM is not
    // ready.
    if (!d || d->submit || !m.simReady()) return std::nullopt;
    // This is the second +CNMI value, or 0 when it is absent.
    const int mt = m.profile().cnmi.value(1);
    if (mt >= 2) {
        // The message is passed straight to the terminal and never stored. The 0 returned stands
        // for "routed, no slot".
        m.unsolicited("+CMT: ," + QByteArray::number(d->tpduLength) + "\r\n" + hex);
        return 0;
    }
    const int index = freeIndex(m.sim());
    if (index == 0) return std::nullopt;  // the network keeps it while the SIM is full
    m.sim().sms.insert(index, SmsSlot{0, hex});
    // Stored as REC UNREAD in every case. With a value of 0 nothing is announced.
    if (mt == 1) m.unsolicited("+CMTI: \"SM\"," + QByteArray::number(index));
    return index;
}

}  // namespace sms

void addSmsCommands(CommandTable& t) {
    // +CMGF accepts only 0 (PDU) or 1 (text). +CSAS and +CRES below answer OK and change nothing.
    t["+CMGF"] = [](Modem& m, const AtCommand& c) { return intSetting(c, m.profile().cmgf, 0, 1); };
    t["+CMGL"] = cmgl;
    t["+CMGR"] = cmgr;
    t["+CMGD"] = cmgd;
    t["+CMGW"] = [](Modem& m, const AtCommand& c) { return promptCommand(m, c, false); };
    t["+CMGS"] = [](Modem& m, const AtCommand& c) { return promptCommand(m, c, true); };
    t["+CPMS"] = cpms;
    t["+CSCA"] = csca;
    t["+CNMI"] = cnmi;
    t["+CSMS"] = csms;
    t["+CSAS"] = [](Modem&, const AtCommand&) { return Reply::ok(); };
    t["+CRES"] = [](Modem&, const AtCommand&) { return Reply::ok(); };
}

}  // namespace dm::sim
