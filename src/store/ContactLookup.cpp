/*
 * Resolves numbers to contact names and recipient text to numbers. The names of SIM contacts, PC
 * contacts and kooltuo rows are loaded into one NameIndex cached in the context, tagged with
 * databaseStamp and rebuilt only when the stamp differs. NamesByNumber memoizes single look-ups
 * over that cache. recipientKind tries a literal number, then SIM, PC, kooltuo and group names in
 * turn, and recipientNumbers queries the table of the kind found.
 */
#include "ContactLookup.h"

#include "NumberMatch.h"
#include "clsWMDBConnect.h"

namespace dm {

namespace {

const QString kModule = QStringLiteral("ContactLookup");

// Returns false only when the query itself fails. Rows are added in result order, and currentIndex
// calls this for SIM, then PC, then kooltuo.
bool addRows(Deskmate& ctx, NameIndex& index, const QString& sql, const QString& numberField,
             const QString& nameField) {
    auto rs = ctx.db->QueryRecordset(sql);
    if (!rs) return false;
    for (; !rs->isEOF(); rs->MoveNext()) {
        const QString name = gFunct_CheckNull(rs->Fields(nameField));
        // A contact without a name cannot name a number; the next best match should.
        if (!name.trimmed().isEmpty()) index.add(gFunct_CheckNull(rs->Fields(numberField)), name);
    }
    ctx.db->CloseRecordSet(rs);
    return true;
}

const NameIndex* currentIndex(Deskmate& ctx) {
    if (!ctx.db) return nullptr;
    if (!ctx.nameLookup) ctx.nameLookup = std::make_shared<NameLookupCache>();
    NameLookupCache& cache = *ctx.nameLookup;
    const QVariantList stamp = databaseStamp(*ctx.db);
    // An empty stamp, from a failed stamp query, never counts as a match. The index is then
    // reloaded on every call, even though an empty stamp would equal the cleared cache.stamp.
    if (!stamp.isEmpty() && stamp == cache.stamp) return &cache.index;
    cache.index.clear();
    cache.stamp.clear();
    const QString no = QStringLiteral("ContactNo");
    const QString nm = QStringLiteral("ContactName");
    if (!addRows(ctx, cache.index, QStringLiteral("select * from tblcontact where contactloc = 'SIM'"), no, nm) ||
        !addRows(ctx, cache.index, QStringLiteral("select * from tblcontact where contactloc = 'PC'"), no, nm) ||
        !addRows(ctx, cache.index, QStringLiteral("select * from kooltuo where nu <> ''"), QStringLiteral("nu"),
                 QStringLiteral("nm"))) {
        // On a failed load the half-filled index is cleared and the stamp stays empty, so the next
        // call reloads. This caller then gets its trimmed number back from nameIn.
        gFunct_ErrorReport(ctx, kModule, QStringLiteral("GetNameByNumber"), ctx.db->lastError());
        cache.index.clear();
        return nullptr;
    }
    cache.stamp = stamp;
    return &cache.index;
}

bool hasRow(Deskmate& ctx, const QString& sql, const QString& value) {
    auto rs = ctx.db->QueryRecordset(sql, {value});
    const bool found = rs && !rs->isEOF();
    if (rs) ctx.db->CloseRecordSet(rs);
    return found;
}

QStringList column(Deskmate& ctx, const QString& sql, const QString& value, const QString& name) {
    QStringList out;
    auto rs = ctx.db->QueryRecordset(sql, {value});
    if (!rs) return out;
    for (; !rs->isEOF(); rs->MoveNext()) out.append(gFunct_CheckNull(rs->Fields(name)));
    ctx.db->CloseRecordSet(rs);
    return out;
}

const QString kSIMByName = QStringLiteral("select * from tblcontact where contactloc = 'SIM' and contactname = ?");
const QString kPCByName = QStringLiteral("select * from tblcontact where contactloc = 'PC' and contactname = ?");
const QString kOutlookByName = QStringLiteral("select id, nu from kooltuo where nm = ?");
const QString kGroupByName = QStringLiteral("select * from tblgroup where groupname = ?");

QString nameIn(const NameIndex* index, const QString& trimmed) {
    return index ? index->find(trimmed).value_or(trimmed) : trimmed;
}

}  // namespace

// total_changes counts writes on this connection, data_version changes when another connection
// commits, and schema_version changes with the schema. A missing row gives an empty stamp.
QVariantList databaseStamp(clsWMDBConnect& db) {
    auto rs = db.QueryRecordset(
        QStringLiteral("SELECT total_changes() AS changes, (SELECT data_version FROM pragma_data_version) AS data, "
                       "(SELECT schema_version FROM pragma_schema_version) AS schema"));
    if (!rs || rs->isEOF()) return {};
    return {rs->Fields(QStringLiteral("changes")), rs->Fields(QStringLiteral("data")),
            rs->Fields(QStringLiteral("schema"))};
}

QString GetNameByNumber(Deskmate& ctx, const QString& number) {
    const QString trimmed = number.trimmed();
    return trimmed.isEmpty() ? QString() : nameIn(currentIndex(ctx), trimmed);
}

// Results are keyed by the untrimmed number, so " 123" and "123" are memoized separately. The
// index pointer is fetched once, at the first non-blank number, and is not checked again.
QString NamesByNumber::operator()(const QString& number) {
    auto it = m_names.constFind(number);
    if (it != m_names.cend()) return *it;
    const QString trimmed = number.trimmed();
    if (!trimmed.isEmpty() && !m_indexRead) {
        m_index = currentIndex(m_ctx);
        m_indexRead = true;
    }
    return *m_names.insert(number, trimmed.isEmpty() ? QString() : nameIn(m_index, trimmed));
}

// A name present in several tables is classified by the first table checked: SIM, then PC, then
// kooltuo, then groups.
int16_t recipientKind(Deskmate& ctx, const QString& recipient) {
    if (isRecipientNumber(recipient)) return RecipientNumber;
    if (!ctx.db) return RecipientUnknown;
    if (hasRow(ctx, kSIMByName, recipient)) return RecipientSIMContact;
    if (hasRow(ctx, kPCByName, recipient)) return RecipientPCContact;
    if (hasRow(ctx, kOutlookByName, recipient)) return RecipientOutlookContact;
    if (hasRow(ctx, kGroupByName, recipient)) return RecipientGroup;
    return RecipientUnknown;
}

QStringList recipientNumbers(Deskmate& ctx, const QString& recipient) {
    switch (recipientKind(ctx, recipient)) {
        case RecipientNumber:
            return {recipient.trimmed()};
        case RecipientSIMContact:
            // mid(0, 1) keeps only the first row's number when several contacts share the name; an
            // empty result stays empty.
            return column(ctx, kSIMByName, recipient, QStringLiteral("ContactNo")).mid(0, 1);
        case RecipientPCContact:
            return column(ctx, kPCByName, recipient, QStringLiteral("ContactNo")).mid(0, 1);
        case RecipientOutlookContact:
            return column(ctx, kOutlookByName, recipient, QStringLiteral("nu")).mid(0, 1);
        case RecipientGroup:
            // A group expands to every member's ContactNo, joined through tblusergrp on both
            // contact ID and card ID.
            return column(ctx,
                          QStringLiteral("select C.ContactNo from tblcontact as C, tblgroup as G, tblusergrp as U "
                                         "where G.groupid = U.groupid and U.contactid = C.contactid and "
                                         "C.contactcardid = U.contactcardid and G.groupname = ?"),
                          recipient, QStringLiteral("ContactNo"));
        default:
            return {};
    }
}

// No database, no match or a non-numeric ID all give 0.
int pcContactIdByName(Deskmate& ctx, const QString& name) {
    if (!ctx.db) return 0;
    const QStringList ids = column(ctx, kPCByName, name, QStringLiteral("ContactID"));
    return ids.isEmpty() ? 0 : ids.first().toInt();
}

}  // namespace dm
