#include "ContactListItem.h"

#include <QHeaderView>

namespace dm {

bool ContactListItem::operator<(const QTreeWidgetItem& other) const {
    const int column = treeWidget() ? treeWidget()->sortColumn() : kColName;
    if (column == kColIndex) return text(column).toLongLong() < other.text(column).toLongLong();
    return QString::localeAwareCompare(text(column).toCaseFolded(), other.text(column).toCaseFolded()) < 0;
}

void ContactTreeList::addItem(const QString& text, const QStringList& subItems) {
    new ContactListItem(m_tree, QStringList{text} + subItems);
}

void sortByColumn(QTreeWidget* tree, int column) {
    const bool again = tree->sortColumn() == column && tree->header()->isSortIndicatorShown();
    const Qt::SortOrder order =
        again && tree->header()->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    tree->header()->setSortIndicatorShown(true);
    tree->sortItems(column, order);
}

}  // namespace dm
