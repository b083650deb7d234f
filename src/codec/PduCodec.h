#pragma once

#include "codec/PDU_MSG.h"
#include "platform/Deskmate.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace dm {

// Decodes a PDU as the modem lists it (service centre address first). The layout follows the
// message type of the first octet: SMS-DELIVER, SMS-SUBMIT (a draft or sent message stored on
// the SIM) or SMS-STATUS-REPORT. A field that is not hexadecimal is skipped and described in
// errors ("<description>.<the two characters>"); the other fields are still read.
PDU_MSG decodePdu(QStringView pdu, QStringList* errors = nullptr);
// The same, showing each field error in a message box.
PDU_MSG tz_pdu_decode(const Deskmate& ctx, const QString& pdu);

// The text of a decoded message's user data. 7-bit text is read through the GSM alphabet,
// UCS2 through the code page detected for it (handed back in codePage; Chinese of either kind
// resolves by the language). A user data header never shows as text: a concatenation header
// is replaced by the seven characters "0000000" that the joining of parts drops, any other
// header is left out. 8-bit and reserved alphabets come back as their hexadecimal.
QString userDataToText(const Deskmate& ctx, int16_t alphabet, QStringView userDataHex, int dataLength, bool hasHeader,
                       int32_t& codePage);
QString tz_pdu_text(const Deskmate& ctx, const PDU_MSG& msg, int32_t& codePage);

// Builds an SMS-SUBMIT for AT+CMGS. header is a user data header in hexadecimal or empty (for
// 7-bit the concatenation header may carry a trailing "00" fill octet). The result is
// "=<TPDU length>\r<PDU>\x1A----<user data>----<coding scheme>".
QString tz_pdu_encode(const Deskmate& ctx, const QString& number, const QString& message, const QString& header,
                      int32_t& codePage, int16_t& forceUcs2);

QString tz_swap_semi_octets(const QString& digits);
// YYMMDDhhmmsszz (already swapped) -> "DD/MM/YY, hh:mm:ss".
QString tz_format_timestamp(const QString& digits);
// True when a character lies beyond the single-byte ASCII range of the language's code page
// (every code page of the program has the euro sign at 0x80, which does not count).
bool tz_has_extended_chars(const QString& text);
// True when the text must travel as UCS2: a character outside the GSM alphabet, or, in the
// Chinese, Thai and Hebrew languages, any extended character.
bool tz_needs_ucs2(const Deskmate& ctx, const QString& text);

}  // namespace dm
