/*
 * Turns contact-file text into entries. vCard text goes through readVCards card by card; other
 * text is split into lines, and each line is cut at its last comma into a name and a number
 * located on the PC. readContactFile decodes a file as UTF-8 before parsing, and contactFileLine
 * with appendToFile writes lines back in the same form.
 */
#include "ContactFile.h"

#include "VCard.h"

#include <QFile>

namespace dm {

QString contactFileLine(const QString& name, const QString& number) {
    return name + u',' + number + QStringLiteral("\r\n");
}

ContactFileEntry parseContactLine(int line, const QString& text) {
    ContactFileEntry entry;
    entry.line = line;
    entry.text = text;
    // For example, "Smith, John, +4412" splits at the last comma into name "Smith, John" and
    // number "+4412". A line without a comma becomes the whole name, with an empty number. The
    // name is not trimmed.
    const int comma = int(text.lastIndexOf(u','));
    entry.contact.loc = QStringLiteral("PC");
    entry.contact.name = comma < 0 ? text : text.left(comma);
    entry.contact.number = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
    return entry;
}

QList<ContactFileEntry> parseContactFile(const QString& text) {
    QList<ContactFileEntry> entries;
    if (text.contains(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive)) {
        int position = 0;
        for (const VCard& card : readVCards(text)) {
            ContactFileEntry entry;
            entry.line = ++position;
            entry.contact = card.toContact();
            entry.text = entry.contact.name + u',' + entry.contact.number;
            entries << entry;
        }
        return entries;
    }
    // CR is removed first so that CR LF and LF files split alike. "a\r\nb\r\n" becomes "a", "b",
    // "", and the loop drops the final empty piece.
    const QStringList lines = QString(text).remove(u'\r').split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // A file ends with CR LF; the empty text after it is no line.
        if (i == lines.size() - 1 && lines.at(i).isEmpty()) break;
        if (lines.at(i).startsWith(u'@')) continue;
        entries << parseContactLine(i + 1, lines.at(i));
    }
    return entries;
}

std::optional<QList<ContactFileEntry>> readContactFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parseContactFile(QString::fromUtf8(file.readAll()));
}

bool appendToFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace dm
