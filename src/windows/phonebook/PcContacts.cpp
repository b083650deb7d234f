/*
 * Helpers for PC phonebook numbers: the number type is chosen by a "+", and a contact's number is
 * replaced by reading the stored PC list and writing back an edited copy of its record.
 */
#include "PcContacts.h"

#include "store/clsWMContact.h"

namespace dm {

QString pcNumberType(const QString& number) {
    return number.trimmed().contains(u'+') ? QStringLiteral("145") : QStringLiteral("129");
}

bool replacePCContactNumber(Deskmate& ctx, int id, const QString& number) {
    const QString pc = QStringLiteral("PC");
    clsWMContact stored(ctx);
    if (!stored.QueryToArray(pc)) return false;
    // Ids are held as text, so the id is searched in its decimal form; a missing id returns false
    // before any write.
    const int at = int(stored.ContactID.indexOf(QString::number(id)));
    if (at < 0) return false;
    ContactRecord kept = stored.at(at);
    kept.number = number.trimmed();
    kept.numberType = pcNumberType(number);
    clsWMContact contact(ctx);
    contact.append(kept);
    return contact.UpdateDB(QString::number(id), pc);
}

}  // namespace dm
