#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace dm {

// The two Chinese tables of the code-page database: xsc for code page 936, xtc for 950.
enum class CodeTable { Xsc = 0, Xtc = 1 };

// The read-only code-page database (tm4470_.mdb). Look-ups run on prepared statements and
// are cached, since a message converts character by character.
class CodePageDb {
  public:
    CodePageDb() = default;
    ~CodePageDb();
    CodePageDb(const CodePageDb&) = delete;
    CodePageDb& operator=(const CodePageDb&) = delete;

    // Opens the file read-only. False when it is missing, is not a code-page database, or the
    // password does not match the hash stored in it.
    bool open(const QString& path, const QString& password);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // -1 when the table has no row for the value.
    int ucFromNc(CodeTable table, int nc);
    int ncFromUc(CodeTable table, int uc);

  private:
    enum Column { ByNc = 0, ByUc = 1 };
    int lookup(CodeTable table, Column by, int value);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statements[2][2] = {};
    QHash<int, int> m_cache[2][2];
};

}  // namespace dm
