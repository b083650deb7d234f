/*
 * Adds messages to a box. The box comes from the status through smsBoxForStatus; SIM messages go
 * to that box's in-memory list held in the context, and others are inserted into tblSMS through
 * clsWMSMS. Global_PrepareSaveSMSToList builds such a PC record with the next ID and the current
 * time.
 */
#include "GlobalSMS.h"

#include "clsWMDBConnect.h"
#include "clsWMSMS.h"
#include "platform/Clock.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

namespace dm {

namespace {

void showInvalid(Deskmate& ctx, const QString& key, const QString& value) {
    gFunct_DispMsg(ctx, Get_Text(ctx, key) + QStringLiteral("  (") + value + u')', Prompter::Exclamation, 1);
}

// Only IBX, OBX and DFT have SIM lists; any other box gives null, which the caller reports as an
// invalid list.
std::shared_ptr<clsWMSMS> simListOf(Deskmate& ctx, const QString& box) {
    if (box == QLatin1String("IBX")) return ctx.gclsSMSInbox;
    if (box == QLatin1String("OBX")) return ctx.gclsSMSOutbox;
    if (box == QLatin1String("DFT")) return ctx.gclsSMSDraft;
    return nullptr;
}

}  // namespace

bool Global_AddToSMSList(Deskmate& ctx, SMSRecord record) {
    record.SMSBoxType = smsBoxForStatus(record.SMSStatus);
    if (record.SMSBoxType.isEmpty()) {
        showInvalid(ctx, QStringLiteral("MBOX_INVALID_SMS_STATUS"), record.SMSStatus);
        return false;
    }
    if (record.SMSLoc == QLatin1String("SIM")) {
        auto list = simListOf(ctx, record.SMSBoxType);
        if (!list) {
            showInvalid(ctx, QStringLiteral("MBOX_INVALID_LIST_TITLE"), record.SMSBoxType);
            return false;
        }
        list->append(record);
        return true;
    }
    return clsWMSMS(ctx).InsertDB(record);
}

bool Global_PrepareSaveSMSToList(Deskmate& ctx, const QString& text, const QString&, const QString& status,
                                 const QString& cardId, const QString& phoneNo) {
    SMSRecord r;
    r.SMSLoc = QStringLiteral("PC");
    // The ID is read from GetNextID for location PC before the record is inserted.
    r.SMSid = QString::number(clsWMSMS(ctx).GetNextID(r.SMSLoc));
    r.SMSStatus = status;
    r.SMSPhoneNo = phoneNo;
    // The local clock time is stored as text in yy/MM/dd HH:mm:ss form, while SMSLastUpdtDate
    // comes from the database's current date.
    r.SMSDateTime = ctx.clock->now().toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
    r.SMSText = text;
    r.SMSCardID = cardId;
    r.SMSLastUpdtDate = ctx.db->GetCurrentDate();
    return Global_AddToSMSList(ctx, r);
}

}  // namespace dm
