#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace dm {

// The names of telephone numbers, found as a scan with NumberMatchScore would find them (the
// highest score wins, the earlier row on equal scores) without scoring every row.
//
// Two numbers score above 0 only when one is a suffix of the other and their lengths differ by
// at most 3, so every number is filed under itself and under itself without its first 1 to 3
// characters; a look-up probes the same four forms of the number asked for.
class NameIndex {
  public:
    void clear();
    // Rows are added in scan order.
    void add(const QString& number, const QString& name);
    int size() const { return int(m_rows.size()); }
    // The name of the best-matching row; nullopt when no row scores above 0.
    std::optional<QString> find(const QString& number) const;

  private:
    struct Row {
        QString number;  // trimmed
        QString name;
    };
    struct Filed {
        int row;
        int dropped;  // leading characters dropped from the row's number for the key
    };
    QList<Row> m_rows;
    QHash<QString, QList<Filed>> m_keys;
};

}  // namespace dm
