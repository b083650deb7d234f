#pragma once

#include "platform/LibFunction.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

struct sqlite3;

namespace dm {

// A static snapshot of a query's rows with a current position, as ADO's static recordset:
// record count, moves, fields by name without regard to case, AddNew and Update. Rows of a
// query over one table are written back with INSERT/UPDATE; other queries are read-only.
class Recordset {
  public:
    struct Row {
        qint64 rowid = 0;  // 0 for a row added and not yet written
        QVariantList values;
    };

    // Made by SqlConnection::query. An empty table means the rows cannot be written back.
    Recordset(std::weak_ptr<sqlite3> db, QString table, QStringList names, QStringList origins, QVector<Row> rows);

    int RecordCount() const { return int(m_rows.size()); }
    bool isBOF() const { return m_pos < 0 || m_rows.isEmpty(); }
    bool isEOF() const { return m_pos >= m_rows.size(); }

    // A move first writes pending changes of the current row, as ADO does.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    QStringList fieldNames() const { return m_names; }
    // The value of the current row; a null QVariant when the name is unknown or no row is current.
    QVariant Fields(const QString& name) const;
    // Changes the current row in the snapshot; Update writes it. False for an unknown or computed field.
    bool setField(const QString& name, const QVariant& value);

    // Appends an empty row and makes it current.
    void AddNew();
    // Writes the added or changed current row to its table.
    bool Update();

    const ErrInfo& lastError() const { return m_error; }

  private:
    int column(const QString& name) const;
    void moveTo(int pos);
    bool fail(const QString& description);
    void reread(Row& row);

    std::weak_ptr<sqlite3> m_db;
    QString m_table;
    QStringList m_names;
    QStringList m_origins;
    QVector<Row> m_rows;
    int m_pos = 0;
    QSet<int> m_dirty;
    bool m_adding = false;
    ErrInfo m_error;
};

}  // namespace dm
