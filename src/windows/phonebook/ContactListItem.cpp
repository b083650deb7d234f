/*
 * Row order, filling and row-to-contact lookup for the contact lists, plus sorting on a header
 * click.
 */
#include "ContactListItem.h"

#include <QHeaderView>

namespace dm {

bool ContactListItem::operator<(const QTreeWidgetItem& other) const {
    // Outside a tree, the name column decides.
    const int column = treeWidget() ? treeWidget()->sortColumn() : kColName;
    // IDs compare as numbers, so "10" sorts after "9"; text that is not a number counts as 0.
    if (column == kColIndex) return text(column).toLongLong() < other.text(column).toLongLong();
    return QString::localeAwareCompare(text(column).toCaseFolded(), other.text(column).toCaseFolded()) < 0;
}

void ContactTreeList::addItem(const QString& text, const QStringList& subItems) {
    new ContactListItem(m_tree, QStringList{text} + subItems);
}

ContactRecord listedContact(const clsWMContact* store, const QStringList& cells) {
    const QString id = cells.value(kColIndex);
    const int at = store ? int(store->ContactID.indexOf(id)) : -1;
    // An ID the store lacks, or no store at all, gives a record of just location, ID, name and
    // number.
    if (at < 0) return {cells.value(kColLoc), id, cells.value(kColName), cells.value(kColNumber)};
    ContactRecord c = store->at(at);
    // The SIM keeps a blank in the fields it has not.
    for (QString* f : {&c.company, &c.officeTel, &c.officeFax, &c.mobile, &c.homeTel, &c.email, &c.url})
        *f = f->trimmed();
    return c;
}

void sortByColumn(QTreeWidget* tree, int column) {
    const bool again = tree->sortColumn() == column && tree->header()->isSortIndicatorShown();
    // Reversing needs the same column with its indicator shown. Only ascending turns descending;
    // anything else sorts ascending.
    const Qt::SortOrder order =
        again && tree->header()->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    tree->header()->setSortIndicatorShown(true);
    tree->sortItems(column, order);
}

}  // namespace dm
