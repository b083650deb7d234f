#pragma once

#include <QString>
#include <optional>

namespace dm {

// A "+CUSD:" report: what the network answered to a service code, or said by itself.
struct UssdReport {
    int status = 0;  // 0 done, 1 the network waits for a reply, 2 ended by the network, 4 not supported, 5 time-out
    QString text;    // decoded
    int dcs = -1;    // the data coding scheme given with the text, -1 without one
};

// The report in `unit` (the code and its text, which may run over several lines).
std::optional<UssdReport> parseUssdReport(const QString& unit);

// The text of a report as its coding scheme says: UCS2 in hexadecimal, GSM 7-bit packed in
// hexadecimal or as plain text, whichever the chipset gave.
QString decodeUssdText(const QString& raw, int dcs);

// What the dial box sends as a service code instead of dialling: a number that ends in "#".
bool isServiceCode(const QString& typed);

}  // namespace dm
