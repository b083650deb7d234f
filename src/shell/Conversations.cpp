/*
 * Groups message entries into conversations by number. Entry indices are stable-sorted by their
 * date sort key, then walked oldest to newest. A NameIndex maps every number form seen to its
 * conversation's position, stored as text, so forms the look-up treats as one number join the same
 * conversation. Last, empty names fall back to the number and conversations are ordered newest
 * last message first.
 */
#include "Conversations.h"

#include "PanelListModel.h"
#include "store/NameIndex.h"

#include <algorithm>
#include <numeric>

namespace dm {

QList<Conversation> groupConversations(const QList<MessageEntry>& entries) {
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    QList<QString> keys;
    keys.reserve(entries.size());
    for (const MessageEntry& e : entries) keys.append(smsDateSortKey(e.dateTime));
    // Keys are computed once per entry; the stable sort keeps entries with equal keys in input
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });

    QList<Conversation> conversations;
    // Every number seen is filed under its conversation, so that a later form finds it.
    NameIndex numbers;
    for (int i : order) {
        const MessageEntry& e = entries[i];
        const QString number = e.number.trimmed();
        if (number.isEmpty()) continue;
        int c = -1;
        // found holds the conversation position as text; toInt turns it back into an index.
        if (const auto found = numbers.find(number)) c = found->toInt();
        if (c < 0) {
            c = int(conversations.size());
            conversations.append({number, {}, {}, 0});
        }
        // Added on every message so that each form seen, not only the first one, points at this
        // conversation.
        numbers.add(number, QString::number(c));
        Conversation& conv = conversations[c];
        // Example: a 10-character form seen first and a 12-character form later leave the
        // 12-character one.
        if (number.size() > conv.number.size()) conv.number = number;
        // The look-up gives back the number itself when no contact has it.
        if (!e.name.isEmpty() && e.name.trimmed() != number) conv.name = e.name;
        conv.messages.append(i);
        if (e.status == QLatin1String("REC UNREAD")) ++conv.unread;
    }
    for (Conversation& conv : conversations)
        if (conv.name.isEmpty()) conv.name = conv.number;
    // Every conversation has at least one message, so last() is valid. Equal newest keys keep the
    // order of first appearance.
    std::stable_sort(conversations.begin(), conversations.end(), [&](const Conversation& a, const Conversation& b) {
        return keys[a.messages.last()] > keys[b.messages.last()];
    });
    return conversations;
}

}  // namespace dm
