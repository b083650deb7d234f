#pragma once

#include "platform/LibFunction.h"

#include <QString>
#include <QVariantList>
#include <memory>

struct sqlite3;

namespace dm {

class Recordset;
class SqlStatement;

// An open SQLite database with Jet's statements: DDL goes through translateJetDdl, values are
// bound to ? placeholders. Errors are returned, not reported; the callers decide where they go.
class SqlConnection {
  public:
    // ReadWrite and ReadOnly open an existing file: a missing one is an error, never a new empty
    // database. CreateNew makes a file that must not exist yet.
    enum class Mode { ReadWrite, ReadOnly, CreateNew };
    bool open(const QString& path, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Rows inserted, changed or deleted by the statement, or -1 after an error.
    qint64 execute(const QString& sql, const QVariantList& values = {});
    // A static snapshot of the statement's rows, or nullptr after an error.
    std::shared_ptr<Recordset> query(const QString& sql, const QVariantList& values = {});
    // The statement prepared and bound, to be read forward with next() and no snapshot kept;
    // nullptr after an error. It must not outlive the connection.
    std::unique_ptr<SqlStatement> cursor(const QString& sql, const QVariantList& values = {});

    const ErrInfo& lastError() const { return m_error; }

  private:
    qint64 failed(const ErrInfo& err);

    std::shared_ptr<sqlite3> m_db;
    ErrInfo m_error;
};

}  // namespace dm
