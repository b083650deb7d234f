#pragma once

#include "SimReread.h"
#include "store/clsWMContact.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dm {

struct Deskmate;

// The contacts window: the SIM and PC phonebooks, the imported address-book folders and the
// user groups; new, edit, delete, copies between SIM and PC, group membership and export.
// In Mode::Pick it is a chooser whose OK hands back the names of the selected contacts.
class frmContact : public QDialog {
  public:
    enum class Mode { Browse, Pick };
    explicit frmContact(Deskmate& ctx, Mode mode = Mode::Browse, QWidget* parent = nullptr);

    void Form_Load();
    // The source node by key: "1X" SIM, "2X" PC, "3X" groups, or an address-book folder.
    QTreeWidgetItem* sourceNode(const QString& key) const;
    void tvwContact_NodeClick(QTreeWidgetItem* node);
    void tbrEditContact_ButtonClick(const QString& key);
    void tbrEditGroup_ButtonClick(const QString& key);
    void lvwPhoneBook_ColumnClick(int column);
    void lvwUserGrp_ColumnClick(int column);

    void Contact_PrepareListView();
    void Contact_ShowEditContact(bool isNew);
    void Contact_DeletePhoneRec();
    void Contact_SaveContactToSIM();
    void Contact_SaveContactToPC();
    QTimer tmrLoad;
    void tmrLoad_Timer();

    // Groups.
    void Contact_LoadUserGroup();
    void Contact_LoadUserList();
    void tvwUserGrp_NodeClick(QTreeWidgetItem* node);
    void Contact_ShowEditGroup(bool isNew);
    void Contact_DeleteGroup();
    // "KEY_NEW" adds the selected contacts to the group, "KEY_DELETE" removes the selected members.
    void Contact_EditUserList(const QString& option);
    void lblAdd_Click() { Contact_EditUserList(QStringLiteral("KEY_NEW")); }
    void lblRemove_Click() { Contact_EditUserList(QStringLiteral("KEY_DELETE")); }

    // The contacts selected in lvwPhoneBook, every one of them.
    QList<ContactRecord> selectedContacts() const;
    // In Mode::Pick, the names chosen when OK was pressed.
    const QStringList& pickedNames() const { return m_picked; }

    QTreeWidget* tvwContact = nullptr;
    QTreeWidget* lvwPhoneBook = nullptr;
    QToolBar* tbrEditContact = nullptr;
    QTreeWidget* tvwUserGrp = nullptr;
    QTreeWidget* lvwUserGrp = nullptr;
    QToolBar* tbrEditGroup = nullptr;
    QToolButton* lblAdd = nullptr;
    QToolButton* lblRemove = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblGroupID = nullptr;
    QLabel* lblGroupName = nullptr;
    QLabel* lblRecords = nullptr;

    // Every way out of the window (close, Escape, OK) lets the panel's polling free again.
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Widget building (frmContactLayout.cpp).
    void buildUi();
    QWidget* buildSourceColumn();
    QWidget* buildListColumn();
    QWidget* buildGroupColumn();
    QToolBar* toolBar(const char* name, const QList<std::pair<const char*, const char*>>& keys,
                      void (frmContact::*handler)(const QString&));
    void Contact_PreparetvwContact();
    void addOutlookFolders(QTreeWidgetItem* parent, const QString& parentID);

    void showList();
    void fillOutlookFolder(const QString& folderID);
    void enableToolBar();
    void openExport();
    bool modemReady() const;
    bool ask(const QString& question);
    void message(const QString& text, int style);
    void messageKey(const char* key, int style);
    // "Error: " and the names of the contacts an action failed for.
    void reportFailed(const QStringList& names);
    QString text(const char* key) const;
    int exec(QDialog& window);

    Deskmate& m_ctx;
    Mode m_mode;
    QString m_source = QStringLiteral("S");  // "S" SIM, "P" PC, "O" an address-book folder
    SimReread m_reread{m_ctx, tmrLoad};
    QStringList m_picked;
};

}  // namespace dm
