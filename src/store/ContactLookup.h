#pragma once

#include "NameIndex.h"
#include "platform/Deskmate.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

namespace dm {

// The names of every SIM contact, PC contact and Outlook contact, in the order a look-up
// ranks them, with the database state they were read at. Rebuilt when the database changed.
struct NameLookupCache {
    NameIndex index;
    QVariantList stamp;
};

class clsWMDBConnect;

// What changes when any connection writes to the database or its schema changes.
QVariantList databaseStamp(clsWMDBConnect& db);

// The name shown for a number: the best-matching SIM, PC or Outlook contact with a name, or the
// trimmed number itself when none matches; empty for an empty number.
QString GetNameByNumber(Deskmate& ctx, const QString& number);

// GetNameByNumber for the rows of a list: the contacts are checked for changes once, at the
// first number, and each number is looked up once. For one pass over a list that does not
// write to the database meanwhile.
class NamesByNumber {
  public:
    explicit NamesByNumber(Deskmate& ctx) : m_ctx(ctx) {}
    QString operator()(const QString& number);

  private:
    Deskmate& m_ctx;
    const NameIndex* m_index = nullptr;
    bool m_indexRead = false;
    QHash<QString, QString> m_names;
};

// What a recipient typed on the composer stands for.
enum RecipientKind : int16_t {
    RecipientUnknown = 0,
    RecipientNumber = 1,
    RecipientSIMContact = 2,
    RecipientPCContact = 3,
    RecipientGroup = 4,
    RecipientOutlookContact = 5,
};
int16_t recipientKind(Deskmate& ctx, const QString& recipient);
// The numbers a recipient stands for: the number itself, the contact's number, or every member
// of a group.
QStringList recipientNumbers(Deskmate& ctx, const QString& recipient);

// The ContactID of the PC contact with exactly that name, or 0.
int pcContactIdByName(Deskmate& ctx, const QString& name);

}  // namespace dm
