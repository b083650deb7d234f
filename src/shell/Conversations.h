#pragma once

#include "store/MessageSearch.h"

#include <QList>
#include <QString>

namespace dm {

// The messages exchanged with one number, whatever box or folder holds them.
struct Conversation {
    QString number;       // the longest form seen, so a reply keeps the country code
    QString name;         // from the phonebooks, else the number
    QList<int> messages;  // positions in the entries, oldest first
    int unread = 0;
};

// The entries grouped by number, the numbers matched as the name look-up matches them (the
// national and international forms of a number are one conversation); the conversation with
// the newest message first. Messages without a number belong to none.
QList<Conversation> groupConversations(const QList<MessageEntry>& entries);

}  // namespace dm
