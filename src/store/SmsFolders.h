#pragma once

#include "platform/Deskmate.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace dm {

// User folders under the message boxes (table folders). A message filed in folder n has the
// box code "F" + n; its tree node has the key n + "SMS".

struct SmsFolderNode {
    QString key;        // folder number + "SMS"
    QString parentKey;  // empty for a top-level folder
    QString text;
};

QString smsFolderBox(int32_t folder);
QString smsFolderKey(int32_t folder);

// Every folder from parent 0 down, a level's folders before their children, so that a node's
// parent is always listed before it.
QList<SmsFolderNode> sms_folder_tree(Deskmate& ctx);
// A new folder named "folder" under the parent; its number, or 0 when it could not be made.
int32_t sms_folder_create(Deskmate& ctx, int32_t parent);
bool sms_folder_rename(Deskmate& ctx, int32_t folder, const QString& name);
// Removes the folder's row only; its messages keep their box code.
bool sms_folder_delete(Deskmate& ctx, int32_t folder);
int32_t sms_folder_count_messages(Deskmate& ctx, int32_t folder);
int32_t sms_folder_count_children(Deskmate& ctx, int32_t folder);
// Moves a PC message into a folder by its box code.
bool sms_msg_move_to_folder(Deskmate& ctx, int32_t folder, const QString& id);
// Copies a message into a folder as a new PC message.
bool sms_msg_add_to_folder(Deskmate& ctx, int32_t folder, const QString& text, const QString& phoneNo,
                           const QString& dateTime, const QString& status);
// The next message number across the whole of tblSMS.
int32_t sms_next_message_number(Deskmate& ctx);

}  // namespace dm
