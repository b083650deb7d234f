#pragma once

#include "platform/LibFunction.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace dm {

// The error that the database handle reports for its last call.
ErrInfo sqliteError(sqlite3* db);

// One prepared SQLite statement. Values only ever reach SQLite through bind(), never through
// the statement's text.
class SqlStatement {
  public:
    SqlStatement(sqlite3* db, const QString& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    // Binds the values to the ? placeholders in order; their number must match.
    bool bind(const QVariantList& values);
    // One step: true while a row is ready; done() tells the end from an error.
    bool next();
    bool done() const { return m_done; }
    // Runs to the end, ignoring any rows.
    bool run();

    int columnCount() const;
    QString columnName(int i) const;
    // Table and column a result column is read from; empty for an expression.
    QString columnTable(int i) const;
    QString columnOrigin(int i) const;
    // The result column of that name, without regard to case; -1 when there is none.
    int columnIndex(const QString& name) const;
    QVariant value(int i) const;
    // value(i).toString(), without making the QVariant: what a long listing reads.
    QString text(int i) const;

    const ErrInfo& error() const { return m_error; }

  private:
    bool fail();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_done = false;
    ErrInfo m_error;
};

}  // namespace dm
