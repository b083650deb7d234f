#pragma once

#include <QHash>
#include <QString>

namespace dm {

// One single-byte code page (Thai 874 or Hebrew 1255) as the two keyed maps of its map file:
// code-page byte -> Unicode value and back.
class CodeMap {
  public:
    void clear();
    bool isEmpty() const { return m_unicodeByCode.isEmpty(); }
    void insert(int code, int unicode);
    // -1 when the map has no entry.
    int unicodeOf(int code) const { return m_unicodeByCode.value(code, -1); }
    int codeOf(int unicode) const { return m_codeByUnicode.value(unicode, -1); }
    qsizetype size() const { return m_unicodeByCode.size(); }

  private:
    QHash<int, int> m_unicodeByCode;
    QHash<int, int> m_codeByUnicode;
};

// Reads a map file: one line of "code,unicode" entries in hexadecimal, separated by ";".
// A missing file leaves the map empty and gives false.
bool tz_load_code_map(const QString& path, CodeMap& map);

}  // namespace dm
