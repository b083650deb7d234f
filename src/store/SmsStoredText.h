#pragma once

#include "platform/Deskmate.h"

#include <QString>

namespace dm {

// Forms of SMSText for messages kept on the PC (tblSMS):
//   sent, saved or filed:      <user data hex>----<coding "00"|"08">--<characters>
//   moved off the SIM unread:  <user data hex>----<alphabet mark "0"|"80">
QString smsStoredText(const QString& userDataHex, const QString& coding, int characters);
QString smsMovedText(const QString& userDataHex, int16_t alphabet);

// The text of a stored form; a text in neither form comes back as it is.
QString smsStoredTextDecode(const Deskmate& ctx, const QString& stored);
// "08" when the stored form holds UCS2, else "00".
QString smsStoredCoding(const QString& stored);

}  // namespace dm
