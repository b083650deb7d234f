#pragma once

#include "clsWMContact.h"

#include <QList>
#include <QString>

namespace dm {

// vCard files as phones and desktop address books exchange them: several cards in one file,
// version 3.0 written, 2.1 and 3.0 read (folded lines, quoted-printable and UTF-8 values).

// One card as read: the name parts and the numbers by their type.
struct VCard {
    QString formattedName;  // FN
    QString familyName;     // N, first part
    QString givenName;      // N, second part
    QString organisation;
    QString email;
    QString url;
    QStringList cell;
    QStringList work;
    QStringList home;
    QStringList fax;
    QStringList other;  // numbers of no type we know

    // FN, else the given and family names joined.
    QString displayName() const;
    // The number a phonebook keeps: the cell number first, then work, then home, then any other.
    QString mainNumber() const;
    // As a PC contact: the main number and the business-card fields.
    ContactRecord toContact() const;
};

QList<VCard> readVCards(const QString& text);

// One 3.0 card per contact, lines folded at 75 octets and ended by CR LF.
QString writeVCards(const QList<ContactRecord>& contacts);

}  // namespace dm
