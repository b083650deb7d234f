/*
 * Holds groups, and the members of one group, in parallel column lists: a group's ID, type, name
 * and date share one position, as do a member's ID, name, number, location and number type.
 * QueryGroupToArray and QueryUserListToArray refill those lists from TblGroup, and from TblUserGrp
 * joined to TblContact; the insert, update and delete methods write back through Deskmate::db, and
 * several act only on the group at position 0. A member link in TblUserGrp is keyed by group ID,
 * card ID (from the contact's location via Global_GetCardID) and contact ID. Failures go through
 * reportDbFailure under this module's name.
 */
#include "clsWMUserGrp.h"

#include "DbFailure.h"
#include "clsWMContact.h"
#include "clsWMDBConnect.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

namespace dm {

namespace {

const QString kModule = QStringLiteral("clsWMUserGrp");

qlonglong idValue(const QString& id) {
    // IDs are bound as integers; spaces around the text are ignored, and anything that is not a
    // whole number becomes 0.
    return id.trimmed().toLongLong();
}

}  // namespace

void clsWMUserGrp::appendGroup(const QString& id, const QString& type, const QString& name) {
    GroupID.append(id);
    GroupType.append(type);
    GroupName.append(name);
    // A new group has no date; QueryGroupToArray fills it in from the row.
    GroupLastUpdtDate.append(QString());
}

void clsWMUserGrp::appendMember(const QString& id, const QString& name, const QString& number, const QString& loc,
                                const QString& numberType) {
    ContactID.append(id);
    ContactName.append(name);
    ContactNo.append(number);
    ContactLoc.append(loc);
    ContactNoType.append(numberType);
}

void clsWMUserGrp::clearMembers() {
    for (QStringList* column : {&ContactID, &ContactName, &ContactNo, &ContactLoc, &ContactNoType}) column->clear();
}

void clsWMUserGrp::InitClass() {
    for (QStringList* column : {&GroupID, &GroupType, &GroupName, &GroupLastUpdtDate}) column->clear();
    clearMembers();
}

bool clsWMUserGrp::fail(const QString& routine, const QString& messageKey) {
    return reportDbFailure(m_ctx, kModule, routine, messageKey);
}

bool clsWMUserGrp::LoadToTreeView(GroupTreeView& tree) {
    tree.clearNodes();
    // Node keys are "X" followed by the group ID, e.g. "X7" for group 7.
    for (int i = 0; i < groupCount(); ++i) tree.addNode(u'X' + GroupID.at(i), GroupName.value(i));
    if (groupCount() > 0) tree.showFirstNode();
    return true;
}

bool clsWMUserGrp::DeleteGroupDB(const QString& groupType, const QString& groupID) {
    // The members go with their group: a later group that gets the same ID must not inherit them.
    const int deleted =
        m_ctx.db ? m_ctx.db->ExecuteSQL(QStringLiteral("Delete FROM TblGroup WHERE GroupID = ?  AND GroupType = ? "),
                                        {idValue(groupID), groupType})
                 : -1;
    // Members are deleted only when a group row was actually removed, so an unknown ID leaves
    // TblUserGrp untouched; the member delete matches on GroupID alone, not on the type.
    if (deleted < 0 || (deleted > 0 && m_ctx.db->ExecuteSQL(QStringLiteral("Delete FROM TblUserGrp WHERE GroupID = ? "),
                                                            {idValue(groupID)}) < 0))
        return fail(QStringLiteral("DeleteGroupDB"), QStringLiteral("MSG_DELETE_DB_FAILED"));
    return true;
}

bool clsWMUserGrp::DeleteGroupArray(const QString& groupID) {
    const int i = int(GroupID.indexOf(groupID));
    if (i < 0) return false;
    for (QStringList* column : {&GroupID, &GroupType, &GroupName, &GroupLastUpdtDate})
        if (i < column->size()) column->removeAt(i);
    return true;
}

bool clsWMUserGrp::DeleteUserGrpDB() {
    if (!m_ctx.db) return fail(QStringLiteral("DeleteUserGrpDB"), QStringLiteral("MSG_DELETE_DB_FAILED"));
    // Every listed member is removed from the group at position 0; with no group listed the empty
    // ID binds as 0.
    const qlonglong group = idValue(GroupID.value(0));
    for (int i = 0; i < memberCount(); ++i)
        if (m_ctx.db->ExecuteSQL(
                QStringLiteral("Delete FROM TblUserGrp  WHERE GroupID = ?  AND ContactCardID = ?  AND ContactID = ? "),
                {group, Global_GetCardID(ContactLoc.value(i)), idValue(ContactID.at(i))}) < 0)
            return fail(QStringLiteral("DeleteUserGrpDB"), QStringLiteral("MSG_DELETE_DB_FAILED"));
    return true;
}

bool clsWMUserGrp::ChkUserExist(const QString& groupID, const QString& card, const QString& contactID) {
    if (!m_ctx.db) return false;
    auto rs = m_ctx.db->QueryRecordset(
        QStringLiteral("SELECT * FROM TblUserGrp  WHERE GroupID = ?  AND ContactCardID = ?  AND ContactID = ? "),
        {idValue(groupID), card, idValue(contactID)});
    // A query error returns false, the same as "not found", so InsertUserListDB then goes on to
    // try the insert.
    if (!rs) return fail(QStringLiteral("ChkUserExist"));
    // Any row at all means the link exists.
    const bool exists = !rs->isEOF();
    m_ctx.db->CloseRecordSet(rs);
    return exists;
}

bool clsWMUserGrp::InsertUserListDB() {
    if (!m_ctx.db) return fail(QStringLiteral("InsertUserListDB"), QStringLiteral("MSG_INSERT_DB_FAILED"));
    const QString group = GroupID.value(0);
    for (int i = 0; i < memberCount(); ++i) {
        const QString card = Global_GetCardID(ContactLoc.value(i));
        // Links already present are skipped, so inserting the same member list twice adds each
        // link only once.
        if (ChkUserExist(group, card, ContactID.at(i))) continue;
        if (m_ctx.db->ExecuteSQL(QStringLiteral("INSERT INTO TblUserGrp  (GroupID, ContactCardID,ContactID, "
                                                "UserGrpLastUpdtDate) VALUES (?, ?, ?, ?) "),
                                 {idValue(group), card, idValue(ContactID.at(i)), m_ctx.db->GetCurrentDate()}) < 0)
            return fail(QStringLiteral("InsertUserListDB"), QStringLiteral("MSG_INSERT_DB_FAILED"));
    }
    return true;
}

bool clsWMUserGrp::UpdateGroupDB(const QString& groupID) {
    // Only the first group's type and name are written, to the row found by groupID.
    if (!m_ctx.db || groupCount() == 0) return fail(QStringLiteral("UpdateGroupDB"));
    auto rs =
        m_ctx.db->QueryRecordset(QStringLiteral("SELECT * FROM TblGroup  WHERE GroupID = ? "), {idValue(groupID)});
    // An ID with no row fails the same way as a query error.
    if (!rs || rs->isEOF()) return fail(QStringLiteral("UpdateGroupDB"));
    rs->setField(QStringLiteral("GroupType"), GroupType.value(0));
    rs->setField(QStringLiteral("GroupName"), GroupName.value(0));
    rs->setField(QStringLiteral("GroupLastUpdtDate"), m_ctx.db->GetCurrentDate());
    const bool ok = rs->Update();
    m_ctx.db->CloseRecordSet(rs);
    // The recordset is closed before a failure is reported.
    return ok || fail(QStringLiteral("UpdateGroupDB"));
}

bool clsWMUserGrp::InsertGroupDB() {
    // The row is inserted without a GroupID, from the first group's type and name; exactly one row
    // must be added.
    if (!m_ctx.db || groupCount() == 0 ||
        m_ctx.db->ExecuteSQL(
            QStringLiteral("INSERT INTO TblGroup (GroupType, GroupName, GroupLastUpdtDate) VALUES (?, ?, ?)"),
            {GroupType.value(0), GroupName.value(0), m_ctx.db->GetCurrentDate()}) != 1)
        return fail(QStringLiteral("InsertGroupDB"));
    return true;
}

bool clsWMUserGrp::QueryGroupToArray(const QString& groupType) {
    // Both lists are cleared first, so a failed query leaves no groups and no members.
    InitClass();
    if (!m_ctx.db) return fail(QStringLiteral("QueryGroupToArray"));
    auto rs = m_ctx.db->QueryRecordset(
        QStringLiteral("SELECT * FROM TblGroup WHERE GroupType = ?  Order By GroupName "), {groupType});
    if (!rs) return fail(QStringLiteral("QueryGroupToArray"));
    for (; !rs->isEOF(); rs->MoveNext()) {
        appendGroup(gFunct_CheckNull(rs->Fields(QStringLiteral("GroupID"))),
                    gFunct_CheckNull(rs->Fields(QStringLiteral("GroupType"))),
                    gFunct_CheckNull(rs->Fields(QStringLiteral("GroupName"))));
        // appendGroup leaves the date empty; here it is filled from the row just read.
        GroupLastUpdtDate.last() = gFunct_CheckNull(rs->Fields(QStringLiteral("GroupLastUpdtDate")));
    }
    m_ctx.db->CloseRecordSet(rs);
    return true;
}

bool clsWMUserGrp::ChkGroupNameExist(const QString& groupType, const QString& name) {
    if (!m_ctx.db) return false;
    auto rs = m_ctx.db->QueryRecordset(QStringLiteral("SELECT * FROM TblGroup WHERE GroupType = ? ORDER BY GroupName "),
                                       {groupType});
    if (!rs) return fail(QStringLiteral("ChkGroupNameExist"));
    bool exists = false;
    // Stops at the first match; the comparison is exact and case-sensitive, and an empty stored
    // name never matches.
    for (; !rs->isEOF() && !exists; rs->MoveNext()) {
        const QString existing = gFunct_CheckNull(rs->Fields(QStringLiteral("GroupName")));
        exists = !existing.isEmpty() && existing == name;
    }
    m_ctx.db->CloseRecordSet(rs);
    // The message is shown here, so callers only act on the result.
    if (exists)
        gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MBOX_GROUP_NAME_EXIST")), Prompter::Exclamation, 1);
    return exists;
}

bool clsWMUserGrp::QueryUserListToArray(const QString& groupID) {
    clearMembers();
    if (!m_ctx.db) return fail(QStringLiteral("QueryUserListToArray"));
    // The join on both card ID and contact ID ties each link to one contact; only SIM and PC
    // contacts are listed, ordered by name.
    auto rs = m_ctx.db->QueryRecordset(
        QStringLiteral("SELECT C.ContactID, C.ContactLoc, C.ContactNo, C.ContactName, C.ContactNoType "
                       "FROM TblUserGrp B, TblContact C WHERE B.ContactCardID = C.ContactCardID "
                       " AND B.ContactID = C.ContactID  AND B.GroupID = ?  AND (C.ContactCardID = 'SIM'  OR "
                       "C.ContactCardID = 'PC') Order By C.ContactName "),
        {idValue(groupID)});
    if (!rs) return fail(QStringLiteral("QueryUserListToArray"));
    for (; !rs->isEOF(); rs->MoveNext())
        appendMember(gFunct_CheckNull(rs->Fields(QStringLiteral("ContactID"))),
                     gFunct_CheckNull(rs->Fields(QStringLiteral("ContactName"))),
                     gFunct_CheckNull(rs->Fields(QStringLiteral("ContactNo"))),
                     gFunct_CheckNull(rs->Fields(QStringLiteral("ContactLoc"))),
                     gFunct_CheckNull(rs->Fields(QStringLiteral("ContactNoType"))));
    m_ctx.db->CloseRecordSet(rs);
    return true;
}

}  // namespace dm
