#include "PanelListModel.h"

#include <QMimeData>
#include <algorithm>
#include <cstdio>

namespace dm {

// Each cell reads in its own direction, whatever the window's: a Latin text keeps its "?" at
// the end in a right-to-left window, and numbers and dates, which have no letters to go by,
// read left to right ("+33612" would otherwise come out as "33612+").
QString isolated(const QString& text) {
    if (text.isEmpty()) return text;
    bool strong = false;
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL) {
            strong = true;
            break;
        }
    }
    constexpr char16_t kLeftToRightIsolate = 0x2066, kFirstStrongIsolate = 0x2068, kPopIsolate = 0x2069;
    return QChar(strong ? kFirstStrongIsolate : kLeftToRightIsolate) + text + QChar(kPopIsolate);
}

const QString PanelListModel::kRowsMime = QStringLiteral("application/x-deskmate-list-rows");

Qt::ItemFlags PanelListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid()) f |= Qt::ItemIsDragEnabled;
    return f;
}

QMimeData* PanelListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& i : indexes)
        if (i.isValid() && !rows.contains(i.row())) rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    QStringList numbers;
    for (int r : rows) numbers << QString::number(r);
    auto* data = new QMimeData;
    data->setData(kRowsMime, numbers.join(u',').toLatin1());
    return data;
}

QList<int> PanelListModel::rowsOf(const QMimeData* data) {
    QList<int> rows;
    if (!data || !data->hasFormat(kRowsMime)) return rows;
    for (const QByteArray& n : data->data(kRowsMime).split(','))
        if (bool ok = false; n.toInt(&ok) >= 0 && ok) rows.append(n.toInt());
    return rows;
}

void PanelListModel::setColumns(const QStringList& headers) {
    beginResetModel();
    m_headers = headers;
    m_rows.clear();
    endResetModel();
}

void PanelListModel::setRows(QList<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void PanelListModel::setCell(int r, int column, const QString& text) {
    if (r < 0 || r >= m_rows.size() || column < 0) return;
    QStringList& cells = m_rows[r].cells;
    while (cells.size() <= column) cells.append(QString());
    cells[column] = text;
    emit dataChanged(index(r, column), index(r, column));
}

void PanelListModel::setBold(int r, bool bold) {
    if (r < 0 || r >= m_rows.size()) return;
    m_rows[r].bold = bold;
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

void PanelListModel::sortRows(int column, Qt::SortOrder order, const SortKey& key) {
    struct Keyed {
        QString key;
        qsizetype at;
    };
    QList<Keyed> keyed;
    keyed.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QString text = m_rows[i].cells.value(column);
        keyed.append({key ? key(text) : text, i});
    }
    // Keys compare exactly; texts as the user reads them, without regard to case.
    const Qt::CaseSensitivity cs = key ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::stable_sort(keyed.begin(), keyed.end(), [order, cs](const Keyed& a, const Keyed& b) {
        const int c = QString::compare(a.key, b.key, cs);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    for (const Keyed& k : keyed) sorted.append(std::move(m_rows[k.at]));
    setRows(std::move(sorted));
}

QVariant PanelListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& r = m_rows[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            return isolated(r.cells.value(index.column()));
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return r.cells.value(index.column());
        case Qt::FontRole:
            return r.bold ? QVariant(m_boldFont) : QVariant();
        default:
            return {};
    }
}

QVariant PanelListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString smsDateSortKey(const QString& text) {
    // Six runs of digits; anything but the separators of the three forms is no date.
    int parts[6] = {};
    int widths[6] = {};
    int n = 0;
    bool inNumber = false;
    for (QChar c : text.trimmed()) {
        if (c.isDigit() && c.unicode() < 128) {
            if (!inNumber) {
                if (n == 6) return {};
                ++n;
                inNumber = true;
            }
            parts[n - 1] = parts[n - 1] * 10 + c.digitValue();
            if (++widths[n - 1] > 4) return {};
        } else if (c == u'/' || c == u':' || c == u',' || c == u' ') {
            inNumber = false;
        } else {
            return {};
        }
    }
    if (n != 6) return {};
    const bool simForm = text.contains(u',');
    int year = simForm ? parts[2] : parts[0];
    const int yearWidth = simForm ? widths[2] : widths[0];
    const int month = parts[1];
    const int day = simForm ? parts[0] : parts[2];
    if (yearWidth == 2)
        year += 2000;
    else if (yearWidth != 4)
        return {};
    if (month < 1 || month > 12 || day < 1 || day > 31 || parts[3] > 23 || parts[4] > 59 || parts[5] > 59) return {};
    char key[64];
    std::snprintf(key, sizeof key, "%04d%02d%02d%02d%02d%02d", year, month, day, parts[3], parts[4], parts[5]);
    return QString::fromLatin1(key, 14);
}

}  // namespace dm
