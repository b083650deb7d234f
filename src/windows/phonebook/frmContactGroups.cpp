// The groups panel of the contacts window: the groups, their members, and membership changes.
#include "ContactListItem.h"
#include "frmContact.h"
#include "frmEditGroup.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "store/clsWMUserGrp.h"

#include <QLabel>
#include <QTreeWidget>

namespace dm {

namespace {

// The group tree as the group store fills it.
class GroupTreeList : public GroupTreeView {
  public:
    // Adapts the group tree widget to the GroupTreeView interface the group store fills; each node
    // keeps its key in UserRole.
    explicit GroupTreeList(QTreeWidget* tree) : m_tree(tree) {}
    void clearNodes() override { m_tree->clear(); }
    void addNode(const QString& key, const QString& text) override {
        auto* node = new QTreeWidgetItem(m_tree, {text});
        node->setData(0, Qt::UserRole, key);
    }
    // Making the first group current fires currentItemChanged, which loads that group's members.
    void showFirstNode() override { m_tree->setCurrentItem(m_tree->topLevelItem(0)); }

  private:
    QTreeWidget* m_tree;
};

// Created on first use and kept on the context, so every caller works with one group store.
clsWMUserGrp& groups(Deskmate& ctx) {
    if (!ctx.gclsUserGrp) ctx.gclsUserGrp = std::make_shared<clsWMUserGrp>(ctx);
    return *ctx.gclsUserGrp;
}

}  // namespace

void frmContact::Contact_LoadUserGroup() {
    clsWMUserGrp& g = groups(m_ctx);
    g.QueryGroupToArray(clsWMUserGrp::kUserGroup);
    GroupTreeList tree(tvwUserGrp);
    g.LoadToTreeView(tree);
    // A group is current only if the store added at least one; with none, the group labels and the
    // member list are emptied.
    if (QTreeWidgetItem* first = tvwUserGrp->currentItem()) {
        tvwUserGrp_NodeClick(first);
    } else {
        lblGroupID->clear();
        lblGroupName->clear();
        lvwUserGrp->clear();
    }
}

void frmContact::tvwUserGrp_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    tvwUserGrp->setCurrentItem(node);
    // Group keys carry one character before the id, and mid(1) strips it, e.g. "X7" gives "7", the
    // form Contact_DeleteGroup matches with "X" + id.
    lblGroupID->setText(node->data(0, Qt::UserRole).toString().mid(1));
    lblGroupName->setText(node->text(0));
    Contact_LoadUserList();
}

void frmContact::Contact_LoadUserList() {
    lvwUserGrp->clear();
    // With no group chosen the member list stays empty; a failed query leaves it empty as well.
    if (lblGroupID->text().isEmpty()) return;
    clsWMUserGrp members(m_ctx);
    if (!members.QueryUserListToArray(lblGroupID->text())) return;
    for (int i = 0; i < members.memberCount(); ++i)
        new ContactListItem(lvwUserGrp, {members.ContactName.at(i), members.ContactNo.value(i),
                                         members.ContactLoc.value(i), members.ContactID.at(i)});
}

// A new group needs no selection; edit and delete need a group id shown and report nothing
// selected otherwise.
void frmContact::tbrEditGroup_ButtonClick(const QString& key) {
    if (key == QLatin1String("KEY_NEW")) {
        Contact_ShowEditGroup(true);
    } else if (lblGroupID->text().isEmpty()) {
        messageKey("MBOX_NO_REC_SELECTED", Prompter::Exclamation);
    } else if (key == QLatin1String("KEY_EDIT")) {
        Contact_ShowEditGroup(false);
    } else if (key == QLatin1String("KEY_DELETE")) {
        Contact_DeleteGroup();
    }
}

void frmContact::Contact_ShowEditGroup(bool isNew) {
    if (!isNew && lblGroupID->text().isEmpty()) return;
    frmEditGroup editor(m_ctx, this);
    // A new group starts with an empty id and name; an edit passes the shown ones.
    editor.setGroup(isNew ? QString() : lblGroupID->text(), isNew ? QString() : lblGroupName->text(),
                    clsWMUserGrp::kUserGroup);
    // Only a saved editor rebuilds the group tree.
    if (exec(editor) == QDialog::Accepted) Contact_LoadUserGroup();
}

void frmContact::Contact_DeleteGroup() {
    // The group is named before the question: the tree may change while it is open.
    const QString id = lblGroupID->text();
    if (!ask(text("MBOX_CONFIRM_DELETE_USERGRP"))) return;
    clsWMUserGrp& g = groups(m_ctx);
    // If the database delete fails, the tree, labels and members stay as they were.
    if (!g.DeleteGroupDB(clsWMUserGrp::kUserGroup, id)) return;
    g.DeleteGroupArray(id);
    // Items are removed back to front so taking one out does not shift those not yet checked.
    for (int i = tvwUserGrp->topLevelItemCount() - 1; i >= 0; --i)
        if (tvwUserGrp->topLevelItem(i)->data(0, Qt::UserRole).toString() == u'X' + id)
            delete tvwUserGrp->takeTopLevelItem(i);
    lblGroupID->clear();
    lblGroupName->clear();
    lvwUserGrp->clear();
    // The first remaining group, if any, becomes the one shown.
    if (QTreeWidgetItem* first = tvwUserGrp->topLevelItem(0)) tvwUserGrp_NodeClick(first);
    messageKey("MBOX_DEL_GROUP_REC_OK", Prompter::Information);
}

void frmContact::Contact_EditUserList(const QString& option) {
    if (lblGroupID->text().isEmpty()) {
        messageKey("MBOX_GROUP_NOT_SELECTED", Prompter::Exclamation);
        return;
    }
    clsWMUserGrp group(m_ctx);
    // The group object carries the current group's id and name, so the member rows it inserts or
    // deletes belong to that group.
    group.appendGroup(lblGroupID->text(), clsWMUserGrp::kUserGroup, lblGroupName->text());
    if (option == QLatin1String("KEY_NEW")) {
        // Address-book folders are no phonebook: their contacts cannot join a group.
        const QList<ContactRecord> chosen =
            m_source == QLatin1String("O") ? QList<ContactRecord>() : selectedContacts();
        if (chosen.isEmpty()) {
            messageKey("MBOX_NO_REC_SELECTED", Prompter::Exclamation);
            return;
        }
        // Each member is stored with the location label, SIM or PC, of the list it was chosen
        // from.
        for (const ContactRecord& c : chosen) group.appendMember(c.id, c.name, c.number, lblLocation->text());
        if (!group.InsertUserListDB()) return;
        // The phonebook selection is cleared only after the insert succeeded.
        lvwPhoneBook->clearSelection();
        message(text("MBOX_RECORD_ADDED_TO") + u' ' + lblGroupName->text(), Prompter::Information);
    } else if (option == QLatin1String("KEY_DELETE")) {
        // Members to remove are rebuilt from the cells of the selected member rows.
        for (int i = 0; i < lvwUserGrp->topLevelItemCount(); ++i)
            if (const QTreeWidgetItem* m = lvwUserGrp->topLevelItem(i); m->isSelected())
                group.appendMember(m->text(kColIndex), m->text(kColName), m->text(kColNumber), m->text(kColLoc));
        if (group.memberCount() == 0) {
            messageKey("MBOX_NO_REC_SELECTED", Prompter::Exclamation);
            return;
        }
        if (!group.DeleteUserGrpDB()) return;
        message(text("MBOX_RECORD_DELETED_FROM") + u' ' + lblGroupName->text(), Prompter::Information);
    } else {
        message(text("MBOX_INVALID_OPTION") + QStringLiteral(" (") + option + u')', Prompter::Exclamation);
        return;
    }
    // Adding and removing both end by reloading the member list; the invalid-option path returns
    // before it.
    Contact_LoadUserList();
}

}  // namespace dm
