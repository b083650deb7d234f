#pragma once

#include "Recordset.h"
#include "SqlConnection.h"
#include "SqlStatement.h"
#include "platform/Deskmate.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>

namespace dm {

// <root>/DB/TM4470.mdb and <root>/DB/tm4470_.mdb beside the program folder <root>/bin.
QString mainDatabasePath(const Deskmate& ctx);
QString codePageDatabasePath(const Deskmate& ctx);

// The program's connection to the main database. Every store class and the panel share the
// one instance in Deskmate::db. Values go in as ? placeholders with a list of values.
class clsWMDBConnect {
  public:
    explicit clsWMDBConnect(Deskmate& ctx);
    ~clsWMDBConnect();
    clsWMDBConnect(const clsWMDBConnect&) = delete;
    clsWMDBConnect& operator=(const clsWMDBConnect&) = delete;

    // Now as "YYYY/MM/DD HH:MM:SS".
    QString GetCurrentDate() const;
    // Rows affected (at most 32767), or -1 after an error.
    int16_t ExecuteSQL(const QString& statement, const QVariantList& values = {});
    void CloseRecordSet(std::shared_ptr<Recordset>& recordset);
    bool OpenDB();
    bool CloseDB();
    // A snapshot on its first row, or nullptr after an error.
    std::shared_ptr<Recordset> QueryRecordset(const QString& statement, const QVariantList& values = {});
    // The rows read one by one (SqlStatement::next), without the recordset's snapshot: for long
    // read-only listings. nullptr after an error; a failed step leaves next() false and done() false.
    std::unique_ptr<SqlStatement> QueryRows(const QString& statement, const QVariantList& values = {});

    // The last error, for callers that log its description.
    const ErrInfo& lastError() const { return m_conn.lastError(); }

  private:
    Deskmate& m_ctx;
    SqlConnection m_conn;
};

}  // namespace dm
