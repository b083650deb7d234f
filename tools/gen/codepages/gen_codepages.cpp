// Builds the code-page data from glibc iconv: the database with the Chinese tables xsc (936)
// and xtc (950), and the Thai (874) and Hebrew (1255) map files.
// Usage: gen_codepages <database> <thai map> <hebrew map> <password>

#include "codec/CodePagePassword.h"

#include <iconv.h>
#include <sqlite3.h>
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// uc is the Unicode code point; nc is the code-page value, one byte below 0x100 or lead byte times
// 256 plus trail.
struct Row {
    int uc;
    int nc;
};

// One conversion with a fresh state; -1 unless bytes make exactly one character of the BMP.
class Converter {
  public:
    // iconv_open returns iconv_t(-1) on failure; ok() reports that and the destructor skips
    // closing it.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != iconv_t(-1)) iconv_close(m_cd);
    }
    bool ok() const { return m_cd != iconv_t(-1); }

    std::string run(const std::string& input) {
        // Resets the shift state so a stateful code page does not carry the previous call's state
        // into this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string in = input;
        // Output longer than 32 bytes makes iconv fail, and the empty result is then rejected by
        // toUnicode.
        char out[32];
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = out;
        size_t outLeft = sizeof out;
        // Input that iconv cannot fully consume yields an empty string rather than a partial
        // result.
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0) return {};
        // Flush: some converters (1255) hold a letter back in case a combining point follows.
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1)) return {};
        return std::string(out, outPtr);
    }

  private:
    iconv_t m_cd;
};

// One character in UTF-32LE is exactly 4 bytes, so any other length means zero or several
// characters; for example the bytes 00 4E 00 00 give 0x4E00.
int toUnicode(Converter& decode, const std::string& bytes) {
    const std::string utf32 = decode.run(bytes);
    if (utf32.size() != 4) return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(utf32.data());
    const int uc = p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24;
    // Characters outside the BMP are dropped, since they cannot be stored as one 16-bit value.
    return uc <= 0xFFFF ? uc : -1;
}

// A double-byte value is split high byte first: 0x8140 gives the bytes 0x81, 0x40.
std::string bytesOf(int nc) {
    if (nc < 0x100) return std::string(1, char(nc));
    return std::string{char(nc >> 8), char(nc & 0xFF)};
}

// Reverses bytesOf; an empty result from a failed encode, or three or more bytes, gives -1, which
// matches no code.
int nationalCode(const std::string& bytes) {
    if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2) return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
    return -1;
}

// Every character of a Chinese double-byte code page. Where two codes give one character,
// the code iconv writes for it comes first, so a look-up by Unicode finds that one.
std::vector<Row> chineseRows(const char* codePage, bool (*isTrail)(int)) {
    Converter decode("UTF-32LE", codePage);
    Converter encode(codePage, "UTF-32LE");
    if (!decode.ok() || !encode.ok()) return {};
    std::vector<Row> preferred, others;
    // Decodes one candidate code and encodes its character back to see whether iconv writes this
    // same code for it.
    auto add = [&](int nc) {
        const int uc = toUnicode(decode, bytesOf(nc));
        if (uc < 0) return;
        // The top two bytes are zero because toUnicode has already limited uc to 0xFFFF.
        const std::string utf32{char(uc & 0xFF), char(uc >> 8), 0, 0};
        (nationalCode(encode.run(utf32)) == nc ? preferred : others).push_back({uc, nc});
    };
    // Single bytes 0x00–0x80 come first; codes iconv cannot decode to one BMP character are
    // skipped.
    for (int b = 0; b < 0x81; ++b) add(b);
    // Lead bytes 0x81–0xFE, each with every trail byte from 0x40 to 0xFE that the page's isTrail
    // accepts.
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (isTrail(trail)) add(lead << 8 | trail);
    // Preferred rows go first, each group kept in code order, so the first row for a Unicode value
    // is iconv's own code.
    preferred.insert(preferred.end(), others.begin(), others.end());
    return preferred;
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool writeTable(sqlite3* db, const char* table, const std::vector<Row>& rows) {
    const std::string t = table;
    // The table name is joined straight into the SQL, so it must be a plain identifier.
    if (!exec(db, ("CREATE TABLE " + t + " (uc INTEGER NOT NULL, nc INTEGER NOT NULL)").c_str())) return false;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, ("INSERT INTO " + t + " (uc, nc) VALUES (?, ?)").c_str(), -1, &insert, nullptr) !=
        SQLITE_OK)
        return false;
    bool ok = true;
    for (const Row& row : rows) {
        sqlite3_bind_int(insert, 1, row.uc);
        sqlite3_bind_int(insert, 2, row.nc);
        // After the first failed step ok stays false, but every remaining row is still stepped and
        // the statement reset.
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The indexes are built after all rows are in, not updated row by row.
    return ok && exec(db, ("CREATE INDEX " + t + "_uc ON " + t + " (uc)").c_str()) &&
           exec(db, ("CREATE INDEX " + t + "_nc ON " + t + " (nc)").c_str());
}

bool writeKey(sqlite3* db, const QString& password) {
    QByteArray salt(16, '\0');
    // Fills the 16-byte salt as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray hash = dm::codePagePasswordHash(salt, password, dm::kCodePagePasswordRounds);
    if (!exec(db, "CREATE TABLE dbkey (salt TEXT NOT NULL, hash TEXT NOT NULL, rounds INTEGER NOT NULL)")) return false;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO dbkey VALUES (?, ?, ?)", -1, &insert, nullptr) != SQLITE_OK) return false;
    // Salt and hash are stored as hex text next to the round count, so the hash can be recomputed
    // from the stored row with the password.
    sqlite3_bind_text(insert, 1, salt.toHex().constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, hash.toHex().constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 3, dm::kCodePagePasswordRounds);
    const bool ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_finalize(insert);
    return ok;
}

bool writeDatabase(const QString& path, const QString& password) {
    const QString temporary = path + QStringLiteral(".tmp");
    // Clears a leftover temporary file so the build starts from an empty database.
    QFile::remove(temporary);
    sqlite3* db = nullptr;
    // One transaction covers both tables and the key; any failing step stops the chain before
    // COMMIT.
    bool ok =
        sqlite3_open(temporary.toUtf8().constData(), &db) == SQLITE_OK && exec(db, "BEGIN") &&
        writeTable(db, "xsc", chineseRows("CP936", [](int t) { return t != 0x7F && t != 0xFF; })) &&
        writeTable(db, "xtc", chineseRows("CP950", [](int t) { return t <= 0x7E || (t >= 0xA1 && t <= 0xFE); })) &&
        writeKey(db, password) && exec(db, "COMMIT");
    // Runs on failure too; sqlite3_close does nothing with a null handle.
    sqlite3_close(db);
    if (ok) {
        // QFile::rename does not replace an existing file, so the old database is removed first,
        // and only after a complete build.
        QFile::remove(path);
        ok = QFile::rename(temporary, path);
    }
    return ok;
}

// Printable characters of a single-byte code page as "code,unicode;" entries.
bool writeMap(const QString& path, const char* codePage) {
    Converter decode("UTF-32LE", codePage);
    if (!decode.ok()) return false;
    QByteArray line;
    for (int code = 0x20; code <= 0xFF; ++code) {
        const int uc = toUnicode(decode, bytesOf(code));
        // Skips C0 controls, DEL, C1 controls and codes that failed to decode (-1 is below 0x20).
        if (uc < 0x20 || uc == 0x7F || (uc >= 0x80 && uc <= 0x9F)) continue;
        // Upper-case hex, Unicode padded to four digits: code 0x41 decoding to U+0041 gives
        // "41,0041;".
        line += QByteArray::number(code, 16).toUpper() + ',' +
                QByteArray::number(uc, 16).toUpper().rightJustified(4, '0') + ';';
    }
    QFile file(path);
    // The whole map is one line ending in CRLF, and the write must report all of its bytes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(line + "\r\n") == line.size() + 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Exits with 2 on wrong usage and with 1 when any output fails.
    if (argc != 5) {
        std::fprintf(stderr, "usage: gen_codepages <database> <thai map> <hebrew map> <password>\n");
        return 2;
    }
    // The map files are written only after the database succeeds, since && stops at the first
    // failure.
    const bool ok = writeDatabase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[4])) &&
                    writeMap(QString::fromLocal8Bit(argv[2]), "CP874") &&
                    writeMap(QString::fromLocal8Bit(argv[3]), "CP1255");
    if (!ok) std::fprintf(stderr, "gen_codepages: failed\n");
    return ok ? 0 : 1;
}
