// The contacts window's widgets and its source tree.
#include "ContactListItem.h"
#include "Direction.h"
#include "desktop/LoadOutlook.h"
#include "frmContact.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "shell/SetWindowCharSet.h"
#include "store/clsWMDBConnect.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dm {

namespace {

// Builds a four-column contact list with extended selection and headers from the text table; the
// number column uses NumberDelegate so numbers read left to right even in a right-to-left window.
QTreeWidget* contactList(QWidget* parent, const char* name, const Deskmate& ctx) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformRowHeights(true);
    QStringList headers;
    for (const char* key : {"FRMCONTACT_lstviewBox_name", "FRMCONTACT_lstviewBox_phone", "FRMCONTACT_lstviewBox_loc",
                            "FRMCONTACT_lstviewBox_index"})
        headers << Get_Text(ctx, QLatin1String(key));
    list->setHeaderLabels(headers);
    // Clickable headers emit sectionClicked, which the window connects to its column sorting.
    list->header()->setSectionsClickable(true);
    list->setColumnWidth(kColName, 160);
    list->setColumnWidth(kColNumber, 130);
    list->setColumnWidth(kColLoc, 70);
    list->setItemDelegateForColumn(kColNumber, new NumberDelegate(list));
    return list;
}

// Hidden labels hold window state, the current location and group id, which other methods read
// back as text.
QLabel* hiddenLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

}  // namespace

// Each key becomes an action named by the key and captioned from the text table; triggering it
// calls the given member handler with the key, so one handler serves the whole bar, and
// enableToolBar later finds the actions by these names.
QToolBar* frmContact::toolBar(const char* name, const QList<std::pair<const char*, const char*>>& keys,
                              void (frmContact::*handler)(const QString&)) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QLatin1String(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [key, caption] : keys) {
        QAction* action = bar->addAction(text(caption));
        action->setObjectName(QLatin1String(key));
        const QString k = QLatin1String(key);
        // The key is copied into the lambda as a QString along with the handler pointer.
        connect(action, &QAction::triggered, this, [this, handler, k] { (this->*handler)(k); });
    }
    return bar;
}

QWidget* frmContact::buildSourceColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lblPhoneBook = new QLabel(text("FRMCONTACT_lblPhoneBook"), column);
    lblPhoneBook->setObjectName(QStringLiteral("lblPhoneBook"));
    tvwContact = new QTreeWidget(column);
    tvwContact->setObjectName(QStringLiteral("tvwContact"));
    tvwContact->setHeaderHidden(true);
    // The label's text doubles as the tree's accessible name, and setBuddy gives the label's
    // shortcut to the tree.
    tvwContact->setAccessibleName(lblPhoneBook->text());
    lblPhoneBook->setBuddy(tvwContact);
    // A click and an activation, such as Enter, both select the source.
    connect(tvwContact, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvwContact_NodeClick(node); });
    connect(tvwContact, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* node) { tvwContact_NodeClick(node); });
    layout->addWidget(lblPhoneBook);
    layout->addWidget(tvwContact);
    return column;
}

QWidget* frmContact::buildListColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // These keys must match the ones tbrEditContact_ButtonClick and enableToolBar test.
    tbrEditContact = toolBar("tbrEditContact",
                             {{"KEY_NEW", "FRMCONTACT_new"},
                              {"KEY_EDIT", "FRMCONTACT_edit"},
                              {"KEY_DELETE", "FRMCONTACT_delete"},
                              {"KEY_SIM2PC", "FRMCONTACT_SIM2PC"},
                              {"KEY_PC2SIM", "FRMCONTACT_PC2SIM"},
                              {"KEY_EXPORT", "EXPORT_TO_FILE"}},
                             &frmContact::tbrEditContact_ButtonClick);
    lvwPhoneBook = contactList(column, "lvwPhoneBook", m_ctx);
    lvwPhoneBook->setAccessibleName(text("FRMCONTACT_lblPhoneBook"));
    // The window filters this list's key presses so Delete becomes the delete action.
    lvwPhoneBook->installEventFilter(this);
    connect(lvwPhoneBook->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvwPhoneBook_ColumnClick(c); });
    connect(lvwPhoneBook, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Double-click edits only in Browse mode and never a folder contact.
        if (m_mode != Mode::Browse || m_source == QLatin1String("O")) return;
        // The row double-clicked is the one edited, whatever a Ctrl or Shift click made of the selection.
        lvwPhoneBook->clearSelection();
        // NoUpdate moves the current item without touching the selection just cleared.
        lvwPhoneBook->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        item->setSelected(true);
        Contact_ShowEditContact(false);
    });
    lblRecords = new QLabel(column);
    lblRecords->setObjectName(QStringLiteral("lblRecords"));
    layout->addWidget(tbrEditContact);
    layout->addWidget(lvwPhoneBook, 1);
    layout->addWidget(lblRecords);
    return column;
}

QWidget* frmContact::buildGroupColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("fraUserGrp"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lblGroup = new QLabel(text("FRMCONTACT_lblGroup"), column);
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    // The group bar shares the key names of the contact bar but calls tbrEditGroup_ButtonClick.
    tbrEditGroup =
        toolBar("tbrEditGroup",
                {{"KEY_NEW", "FRMCONTACT_new"}, {"KEY_EDIT", "FRMCONTACT_edit"}, {"KEY_DELETE", "FRMCONTACT_delete"}},
                &frmContact::tbrEditGroup_ButtonClick);
    tvwUserGrp = new QTreeWidget(column);
    tvwUserGrp->setObjectName(QStringLiteral("tvwUserGrp"));
    tvwUserGrp->setHeaderHidden(true);
    tvwUserGrp->setRootIsDecorated(false);
    tvwUserGrp->setAccessibleName(lblGroup->text());
    lblGroup->setBuddy(tvwUserGrp);
    // The group highlighted is the group chosen, by click and by the arrow keys alike: edit and
    // delete act on it.
    connect(tvwUserGrp, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* n) { tvwUserGrp_NodeClick(n); });
    // Double-click edits the current group; Contact_ShowEditGroup returns at once when no group id
    // is shown.
    connect(tvwUserGrp, &QTreeWidget::itemDoubleClicked, this, [this] { Contact_ShowEditGroup(false); });

    auto* picAddRemove = new QWidget(column);
    picAddRemove->setObjectName(QStringLiteral("picAddRemove"));
    auto* buttons = new QHBoxLayout(picAddRemove);
    buttons->setContentsMargins(0, 0, 0, 0);
    lblAdd = new QToolButton(picAddRemove);
    lblAdd->setObjectName(QStringLiteral("lblAdd"));
    lblAdd->setText(QStringLiteral("↓ ") + text("FRMCONTACT_lblAdd"));
    lblAdd->setAccessibleName(text("FRMCONTACT_lblAdd"));
    lblRemove = new QToolButton(picAddRemove);
    lblRemove->setObjectName(QStringLiteral("lblRemove"));
    lblRemove->setText(QStringLiteral("↑ ") + text("FRMCONTACT_lblRemove"));
    lblRemove->setAccessibleName(text("FRMCONTACT_lblRemove"));
    connect(lblAdd, &QToolButton::clicked, this, [this] { lblAdd_Click(); });
    connect(lblRemove, &QToolButton::clicked, this, [this] { lblRemove_Click(); });
    buttons->addWidget(lblAdd);
    buttons->addWidget(lblRemove);
    buttons->addStretch();

    lblGroupName = new QLabel(column);
    lblGroupName->setObjectName(QStringLiteral("lblGroupName"));
    lvwUserGrp = contactList(column, "lvwUserGrp", m_ctx);
    lvwUserGrp->setAccessibleName(text("FRMCONTACT_lblGroup"));
    // The group column is narrower, so the widths contactList set are overridden.
    lvwUserGrp->setColumnWidth(kColName, 120);
    lvwUserGrp->setColumnWidth(kColNumber, 116);
    lvwUserGrp->setColumnWidth(kColLoc, 64);
    // Delete pressed here removes the selected members through the event filter.
    lvwUserGrp->installEventFilter(this);
    connect(lvwUserGrp->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvwUserGrp_ColumnClick(c); });

    layout->addWidget(lblGroup);
    layout->addWidget(tbrEditGroup);
    layout->addWidget(tvwUserGrp, 1);
    layout->addWidget(picAddRemove);
    layout->addWidget(lblGroupName);
    layout->addWidget(lvwUserGrp, 2);
    return column;
}

void frmContact::buildUi() {
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    split->addWidget(buildSourceColumn());
    split->addWidget(buildListColumn());
    split->addWidget(buildGroupColumn());
    // Stretch factors 1:3:2 share any extra width; setSizes gives the starting widths 170, 440 and
    // 300 pixels.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    split->setSizes({170, 440, 300});
    layout->addWidget(split, 1);
    // Only the chooser gets OK and Cancel; OK fills m_picked with the selected names before
    // accept, so pickedNames is valid once the dialog returns Accepted.
    if (m_mode == Mode::Pick) {
        auto* box = new QDialogButtonBox(this);
        box->setObjectName(QStringLiteral("fraPick"));
        QPushButton* ok = box->addButton(text("FRMOK_cmdOk"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("cmdOK"));
        QPushButton* cancel = box->addButton(text("FRMCANCEL_cmdcancel"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        connect(box, &QDialogButtonBox::accepted, this, [this] {
            m_picked.clear();
            for (const ContactRecord& c : selectedContacts()) m_picked << c.name;
            accept();
        });
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(box);
    }
    // Created as hidden children of the window, after the columns.
    lblLocation = hiddenLabel(this, "lblLocation");
    lblGroupID = hiddenLabel(this, "lblGroupID");
    resize(960, 560);
}

void frmContact::Contact_PreparetvwContact() {
    tvwContact->clear();
    // "1X" marks the SIM node and "2X" the PC node, the keys tvwContact_NodeClick and sourceNode
    // look for.
    const std::pair<const char*, const char*> nodes[] = {{"1X", "FRMCONTACT__STA_SIM_PHONEBOOK"},
                                                         {"2X", "FRMCONTACT__STA_PC_PHONEBOOK"}};
    for (const auto& [key, caption] : nodes) {
        auto* node = new QTreeWidgetItem(tvwContact, {text(caption)});
        node->setData(0, Qt::UserRole, QLatin1String(key));
    }
    // Address-book folders are listed between the PC node and the groups node.
    addOutlookFolders(nullptr, QStringLiteral("0"));
    auto* groups = new QTreeWidgetItem(tvwContact, {text("STA_USER_GRP")});
    // "3X" marks the groups node, which tvwContact_NodeClick treats apart.
    groups->setData(0, Qt::UserRole, QStringLiteral("3X"));
    tvwContact->expandAll();
}

// Recursive: each folder's children are fetched by its id and placed under its node; the key is
// the id with OUTLOOK appended, e.g. "12" becomes "12OUTLOOK".
void frmContact::addOutlookFolders(QTreeWidgetItem* parent, const QString& parentID) {
    for (const OutlookFolder& f : outlookFolders(m_ctx, parentID)) {
        auto* node = parent ? new QTreeWidgetItem(parent, {f.name}) : new QTreeWidgetItem(tvwContact, {f.name});
        node->setData(0, Qt::UserRole, f.id + QStringLiteral("OUTLOOK"));
        addOutlookFolders(node, f.id);
    }
}

// Walks the whole tree, nested folders included, and returns the first node whose key matches, or
// null when none does.
QTreeWidgetItem* frmContact::sourceNode(const QString& key) const {
    for (QTreeWidgetItemIterator it(tvwContact); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
    return nullptr;
}

}  // namespace dm
