/*
 * Opens the code-page database read-only after checking the given password against the salted hash
 * in its dbkey table. It then prepares four look-up statements, one per table and direction. Each
 * look-up first checks a cache for that table and direction, and runs a statement only on a miss.
 * close finalizes the statements, empties the caches and closes the handle; open and the
 * destructor both call it, so the same object can be opened again.
 */
#include "codec/CodePageDb.h"

#include "codec/CodePagePassword.h"

#include <sqlite3.h>

namespace dm {

CodePageDb::~CodePageDb() {
    close();
}

static bool passwordMatches(sqlite3* db, const QString& password) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT salt, hash, rounds FROM dbkey", -1, &stmt, nullptr) != SQLITE_OK) return false;
    bool ok = false;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const QByteArray salt = QByteArray::fromHex(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        const QByteArray stored = QByteArray::fromHex(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        const int rounds = sqlite3_column_int(stmt, 2);
        // A rounds value outside 1 to ten times the default is refused without hashing, which
        // bounds the cost of one check.
        if (rounds > 0 && rounds <= 10 * kCodePagePasswordRounds) {
            const QByteArray given = codePagePasswordHash(salt, password, rounds);
            // Compare without an early exit.
            unsigned diff = given.size() == stored.size() ? 0 : 1;
            for (qsizetype i = 0; i < given.size() && i < stored.size(); ++i) diff |= unsigned(given[i] ^ stored[i]);
            // An empty stored hash never matches, even against an empty computed one.
            ok = diff == 0 && !stored.isEmpty();
        }
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool CodePageDb::open(const QString& path, const QString& password) {
    close();
    sqlite3* db = nullptr;
    // On failure sqlite3_open_v2 may still hand back a handle, so it is closed on both failure
    // paths; sqlite3_close accepts null.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        !passwordMatches(db, password)) {
        sqlite3_close(db);
        return false;
    }
    // The row index is the CodeTable value and the column index is the Column value, so [t][0]
    // finds uc from nc. ORDER BY rowid LIMIT 1 takes the first row when a value repeats.
    static const char* const kSql[2][2] = {{"SELECT uc FROM xsc WHERE nc = ? ORDER BY rowid LIMIT 1",
                                            "SELECT nc FROM xsc WHERE uc = ? ORDER BY rowid LIMIT 1"},
                                           {"SELECT uc FROM xtc WHERE nc = ? ORDER BY rowid LIMIT 1",
                                            "SELECT nc FROM xtc WHERE uc = ? ORDER BY rowid LIMIT 1"}};
    for (int t = 0; t < 2; ++t)
        for (int c = 0; c < 2; ++c)
            if (sqlite3_prepare_v2(db, kSql[t][c], -1, &m_statements[t][c], nullptr) != SQLITE_OK) {
                // m_db is set before close so that close finalizes the statements prepared so far
                // and closes the handle.
                m_db = db;
                close();
                return false;
            }
    m_db = db;
    return true;
}

void CodePageDb::close() {
    for (auto& row : m_statements)
        for (auto& stmt : row) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
    for (auto& row : m_cache)
        for (auto& cache : row) cache.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

int CodePageDb::lookup(CodeTable table, Column by, int value) {
    if (!m_db) return -1;
    const int t = int(table);
    // Misses are cached too, as -1, so a value missing from the table is queried only once per
    // open.
    QHash<int, int>& cache = m_cache[t][by];
    const auto hit = cache.constFind(value);
    if (hit != cache.constEnd()) return *hit;
    sqlite3_stmt* stmt = m_statements[t][by];
    sqlite3_bind_int(stmt, 1, value);
    const int result = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    // The reset lets the same statement be bound and stepped again on the next miss.
    sqlite3_reset(stmt);
    cache.insert(value, result);
    return result;
}

int CodePageDb::ucFromNc(CodeTable table, int nc) {
    return lookup(table, ByNc, nc);
}
int CodePageDb::ncFromUc(CodeTable table, int uc) {
    return lookup(table, ByUc, uc);
}

}  // namespace dm
