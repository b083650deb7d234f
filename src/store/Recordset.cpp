/*
 * Holds a query's rows in memory and writes the current row back to its table. setField records
 * changed columns in m_dirty, and AddNew appends a row and sets m_adding. Update turns either into
 * one INSERT or UPDATE by rowid, and it runs when called, on any move and on the next AddNew.
 * m_origins names each column's source column, empty for a computed one. The connection is held as
 * a weak_ptr, so writes fail once it is gone.
 */
#include "Recordset.h"

#include "SqlStatement.h"

#include <sqlite3.h>

namespace dm {

namespace {

// Embedded quotes are doubled, so a"b becomes "a""b".
QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace

Recordset::Recordset(std::weak_ptr<sqlite3> db, QString table, QStringList names, QStringList origins,
                     QVector<Row> rows)
    : m_db(std::move(db)),
      m_table(std::move(table)),
      m_names(std::move(names)),
      m_origins(std::move(origins)),
      m_rows(std::move(rows)) {}

void Recordset::MoveFirst() {
    moveTo(0);
}
void Recordset::MoveLast() {
    moveTo(int(m_rows.size()) - 1);
}
void Recordset::MoveNext() {
    moveTo(m_pos + 1);
}
void Recordset::MovePrevious() {
    moveTo(m_pos - 1);
}

// A failed write is not reported by the move: the error stays in lastError and the pending state
// stays set, so the next move tries again. The clamp keeps -1 as before-first and size() as
// past-last. For example, with 3 rows, MoveNext from 2 gives 3, and it stays 3.
void Recordset::moveTo(int pos) {
    if (m_adding || !m_dirty.isEmpty()) Update();
    m_pos = std::clamp(pos, -1, int(m_rows.size()));
}

// The match ignores case, and on duplicate names the first column wins.
int Recordset::column(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Recordset::Fields(const QString& name) const {
    const int c = column(name);
    if (c < 0 || isBOF() || isEOF()) return {};
    return m_rows[m_pos].values[c];
}

bool Recordset::setField(const QString& name, const QVariant& value) {
    const int c = column(name);
    if (c < 0) return fail(QStringLiteral("no field named ") + name);
    if (m_origins[c].isEmpty()) return fail(QStringLiteral("the field is computed: ") + name);
    if (isBOF() || isEOF()) return fail(QStringLiteral("no current record"));
    m_rows[m_pos].values[c] = value;
    m_dirty.insert(c);
    return true;
}

void Recordset::AddNew() {
    if (m_adding || !m_dirty.isEmpty()) Update();
    // The new row starts with rowid 0 and null values. m_pos is set directly because the pending
    // write has already been done above.
    m_rows.append(Row{0, QVariantList(m_names.size())});
    m_pos = int(m_rows.size()) - 1;
    m_adding = true;
}

bool Recordset::Update() {
    // With nothing pending, this succeeds without touching the database.
    if (!m_adding && m_dirty.isEmpty()) return true;
    if (m_table.isEmpty()) return fail(QStringLiteral("the recordset cannot be updated"));
    const auto db = m_db.lock();
    if (!db) return fail(QStringLiteral("the connection is closed"));

    Row& row = m_rows[m_pos];
    QStringList columns;
    QVariantList values;
    // m_dirty's order is unspecified, but columns and values are appended together, so each
    // placeholder keeps its value.
    for (int c : m_dirty) {
        columns << quoted(m_origins[c]);
        values << row.values[c];
    }
    QString sql;
    if (m_adding) {
        // For example, dirty a and b give INSERT INTO "t" ("a","b") VALUES (?,?). With no dirty
        // column, the table's defaults fill the row.
        sql = QStringLiteral("INSERT INTO ") + quoted(m_table) +
              (columns.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                 : QStringLiteral(" (") + columns.join(u',') + QStringLiteral(") VALUES (") +
                                       QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')');
    } else {
        // For example, a and b give UPDATE "t" SET "a" = ?, "b" = ? WHERE rowid = ?, with the
        // rowid bound last.
        sql = QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ") +
              columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE rowid = ?");
        values << row.rowid;
    }
    SqlStatement stmt(db.get(), sql);
    // On failure, m_adding and m_dirty are kept so that the row can be written again.
    if (!stmt.bind(values) || !stmt.run()) {
        m_error = stmt.error();
        return false;
    }
    if (m_adding) {
        row.rowid = sqlite3_last_insert_rowid(db.get());
        m_adding = false;
        reread(row);  // picks up the numbers the table assigned
    }
    m_dirty.clear();
    return true;
}

// Columns are matched to the table's columns by origin name, ignoring case. If the row cannot be
// read, the snapshot keeps the values it had.
void Recordset::reread(Row& row) {
    const auto db = m_db.lock();
    SqlStatement stmt(db.get(),
                      QStringLiteral("SELECT * FROM ") + quoted(m_table) + QStringLiteral(" WHERE rowid = ?"));
    if (!stmt.bind({row.rowid}) || !stmt.next()) return;
    for (int i = 0; i < stmt.columnCount(); ++i)
        for (int c = 0; c < m_origins.size(); ++c)
            if (m_origins[c].compare(stmt.columnName(i), Qt::CaseInsensitive) == 0) row.values[c] = stmt.value(i);
}

// Errors found by the recordset itself carry SQLITE_MISUSE, which sets them apart from errors of
// the statement.
bool Recordset::fail(const QString& description) {
    m_error = {SQLITE_MISUSE, QStringLiteral("Recordset"), description};
    return false;
}

}  // namespace dm
