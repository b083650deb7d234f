/*
 * Builds the simulated modem's starting state and turns SIM contents back into JSON. parseScenario
 * starts from defaultSetup and overwrites only the keys the JSON document contains. The lists for
 * messages, phonebook entries, USSD answers and operators are replaced whole whenever their key
 * appears. Each message description goes through addMessage, which turns it into one or more hex
 * PDUs and places them in numbered SIM slots. statusWord and statusNumber map message statuses 0-3
 * to the four words the AT command handlers also use, and simJson/pduJson serialise the SIM with
 * each PDU decoded beside its hex.
 */
#include "Scenario.h"

#include "Pdu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace dm::sim {

namespace {

// A word's position in this list is its numeric status, from 0 for REC UNREAD to 3 for STO SENT.
// Both conversion functions index into it, so reordering it changes the status encoding
// everywhere.
const QStringList kStatusWords{QStringLiteral("REC UNREAD"), QStringLiteral("REC READ"), QStringLiteral("STO UNSENT"),
                               QStringLiteral("STO SENT")};

// One fixed timestamp is used for every default message and for scenario messages without a
// "time", which keeps generated PDUs reproducible. QTimeZone(3600) is a fixed offset of one hour
// east of UTC.
QDateTime defaultTime() {
    return QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0), QTimeZone(3600));
}

// A number starting with '+' is stored without it and with type 145; any other number is kept as
// given with type 129. For example "+331" becomes number "331" of type 145. simJson adds the '+'
// back for type 145.
PhonebookEntry entry(const QString& number, const QString& name) {
    PhonebookEntry e;
    e.type = number.startsWith(u'+') ? 145 : 129;
    e.number = number.startsWith(u'+') ? number.mid(1) : number;
    e.name = name;
    return e;
}

// Stores a message (one slot per part) from its scenario description; false when it is invalid.
bool addMessage(SimCard& sim, const QJsonObject& m, int& nextRef, QString* error) {
    // A message without a status counts as REC READ (1). An unknown word makes statusNumber return
    // -1, which rejects the message.
    const int status = statusNumber(m.value(QStringLiteral("status")).toString(QStringLiteral("REC READ")));
    if (status < 0) {
        *error = QStringLiteral("unknown message status ") + m.value(QStringLiteral("status")).toString();
        return false;
    }
    QList<QByteArray> pdus;
    // PDUs come from one of three places. A raw "pdu" is taken as is, in upper case, and must
    // decode. A stored status (2 or 3) builds one submit PDU from "to" and "text". A received
    // status builds deliver PDUs, which may be several parts.
    if (m.contains(QStringLiteral("pdu"))) {
        pdus.append(m.value(QStringLiteral("pdu")).toString().toLatin1().toUpper());
        if (!pdu::decode(pdus.first())) {
            *error = QStringLiteral("invalid PDU ") + pdus.first();
            return false;
        }
    } else if (status >= 2) {
        pdus.append(pdu::submit(m.value(QStringLiteral("to")).toString(), m.value(QStringLiteral("text")).toString()));
    } else {
        // An unparsable "time" gives an invalid QDateTime and is not reported as an error here.
        QDateTime time = defaultTime();
        if (m.contains(QStringLiteral("time")))
            time = QDateTime::fromString(m.value(QStringLiteral("time")).toString(), Qt::ISODate);
        // nextRef is passed once per message and then incremented, so every part of one message
        // gets the same reference and the next message gets the following number.
        pdus = pdu::deliver(sim.smsc, m.value(QStringLiteral("from")).toString(),
                            m.value(QStringLiteral("text")).toString(), time, nextRef++);
    }
    // A positive "index" places the first part in that slot. Any later part, or a missing or
    // non-positive index, takes the lowest free slot, because index is reset to 0 after each
    // insert. Example: index 5 with three parts and slots 1-2 taken gives slots 5, 3 and 4.
    int index = m.value(QStringLiteral("index")).toInt(0);
    for (const QByteArray& p : pdus) {
        if (index <= 0) {
            index = 1;
            while (sim.sms.contains(index)) ++index;
        }
        // When every slot up to smsSize is taken, the free-slot search ends at smsSize+1 and lands
        // here. An explicit index within range goes to insert even if that slot is already used.
        if (index > sim.smsSize) {
            *error = QStringLiteral("message storage full");
            return false;
        }
        sim.sms.insert(index, SmsSlot{status, p});
        index = 0;
    }
    return true;
}

// Size and length limits change only when given. An "entries" key replaces the book's entries, and
// an empty array leaves the book empty.
void readPhonebook(Phonebook& book, const QJsonObject& o) {
    book.size = o.value(QStringLiteral("size")).toInt(book.size);
    book.numberLength = o.value(QStringLiteral("numberLength")).toInt(book.numberLength);
    book.nameLength = o.value(QStringLiteral("nameLength")).toInt(book.nameLength);
    if (!o.contains(QStringLiteral("entries"))) return;
    book.entries.clear();
    int next = 1;
    for (const QJsonValue& v : o.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject e = v.toObject();
        // An entry without "index" follows the previous entry. Unindexed, 5, unindexed gives 1, 5,
        // 6. A repeated index keeps the last entry given for it.
        const int index = e.value(QStringLiteral("index")).toInt(next);
        book.entries.insert(
            index, entry(e.value(QStringLiteral("number")).toString(), e.value(QStringLiteral("name")).toString()));
        next = index + 1;
    }
}

// USSD answers; the replies of a menu are kept under "<code>/<reply>".
void addUssdAnswers(QMap<QString, UssdAnswer>& table, const QJsonArray& answers, const QString& prefix) {
    // Recurses through nested menus. A menu's replies are stored under the parent code plus '/',
    // so reply "1" under "*100#" becomes "*100#/1", and deeper levels extend the path. dcs
    // defaults to 15, and the fourth field is true only when the entry has a non-empty menu.
    for (const QJsonValue& v : answers) {
        const QJsonObject u = v.toObject();
        const QString code = prefix + u.value(QStringLiteral("code")).toString();
        const QJsonArray menu = u.value(QStringLiteral("menu")).toArray();
        table.insert(code,
                     UssdAnswer{u.value(QStringLiteral("answer")).toString(), u.value(QStringLiteral("dcs")).toInt(15),
                                u.value(QStringLiteral("packed")).toBool(), !menu.isEmpty(),
                                u.value(QStringLiteral("silent")).toBool()});
        addUssdAnswers(table, menu, code + u'/');
    }
}

}  // namespace

// Any status outside 0-3 gives an empty string.
QString statusWord(int status) {
    return kStatusWords.value(status);
}

int statusNumber(const QString& word) {
    return int(kStatusWords.indexOf(word));
}

// Fills in several phonebooks, a few entries, two received messages (slot 1 read, slot 2 unread
// and ten minutes later), three operators with the last one forbidden, and one USSD code. Every
// other field keeps the member initialiser of its struct.
ModemSetup defaultSetup() {
    ModemSetup s;
    Phonebook sm{250, 20, 14, {}};
    sm.entries.insert(1, entry(QStringLiteral("+33612345678"), QStringLiteral("Alice")));
    sm.entries.insert(2, entry(QStringLiteral("0612345679"), QStringLiteral("Bob")));
    sm.entries.insert(3, entry(QStringLiteral("+4915112345678"), QStringLiteral("Carol Office")));
    s.sim.phonebooks.insert(QStringLiteral("SM"), sm);
    s.sim.phonebooks.insert(QStringLiteral("FD"), Phonebook{10, 20, 14, {}});
    s.sim.phonebooks[QStringLiteral("FD")].entries.insert(
        1, entry(QStringLiteral("+33612345678"), QStringLiteral("Alice")));
    s.sim.phonebooks.insert(QStringLiteral("ON"), Phonebook{2, 20, 14, {}});
    s.sim.phonebooks[QStringLiteral("ON")].entries.insert(
        1, entry(QStringLiteral("+33600000001"), QStringLiteral("Own number")));
    s.sim.phonebooks.insert(QStringLiteral("LD"), Phonebook{10, 20, 14, {}});
    s.sim.phonebooks.insert(QStringLiteral("RC"), Phonebook{10, 20, 14, {}});
    s.sim.phonebooks.insert(QStringLiteral("MC"), Phonebook{10, 20, 14, {}});
    s.sim.phonebooks[QStringLiteral("MC")].entries.insert(1, entry(QStringLiteral("0612345679"), QString()));
    // Only the first PDU that deliver returns is kept. The message reference is 0 for both default
    // messages.
    s.sim.sms.insert(1, SmsSlot{1, pdu::deliver(s.sim.smsc, QStringLiteral("+33612345678"),
                                                QStringLiteral("Meeting moved to 3pm"), defaultTime(), 0)
                                       .first()});
    s.sim.sms.insert(2, SmsSlot{0, pdu::deliver(s.sim.smsc, QStringLiteral("0612345679"),
                                                QStringLiteral("Can you call me back?"), defaultTime().addSecs(600), 0)
                                       .first()});
    s.network.operators = {
        {QStringLiteral("20801"), QStringLiteral("Orange F"), QStringLiteral("Orange"), false},
        {QStringLiteral("20810"), QStringLiteral("F SFR"), QStringLiteral("SFR"), false},
        {QStringLiteral("20820"), QStringLiteral("F-Bouygues Telecom"), QStringLiteral("BYTEL"), true}};
    s.network.ussd.insert(QStringLiteral("*100#"), UssdAnswer{QStringLiteral("Your balance is 12.50 EUR"), 15});
    return s;
}

std::optional<ModemSetup> parseScenario(const QByteArray& json, QString* error) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    // Anything other than a top-level JSON object is rejected, with the parser's error text.
    if (!doc.isObject()) {
        *error = pe.errorString();
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    // Each read below passes the current default as fallback, so a scenario only lists what
    // differs. A key holding the wrong JSON type also falls back silently, for example "baud":
    // "9600" as a string.
    ModemSetup s = defaultSetup();
    s.imei = root.value(QStringLiteral("imei")).toString(s.imei);
    s.profile.ipr = root.value(QStringLiteral("baud")).toInt(s.profile.ipr);
    s.profile.wind = root.value(QStringLiteral("wind")).toInt(s.profile.wind);
    s.profile.echo = root.value(QStringLiteral("echo")).toBool(s.profile.echo);
    s.device.restartMs = root.value(QStringLiteral("restartMs")).toInt(s.device.restartMs);
    s.device.radio = root.value(QStringLiteral("radio")).toInt(s.device.radio);
    s.device.battery = root.value(QStringLiteral("battery")).toInt(s.device.battery);
    // Only "current" or "old" are accepted. "old" sets oldFirmware, which among other things makes
    // +CPMS report two storages instead of three.
    const QString firmware = root.value(QStringLiteral("firmware")).toString(QStringLiteral("current"));
    if (firmware != QStringLiteral("current") && firmware != QStringLiteral("old")) {
        *error = QStringLiteral("unknown firmware ") + firmware;
        return std::nullopt;
    }
    s.device.oldFirmware = firmware == QStringLiteral("old");

    // A missing "sim" object leaves every SIM field at its default.
    const QJsonObject sim = root.value(QStringLiteral("sim")).toObject();
    SimCard& c = s.sim;
    c.present = sim.value(QStringLiteral("present")).toBool(c.present);
    c.pin = sim.value(QStringLiteral("pin")).toString(c.pin);
    c.puk = sim.value(QStringLiteral("puk")).toString(c.puk);
    c.pin2 = sim.value(QStringLiteral("pin2")).toString(c.pin2);
    c.puk2 = sim.value(QStringLiteral("puk2")).toString(c.puk2);
    c.pinRequest = sim.value(QStringLiteral("pinRequest")).toBool(c.pinRequest);
    c.pinLeft = sim.value(QStringLiteral("pinLeft")).toInt(c.pinLeft);
    c.pukLeft = sim.value(QStringLiteral("pukLeft")).toInt(c.pukLeft);
    // dead is never read from the scenario. It is derived here, so "pukLeft": 0 starts a dead SIM.
    c.dead = c.pukLeft <= 0;
    c.imsi = sim.value(QStringLiteral("imsi")).toString(c.imsi);
    c.smsc = sim.value(QStringLiteral("smsc")).toString(c.smsc);
    c.smsSize = sim.value(QStringLiteral("smsSize")).toInt(c.smsSize);
    c.acm = sim.value(QStringLiteral("acm")).toInt(c.acm);
    // Messages are read after smsc and smsSize, so generated deliver PDUs use the scenario's
    // centre and the scenario's size limit. The first invalid message fails the whole parse.
    if (sim.contains(QStringLiteral("messages"))) {
        c.sms.clear();
        int ref = 1;
        for (const QJsonValue& v : sim.value(QStringLiteral("messages")).toArray()) {
            if (!addMessage(c, v.toObject(), ref, error)) return std::nullopt;
        }
    }
    const QJsonObject books = sim.value(QStringLiteral("phonebooks")).toObject();
    for (auto it = books.begin(); it != books.end(); ++it) {
        // Only the book names defaultSetup creates can be configured. An unknown name fails the
        // parse, and each known book is updated in place.
        if (!c.phonebooks.contains(it.key())) {
            *error = QStringLiteral("unknown phonebook ") + it.key();
            return std::nullopt;
        }
        readPhonebook(c.phonebooks[it.key()], it.value().toObject());
    }

    const QJsonObject net = root.value(QStringLiteral("network")).toObject();
    Network& n = s.network;
    n.creg = net.value(QStringLiteral("registration")).toInt(n.creg);
    n.cgreg = net.value(QStringLiteral("gprs")).toInt(n.cgreg);
    n.rssi = net.value(QStringLiteral("signal")).toInt(n.rssi);
    n.current = net.value(QStringLiteral("operator")).toString(n.current);
    n.scanMs = net.value(QStringLiteral("scanMs")).toInt(n.scanMs);
    n.selectMs = net.value(QStringLiteral("selectMs")).toInt(n.selectMs);
    n.registerMs = net.value(QStringLiteral("registerMs")).toInt(n.registerMs);
    n.farEndAnswerMs = net.value(QStringLiteral("answerMs")).toInt(n.farEndAnswerMs);
    n.noAnswerMs = net.value(QStringLiteral("noAnswerMs")).toInt(n.noAnswerMs);
    // The value must be exactly "NO ANSWER" or "NO CARRIER" after the round trip between QString
    // and QByteArray.
    n.noAnswerResult =
        net.value(QStringLiteral("noAnswerResult")).toString(QString::fromLatin1(n.noAnswerResult)).toLatin1();
    if (n.noAnswerResult != "NO ANSWER" && n.noAnswerResult != "NO CARRIER") {
        *error = QStringLiteral("noAnswerResult is NO ANSWER or NO CARRIER");
        return std::nullopt;
    }
    if (net.contains(QStringLiteral("ussd"))) {
        // A "ussd" key replaces the whole default table, even when the array is empty.
        n.ussd.clear();
        addUssdAnswers(n.ussd, net.value(QStringLiteral("ussd")).toArray(), QString());
    }
    n.reportMs = net.value(QStringLiteral("reportMs")).toInt(n.reportMs);
    n.reportStatus = net.value(QStringLiteral("reportStatus")).toInt(n.reportStatus);
    if (net.contains(QStringLiteral("operators"))) {
        // A listed operator with a missing field gets an empty string or false.
        n.operators.clear();
        for (const QJsonValue& v : net.value(QStringLiteral("operators")).toArray()) {
            const QJsonObject o = v.toObject();
            n.operators.append({o.value(QStringLiteral("numeric")).toString(),
                                o.value(QStringLiteral("long")).toString(), o.value(QStringLiteral("short")).toString(),
                                o.value(QStringLiteral("forbidden")).toBool()});
        }
    }
    return s;
}

QJsonObject pduJson(const QByteArray& p) {
    // The hex is always included. number, text and the [reference, total, sequence] concat array
    // appear only when the PDU decodes, and concat only when concatRef is at least 0.
    QJsonObject o{{QStringLiteral("pdu"), QString::fromLatin1(p)}};
    if (const auto d = pdu::decode(p)) {
        o.insert(QStringLiteral("number"), d->number);
        o.insert(QStringLiteral("text"), d->text);
        if (d->concatRef >= 0) {
            o.insert(QStringLiteral("concat"), QJsonArray{d->concatRef, d->concatTotal, d->concatSeq});
        }
    }
    return o;
}

// Only the counters, centre, size, messages and phonebooks are exported, not the PIN texts or the
// IMSI. Each book lists its size and entries but not its length limits.
QJsonObject simJson(const SimCard& sim) {
    QJsonArray messages;
    for (auto it = sim.sms.begin(); it != sim.sms.end(); ++it) {
        QJsonObject m = pduJson(it->pdu);
        m.insert(QStringLiteral("index"), it.key());
        m.insert(QStringLiteral("status"), statusWord(it->status));
        messages.append(m);
    }
    QJsonObject books;
    for (auto b = sim.phonebooks.begin(); b != sim.phonebooks.end(); ++b) {
        QJsonArray entries;
        for (auto e = b->entries.begin(); e != b->entries.end(); ++e) {
            entries.append(
                QJsonObject{{QStringLiteral("index"), e.key()},
                            {QStringLiteral("number"), (e->type == 145 ? QStringLiteral("+") : QString()) + e->number},
                            {QStringLiteral("type"), e->type},
                            {QStringLiteral("name"), e->name}});
        }
        books.insert(b.key(), QJsonObject{{QStringLiteral("size"), b->size}, {QStringLiteral("entries"), entries}});
    }
    return QJsonObject{{QStringLiteral("pinRequest"), sim.pinRequest},
                       {QStringLiteral("pinLeft"), sim.pinLeft},
                       {QStringLiteral("pukLeft"), sim.pukLeft},
                       {QStringLiteral("dead"), sim.dead},
                       {QStringLiteral("smsc"), sim.smsc},
                       {QStringLiteral("smsSize"), sim.smsSize},
                       {QStringLiteral("messages"), messages},
                       {QStringLiteral("phonebooks"), books},
                       {QStringLiteral("acm"), sim.acm}};
}

}  // namespace dm::sim
