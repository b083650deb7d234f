/*
 * Wraps one sqlite3_stmt prepared on a borrowed handle. The constructor prepares the text, bind()
 * sets values, next() or run() steps the statement, and the column methods read the current row.
 * Any failure leaves its ErrInfo in m_error. A failed prepare also leaves m_stmt null, so bind and
 * next then return false and columnCount returns zero. m_done records that SQLite reported the
 * end, which lets done() tell a finished statement from one stopped by an error.
 */
#include "SqlStatement.h"

#include <sqlite3.h>

namespace dm {

ErrInfo sqliteError(sqlite3* db) {
    // A null handle gets a fixed misuse error, since there is no handle to ask.
    if (!db) return {SQLITE_MISUSE, QStringLiteral("SQLite"), QStringLiteral("the database is not open")};
    return {sqlite3_extended_errcode(db), QStringLiteral("SQLite"), QString::fromUtf8(sqlite3_errmsg(db))};
}

SqlStatement::SqlStatement(sqlite3* db, const QString& sql) : m_db(db) {
    if (!db) {
        m_error = sqliteError(nullptr);
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // tail points into the UTF-8 copy just past the first statement; that copy stays alive while
    // tail is read below.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail) != SQLITE_OK) {
        fail();
        return;
    }
    // One statement per call, as with Jet: a second one behind a ';' is refused, not run.
    QByteArray rest = QByteArray(tail).trimmed();
    // One trailing semicolon and surrounding whitespace are allowed: "SELECT 1;" passes, while
    // "SELECT 1; SELECT 2" is refused.
    if (rest.startsWith(';')) rest = rest.mid(1).trimmed();
    // Text holding only whitespace or comments prepares without error but leaves m_stmt null, and
    // that case is reported as an empty statement.
    if (!m_stmt || !rest.isEmpty()) {
        m_error = {SQLITE_MISUSE, QStringLiteral("SQLite"),
                   m_stmt ? QStringLiteral("only one statement may be run at a time")
                          : QStringLiteral("the statement is empty")};
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(m_stmt);
}

bool SqlStatement::fail() {
    m_error = sqliteError(m_db);
    return false;
}

bool SqlStatement::bind(const QVariantList& values) {
    if (!m_stmt) return false;
    // Example: "WHERE a = ? AND b = ?" needs exactly two values. Passing one or three fails before
    // anything is bound.
    if (values.size() != sqlite3_bind_parameter_count(m_stmt)) {
        m_error = {SQLITE_RANGE, QStringLiteral("SQLite"),
                   QStringLiteral("the statement takes %1 values, %2 given")
                       .arg(sqlite3_bind_parameter_count(m_stmt))
                       .arg(values.size())};
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        int rc;
        // A null QVariant of any type binds SQL NULL. SQLite parameter indexes start at 1, hence i
        // + 1.
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
            case QMetaType::UnknownType:
                rc = sqlite3_bind_null(m_stmt, i + 1);
                break;
            case QMetaType::Bool:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Float:
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the data, which is needed because the local
                // array is freed when this case ends.
                rc = sqlite3_bind_blob64(m_stmt, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Any other type, such as a QString or a date, is bound as its toString() text in
                // UTF-8.
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, i + 1, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
        }
        if (rc != SQLITE_OK) return fail();
    }
    return true;
}

bool SqlStatement::next() {
    // Once SQLITE_DONE has been seen the statement is not stepped again, so repeated calls keep
    // returning false.
    if (!m_stmt || m_done) return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        m_done = true;
        return false;
    }
    // On an error m_done stays false, which is how done() and run() report it.
    return fail();
}

bool SqlStatement::run() {
    while (next()) {
    }
    // True only when every step succeeded through to the end.
    return m_done;
}

int SqlStatement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqlStatement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString SqlStatement::columnTable(int i) const {
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, i));
}

QString SqlStatement::columnOrigin(int i) const {
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, i));
}

int SqlStatement::columnIndex(const QString& name) const {
    // A linear scan; when names repeat, the first column wins.
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString SqlStatement::text(int i) const {
    // Text columns are decoded straight from SQLite's bytes. NULL gives an empty QString, and
    // other types go through value().
    switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                     sqlite3_column_bytes(m_stmt, i));
        case SQLITE_NULL:
            return {};
        default:
            return value(i).toString();
    }
}

QVariant SqlStatement::value(int i) const {
    // The storage class of the current row decides the type: integers become qlonglong, reals
    // double, blobs QByteArray, and NULL an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, i));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                              sqlite3_column_bytes(m_stmt, i)));
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
        default:
            return QVariant();
    }
}

}  // namespace dm
