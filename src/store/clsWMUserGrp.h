#pragma once

#include "ContactViews.h"
#include "platform/Deskmate.h"

#include <QString>
#include <QStringList>

namespace dm {

// Contact groups (TblGroup) and their members (TblUserGrp), held column by column. The member
// columns belong to the group at position 1.
class clsWMUserGrp {
  public:
    explicit clsWMUserGrp(Deskmate& ctx) : m_ctx(ctx) {}

    QStringList GroupID;
    QStringList GroupType;
    QStringList GroupName;
    QStringList GroupLastUpdtDate;
    // Members.
    QStringList ContactID;
    QStringList ContactName;
    QStringList ContactNo;
    QStringList ContactLoc;
    QStringList ContactNoType;

    static inline const QString kUserGroup = QStringLiteral("UserGroup");

    int groupCount() const { return int(GroupID.size()); }
    int memberCount() const { return int(ContactID.size()); }
    void appendGroup(const QString& id, const QString& type, const QString& name);
    void appendMember(const QString& id, const QString& name, const QString& number, const QString& loc,
                      const QString& numberType = QString());

    void InitClass();
    bool LoadToTreeView(GroupTreeView& tree);
    // The group and its member rows.
    bool DeleteGroupDB(const QString& groupType, const QString& groupID);
    bool DeleteGroupArray(const QString& groupID);
    bool DeleteUserGrpDB();
    bool ChkUserExist(const QString& groupID, const QString& card, const QString& contactID);
    bool InsertUserListDB();
    bool UpdateGroupDB(const QString& groupID);
    bool InsertGroupDB();
    bool QueryGroupToArray(const QString& groupType);
    // True, after showing MBOX_GROUP_NAME_EXIST, when a group of the type has exactly that name.
    bool ChkGroupNameExist(const QString& groupType, const QString& name);
    bool QueryUserListToArray(const QString& groupID);

  private:
    bool fail(const QString& routine, const QString& messageKey = QString());
    void clearMembers();

    Deskmate& m_ctx;
};

}  // namespace dm
