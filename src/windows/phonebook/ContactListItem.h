#pragma once

#include "store/ContactViews.h"
#include "store/clsWMContact.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace dm {

// Columns of the contact lists: name, number, location, index (the contact's ID).
enum ContactColumn { kColName, kColNumber, kColLoc, kColIndex };

// A row of a contact list; the index column sorts by its value, the others by text.
class ContactListItem : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// A contact list as the contact store fills it.
class ContactTreeList : public PhoneListView {
  public:
    explicit ContactTreeList(QTreeWidget* tree) : m_tree(tree) {}
    void clearItems() override { m_tree->clear(); }
    void addItem(const QString& text, const QStringList& subItems) override;

  private:
    QTreeWidget* m_tree;
};

// The contact a list row stands for, its cells in the columns above: the whole contact when the
// store holds its ID, else the row's own name and number.
ContactRecord listedContact(const clsWMContact* store, const QStringList& cells);

// Sorts a list by a column: a second click on the same column reverses the order.
void sortByColumn(QTreeWidget* tree, int column);

}  // namespace dm
