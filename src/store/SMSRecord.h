#pragma once

#include <QString>

namespace dm {

// One message of a box, SIM or PC. For a SIM message SMSText is the decoded text and SMSRawdata
// the undecoded user data; for a PC message SMSText is the stored form (see SmsStoredText.h).
struct SMSRecord {
    QString SMSid;       // SIM storage index, or the PC message number
    QString SMSLoc;      // "SIM" or "PC"
    QString SMSBoxType;  // "IBX", "OBX", "DFT" or "F" + folder number
    QString SMSStatus;   // "REC UNREAD", "REC READ", "STO SENT", "STO UNSENT"
    QString SMSPhoneNo;
    QString SMSName;
    QString SMSDateTime;
    QString SMSText;
    QString SMSDispText;  // first line of the decoded text
    QString SMSCardID;
    QString SMSGroupID;
    QString SMSLastUpdtDate;
    QString SMSLanguage;
    QString SMSRawdata;
    QString SMSEncoding;  // "00" or "08"
};

// Box of a message by its status; empty for a status outside the four.
QString smsBoxForStatus(const QString& status);
// Status text key shown for a status; empty for an unknown status.
QString smsStatusTextKey(const QString& status);
// The text up to its first carriage return or line feed.
QString smsFirstLine(const QString& text);

}  // namespace dm
