#pragma once

#include <QString>
#include <QStringList>

namespace dm {

// What the contact store fills in the windows; the windows implement these over their widgets.

// A list view of contacts: one item per contact with its sub-items (number, location, ID).
class PhoneListView {
  public:
    virtual ~PhoneListView() = default;
    virtual void clearItems() = 0;
    virtual void addItem(const QString& text, const QStringList& subItems) = 0;
};

// The tree of groups: one node per group, keyed "X" + GroupID.
class GroupTreeView {
  public:
    virtual ~GroupTreeView() = default;
    virtual void clearNodes() = 0;
    virtual void addNode(const QString& key, const QString& text) = 0;
    virtual void showFirstNode() = 0;
};

// The business-card labels of the main panel.
struct BusinessCardFields {
    QString company;
    QString officeTel;
    QString officeFax;
    QString mobile;
    QString homeTel;
    QString email;
    QString url;
};
class BusinessCardView {
  public:
    virtual ~BusinessCardView() = default;
    virtual void setBusinessCard(const BusinessCardFields& card) = 0;
};

}  // namespace dm
