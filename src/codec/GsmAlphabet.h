#pragma once

#include "platform/Deskmate.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <cstdint>

namespace dm {

// The GSM 7-bit default alphabet and its extension table (3GPP TS 23.038) in Unicode.
// Septet strings hold one character per septet, its code being the septet value.

constexpr char16_t kGsmEscape = 0x1B;

// The septet of c in the default alphabet (0..127), 0x100 | septet for a character of the
// extension table (sent as escape + septet), or -1 when the alphabet has no such character.
int gsmCodeOf(char16_t c);

// The character of a septet of the default alphabet.
char16_t gsmCharOf(uint8_t septet);

// True when every character of text can be sent in 7-bit.
bool isGsmText(QStringView text);
// Septets that text takes in 7-bit: an extension character counts two.
qsizetype gsmSeptetCount(QStringView text);

// Septets to text: an escape joins the next septet (an unknown pair shows the main-table
// character, as 23.038 asks; a trailing escape shows a space).
QString tz_gsm_to_text(const QString& septets);
void appendGsmText(QString& out, const uint8_t* septets, qsizetype count);
// Text to septets; an extension character becomes escape + septet. A character outside the
// alphabet becomes "?" (the encoder sends such texts as UCS2, so only direct callers see it).
QString tz_text_to_gsm(const QString& text);

// Standard 7-bit packing, least significant bit first.
QString tz_pdu_septet_to_octet(const QString& septets);
void appendPackedSeptets(QString& outHex, const uint8_t* septets, qsizetype count);

using Septets = QVarLengthArray<uint8_t, 192>;
// Unpacks hexadecimal octets: n octets give ceil(8n/7) septets (six octets give seven, the
// seventh holding the last six bits). Stops at the first character that is not hexadecimal
// and reports it through error; what was built so far is kept.
void unpackSeptets(QStringView hex, Septets& out, QString* error = nullptr);
QString tz_pdu_octet_to_septet(const QString& hex, QString* error = nullptr);
// The same, writing an error to the event trace.
QString tz_pdu_octet_to_septet(const Deskmate& ctx, const QString& hex);

}  // namespace dm
