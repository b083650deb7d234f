/*
 * Keeps one message list in m_records, filled either by QueryToArray from TblSMS or by append for
 * SIM messages, and maps message IDs to positions by a linear search in GetLocalIndex.
 * Concatenated SIM messages stay one record per stored part. storedParts turns the records into
 * StoredPart entries for the tz_ helpers, which join a message's text at its first part and give
 * the part numbers behind an ID. The DB methods write single rows of TblSMS through Deskmate::db,
 * binding numeric IDs with numberOrNull and reporting failures through dbFailed. Text lookups
 * prefer the in-memory record and fall back to a query by ID.
 */
#include "clsWMSMS.h"

#include "ContactLookup.h"
#include "Recordset.h"
#include "SmsStoredText.h"
#include "SqlStatement.h"
#include "clsWMDBConnect.h"
#include "codec/Concat.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

namespace dm {

int16_t clsWMSMS::GetLocalIndex(const QString& id) const {
    // Linear scan from the start, so with duplicate IDs the first record wins and later ones
    // cannot be found.
    for (int k = 0; k < m_records.size(); ++k)
        if (m_records[k].SMSid == id) return static_cast<int16_t>(k);
    return -1;
}

QList<StoredPart> clsWMSMS::storedParts() const {
    QList<StoredPart> parts;
    parts.reserve(m_records.size());
    // The ID is passed as a number; an ID that is not numeric becomes 0, as QString::toInt gives
    // on failure.
    for (const SMSRecord& r : m_records) parts.append({r.SMSPhoneNo, r.SMSRawdata, r.SMSText, r.SMSid.toInt()});
    return parts;
}

QString clsWMSMS::JoinedText(int k) const {
    return tz_joined_text(storedParts(), k);
}

QStringList clsWMSMS::GetSMSIds(const QString& id) const {
    const int k = GetLocalIndex(id);
    // An ID not in the list still yields itself, so a caller working through the returned IDs also
    // covers a message that is only in the database.
    if (k < 0) return {id};
    QStringList ids;
    // Each index that tz_part_indexes returns for entry k becomes one ID string.
    for (int index : tz_part_indexes(storedParts(), k)) ids << QString::number(index);
    return ids;
}

bool clsWMSMS::LoadToSMSList(QList<SMSListItem>& items, bool clear) const {
    if (clear) items.clear();
    // The parts are built once before the loop; calling JoinedText for each row would rebuild them
    // for every record.
    const QList<StoredPart> parts = storedParts();
    // A box holds many messages of the same few parties.
    NamesByNumber nameOf(m_ctx);
    for (int k = 0; k < m_records.size(); ++k) {
        const QString joined = tz_joined_text(parts, k);
        // Later parts of a concatenated message join to empty, so they get no row of their own.
        if (joined.isEmpty()) continue;
        const SMSRecord& r = m_records[k];
        SMSListItem item;
        item.statusText = Get_Text(m_ctx, smsStatusTextKey(r.SMSStatus));
        item.party = r.SMSName.isEmpty() ? nameOf(r.SMSPhoneNo) : r.SMSName;
        item.dateTime = r.SMSDateTime;
        // A joined message shows the start of its whole text, not of its first part.
        item.message = joined == r.SMSText ? r.SMSDispText : smsFirstLine(joined);
        item.index = r.SMSid;
        item.loc = r.SMSLoc;
        // Only the exact stored status "REC UNREAD" is shown bold.
        item.bold = r.SMSStatus == QLatin1String("REC UNREAD");
        items.append(item);
    }
    return true;
}

bool clsWMSMS::ChgStatusSMSToRead(const QString& id, int16_t& index) {
    index = GetLocalIndex(id);
    if (index < 0) return false;
    SMSRecord& r = m_records[index];
    // Only the record in memory changes, and any status other than "REC UNREAD" is left as it is;
    // index is set and true returned either way.
    if (r.SMSStatus == QLatin1String("REC UNREAD")) r.SMSStatus = QStringLiteral("REC READ");
    return true;
}

bool clsWMSMS::DeleteSMS(const QString& id) {
    const int k = GetLocalIndex(id);
    if (k < 0) return false;
    // Removes only the record in memory; DeleteDB removes the row from the table.
    m_records.removeAt(k);
    return true;
}

namespace {

// Binds an ID as an integer so it compares with the numeric column; text that is not a whole
// number, including an empty string, binds as NULL, which in a WHERE clause matches no row.
QVariant numberOrNull(const QString& text) {
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

}  // namespace

bool clsWMSMS::dbFailed(const QString& routine, const QString& textKey) {
    gFunct_ErrorReport(m_ctx, QStringLiteral("clsWMSMS"), routine, m_ctx.db->lastError());
    if (!textKey.isEmpty()) gFunct_DispMsg(m_ctx, Get_Text(m_ctx, textKey), Prompter::Critical, 1);
    return false;
}

bool clsWMSMS::QueryToArray(const QString& box) {
    // Cleared first, so a failed query leaves an empty list.
    m_records.clear();
    // A box may hold thousands of messages: the rows are read straight into the records, with
    // each column found by name once, not through a recordset's snapshot.
    // SMSID breaks ties between messages saved in the same second.
    auto rows = m_ctx.db->QueryRows(
        QStringLiteral("SELECT * FROM TblSMS WHERE SMSBoxType = ? Order By SMSDateTime, SMSID"), {box});
    if (!rows) return dbFailed(QStringLiteral("QueryToArray"));
    // A column missing from the result gives a negative index, which field then reads as empty.
    const auto column = [&](const char* name) { return rows->columnIndex(QLatin1String(name)); };
    const int id = column("SMSID"), loc = column("SMSLoc"), boxType = column("SMSBoxType"),
              status = column("SMSStatus"), phoneNo = column("SMSPhoneNo"), name = column("SMSName"),
              dateTime = column("SMSDateTime"), text = column("SMSText"), cardId = column("SMSCardID"),
              groupId = column("GroupID"), lastUpdt = column("SMSLastUpdtDate");
    // As gFunct_CheckNull reads a field: a null or missing one is empty, the rest trimmed.
    const auto field = [&](int c) { return c < 0 ? QString() : rows->text(c).trimmed(); };
    while (rows->next()) {
        SMSRecord& r = m_records.emplace_back();
        r.SMSid = field(id);
        r.SMSLoc = field(loc);
        r.SMSBoxType = field(boxType);
        r.SMSStatus = field(status);
        r.SMSPhoneNo = field(phoneNo);
        r.SMSName = field(name);
        r.SMSDateTime = field(dateTime);
        // SMSText is kept untrimmed, unlike the other fields, because smsStoredTextDecode and
        // smsStoredCoding read it as stored.
        if (text >= 0) r.SMSText = rows->text(text);
        r.SMSDispText = smsFirstLine(smsStoredTextDecode(m_ctx, r.SMSText));
        r.SMSCardID = field(cardId);
        r.SMSGroupID = field(groupId);
        r.SMSLastUpdtDate = field(lastUpdt);
        r.SMSEncoding = smsStoredCoding(r.SMSText);
    }
    // next() false with done() true means the last row was read; otherwise a step failed and the
    // partial list is dropped.
    if (rows->done()) return true;
    m_records.clear();
    gFunct_ErrorReport(m_ctx, QStringLiteral("clsWMSMS"), QStringLiteral("QueryToArray"), rows->error());
    return false;
}

bool clsWMSMS::DeleteDB(const QString& id, const QString& location) {
    // A delete that matches no row returns 0 and still counts as success; only an error fails.
    if (m_ctx.db->ExecuteSQL(QStringLiteral("Delete FROM TblSMS WHERE SMSID = ? AND SMSLoc = ?"),
                             {numberOrNull(id), location}) < 0)
        return dbFailed(QStringLiteral("DeleteDB"), QStringLiteral("MSG_DELETE_DB_FAILED"));
    return true;
}

bool clsWMSMS::UpdateDB(const SMSRecord& r) {
    const int16_t rows = m_ctx.db->ExecuteSQL(
        QStringLiteral("UPDATE TblSMS SET SMSBoxType = ?, SMSStatus = ?, SMSPhoneNo = ?, SMSName = ?, "
                       "SMSDateTime = ?, SMSText = ?, SMSCardID = ?, GroupID = ?, SMSLastUpdtDate = ? "
                       "WHERE SMSID = ? AND SMSLoc = ?"),
        {r.SMSBoxType, r.SMSStatus, r.SMSPhoneNo, r.SMSName, r.SMSDateTime, r.SMSText, r.SMSCardID,
         numberOrNull(r.SMSGroupID), m_ctx.db->GetCurrentDate(), numberOrNull(r.SMSid), r.SMSLoc});
    // Unlike DeleteDB, zero rows is a failure here: no message with this ID and location was in
    // the table.
    if (rows <= 0) return dbFailed(QStringLiteral("UpdateDB"), QStringLiteral("MSG_UPDATE_DB_FAILED"));
    return true;
}

bool clsWMSMS::InsertDB(const SMSRecord& r) {
    const int16_t rows = m_ctx.db->ExecuteSQL(
        QStringLiteral("INSERT INTO TblSMS (SMSID, SMSLoc, SMSBoxType, SMSStatus, SMSPhoneNo, SMSName, SMSDateTime, "
                       "SMSText, SMSCardID, GroupID, SMSLastUpdtDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {numberOrNull(r.SMSid), r.SMSLoc, r.SMSBoxType, r.SMSStatus, r.SMSPhoneNo, r.SMSName, r.SMSDateTime, r.SMSText,
         r.SMSCardID, numberOrNull(r.SMSGroupID), m_ctx.db->GetCurrentDate()});
    // Exactly one new row must result.
    if (rows != 1) return dbFailed(QStringLiteral("InsertDB"), QStringLiteral("MSG_INSERT_DB_FAILED"));
    return true;
}

int32_t clsWMSMS::GetNextID(const QString& location) {
    auto rs =
        m_ctx.db->QueryRecordset(QStringLiteral("SELECT MAX(SMSID) AS MaxID FROM TblSMS WHERE SMSLoc = ?"), {location});
    if (!rs) {
        dbFailed(QStringLiteral("GetNextID"));
        return 1;
    }
    // MAX over no rows is NULL, which toInt reads as 0, so the first message at a location gets 1;
    // a maximum of 41 gives 42. After a query error 1 is returned as well, once the error is
    // reported.
    return rs->Fields(QStringLiteral("MaxID")).toInt() + 1;
}

QString clsWMSMS::GetSMSText(const QString& id) {
    const int k = GetLocalIndex(id);
    // A PC message is stored whole and only needs decoding; a SIM message is joined from its
    // parts, so a later part gives empty text.
    if (k >= 0)
        return m_records[k].SMSLoc == QLatin1String("PC") ? smsStoredTextDecode(m_ctx, m_records[k].SMSText)
                                                          : JoinedText(k);
    // Not in the list: looked up by ID alone, across every location and box, and the first row's
    // text is decoded.
    auto rs = m_ctx.db->QueryRecordset(QStringLiteral("select * from tblSMS where smsid = ?"), {numberOrNull(id)});
    if (!rs) {
        // A failure here is only traced, not reported or shown to the user.
        gFunct_TraceLine(m_ctx, QStringLiteral("#Error @ GetSMSText : ") + m_ctx.db->lastError().description, 0);
        return {};
    }
    return rs->RecordCount() > 0 ? smsStoredTextDecode(m_ctx, rs->Fields(QStringLiteral("SMSText")).toString())
                                 : QString();
}

QString clsWMSMS::GetSMSTextDB(const QString& box, const QString& id) {
    auto rs = m_ctx.db->QueryRecordset(QStringLiteral("SELECT * FROM TblSMS WHERE SMSBoxType = ? AND SMSID = ?"),
                                       {box, numberOrNull(id)});
    if (!rs) {
        dbFailed(QStringLiteral("GetSMSTextDB"));
        return {};
    }
    // Unlike GetSMSText, the stored text is returned as it is, undecoded.
    return rs->RecordCount() > 0 ? rs->Fields(QStringLiteral("SMSText")).toString() : QString();
}

QString clsWMSMS::GetSMSLanguage(const QString& id) {
    const int k = GetLocalIndex(id);
    if (k >= 0) {
        const SMSRecord& r = m_records[k];
        // A SIM record uses the encoding held in its SMSEncoding field; any other record derives
        // it again from the stored text.
        return r.SMSLoc == QLatin1String("SIM") ? r.SMSEncoding : smsStoredCoding(r.SMSText);
    }
    auto rs = m_ctx.db->QueryRecordset(QStringLiteral("select * from tblSMS where smsid = ?"), {numberOrNull(id)});
    // A query error and a missing row both give an empty string, with no report.
    if (!rs || rs->RecordCount() == 0) return {};
    return smsStoredCoding(rs->Fields(QStringLiteral("SMSText")).toString());
}

}  // namespace dm
