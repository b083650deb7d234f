#pragma once

#include "SMSRecord.h"
#include "platform/Deskmate.h"

namespace dm {

// Adds a message to the list of its box: a SIM message to the SIM list of its status's box, a
// PC message to tblSMS. An unknown status or box is shown and nothing is added.
bool Global_AddToSMSList(Deskmate& ctx, SMSRecord record);

// Saves a text to the PC box of its status, numbered and dated now. The box argument is kept
// for the callers; the status decides the box.
bool Global_PrepareSaveSMSToList(Deskmate& ctx, const QString& text, const QString& box, const QString& status,
                                 const QString& cardId, const QString& phoneNo);

}  // namespace dm
