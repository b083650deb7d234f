#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace dm {

// Pure parsers of the modem's call replies.

// One "+CLCC:" line: index, direction, state (0 active, 1 held, ...), mode, multiparty,
// number and type, and the name when the modem gives one.
struct ListedCall {
    QString index;
    int state = -1;
    QString number;
    QString name;
};
QList<ListedCall> parseCallList(const QString& reply);

int countCalls(const QList<ListedCall>& calls, int state);  // state -1: every call
// The numbers (or names) of the calls in a state, joined by ", ".
QString callNumbers(const QList<ListedCall>& calls, int state);
QString callNames(const QList<ListedCall>& calls, int state);

// "Active Call: a, Held Call: h", "In conversation with a", "Call on hold : h" or "".
QString callStatusText(const QList<ListedCall>& calls);

// The caller of a "+CLIP:" or "+CCWA:" indication: the first quoted text of the line is the
// number, a later quoted text the name (in the SIM's coding).
struct CallerIdentity {
    QString number;
    QString name;
};
std::optional<CallerIdentity> parseCallerIdentity(const QString& reply, const QString& prefix);

// The text after "<tag>," up to CR LF ("+WIND: 6,1\r\n" -> "1"); nullopt without the tag.
std::optional<QString> windIndex(const QString& reply, const QString& tag);

// The number the modem reports dialling: the text after the first CR LF up to ";", when that
// is a number; empty otherwise.
QString echoedDialNumber(const QString& reply);

// Settings replies.
QString parseCallMeter(const QString& reply);    // "+CACM: \"000123\"" -> "000123"
QString parseSpeakerGain(const QString& reply);  // "+VGR: 64\r\n" -> "64"
QString dataRateText(const QString& reply);      // "+CBST: 7,0,1" -> "9600 bps"

}  // namespace dm
