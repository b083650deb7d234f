/*
 * Reads and writes single keys of an ini file, reading the whole file again on each call. Both
 * read and write go through readLines and then scan it line by line. sectionOf marks where a
 * section begins, isKey picks out the matching entry, and valueOf takes its value. write edits the
 * list in memory and replaces the file as a whole.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace dm {

namespace {

QStringList readLines(const QString& path) {
    QFile file(path);
    // A missing or unreadable file counts as empty: read then gives the default and write creates
    // the file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString text = QString::fromUtf8(file.readAll());
    // Removing a leading byte order mark lets a header on the first line be recognised.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    // The final newline would leave an empty last element. Without this, each write would add one
    // more blank line at the end of the file.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The section's name when the line opens one, else a null string.
QString sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return {};
    const qsizetype end = t.indexOf(u']');
    // "[ Modem ]" gives "Modem". A line with '[' but no ']' is treated as an ordinary line.
    return end < 0 ? QString() : t.mid(1, end - 1).trimmed();
}

bool isKey(const QString& line, const QString& key) {
    const QString t = line.trimmed();
    const qsizetype eq = t.indexOf(u'=');
    // eq > 0 rejects lines that begin with '='. Lines starting with ';' never match, and both
    // sides are trimmed before a case-blind compare.
    return !t.startsWith(u';') && eq > 0 && t.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0;
}

QString valueOf(const QString& line) {
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    // ` "COM1" ` gives COM1. Only a matching pair is stripped, so "abc' is kept as it stands.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

int IniFile::read(const QString& section, const QString& key, const QString& defaultValue, QString& value,
                  int bufferSize) const {
    value = defaultValue;
    bool inSection = false;
    for (const QString& line : readLines(m_path)) {
        const QString name = sectionOf(line);
        if (!name.isNull()) {
            // Every section with a matching name is searched, and the first matching key found in
            // any of them wins.
            inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
        } else if (inSection && isKey(line, key)) {
            value = valueOf(line);
            break;
        }
    }
    // With the default of 255, at most 254 characters are kept, and a size of 0 or 1 gives an
    // empty value. The default is cut in the same way.
    value.truncate(std::max(bufferSize - 1, 0));
    return int(value.size());
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) {
    for (const QString& text : {section, key, value})
        if (text.contains(u'\n') || text.contains(u'\r')) return false;
    // A key holding '=' would be split at its first '=' when read back, so the entry could never
    // be found again.
    if (key.contains(u'=')) return false;

    QStringList lines = readLines(m_path);
    const QString entry = key + u'=' + value;
    // insertAt follows the last non-blank line of the section, so blank lines that separate
    // sections stay after the new entry.
    qsizetype insertAt = -1;  // after the last entry of the section
    bool inSection = false;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QString name = sectionOf(lines[i]);
        if (!name.isNull()) {
            // The scan stops at the next header after a match, so only the first section with the
            // name is edited.
            if (inSection) break;
            inSection = name.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            if (inSection) insertAt = i + 1;
        } else if (inSection && isKey(lines[i], key)) {
            lines[i] = entry;
            done = true;
        } else if (inSection && !lines[i].trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!done && insertAt >= 0) lines.insert(insertAt, entry);
    // The section header keeps the text as passed, without trimming.
    if (!done && insertAt < 0) lines << u'[' + section + u']' << entry;

    // QSaveFile writes to a temporary file and replaces the file only on commit, so a failed write
    // leaves the old file whole.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return file.commit();
}

}  // namespace dm
