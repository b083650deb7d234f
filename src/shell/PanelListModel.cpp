/*
 * Holds the panel list's rows as text cells with a bold flag and serves them to a view. Shown
 * cells are wrapped in direction isolates, while tooltips and accessible text keep the raw cell.
 * Rows are replaced whole through setRows, which resets the model, and sortRows reorders by moving
 * the rows into a new list and passing it to setRows. A drag carries the source name and each
 * row's key-column cells; mimeData writes them and draggedOf reads them back in the same order.
 * The free date functions parse a message stamp once in readStamp, then format it either as a
 * sortable key or in the shown form.
 */
#include "PanelListModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace dm {

// Each cell reads in its own direction, whatever the window's: a Latin text keeps its "?" at
// the end in a right-to-left window, and numbers and dates, which have no letters to go by,
// read left to right ("+33612" would otherwise come out as "33612+").
QString isolated(const QString& text) {
    // Empty text gets no marks, so an empty cell stays empty and costs nothing.
    if (text.isEmpty()) return text;
    // Only whether any letter with a strong direction exists matters, since the first-strong
    // isolate lets the text itself pick its direction; "+33612" has none and so gets the
    // left-to-right isolate.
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

// Only real cells can be dragged; the invalid root index keeps the base flags.
Qt::ItemFlags PanelListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid()) f |= Qt::ItemIsDragEnabled;
    return f;
}

// Must be called before a drag, since mimeData reads these members; with no key columns each
// dragged row carries an empty key list.
void PanelListModel::setDragKeys(const QList<int>& columns, const QString& source) {
    m_keyColumns = columns;
    m_dragSource = source;
}

// A view passes one index per selected cell, so a row selected across three columns appears three
// times; rows are kept once and sorted so the keys follow the list's order.
QMimeData* PanelListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& i : indexes)
        if (i.isValid() && !rows.contains(i.row())) rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    Dragged dragged{m_dragSource, {}};
    for (int r : rows) {
        QStringList key;
        // value() gives an empty string for a column that a short row lacks.
        for (int column : m_keyColumns) key << m_rows.at(r).cells.value(column);
        dragged.keys << key;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Written as source then keys; draggedOf must read in the same order.
    out << dragged.source << dragged.keys;
    auto* data = new QMimeData;
    data->setData(kRowsMime, bytes);
    return data;
}

PanelListModel::Dragged PanelListModel::draggedOf(const QMimeData* data) {
    Dragged dragged;
    // Null data or data without this format yields an empty Dragged, with no source and no keys.
    if (!data || !data->hasFormat(kRowsMime)) return dragged;
    QDataStream in(data->data(kRowsMime));
    in >> dragged.source >> dragged.keys;
    // A truncated or malformed payload gives an empty Dragged, never a partly read one.
    if (in.status() != QDataStream::Ok) return {};
    return dragged;
}

void PanelListModel::setColumns(const QStringList& headers) {
    // Rows are dropped along with the headers, because the column count comes from the headers
    // alone.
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
    // Out-of-range rows and negative columns are ignored; a column past the row's end pads the row
    // with empty cells first.
    if (r < 0 || r >= m_rows.size() || column < 0) return;
    QStringList& cells = m_rows[r].cells;
    while (cells.size() <= column) cells.append(QString());
    cells[column] = text;
    emit dataChanged(index(r, column), index(r, column));
}

void PanelListModel::setBold(int r, bool bold) {
    if (r < 0 || r >= m_rows.size()) return;
    m_rows[r].bold = bold;
    // The whole row is refreshed, since the font role applies to every cell of it.
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

// Each row's key is computed once, then rows are moved in key order into a new list and handed to
// setRows, which resets the model. With smsDateSortKey as the key, texts that are no date get an
// empty key and sort ahead of all dated rows when ascending.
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
    // stable_sort keeps rows with equal keys in their former order; descending flips the
    // comparison rather than reversing the result, so ties keep that order both ways.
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
    // The row check guards against an index held from before a reset.
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& r = m_rows[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            // Only the shown text carries the isolate marks; tooltips and accessible text get the
            // plain cell.
            return isolated(r.cells.value(index.column()));
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return r.cells.value(index.column());
        case Qt::FontRole:
            // A null variant lets the view use its own font for the other rows.
            return r.bold ? QVariant(m_boldFont) : QVariant();
        default:
            return {};
    }
}

QVariant PanelListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Columns past the header list get an empty title.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

namespace {

// Indexed by month minus one; readStamp also compares against these names to find a written month.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Stamp {
    int year, month, day, hour, minute, second;
};

// Reads the stored forms and the shown one; nullopt for anything else.
std::optional<Stamp> readStamp(const QString& text) {
    // Six runs of digits, or five and a month's name; anything but the forms' separators is no date.
    int parts[6] = {};
    // widths counts the digits of each run; a run longer than four digits ends the parse, which
    // also keeps parts from overflowing.
    int widths[6] = {};
    int n = 0;
    int namedMonth = 0;
    bool inNumber = false;
    const QString trimmed = text.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c.isDigit() && c.unicode() < 128) {
            if (!inNumber) {
                // A seventh run of digits means the text is no date.
                if (n == 6) return std::nullopt;
                ++n;
                inNumber = true;
            }
            parts[n - 1] = parts[n - 1] * 10 + c.digitValue();
            if (++widths[n - 1] > 4) return std::nullopt;
        } else if (c == u'/' || c == u':' || c == u',' || c == u' ') {
            inNumber = false;
        } else if (n == 1 && !namedMonth && i + 3 <= trimmed.size()) {
            for (int m = 0; m < 12 && !namedMonth; ++m)
                if (trimmed.mid(i, 3) == QLatin1String(kMonths[m])) namedMonth = m + 1;
            if (!namedMonth) return std::nullopt;
            parts[1] = namedMonth;
            widths[1] = 2;
            n = 2;
            i += 2;
            inNumber = false;
        } else {
            return std::nullopt;
        }
    }
    // Example "31/12/99, 23:59:59": six runs, and the comma makes it day first, so day 31, month
    // 12 and year 99, which has width 2 and becomes 2099.
    if (n != 6) return std::nullopt;
    // The SIM's form and the shown one put the day first; the PC's the year.
    const bool dayFirst = namedMonth || text.contains(u',');
    Stamp s{dayFirst ? parts[2] : parts[0], parts[1], dayFirst ? parts[0] : parts[2], parts[3], parts[4], parts[5]};
    const int yearWidth = dayFirst ? widths[2] : widths[0];
    // A two-digit year is taken as 2000 onward, a four-digit one as it is, and any other width is
    // rejected.
    if (yearWidth == 2)
        s.year += 2000;
    else if (yearWidth != 4)
        return std::nullopt;
    // The day is checked only against 31, not against its month's length.
    if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > 31 || s.hour > 23 || s.minute > 59 || s.second > 59)
        return std::nullopt;
    return s;
}

}  // namespace

QString smsDateSortKey(const QString& text) {
    const std::optional<Stamp> s = readStamp(text);
    if (!s) return {};
    char key[64];
    // Every field is zero-padded to a fixed width and the year has at most four digits, so the
    // keys compare as strings in time order; the key is always 14 characters.
    std::snprintf(key, sizeof key, "%04d%02d%02d%02d%02d%02d", s->year, s->month, s->day, s->hour, s->minute,
                  s->second);
    return QString::fromLatin1(key, 14);
}

QString smsDateDisplay(const QString& text) {
    const std::optional<Stamp> s = readStamp(text);
    // Text that does not parse comes back unchanged.
    if (!s) return text;
    char shown[64];
    // The month is 1 to 12 here because readStamp rejected anything else; the year is shown as its
    // last two digits.
    std::snprintf(shown, sizeof shown, "%02d %s %02d %02d:%02d:%02d", s->day, kMonths[s->month - 1], s->year % 100,
                  s->hour, s->minute, s->second);
    return QString::fromLatin1(shown);
}

}  // namespace dm
