/*
 * Opens a SQLite file through a shared handle and runs statements on it in three ways: execute
 * returns a change count, cursor hands back a bound statement for the caller to step, and query
 * copies every row into a Recordset snapshot. Each path builds a SqlStatement on the handle. Every
 * failure stores the statement's or handle's ErrInfo in m_error and returns -1 or nullptr. query
 * also rewrites a plain SELECT of one table so that it fetches the rowid, which gives the
 * Recordset the table name and column origins it needs to write rows back.
 */
#include "SqlConnection.h"

#include "JetDdl.h"
#include "Recordset.h"
#include "SqlStatement.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QRegularExpression>

namespace dm {

namespace {

// The one table every result column is read from, or empty when the rows cannot be written back.
QString sourceTable(const SqlStatement& stmt) {
    QString table;
    for (int i = 0; i < stmt.columnCount(); ++i) {
        const QString t = stmt.columnTable(i);
        // Table names match without regard to case, so Contact and contact agree. An expression
        // column has an empty table, and a second table ends the match; either case gives an empty
        // result.
        if (t.isEmpty() || (!table.isEmpty() && t.compare(table, Qt::CaseInsensitive) != 0)) return {};
        table = t;
    }
    return table;
}

}  // namespace

bool SqlConnection::open(const QString& path, Mode mode) {
    // Any earlier handle is released first, so a failed open leaves the connection closed.
    close();
    if (mode == Mode::CreateNew && QFileInfo::exists(path)) {
        m_error = {SQLITE_CANTOPEN, QStringLiteral("SQLite"), QStringLiteral("the file exists: ") + path};
        return false;
    }
    sqlite3* raw = nullptr;
    const int flags = mode == Mode::ReadOnly    ? SQLITE_OPEN_READONLY
                      : mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // The handle is owned at once because sqlite3_open_v2 can hand one back even when it fails.
    // The deleter then closes it on every path.
    m_db.reset(raw, [](sqlite3* db) { sqlite3_close_v2(db); });
    if (rc != SQLITE_OK) {
        m_error = sqliteError(raw);
        m_db.reset();
        return false;
    }
    // Opening reads nothing; a file that is not a database or is locked shows here.
    if (execute(QStringLiteral("SELECT count(*) FROM sqlite_master")) < 0) {
        m_db.reset();
        return false;
    }
    return true;
}

void SqlConnection::close() {
    m_db.reset();
}

qint64 SqlConnection::failed(const ErrInfo& err) {
    m_error = err;
    return -1;
}

qint64 SqlConnection::execute(const QString& sql, const QVariantList& values) {
    SqlStatement stmt(m_db.get(), translateJetDdl(sql));
    // Changes are counted as the difference in the handle's running total. With no handle, the
    // statement fails before the total is read a second time.
    const qint64 before = m_db ? sqlite3_total_changes64(m_db.get()) : 0;
    if (!stmt.bind(values) || !stmt.run()) return failed(stmt.error());
    return sqlite3_total_changes64(m_db.get()) - before;
}

std::unique_ptr<SqlStatement> SqlConnection::cursor(const QString& sql, const QVariantList& values) {
    auto stmt = std::make_unique<SqlStatement>(m_db.get(), sql);
    if (stmt->bind(values)) return stmt;
    m_error = stmt->error();
    return nullptr;
}

std::shared_ptr<Recordset> SqlConnection::query(const QString& sql, const QVariantList& values) {
    auto stmt = std::make_unique<SqlStatement>(m_db.get(), sql);
    if (!stmt->ok()) {
        m_error = stmt->error();
        return nullptr;
    }

    // Rows of one table carry their rowid so that Update can find them again.
    QString table = sourceTable(*stmt);
    int first = 0;
    // The lookahead leaves SELECT DISTINCT alone, because an added rowid column would change which
    // rows count as duplicates.
    static const QRegularExpression select(QStringLiteral(R"(^\s*select\s+(?!distinct\b))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(sql);
    if (!table.isEmpty() && m.hasMatch()) {
        auto withRowid = std::make_unique<SqlStatement>(
            m_db.get(), QStringLiteral("SELECT rowid AS dm_rowid, ") + sql.mid(m.capturedEnd()));
        if (withRowid->ok()) {
            stmt = std::move(withRowid);
            first = 1;
        }
    }
    // Without the rowid column the table name is dropped, so the Recordset gets no table and empty
    // origins.
    if (first == 0) table.clear();

    QStringList names, origins;
    for (int i = first; i < stmt->columnCount(); ++i) {
        names << stmt->columnName(i);
        origins << (table.isEmpty() ? QString() : stmt->columnOrigin(i));
    }
    QVector<Recordset::Row> rows;
    if (!stmt->bind(values)) {
        m_error = stmt->error();
        return nullptr;
    }
    while (stmt->next()) {
        Recordset::Row row;
        if (first) row.rowid = stmt->value(0).toLongLong();
        for (int i = first; i < stmt->columnCount(); ++i) row.values << stmt->value(i);
        rows << row;
    }
    // A step error ends the loop early, and the rows read so far are discarded.
    if (!stmt->done()) {
        m_error = stmt->error();
        return nullptr;
    }
    return std::make_shared<Recordset>(m_db, table, names, origins, rows);
}

}  // namespace dm
