/*
 * Keeps user folders in table folders, linked by parent number with 0 as the top, and files PC
 * messages into them by setting tblsms.smsboxtype to "F" + folder number. Every routine goes
 * through ctx.db. scalar and execute report a failure with the routine's name and hand back 0 or
 * false, so callers see only that value. sms_msg_add_to_folder instead writes its failure to the
 * trace.
 */
#include "SmsFolders.h"

#include "Recordset.h"
#include "SmsStoredText.h"
#include "clsWMDBConnect.h"
#include "platform/LibFunction.h"

namespace dm {

namespace {

// The number in the first field of a one-row query, 0 when there is none.
int32_t scalar(Deskmate& ctx, const QString& routine, const QString& sql, const QVariantList& values) {
    auto rs = ctx.db->QueryRecordset(sql, values);
    if (!rs) {
        gFunct_ErrorReport(ctx, QStringLiteral("SmsFolders"), routine, ctx.db->lastError());
        return 0;
    }
    // The first column is taken by position. No row gives 0, as does a null value through toInt.
    return rs->RecordCount() > 0 ? rs->Fields(rs->fieldNames().value(0)).toInt() : 0;
}

bool execute(Deskmate& ctx, const QString& routine, const QString& sql, const QVariantList& values) {
    // A negative result from ExecuteSQL counts as failure; zero rows affected still succeeds.
    if (ctx.db->ExecuteSQL(sql, values) >= 0) return true;
    gFunct_ErrorReport(ctx, QStringLiteral("SmsFolders"), routine, ctx.db->lastError());
    return false;
}

// A parent's direct children are all appended before the recursion into each child's subtree, so
// every node follows its parent. A failed query ends that branch without a report.
void appendChildren(Deskmate& ctx, int32_t parent, QList<SmsFolderNode>& nodes) {
    auto rs =
        ctx.db->QueryRecordset(QStringLiteral("select * from folders where parent = ? order by folder_id"), {parent});
    if (!rs) return;
    QList<int32_t> children;
    for (; !rs->isEOF(); rs->MoveNext()) {
        const int32_t id = rs->Fields(QStringLiteral("folder_id")).toInt();
        // For example, folder 7 under folder 3 gets key "7SMS" and parent key "3SMS". A top-level
        // folder gets an empty parent key.
        nodes.append({smsFolderKey(id), parent == 0 ? QString() : smsFolderKey(parent),
                      rs->Fields(QStringLiteral("folder_name")).toString()});
        children << id;
    }
    for (int32_t id : children) appendChildren(ctx, id, nodes);
}

}  // namespace

// For example, folder 12 gives box "F12".
QString smsFolderBox(int32_t folder) {
    return QStringLiteral("F") + QString::number(folder);
}

QString smsFolderKey(int32_t folder) {
    return QString::number(folder) + QStringLiteral("SMS");
}

QList<SmsFolderNode> sms_folder_tree(Deskmate& ctx) {
    QList<SmsFolderNode> nodes;
    appendChildren(ctx, 0, nodes);
    return nodes;
}

int32_t sms_folder_create(Deskmate& ctx, int32_t parent) {
    if (!execute(ctx, QStringLiteral("sms_folder_create"),
                 QStringLiteral("insert into folders (folder_name,parent ) values ('folder', ?)"), {parent}))
        return 0;
    // The new folder's number is read back as the highest folder_id after the insert.
    return scalar(ctx, QStringLiteral("sms_folder_create"),
                  QStringLiteral("select max(folder_id) as MAX_FOLDER_ID from folders"), {});
}

bool sms_folder_rename(Deskmate& ctx, int32_t folder, const QString& name) {
    return execute(ctx, QStringLiteral("sms_folder_rename"),
                   QStringLiteral("update folders set folder_name = ? where folder_id = ?"), {name, folder});
}

// Child folder rows keep their parent number.
bool sms_folder_delete(Deskmate& ctx, int32_t folder) {
    return execute(ctx, QStringLiteral("sms_folder_delete"), QStringLiteral("delete from folders where folder_id = ?"),
                   {folder});
}

int32_t sms_folder_count_messages(Deskmate& ctx, int32_t folder) {
    return scalar(ctx, QStringLiteral("sms_folder_count_messages"),
                  QStringLiteral("select count(smsid) as N from tblsms where smsboxtype = ?"), {smsFolderBox(folder)});
}

int32_t sms_folder_count_children(Deskmate& ctx, int32_t folder) {
    return scalar(ctx, QStringLiteral("sms_folder_count_children"),
                  QStringLiteral("select count(folder_id) as N from folders where parent = ?"), {folder});
}

// The id goes through toLongLong, so a non-numeric id compares as 0.
bool sms_msg_move_to_folder(Deskmate& ctx, int32_t folder, const QString& id) {
    return execute(ctx, QStringLiteral("sms_msg_move_to_folder"),
                   QStringLiteral("update tblsms set smsboxtype = ? where smsid = ?"),
                   {smsFolderBox(folder), id.toLongLong()});
}

// An empty table gives max null, read as 0, so numbering starts at 1. A failed query also yields
// 1.
int32_t sms_next_message_number(Deskmate& ctx) {
    return scalar(ctx, QStringLiteral("sms_next_message_number"),
                  QStringLiteral("select max(smsid) as MAXSMSID from tblsms"), {}) +
           1;
}

bool sms_msg_add_to_folder(Deskmate& ctx, int32_t folder, const QString& text, const QString& phoneNo,
                           const QString& dateTime, const QString& status) {
    // The number is taken before the insert runs. The text is stored in composed form, with an
    // empty name and card "0". Only exactly one inserted row counts as success.
    const bool ok = ctx.db->ExecuteSQL(
                        QStringLiteral("insert into tblsms (smsid, smsloc, smsboxtype, smsstatus, smsphoneno, "
                                       "smsname, smsdatetime, smstext, smscardid, groupid, SMSLastUpdtDate,folder_id) "
                                       "values (?, 'PC', ?, ?, ?, ?, ?, ?, '0', 0, '', ?)"),
                        {sms_next_message_number(ctx), smsFolderBox(folder), status, phoneNo, QString(), dateTime,
                         smsComposedText(ctx, text), folder}) == 1;
    if (!ok)
        gFunct_TraceLine(ctx, QStringLiteral("#Error @ sms_msg_add_to_folder : ") + ctx.db->lastError().description, 0);
    return ok;
}

}  // namespace dm
