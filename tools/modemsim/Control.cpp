/*
 * Parses one line of the text control channel and turns it into calls on the Modem. The line is
 * collapsed to single spaces and split into words, and the first word, compared in lower case,
 * picks the action. Numeric arguments are read with number(), which yields nothing for a missing
 * or non-numeric word. Free-text payloads such as SMS bodies and injected codes are cut from the
 * raw line with restAfter, so their inner spacing survives. The fault subcommands go through
 * fault(), and each branch answers with a line starting with OK or ERROR, except state, which
 * answers with compact JSON.
 */
#include "Control.h"

#include "Modem.h"

#include <QJsonDocument>

namespace dm::sim {

namespace {

// Comma-separated with no trailing comma: {3, 7} gives "3,7", and an empty list gives an empty
// array.
QByteArray joined(const QList<int>& values) {
    QByteArray out;
    for (int v : values) out += (out.isEmpty() ? "" : ",") + QByteArray::number(v);
    return out;
}

// QList::value gives an empty array past the end, and that fails toInt, so an absent word and a
// non-number both give nothing.
std::optional<int> number(const QList<QByteArray>& words, int i) {
    bool ok = false;
    const int v = words.value(i).toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The rest of the line after the first n words, as typed.
QByteArray restAfter(const QByteArray& line, int n) {
    // Each pass drops one word and the spaces after it, and running out of spaces leaves an empty
    // result. Example: "fault inject  +CMTI: x" with n = 2 gives "+CMTI: x".
    QByteArray rest = line.trimmed();
    for (int i = 0; i < n; ++i) {
        const int space = int(rest.indexOf(' '));
        rest = space < 0 ? QByteArray() : rest.mid(space + 1).trimmed();
    }
    return rest;
}

// w is the simplified word list and line is the raw text, used for payloads. When the last number
// is missing or not a number, chunk uses a 20 ms gap and send-error a count of 1.
QByteArray fault(Modem& m, const QByteArray& line, const QList<QByteArray>& w) {
    const QByteArray kind = w.value(1);
    if (kind == "chunk" && number(w, 2)) {
        m.setChunking(*number(w, 2), number(w, 3).value_or(20));
    } else if (kind == "delay" && number(w, 2)) {
        m.setReplyDelay(*number(w, 2));
    } else if (kind == "inject" && w.size() > 2) {
        m.injectIntoNextReply(restAfter(line, 2));
    } else if (kind == "inject-line" && number(w, 2) && w.size() > 3) {
        m.injectIntoNextReply(restAfter(line, 3), *number(w, 2));
    } else if (kind == "inject-many" && w.size() > 2) {
        // The payload is split on '|' into several codes, which all go into the next reply
        // together.
        m.injectIntoNextReply(restAfter(line, 2).split('|'));
    } else if (kind == "inject-midline" && w.size() > 2) {
        m.injectMidline(restAfter(line, 2));
    } else if (kind == "seed" && number(w, 2)) {
        m.setFaultSeed(quint32(*number(w, 2)));
    } else if (kind == "silent" && (w.value(2) == "on" || w.value(2) == "off")) {
        m.setSilent(w.value(2) == "on");
    } else if (kind == "send-error" && number(w, 2)) {
        m.failSends(*number(w, 2), number(w, 3).value_or(1));
    } else if (kind == "clear") {
        m.clearFaults();
    } else {
        return "ERROR unknown fault";
    }
    return "OK";
}

}  // namespace

QByteArray runControl(Modem& m, const QByteArray& line) {
    // simplified() collapses runs of whitespace, so word positions do not depend on spacing; only
    // the command word is lowercased, and the arguments stay as typed.
    const QList<QByteArray> w = line.simplified().split(' ');
    const QByteArray cmd = w.value(0).toLower();
    if (cmd == "sms" && w.size() > 2) {
        const QList<int> indexes = m.deliverSms(QString::fromLatin1(w[1]), QString::fromUtf8(restAfter(line, 2)));
        // The indexes deliverSms returns are joined into the reply, e.g. "OK 4,5"; an empty list,
        // including when unplugged, reports failure.
        return indexes.isEmpty() ? "ERROR not delivered" : "OK " + joined(indexes);
    }
    if (cmd == "sms-pdu" && w.size() == 2) {
        const auto index = m.deliverPdu(w[1]);
        return index ? "OK " + QByteArray::number(*index) : QByteArray("ERROR not delivered");
    }
    if (cmd == "ring" || cmd == "wait") {
        const QString caller = QString::fromLatin1(w.value(1));
        // A missing caller word becomes an empty number rather than an error.
        cmd == "ring" ? m.ring(caller) : m.waitingCall(caller);
        return "OK";
    }
    if (cmd == "ussd" && w.size() > 1) {
        // These branches fall through to the shared OK at the end.
        m.networkUssd(QString::fromUtf8(restAfter(line, 1)));
    } else if (cmd == "report" && number(w, 1)) {
        m.statusReport(*number(w, 1), number(w, 2).value_or(0), QString::fromLatin1(w.value(3)));
    } else if (cmd == "answer") {
        m.farEndAnswers();
    } else if (cmd == "busy") {
        m.farEndBusy();
    } else if (cmd == "hangup") {
        // A missing or non-numeric index gives 0, which hangs up every call.
        m.farEndHangsUp(number(w, 1).value_or(0));
    } else if (cmd == "signal" && number(w, 1)) {
        m.setSignal(*number(w, 1));
    } else if (cmd == "reg" && number(w, 1)) {
        m.setRegistration(*number(w, 1));
    } else if (cmd == "gprs" && number(w, 1)) {
        m.setGprsRegistration(*number(w, 1));
    } else if (cmd == "fault") {
        return fault(m, line, w);
    } else if (cmd == "unplug") {
        m.unplug();
    } else if (cmd == "plug") {
        m.plug();
    } else if (cmd == "state") {
        return QJsonDocument(m.stateJson()).toJson(QJsonDocument::Compact);
    } else {
        return "ERROR unknown command";
    }
    return "OK";
}

}  // namespace dm::sim
