#pragma once

#include <QString>

namespace dm {

struct Deskmate;

// The number type the PC phonebook stores with a number: 145 with a "+", else 129.
QString pcNumberType(const QString& number);

// Gives the PC contact `id` a new number, keeping its business card (company, telephones,
// e-mail, web address), as a copy or an import that replaces a contact of the same name does.
bool replacePCContactNumber(Deskmate& ctx, int id, const QString& number);

}  // namespace dm
