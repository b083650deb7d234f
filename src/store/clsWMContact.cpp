/*
 * Keeps a list of contacts as parallel QStringList columns, one index per contact, and moves them
 * between TblContact, a phone list view, a business card view and a business card text.
 * QueryToArray fills the columns from one location. InsertDB, ReplaceDB, UpdateDB and
 * PhoneRecInNewLoc write them back through m_ctx.db, passing values as bound parameters. The
 * columns must grow and shrink together, which append, InitClass and DeletePhoneArray keep by
 * touching all fifteen. Database failures go through fail, which reports them with a routine name
 * and message key and returns that report's result.
 */
#include "clsWMContact.h"

#include "ContactLookup.h"
#include "DbFailure.h"
#include "clsWMDBConnect.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

namespace dm {

namespace {

const QString kModule = QStringLiteral("clsWMContact");

// A savepoint around several statements: rolled back unless released. Savepoints nest, so
// InsertDB inside ReplaceDB still commits or fails as one.
class Savepoint {
  public:
    // RELEASE and ROLLBACK TO act on the most recent savepoint called contacts, so a nested
    // savepoint is undone or merged without ending the outer one.
    explicit Savepoint(clsWMDBConnect& db) : m_db(db) {
        m_open = m_db.ExecuteSQL(QStringLiteral("SAVEPOINT contacts")) >= 0;
    }
    ~Savepoint() {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE follows to remove
        // it.
        if (m_open) {
            m_db.ExecuteSQL(QStringLiteral("ROLLBACK TO contacts"));
            m_db.ExecuteSQL(QStringLiteral("RELEASE contacts"));
        }
    }
    bool open() const { return m_open; }
    bool release() {
        // Cleared before RELEASE runs, so once release() has been called the destructor does
        // nothing, whatever RELEASE returns.
        m_open = false;
        return m_db.ExecuteSQL(QStringLiteral("RELEASE contacts")) >= 0;
    }

  private:
    clsWMDBConnect& m_db;
    bool m_open = false;
};

qlonglong idValue(const QString& id) {
    // Non-numeric text gives 0. Example: " 12 " gives 12.
    return id.trimmed().toLongLong();
}

QString field(const std::shared_ptr<Recordset>& rs, const char* name) {
    return gFunct_CheckNull(rs->Fields(QString::fromLatin1(name)));
}

}  // namespace

QString Global_GetCardID(const QString& location) {
    // Only "SIM", ignoring surrounding spaces, maps to SIM; every other location, the empty one
    // included, maps to PC.
    return location.trimmed() == QStringLiteral("SIM") ? QStringLiteral("SIM") : QStringLiteral("PC");
}

void clsWMContact::append(const ContactRecord& c) {
    ContactLoc.append(c.loc);
    ContactID.append(c.id);
    // The card ID is derived from the location, and the time stamp and update date start empty;
    // QueryToArray overwrites all three for stored rows.
    ContactCardID.append(Global_GetCardID(c.loc));
    ContactName.append(c.name);
    ContactNo.append(c.number);
    ContactNoType.append(c.numberType);
    ContactCompany.append(c.company);
    ContactOffTel.append(c.officeTel);
    ContactOffFax.append(c.officeFax);
    ContactMobileNo.append(c.mobile);
    ContactHomeTel.append(c.homeTel);
    ContactEmail.append(c.email);
    ContactURL.append(c.url);
    ContactTimeStamp.append(QString());
    ContactLastUpdtDate.append(QString());
}

ContactRecord clsWMContact::at(int i) const {
    // value(i) gives empty strings past a column's end. The field order must match the order
    // append reads back.
    return {ContactLoc.value(i),      ContactID.value(i),      ContactName.value(i),   ContactNo.value(i),
            ContactNoType.value(i),   ContactCompany.value(i), ContactOffTel.value(i), ContactOffFax.value(i),
            ContactMobileNo.value(i), ContactHomeTel.value(i), ContactEmail.value(i),  ContactURL.value(i)};
}

void clsWMContact::InitClass() {
    // The fifteen columns listed here and in DeletePhoneArray must stay the same set that append
    // fills.
    for (QStringList* column : {&ContactLoc, &ContactID, &ContactCardID, &ContactName, &ContactNo, &ContactNoType,
                                &ContactCompany, &ContactOffTel, &ContactOffFax, &ContactMobileNo, &ContactHomeTel,
                                &ContactEmail, &ContactURL, &ContactTimeStamp, &ContactLastUpdtDate})
        column->clear();
}

bool clsWMContact::fail(const QString& routine, const QString& messageKey) {
    return reportDbFailure(m_ctx, kModule, routine, messageKey);
}

bool clsWMContact::LoadToPhoneList(PhoneListView& list, bool clear) {
    if (clear) list.clearItems();
    for (int i = 0; i < count(); ++i) {
        QString text = ContactName.value(i);
        if (text.isEmpty()) {
            text = GetNameByNumber(m_ctx, ContactNo.value(i));
            // An empty name falls back to a lookup by number. When the lookup returns just the
            // number, the entry shows the translated UNKNOWN text in angle brackets instead.
            if (text == ContactNo.value(i).trimmed()) text = u'<' + Get_Text(m_ctx, QStringLiteral("UNKNOWN")) + u'>';
        }
        list.addItem(text, {ContactNo.value(i), ContactLoc.value(i), ContactID.value(i)});
    }
    return true;
}

bool clsWMContact::DeletePhoneArray(const QString& contactID) {
    // Only the first entry with exactly this ID string is removed. An unknown ID returns false and
    // changes nothing.
    const int i = int(ContactID.indexOf(contactID));
    if (i < 0) return false;
    for (QStringList* column : {&ContactLoc, &ContactID, &ContactCardID, &ContactName, &ContactNo, &ContactNoType,
                                &ContactCompany, &ContactOffTel, &ContactOffFax, &ContactMobileNo, &ContactHomeTel,
                                &ContactEmail, &ContactURL, &ContactTimeStamp, &ContactLastUpdtDate})
        if (i < column->size()) column->removeAt(i);
    return true;
}

bool clsWMContact::DeleteDB(const QString& location, const QString& contactID) {
    if (!m_ctx.db) return fail(QStringLiteral("DeleteDB"), QStringLiteral("MSG_DELETE_DB_FAILED"));
    QString sql = QStringLiteral("Delete FROM TblContact WHERE ContactLoc = ?  AND ContactCardID = ? ");
    QVariantList values{location, Global_GetCardID(location)};
    // Without an ID, every row of the location and its card is deleted; ReplaceDB relies on this.
    if (!contactID.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ContactID = ? ");
        values.append(idValue(contactID));
    }
    if (m_ctx.db->ExecuteSQL(sql, values) < 0)
        return fail(QStringLiteral("DeleteDB"), QStringLiteral("MSG_DELETE_DB_FAILED"));
    return true;
}

bool clsWMContact::DeleteUserListDB(const QString& location, const QString& contactID) {
    // Rows in TblUserGrp are matched by card ID and numeric contact ID; the location itself is not
    // compared.
    if (!m_ctx.db ||
        m_ctx.db->ExecuteSQL(QStringLiteral("Delete FROM TblUserGrp WHERE ContactCardID = ?  AND ContactID = ? "),
                             {Global_GetCardID(location), idValue(contactID)}) < 0)
        return fail(QStringLiteral("DeleteUserListDB"), QStringLiteral("MSG_DELETE_DB_FAILED"));
    return true;
}

bool clsWMContact::UpdateDB(const QString& contactID, const QString& location) {
    // An empty list counts as a failure. The values written come from the first contact held in
    // memory; contactID only selects the row.
    if (!m_ctx.db || count() == 0) return fail(QStringLiteral("UpdateDB"));
    auto rs = m_ctx.db->QueryRecordset(
        QStringLiteral("SELECT * FROM TblContact  WHERE ContactLoc = ? AND ContactCardID = ? AND ContactID = ? "),
        {location, Global_GetCardID(location), idValue(contactID)});
    // A missing row is a failure, not a no-op.
    if (!rs || rs->isEOF()) return fail(QStringLiteral("UpdateDB"));
    const ContactRecord c = at(0);
    const std::pair<const char*, QString> values[] = {{"ContactNo", c.number},
                                                      {"ContactName", c.name},
                                                      {"ContactNoType", c.numberType},
                                                      {"ContactCompany", c.company},
                                                      {"ContactOffTel", c.officeTel},
                                                      {"ContactOffFax", c.officeFax},
                                                      {"ContactMobileNo", c.mobile},
                                                      {"ContactHomeTel", c.homeTel},
                                                      {"ContactEmail", c.email},
                                                      {"ContactURL", c.url},
                                                      {"ContactLastUpdtDate", m_ctx.db->GetCurrentDate()}};
    // The connection's current date is written as the last update date together with the other
    // fields.
    for (const auto& [name, value] : values) rs->setField(QString::fromLatin1(name), value);
    const bool ok = rs->Update();
    m_ctx.db->CloseRecordSet(rs);
    // fail runs only when Update returned false.
    return ok || fail(QStringLiteral("UpdateDB"));
}

bool clsWMContact::insertRow(const ContactRecord& c, const QString& location, int id) {
    // True only when exactly one row was inserted. The fourteen values follow the column list in
    // order.
    return m_ctx.db->ExecuteSQL(
               QStringLiteral("INSERT INTO TblContact (ContactLoc, ContactCardID, ContactID, ContactNo, ContactName, "
                              "ContactNoType, ContactCompany, ContactOffTel, ContactOffFax, ContactMobileNo, "
                              "ContactHomeTel, ContactEmail, ContactURL, ContactLastUpdtDate) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {location, Global_GetCardID(location), id, c.number, c.name, c.numberType, c.company, c.officeTel,
                c.officeFax, c.mobile, c.homeTel, c.email, c.url, m_ctx.db->GetCurrentDate()}) == 1;
}

bool clsWMContact::InsertDB() {
    if (!m_ctx.db) return fail(QStringLiteral("InsertDB"), QStringLiteral("MSG_INSERT_DB_FAILED"));
    Savepoint savepoint(*m_ctx.db);
    if (!savepoint.open()) return fail(QStringLiteral("InsertDB"), QStringLiteral("MSG_INSERT_DB_FAILED"));
    for (int i = 0; i < count(); ++i) {
        const ContactRecord c = at(i);
        const QString card = Global_GetCardID(c.loc);
        // PC contacts take the next free ID; others keep their own ID, and a non-numeric one gives
        // 0, which fails. Each insert raises the maximum, so with a stored maximum of 7, two PC
        // contacts get 8 and 9.
        const int id = c.loc == QStringLiteral("PC") ? GetNextID(QStringLiteral("PC"), card) : int(idValue(c.id));
        // Returning here leaves the savepoint open, so its destructor undoes every row inserted so
        // far.
        if (id == 0 || !insertRow(c, c.loc, id))
            return fail(QStringLiteral("InsertDB"), QStringLiteral("MSG_INSERT_DB_FAILED"));
    }
    // With an empty list nothing is inserted and the savepoint is simply released.
    return savepoint.release() || fail(QStringLiteral("InsertDB"), QStringLiteral("MSG_INSERT_DB_FAILED"));
}

bool clsWMContact::ReplaceDB(const QString& location) {
    if (!m_ctx.db) return fail(QStringLiteral("ReplaceDB"));
    Savepoint savepoint(*m_ctx.db);
    // DeleteDB and InsertDB report their own failures, so only false is returned here. Rows are
    // removed for the given location but inserted at each contact's own location.
    if (!savepoint.open() || !DeleteDB(location) || !InsertDB()) return false;
    return savepoint.release() || fail(QStringLiteral("ReplaceDB"));
}

bool clsWMContact::QueryToArray(const QString& location) {
    // The list is cleared first, so after any failure it is empty.
    InitClass();
    if (!m_ctx.db) return fail(QStringLiteral("QueryToArray"));
    auto rs = m_ctx.db->QueryRecordset(
        QStringLiteral("SELECT * FROM TblContact WHERE ContactLoc = ? AND ContactCardID = ?  Order By ContactName "),
        {location, Global_GetCardID(location)});
    if (!rs) return fail(QStringLiteral("QueryToArray"));
    for (; !rs->isEOF(); rs->MoveNext()) {
        append({field(rs, "ContactLoc"), field(rs, "ContactID"), field(rs, "ContactName"), field(rs, "ContactNo"),
                field(rs, "ContactNoType"), field(rs, "ContactCompany"), field(rs, "ContactOffTel"),
                field(rs, "ContactOffFax"), field(rs, "ContactMobileNo"), field(rs, "ContactHomeTel"),
                field(rs, "ContactEmail"), field(rs, "ContactURL")});
        // append derived the card ID and left the dates empty; the stored values replace them
        // here.
        ContactCardID.last() = field(rs, "ContactCardID");
        ContactTimeStamp.last() = field(rs, "ContactTimeStamp");
        ContactLastUpdtDate.last() = field(rs, "ContactLastUpdtDate");
    }
    m_ctx.db->CloseRecordSet(rs);
    return true;
}

bool clsWMContact::ShowBusinessCard(const QString& contactID, const QString& location, BusinessCardView& view) {
    BusinessCardFields card;
    if (!m_ctx.db) return fail(QStringLiteral("ShowBusinessCard"));
    auto rs = m_ctx.db->QueryRecordset(
        QStringLiteral("SELECT * FROM TblContact WHERE ContactLoc = ? AND ContactCardID = ? AND ContactID = ? "),
        {location, Global_GetCardID(location), idValue(contactID)});
    if (!rs) return fail(QStringLiteral("ShowBusinessCard"));
    // With no matching row, the view is given empty fields and true is still returned.
    if (!rs->isEOF())
        card = {field(rs, "ContactCompany"),  field(rs, "ContactOffTel"),  field(rs, "ContactOffFax"),
                field(rs, "ContactMobileNo"), field(rs, "ContactHomeTel"), field(rs, "ContactEmail"),
                field(rs, "ContactURL")};
    m_ctx.db->CloseRecordSet(rs);
    view.setBusinessCard(card);
    return true;
}

int clsWMContact::GetNextID(const QString& location, const QString& card) {
    if (!m_ctx.db) {
        fail(QStringLiteral("GetNextID"));
        return 0;
    }
    auto rs = m_ctx.db->QueryRecordset(
        QStringLiteral("SELECT MAX(ContactID) AS MaxID FROM TblContact WHERE ContactLoc = ?  AND ContactCardID = ? "),
        {location, card});
    if (!rs) {
        fail(QStringLiteral("GetNextID"));
        return 0;
    }
    // Example: a stored maximum of 41 gives 42. A return of 0 tells callers that no ID could be
    // found.
    const int next = rs->isEOF() ? 1 : rs->Fields(QStringLiteral("MaxID")).toInt() + 1;
    m_ctx.db->CloseRecordSet(rs);
    return next;
}

bool clsWMContact::FormatBusinessCard(bool send) {
    const ContactRecord c = at(0);
    const std::pair<const char*, QString> lines[] = {
        {"SMS_BIZCARD_name", c.name},           {"SMS_BIZCARD_company_name", c.company},
        {"SMS_BIZCARD_phone", c.number},        {"SMS_BIZCARD_office_tel", c.officeTel},
        {"SMS_BIZCARD_mobile_tel", c.mobile},   {"SMS_BIZCARD_home_tel", c.homeTel},
        {"SMS_BIZCARD_office_fax", c.officeFax}};
    QString card;
    for (const auto& [key, value] : lines)
        if (!value.isEmpty()) card += Get_Text(m_ctx, QString::fromLatin1(key)) + value + QStringLiteral("\r\n");
    if (!c.email.isEmpty()) card += c.email + QStringLiteral("\r\n");
    card += c.url;

    QString warning;
    // The length is counted in UTF-16 units, as QString::size counts them.
    if (card.size() > kMaxBusinessCardLen) {
        warning = Get_Text(m_ctx, QStringLiteral("MBOX_BUSINESS_CARD_EXCEED_MAX_LEN"));
        if (send) warning += u'\r' + Get_Text(m_ctx, QStringLiteral("MBOX_CONTINUE_TO_SEND"));
        // Never cut a character that takes two UTF-16 units in half.
        qsizetype cut = kMaxBusinessCardLen;
        // If the last unit kept is the first half of a pair, the cut moves back one so the whole
        // pair is dropped.
        if (card.at(cut - 1).isHighSurrogate()) --cut;
        card.truncate(cut);
    }
    // strBusinessCard keeps the text, shortened if it had to be, for the caller to send.
    strBusinessCard = card;

    const QString dialog = warning + QStringLiteral("\r\rBusiness Card Format:\r\r") + card;
    const QString title = Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE"));
    // Preview mode shows the text when a prompter exists and always returns true.
    if (!send) {
        if (m_ctx.prompter) m_ctx.prompter->messageBox(dialog, Prompter::OkOnly, title);
        return true;
    }
    // Sending goes ahead silently when nothing was cut. After a cut it needs a Yes, and with no
    // prompter it returns false.
    if (warning.isEmpty()) return true;
    return m_ctx.prompter &&
           m_ctx.prompter->messageBox(dialog, Prompter::YesNo | Prompter::Question, title) == Prompter::Yes;
}

bool clsWMContact::PhoneRecInNewLoc(const QString& newLoc) {
    if (!m_ctx.db) return fail(QStringLiteral("PhoneRecInNewLoc"));
    const QString card = Global_GetCardID(newLoc);
    for (int i = 0; i < count(); ++i) {
        const ContactRecord c = at(i);
        auto rs = m_ctx.db->QueryRecordset(
            QStringLiteral("SELECT * FROM TblContact WHERE ContactLoc = ? AND ContactCardID = ? "
                           "AND ContactName = ? AND ContactNo = ? "),
            {newLoc, card, c.name, c.number});
        if (!rs) return fail(QStringLiteral("PhoneRecInNewLoc"));
        // A contact already there with the same name and number is skipped, so copying it again
        // adds nothing.
        const bool exists = !rs->isEOF();
        m_ctx.db->CloseRecordSet(rs);
        if (exists) continue;
        // A contact from elsewhere takes a free ID of its new place: its old ID may be taken there.
        const bool keepsId = card != QStringLiteral("PC") && c.loc.trimmed() == newLoc.trimmed();
        const int id = keepsId ? int(idValue(c.id)) : GetNextID(newLoc, card);
        // Each row is inserted on its own. A failure stops the loop, and the rows already copied
        // stay.
        if (id == 0 || !insertRow(c, newLoc, id)) return fail(QStringLiteral("PhoneRecInNewLoc"));
    }
    return true;
}

}  // namespace dm
