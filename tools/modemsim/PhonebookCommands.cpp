/*
 * Implements the AT phonebook commands and the call-register helpers that the rest of the modem
 * uses. Each command works on the book named by the profile's phonebook setting, which current
 * looks up among the SIM's phonebooks once the SIM gate lets the command through; +CPBS changes
 * that setting. Entries are kept by index with the number stored without '+' and type 145 marking
 * it international, and names pass through the modem's character set both ways. recordCall fills
 * LD, MC and RC by shifting entries down, while +CPBW writes only to SM.
 */
#include "Commands.h"
#include "Modem.h"
#include "Phonebooks.h"

namespace dm::sim {

namespace {

// The books +CPBS may select; its test reply lists the same six.
const QStringList kBooks{QStringLiteral("SM"), QStringLiteral("LD"), QStringLiteral("MC"),
                         QStringLiteral("RC"), QStringLiteral("FD"), QStringLiteral("ON")};
// The only books +WDCP may clear.
const QStringList kCallRegisters{QStringLiteral("LD"), QStringLiteral("MC"), QStringLiteral("RC")};

// A number as written: "+" in front means international whatever the type says.
QString numberText(const PhonebookEntry& e) {
    // Type 145 adds back the '+' that cpbw and recordCall strip before storing.
    return (e.type == 145 ? QStringLiteral("+") : QString()) + e.number;
}

// One listing line after the prefix: the index, the quoted number, the type and the quoted name in
// the selected character set.
QByteArray entryLine(Modem& m, const QByteArray& prefix, int index, const PhonebookEntry& e) {
    return prefix + QByteArray::number(index) + ",\"" + numberText(e).toLatin1() + "\"," + QByteArray::number(e.type) +
           ",\"" + toCharset(m, e.name) + "\"";
}

Phonebook& current(Modem& m) {
    return m.sim().phonebooks[m.profile().phonebook];
}

Reply cpbs(Modem& m, const AtCommand& cmd) {
    if (cmd.kind == AtCommand::Kind::Test) {
        // The test form is answered before the SIM gate, so it works without a SIM.
        return Reply::ok({"+CPBS: (\"SM\",\"LD\",\"MC\",\"RC\",\"FD\",\"ON\")"});
    }
    if (auto gate = m.simGate(false)) return *gate;
    if (cmd.kind == AtCommand::Kind::Read) {
        const Phonebook& b = current(m);
        // Gives the selected book, its count of used entries and its capacity.
        return Reply::ok({"+CPBS: \"" + m.profile().phonebook.toLatin1() + "\"," +
                          QByteArray::number(b.entries.size()) + "," + QByteArray::number(b.size)});
    }
    // The name is upper-cased, so "sm" selects SM; a non-set form or an unquoted argument is
    // refused before the name is checked.
    const QString book = QString::fromLatin1(unquote(cmd.args)).toUpper();
    if (cmd.kind != AtCommand::Kind::Set || !isQuoted(cmd.args)) return Reply::cme(cme::kNotAllowed);
    if (!kBooks.contains(book)) return Reply::cme(cme::kNotSupported);
    m.profile().phonebook = book;
    return Reply::ok();
}

Reply cpbr(Modem& m, const AtCommand& cmd) {
    if (auto gate = m.simGate(false)) return *gate;
    const Phonebook& b = current(m);
    if (cmd.kind == AtCommand::Kind::Test) {
        return Reply::ok({"+CPBR: (1-" + QByteArray::number(b.size) + ")," + QByteArray::number(b.numberLength) + "," +
                          QByteArray::number(b.nameLength)});
    }
    const QList<QByteArray> a = splitArgs(cmd.args);
    const auto first = toInt(a.value(0));
    // A single index reads just that slot, and the range must lie within 1 to size.
    const auto last = a.size() > 1 ? toInt(a[1]) : first;
    if (cmd.kind != AtCommand::Kind::Set || a.size() > 2 || !first || !last) return Reply::cme(cme::kNotAllowed);
    if (*first < 1 || *last < *first || *last > b.size) return Reply::cme(cme::kInvalidIndex);
    Reply r = Reply::ok();
    // Only filled slots are listed, so a range with no entries answers a bare OK.
    for (auto it = b.entries.lowerBound(*first); it != b.entries.end() && it.key() <= *last; ++it) {
        r.info.append(entryLine(m, "+CPBR: ", it.key(), *it));
    }
    return r;
}

Reply cpbw(Modem& m, const AtCommand& cmd) {
    if (auto gate = m.simGate(false)) return *gate;
    Phonebook& b = current(m);
    if (cmd.kind == AtCommand::Kind::Test) {
        return Reply::ok({"+CPBW: (1-" + QByteArray::number(b.size) + ")," + QByteArray::number(b.numberLength) +
                          ",(129,145)," + QByteArray::number(b.nameLength)});
    }
    const QList<QByteArray> a = splitArgs(cmd.args);
    if (cmd.kind != AtCommand::Kind::Set || a.isEmpty()) return Reply::cme(cme::kNotAllowed);
    std::optional<int> index;
    // An empty first argument leaves the index unset, which means the first free slot when
    // writing.
    if (!a[0].isEmpty()) {
        index = toInt(a[0]);
        if (!index) return Reply::cme(cme::kNotAllowed);
        if (*index < 1 || *index > b.size) return Reply::cme(cme::kInvalidIndex);
    }
    // An index alone deletes that slot in whichever book is selected, and deleting an empty slot
    // still succeeds.
    if (a.size() == 1) {
        if (!index) return Reply::cme(cme::kNotAllowed);
        b.entries.remove(*index);
        return Reply::ok();
    }
    // Only the SIM phonebook is written by command: the modem keeps the call registers itself.
    if (m.profile().phonebook != QStringLiteral("SM")) return Reply::cme(cme::kNotAllowed);
    if (!isQuoted(a[1]) || (a.size() > 3 && !isQuoted(a[3])) || a.size() > 4) return Reply::cme(cme::kNotAllowed);
    const QString number = QString::fromLatin1(unquote(a[1]));
    // Without a type, a leading '+' gives 145 and anything else 129; a given type must lie from
    // 128 to 255.
    const auto type =
        a.size() > 2 && !a[2].isEmpty() ? toInt(a[2]) : std::optional<int>(number.startsWith(u'+') ? 145 : 129);
    const auto name = fromCharset(m, a.size() > 3 ? unquote(a[3]) : QByteArray());
    if (!type || *type < 128 || *type > 255 || !name) return Reply::cme(cme::kNotAllowed);
    if (!isDialNumber(number)) return Reply::cme(cme::kInvalidDialString);
    PhonebookEntry e;
    e.number = number.startsWith(u'+') ? number.mid(1) : number;
    // A '+' forces type 145 whatever type was given, and the length limit applies to the digits
    // without it.
    e.type = number.startsWith(u'+') ? 145 : *type;
    e.name = *name;
    if (e.number.size() > b.numberLength) return Reply::cme(cme::kDialStringTooLong);
    if (e.name.size() > b.nameLength) return Reply::cme(cme::kTextTooLong);
    // With no index given, the lowest empty slot from 1 to size is taken; a full book gives memory
    // full.
    if (!index) {
        for (int i = 1; i <= b.size && !index; ++i) {
            if (!b.entries.contains(i)) index = i;
        }
        if (!index) return Reply::cme(cme::kMemoryFull);
    }
    // Writing to an index that already holds an entry replaces that entry.
    b.entries.insert(*index, e);
    return Reply::ok();
}

Reply cpbf(Modem& m, const AtCommand& cmd) {
    if (auto gate = m.simGate(false)) return *gate;
    const Phonebook& b = current(m);
    if (cmd.kind == AtCommand::Kind::Test) {
        return Reply::ok({"+CPBF: " + QByteArray::number(b.numberLength) + "," + QByteArray::number(b.nameLength)});
    }
    const auto wanted = fromCharset(m, unquote(cmd.args));
    // The match is a case-insensitive prefix of the name, so an empty text matches every entry; no
    // match gives not found rather than an empty OK.
    if (cmd.kind != AtCommand::Kind::Set || !isQuoted(cmd.args) || !wanted) return Reply::cme(cme::kNotAllowed);
    Reply r = Reply::ok();
    for (auto it = b.entries.begin(); it != b.entries.end(); ++it) {
        if (it->name.startsWith(*wanted, Qt::CaseInsensitive)) r.info.append(entryLine(m, "+CPBF: ", it.key(), *it));
    }
    return r.info.isEmpty() ? Reply::cme(cme::kNotFound) : r;
}

Reply wdcp(Modem& m, const AtCommand& cmd) {
    // The test form comes before the SIM gate, as in cpbs.
    if (cmd.kind == AtCommand::Kind::Test) return Reply::ok({"+WDCP: (\"LD\",\"MC\",\"RC\")"});
    if (auto gate = m.simGate(false)) return *gate;
    const QString book = QString::fromLatin1(unquote(cmd.args)).toUpper();
    if (cmd.kind != AtCommand::Kind::Set || !isQuoted(cmd.args) || !kCallRegisters.contains(book)) {
        return Reply::cme(cme::kNotAllowed);
    }
    // Only the entries go; the book's size and limits stay as they are.
    m.sim().phonebooks[book].entries.clear();
    return Reply::ok();
}

}  // namespace

namespace phonebooks {

// Compares against the stored digits, so "+49..." and "49..." find the same entry, and the first
// match in index order wins.
QString nameOf(const SimCard& sim, const QString& number) {
    const QString digits = number.startsWith(u'+') ? number.mid(1) : number;
    for (const PhonebookEntry& e : sim.phonebooks.value(QStringLiteral("SM")).entries) {
        if (e.number == digits) return e.name;
    }
    return {};
}

// Entries below size move one index down and the entry at size is dropped, with gaps kept as gaps.
// With size 10, slots 1 to 9 become 2 to 10, slot 10 is lost and the new call goes to 1; a book of
// size 0 ends up empty.
void recordCall(SimCard& sim, const QString& book, const QString& number) {
    Phonebook& b = sim.phonebooks[book];
    QMap<int, PhonebookEntry> shifted;
    for (auto it = b.entries.begin(); it != b.entries.end(); ++it) {
        if (it.key() < b.size) shifted.insert(it.key() + 1, *it);
    }
    PhonebookEntry e;
    e.type = number.startsWith(u'+') ? 145 : 129;
    e.number = number.startsWith(u'+') ? number.mid(1) : number;
    e.name = nameOf(sim, number);
    if (b.size > 0) shifted.insert(1, e);
    b.entries = shifted;
}

}  // namespace phonebooks

// Adds the five handlers to the table under their command names.
void addPhonebookCommands(CommandTable& t) {
    t["+CPBS"] = cpbs;
    t["+CPBR"] = cpbr;
    t["+CPBW"] = cpbw;
    t["+CPBF"] = cpbf;
    t["+WDCP"] = wdcp;
}

}  // namespace dm::sim
