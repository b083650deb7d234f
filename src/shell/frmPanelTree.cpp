// The tree of boxes, folders and phonebooks, and the folder commands.
#include "PanelListModel.h"
#include "desktop/LoadOutlook.h"
#include "frmPanel.h"
#include "gsm/ModemSMS.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/SmsFolders.h"
#include "store/clsWMSMS.h"

#include <QLabel>
#include <QTreeView>
#include <QTreeWidget>

namespace dm {

namespace {

// Keys stored in each node's user role. Folder nodes end in kFolderSuffix and address book nodes
// in kAddressBookSuffix.
const QString kInboxKey = QStringLiteral("1X");
const QString kOutboxKey = QStringLiteral("2X");
const QString kDraftKey = QStringLiteral("3X");
const QString kSimBookKey = QStringLiteral("4X");
const QString kPcBookKey = QStringLiteral("5X");
const QString kFolderSuffix = QStringLiteral("SMS");
const QString kConversationsKey = QStringLiteral("CONVX");

// A null node or a node without a key gives an empty string.
QString keyOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

// The folder number of a folder node's key ("12SMS" -> 12), 0 for any other node.
int32_t folderOf(const QString& key) {
    // "5X" gives 0, and so does a key like "ABSMS", whose number part does not parse; both are
    // treated as not a folder.
    return key.endsWith(kFolderSuffix) ? key.chopped(kFolderSuffix.size()).toInt() : 0;
}

}  // namespace

// A null parent makes a top-level node. Any key containing the folder suffix makes the node
// editable.
QTreeWidgetItem* frmPanel::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                   const QString& icon) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwSMSPhone);
    node->setText(0, text);
    node->setData(0, Qt::UserRole, key);
    node->setIcon(0, nodeIcon(icon));
    // Only folders take a new name in place.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (key.contains(kFolderSuffix)) flags |= Qt::ItemIsEditable;
    node->setFlags(flags);
    return node;
}

// Recurses depth first, so each folder's subfolders sit under its own node; the first call starts
// at id "0".
void frmPanel::addAddressBookFolders(QTreeWidgetItem* parent, const QString& parentID) {
    for (const OutlookFolder& f : outlookFolders(m_ctx, parentID))
        addAddressBookFolders(addNode(parent, f.id + kAddressBookSuffix, f.name, QStringLiteral("addressbook")), f.id);
}

// Walks the whole tree in order and returns the first match. An empty or unknown key gives null,
// and addNode then puts the node at the top level.
QTreeWidgetItem* frmPanel::findNode(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (QTreeWidgetItemIterator it(tvwSMSPhone); *it; ++it)
        if (keyOf(*it) == key) return *it;
    return nullptr;
}

QTreeWidgetItem* frmPanel::selectedNode() const {
    return tvwSMSPhone->currentItem();
}

// title is compared with the translated captions to choose the message tree or the phonebook tree.
// An unknown title warns and leaves the tree empty.
void frmPanel::Panel_PrepareTreeView(const QString& title) {
    m_buildingTree = true;
    tvwSMSPhone->clear();
    const auto text = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    if (title == text("STA_INBOX")) {
        addNode(nullptr, kInboxKey, text("STA_INBOX"), QStringLiteral("inbox"));
        addNode(nullptr, kOutboxKey, text("STA_OUTBOX"), QStringLiteral("outbox"));
        addNode(nullptr, kDraftKey, text("STA_DRAFT"), QStringLiteral("drafts"));
        // Parents come before their children in the list.
        for (const SmsFolderNode& f : sms_folder_tree(m_ctx))
            addNode(findNode(f.parentKey), f.key, f.text, QStringLiteral("folder"));
        addNode(nullptr, kConversationsKey, text("CONVERSATIONS"), QStringLiteral("conversations"));
        applyModemStateToLaunchers(false);
    } else if (title == text("FRMPANEL_tvwSMSPhone_simphonebook")) {
        addNode(nullptr, kSimBookKey, text("FRMPANEL_tvwSMSPhone_simphonebook"), QStringLiteral("simphonebook"));
        addNode(nullptr, kPcBookKey, text("FRMPANEL_tvwSMSPhone_pcphonebook"), QStringLiteral("pcphonebook"));
        addAddressBookFolders(nullptr, QStringLiteral("0"));
    } else {
        message(QStringLiteral("MBOX_INVALID_LIST_TITLE"), Prompter::Exclamation);
    }
    tvwSMSPhone->expandAll();
    if (tvwSMSPhone->topLevelItemCount() > 0) tvwSMSPhone->scrollToItem(tvwSMSPhone->topLevelItem(0));
    m_buildingTree = false;
}

// Maps the node to a list code, by its text for the fixed nodes and by its key for folders,
// address books and conversations, then reloads the list. An unknown node leaves the list
// unchanged but still clears the detail pane.
void frmPanel::tvwSMSPhone_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    // Disabled during the load and enabled again at the end.
    tvwSMSPhone->setEnabled(false);
    Label4->setText(QString::number(m_ctx.gclsSMS ? m_ctx.gclsSMS->NoOfSMS() : 0));
    const QString nodeText = node->text(0);
    const QString key = keyOf(node);
    const auto is = [&](const char* textKey) { return nodeText == Get_Text(m_ctx, QLatin1String(textKey)); };
    QString code;
    if (is("STA_INBOX")) {
        code = QStringLiteral("IBX");
        // The messages are reloaded first only when gintModemState is 0.
        if (m_ctx.gintModemState == 0) ModemSMS::of(m_ctx).Modem_ReloadAllSMS();
    } else if (is("STA_OUTBOX")) {
        code = QStringLiteral("OBX");
    } else if (is("STA_DRAFT")) {
        code = QStringLiteral("DFT");
    } else if (is("STA_SIM_PHONEBOOK")) {
        code = QStringLiteral("SPBK");
        readSimPhonebookSizes();
    } else if (is("STA_PC_PHONEBOOK")) {
        code = QStringLiteral("PCPBK");
    } else if (key.contains(kFolderSuffix)) {
        code = smsFolderBox(folderOf(key));
    } else if (isAddressBookFolder(key)) {
        code = key;
    } else if (key == kConversationsKey) {
        code = kConversationsCode;
    }
    if (!code.isEmpty()) {
        m_listCode = code;
        m_listTitle = nodeText;
        lblListViewTitle->setText(nodeText);
        Panel_ScreenInit(code);
    }
    setStatus(Get_Text(m_ctx, QStringLiteral("STA_READY")));
    Global_ClearPanelDisplay();
    tvwSMSPhone->setEnabled(true);
    tvwSMSPhone->setFocus();
}

// Selects the node under the building flag, then loads it as a click would.
void frmPanel::showNode(QTreeWidgetItem* node) {
    if (!node) return;
    m_buildingTree = true;
    tvwSMSPhone->setCurrentItem(node);
    m_buildingTree = false;
    tvwSMSPhone_NodeClick(node);
}

// Creates a folder under the selected folder, or at the top when the selection is not a folder; 0
// from sms_folder_create means nothing changes. The new node is selected, its empty list shown and
// its name opened for editing.
void frmPanel::lblNewFolder_Click() {
    const QString parentKey = keyOf(selectedNode());
    const int32_t parent = folderOf(parentKey);
    const int32_t folder = sms_folder_create(m_ctx, parent);
    if (folder == 0) return;
    m_buildingTree = true;
    QTreeWidgetItem* node = addNode(parent == 0 ? nullptr : findNode(parentKey), smsFolderKey(folder),
                                    QStringLiteral("Folder"), QStringLiteral("folder"));
    if (node->parent()) node->parent()->setExpanded(true);
    tvwSMSPhone->setCurrentItem(node);
    m_buildingTree = false;
    m_listCode = smsFolderBox(folder);
    m_listTitle = node->text(0);
    lblListViewTitle->setText(m_listTitle);
    Panel_PrepareListView(m_listCode);
    // A new folder holds no messages, so the rows are cleared instead of loaded.
    lvwModel->clearRows();
    Global_ClearPanelDisplay();
    m_renaming = true;
    tvwSMSPhone->editItem(node);
}

void frmPanel::lblDeleteFolder_Click() {
    // The node is named by its key: the question runs the event loop, and a resize meanwhile
    // builds the tree again.
    const QTreeWidgetItem* selected = selectedNode();
    const QString key = keyOf(selected);
    const int32_t folder = folderOf(key);
    // The inbox, outbox, drafts and phonebooks are not folders.
    if (folder == 0) return;
    // Only a folder with no messages and no subfolders may be deleted; the same test runs again
    // after the question.
    if (sms_folder_count_messages(m_ctx, folder) > 0 || sms_folder_count_children(m_ctx, folder) > 0) {
        message(QStringLiteral("CANNOT_DELETE_FOLDER"), Prompter::Exclamation);
        return;
    }
    const QString question =
        Get_Text(m_ctx, QStringLiteral("ARE_U_SURE_DELETE_FOLDER")) + QStringLiteral(" (") + selected->text(0) + u')';
    if (m_ctx.prompter->messageBox(question, Prompter::Question | Prompter::YesNo,
                                   Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE"))) != Prompter::Yes)
        return;
    // A message filed or a folder made meanwhile keeps the folder.
    if (sms_folder_count_messages(m_ctx, folder) > 0 || sms_folder_count_children(m_ctx, folder) > 0) {
        message(QStringLiteral("CANNOT_DELETE_FOLDER"), Prompter::Exclamation);
        return;
    }
    // If the delete fails, the tree and list stay as they were.
    if (!sms_folder_delete(m_ctx, folder)) return;
    m_buildingTree = true;
    // Found again by key; deleting a null pointer does nothing.
    delete findNode(key);
    m_buildingTree = false;
    // The list of a folder that is gone gives way to the inbox.
    if (m_listCode == smsFolderBox(folder)) showNode(findNode(kInboxKey));
}

}  // namespace dm
