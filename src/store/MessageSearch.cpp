/*
 * Collects every message the program holds into flat entries and searches them word by word.
 * allMessageEntries reads the SIM box lists kept on the context first, then every row of TblSMS,
 * and fills missing names from the phonebooks. setEntries then case-folds each entry's name,
 * number and text once into m_folded, which sits beside m_entries position by position. find and
 * findKeys scan only that cache, so they return nothing until setEntries has run. matches applies
 * the same word rule to a single contact or message and folds on each call.
 */
#include "MessageSearch.h"

#include "ContactLookup.h"
#include "NumberMatch.h"
#include "Recordset.h"
#include "SmsStoredText.h"
#include "clsWMDBConnect.h"
#include "clsWMSMS.h"
#include "platform/LibFunction.h"

#include <QHash>
#include <algorithm>

namespace dm {

namespace {

// Whitespace runs collapse before the split, so "  Ann   BOB " gives ["ann", "bob"]. A blank query
// gives no words, and std::all_of over no words is true, so it matches every entry.
QStringList wordsOf(const QString& query) {
    return query.simplified().toCaseFolded().split(u' ', Qt::SkipEmptyParts);
}

// Words hold no line feed, so a substring match cannot span two of the joined fields. For example,
// the word "+6591234567" against the number "91234567" fails contains(). It then passes the number
// rule: the lengths differ by 3 with one "+", and all 8 trailing digits agree.
bool wordMatches(const QString& word, const QString& folded, const QString& number) {
    if (folded.contains(word)) return true;
    // "+6591234567" is found by "91234567" already; the other way round needs the number rule.
    return isRecipientNumber(word) && NumberMatchScore(word, number) > 0;
}

}  // namespace

QList<MessageEntry> allMessageEntries(Deskmate& ctx) {
    QList<MessageEntry> entries;
    QHash<QString, QString> names;
    // Caches each distinct number's look-up for this call, including empty results, so a number
    // repeated across many messages queries the phonebooks once.
    const auto nameOf = [&](const QString& number) {
        auto it = names.constFind(number);
        if (it == names.cend()) it = names.insert(number, GetNameByNumber(ctx, number));
        return *it;
    };
    // Entries come in inbox, outbox, drafts, then PC-row order, and find returns positions in that
    // order. A null list is skipped.
    for (const auto& list : {ctx.gclsSMSInbox, ctx.gclsSMSOutbox, ctx.gclsSMSDraft}) {
        if (!list) continue;
        const QList<SMSRecord>& records = list->records();
        for (int k = 0; k < records.size(); ++k) {
            const QString text = list->JoinedText(k);
            if (text.isEmpty()) continue;  // a later part, shown through its first
            const SMSRecord& r = records[k];
            // A record without a box code takes one from its status, for example "REC READ" gives
            // "IBX".
            entries.append({r.SMSBoxType.isEmpty() ? smsBoxForStatus(r.SMSStatus) : r.SMSBoxType, r.SMSLoc, r.SMSid,
                            r.SMSStatus, r.SMSPhoneNo, r.SMSName.isEmpty() ? nameOf(r.SMSPhoneNo) : r.SMSName,
                            r.SMSDateTime, text});
        }
    }
    // Without a database, only the SIM entries are returned.
    if (!ctx.db) return entries;
    auto rs = ctx.db->QueryRecordset(
        QStringLiteral("SELECT SMSID, SMSLoc, SMSBoxType, SMSStatus, SMSPhoneNo, SMSName, SMSDateTime, SMSText "
                       "FROM TblSMS ORDER BY SMSDateTime, SMSID"));
    // A failed query is reported, and the SIM entries gathered so far are still returned.
    if (!rs) {
        gFunct_ErrorReport(ctx, QStringLiteral("MessageSearch"), QStringLiteral("allMessageEntries"),
                           ctx.db->lastError());
        return entries;
    }
    for (; !rs->isEOF(); rs->MoveNext()) {
        const auto field = [&](const char* name) { return gFunct_CheckNull(rs->Fields(QLatin1String(name))); };
        // SMSText is decoded from its stored form; rows whose text comes out empty are left out.
        const QString text = smsStoredTextDecode(ctx, rs->Fields(QStringLiteral("SMSText")).toString());
        if (text.isEmpty()) continue;
        const QString number = field("SMSPhoneNo");
        const QString name = field("SMSName");
        entries.append({field("SMSBoxType"), field("SMSLoc"), field("SMSID"), field("SMSStatus"), number,
                        name.isEmpty() ? nameOf(number) : name, field("SMSDateTime"), text});
    }
    return entries;
}

// Rebuilding m_folded here keeps it the same length as m_entries, which find relies on when it
// indexes both lists with the same i.
void MessageSearch::setEntries(QList<MessageEntry> entries) {
    m_entries = std::move(entries);
    m_folded.clear();
    m_folded.reserve(m_entries.size());
    for (const MessageEntry& e : m_entries)
        m_folded.append((e.name + u'\n' + e.number + u'\n' + e.text).toCaseFolded());
}

// The box filter compares exactly, so "F3" keeps only folder 3's messages; an empty box keeps all
// of them.
QList<int> MessageSearch::find(const QString& query, const QString& box) const {
    const QStringList words = wordsOf(query);
    QList<int> found;
    for (int i = 0; i < m_entries.size(); ++i) {
        const MessageEntry& e = m_entries[i];
        if (!box.isEmpty() && e.box != box) continue;
        if (std::all_of(words.cbegin(), words.cend(),
                        [&](const QString& w) { return wordMatches(w, m_folded[i], e.number); }))
            found.append(i);
    }
    return found;
}

// Matches that share a location and id, such as two "PC:12" entries, collapse into one key.
QSet<QString> MessageSearch::findKeys(const QString& query, const QString& box) const {
    QSet<QString> keys;
    for (int i : find(query, box)) keys.insert(m_entries[i].key());
    return keys;
}

bool MessageSearch::matches(const QString& query, const QString& name, const QString& number, const QString& text) {
    const QString folded = (name + u'\n' + number + u'\n' + text).toCaseFolded();
    const QStringList words = wordsOf(query);
    return std::all_of(words.cbegin(), words.cend(), [&](const QString& w) { return wordMatches(w, folded, number); });
}

}  // namespace dm
