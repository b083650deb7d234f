#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace dm {

// Pure readers of the modem's replies. Positions count from 1 and 0 means "not found", as the
// response routines compare them.

int instr(const QString& text, const QString& needle, int from = 1);

// The numeric code of a "+CME ERROR:" or "+CMS ERROR:" result in a reply sent under the header,
// 0 when there is none. Only a result near the start of the reply counts (a message text may
// quote an error further in), except after "AT+CMGS", whose reply starts with the prompt and
// the echoed message. nullopt when the code is not ended by a line end (a reply cut short).
std::optional<int16_t> parseErrorCode(const QString& reply, const QString& header);

// The error code of a PIN answer: the number after " ERROR" and its colon, up to the line end.
// nullopt when the reply holds no " ERROR".
std::optional<int16_t> parseSimLockError(const QString& reply);
// The SIM state after "+CPIN:" up to the line end, trimmed; nullopt without "+CPIN:".
std::optional<QString> parseSimState(const QString& reply);
// The "+CPIN:" line of a reply (up to the next CR), empty when there is none.
QString cpinLine(const QString& reply);
// Exactly four (a PIN) or eight (a PUK) digits.
bool isValidPin(const QString& text, int length = 4);

// "+CREG: 0,0" .. "+CREG: 0,5"; "+CREG: 0,4" (unknown) when the reply holds none.
QString parseRegistration(const QString& reply);
// -1 registered, 1 searching, 0 not registered or denied; nullopt when the reply says none of
// these (the caller then looks for a modem error).
std::optional<int16_t> parseGprsRegistration(const QString& reply);

struct OperatorAnswer {
    int16_t mode = 0;
    QString name;  // empty without an operator field; a numeric code when numeric is set
    bool numeric = false;
};
// The selection mode and operator of a "+COPS:" answer; nullopt without "+COPS:".
std::optional<OperatorAnswer> parseOperator(const QString& reply);
// The names some networks send that the program shows differently.
QString convertOperatorName(const QString& name);
// The text between the first two double quotes of a "+WOPN:" answer, empty without "+WOPN:".
QString parseOperatorLongName(const QString& reply);

struct NetworkOperator {
    QString status;
    QString longName;
    QString shortName;
    QString code;
    bool operator==(const NetworkOperator&) const = default;
};
// The operator groups of an "AT+COPS=?" answer. The list ends at the first group that is not an
// operator (the supported modes and formats follow an empty field). Returns false when a group
// has no closing bracket; the groups before it are still in the list.
bool parseOperatorList(const QString& reply, QList<NetworkOperator>& operators);

// The value of a "+CSQ:" report found at position p, up to its comma; nullopt without a comma.
std::optional<QString> parseSignalValue(const QString& reply, int p);
// The number after the comma of a "+CLIP:" answer found at position p, up to the line end.
std::optional<int16_t> parseClipProvision(const QString& reply, int p);

}  // namespace dm
