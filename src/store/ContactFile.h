#pragma once

#include "clsWMContact.h"

#include <QList>
#include <QString>
#include <optional>

namespace dm {

// The contacts file: one "name,number" line per contact, or a vCard file. A line that begins
// with "@" is no contact.

// The line written for a contact, CR LF included.
QString contactFileLine(const QString& name, const QString& number);

// One contact read from a file, with the line it came from for the messages.
struct ContactFileEntry {
    int line = 0;  // 1-based line of the text file, or the card's position in a vCard file
    QString text;  // the line as read, or the card's name and number
    ContactRecord contact;
};

// A text line split into name and number. Numbers hold no comma, so the last comma divides
// them and a name may hold commas.
ContactFileEntry parseContactLine(int line, const QString& text);

// Every contact of a file's text: vCards when it holds "BEGIN:VCARD", else the lines that do
// not begin with "@".
QList<ContactFileEntry> parseContactFile(const QString& text);

// The file read as UTF-8; nullopt when it cannot be opened.
std::optional<QList<ContactFileEntry>> readContactFile(const QString& path);

// Appends to the file, made when missing; false when it cannot be written.
bool appendToFile(const QString& path, const QString& text);

}  // namespace dm
