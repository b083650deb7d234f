#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace dm {

// Pure parsers of the modem's phonebook replies.

// The highest index of each storage and the SIM's field lengths, from the replies to
// AT+CPBS="LD";+CPBR=?;+CPBS="RC";+CPBR=?;+CPBS="MC";+CPBR=?;+CPBS="SM";+CPBR=? in that order.
struct PhonebookSizes {
    int16_t lastDialled = 0;
    int16_t received = 0;
    int16_t missed = 0;
    int16_t sim = 0;
    int16_t maxNumberLen = 0;
    int16_t maxNameLen = 0;
};
std::optional<PhonebookSizes> parsePhonebookSizes(const QString& reply);

// A bare "OK" (the answer to AT+CPBS=<storage>): nothing but blanks before it.
bool isPlainAcknowledgement(const QString& reply);

// One "+CPBR:" entry, with the quotes taken off the number and the name; the name is still
// in the SIM's coding.
struct PhoneEntry {
    QString index;
    QString number;
    QString type;
    QString name;
};
// Every entry of a listing. The name runs to the end of its line, so it may hold commas.
// nullopt when an entry lacks a delimiter; entries before it are in `parsed`.
std::optional<QList<PhoneEntry>> parsePhoneEntries(const QString& reply, QList<PhoneEntry>* parsed = nullptr);

// The index of the first "+CPBF:" entry of a find reply, 0 when none. With `exact`, only an
// entry whose name equals `name` counts (a find matches names that begin with the text).
int16_t parseFindReply(const QString& reply, const QString& name, bool exact);

// Leading decimal digits of a text, as the modem's numeric fields are read: " 14\r\nOK" -> 14.
int16_t leadingNumber(const QString& text);

}  // namespace dm
