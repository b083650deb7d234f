/*
 * Keeps the two maps of a CodeMap in step and fills them from a one-line map file of hexadecimal
 * pairs.
 */
#include "codec/CodeMap.h"

#include <QFile>

namespace dm {

void CodeMap::clear() {
    m_unicodeByCode.clear();
    m_codeByUnicode.clear();
}

void CodeMap::insert(int code, int unicode) {
    m_unicodeByCode.insert(code, unicode);
    // QHash::insert replaces an existing key, so a later duplicate code or Unicode value
    // overwrites the earlier one in its own map only.
    m_codeByUnicode.insert(unicode, code);
}

bool tz_load_code_map(const QString& path, CodeMap& map) {
    // The map is cleared first, so a file that cannot be opened leaves it empty.
    map.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    const QString line = QString::fromLatin1(file.readLine()).trimmed();
    // Only the first line is read. An entry without a comma, or with a half that is not
    // hexadecimal, is skipped. For example, "41,0041" maps code 0x41 to Unicode 0x41.
    for (const QString& entry : line.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype comma = entry.indexOf(u',');
        if (comma < 0) continue;
        bool okCode = false;
        bool okUnicode = false;
        const int code = entry.left(comma).trimmed().toInt(&okCode, 16);
        const int unicode = entry.mid(comma + 1).trimmed().toInt(&okUnicode, 16);
        if (okCode && okUnicode) map.insert(code, unicode);
    }
    return true;
}

}  // namespace dm
