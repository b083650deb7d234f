#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QStringList>
#include <functional>

namespace dm {

// A list cell's text made to read in its own direction in any window, numbers left to right.
QString isolated(const QString& text);

// The rows of the panel's list view: a report of text cells, some rows bold. Sorting works on
// the rows themselves, so 10,000 messages sort without a proxy.
class PanelListModel : public QAbstractTableModel {
  public:
    struct Row {
        QStringList cells;
        bool bold = false;
    };
    // The sort key of a cell's text; rows with equal keys keep their order.
    using SortKey = std::function<QString(const QString&)>;

    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QStringList& headers);
    void setRows(QList<Row> rows);
    void clearRows() { setRows({}); }
    const Row& row(int r) const { return m_rows.at(r); }
    void setCell(int r, int column, const QString& text);
    void setBold(int r, bool bold);
    // The font of the bold rows: the view's own, so that its script's face is kept.
    void setBoldFont(const QFont& font) { m_boldFont = font; }
    // Sorts by the column's keys, or by its texts when no key is given.
    void sortRows(int column, Qt::SortOrder order, const SortKey& key = {});

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows are dragged by what names them (the cells of the key columns) and the list they came
    // from, never by their place: a message that arrives during the drag moves the rows.
    static const QString kRowsMime;
    struct Dragged {
        QString source;
        QList<QStringList> keys;
    };
    void setDragKeys(const QList<int>& columns, const QString& source);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override { return {kRowsMime}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    static Dragged draggedOf(const QMimeData* data);

  private:
    QStringList m_headers;
    QList<Row> m_rows;
    QFont m_boldFont;
    QList<int> m_keyColumns;
    QString m_dragSource;
};

// The key that orders a message's date and time text by time: "yyyyMMddhhmmss", or empty when
// the text is no date. It reads the SIM's "DD/MM/YY, hh:mm:ss", the PC boxes' "YY/MM/DD
// HH:MM:SS", the four-digit-year "YYYY/MM/DD HH:MM:SS" and the shown "DD Mon YY hh:mm:ss".
QString smsDateSortKey(const QString& text);
// A message's date and time as every view shows it, whichever form it was stored in: day,
// month abbreviation, year and time ("01 Jan 26 12:10:00"); a text that is no date as it is.
QString smsDateDisplay(const QString& text);

}  // namespace dm
