#pragma once

#include "platform/Deskmate.h"

#include <QString>

namespace dm {

// Forms of SMSText for messages kept on the PC (tblSMS):
//   sent, saved or filed:      <user data hex>----<coding "00"|"08">--<characters>
//   moved off the SIM unread:  <user data hex>----<alphabet mark "0"|"80">
QString smsStoredText(const QString& userDataHex, const QString& coding, int characters);
QString smsMovedText(const QString& userDataHex, int16_t alphabet);
// The stored form of a text written on the PC (a draft, a message filed into a folder): UCS2
// through the language's code page, or, for plain text and languages without one, the user
// data of one 7-bit message (UCS2 when the GSM alphabet lacks a character). Counts the
// characters of the trimmed text.
QString smsComposedText(const Deskmate& ctx, const QString& text);

// The text of a stored form; a text in neither form comes back as it is.
QString smsStoredTextDecode(const Deskmate& ctx, const QString& stored);
// "08" when the stored form holds UCS2, else "00".
QString smsStoredCoding(const QString& stored);

}  // namespace dm
