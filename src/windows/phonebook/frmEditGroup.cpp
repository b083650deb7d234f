/*
 * Edits a contact group's name in a modal window. setGroup fills the name box and two hidden
 * labels with the group's ID and type. The Save button or Return then runs EditGroup_SaveGroup,
 * and the window closes only when that succeeds. An empty ID marks a new group, which decides the
 * title, whether the duplicate check can be skipped, and whether the group is inserted or updated.
 * The group store is reached through clsWMUserGrp, built anew for each save.
 */
#include "frmEditGroup.h"

#include "Direction.h"
#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"
#include "shell/SetWindowCharSet.h"
#include "store/clsWMUserGrp.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace dm {

frmEditGroup::frmEditGroup(Deskmate& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmEditGroup"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* save = tbrTop->addAction(Get_Text(ctx, QStringLiteral("FRMEDITCONTACT_save")));
    save->setObjectName(QStringLiteral("KEY_SAVE"));
    // Save and Return in the name box both go through tbrTop_ButtonClick, so saving has a single
    // path.
    connect(save, &QAction::triggered, this, [this] { tbrTop_ButtonClick(QStringLiteral("KEY_SAVE")); });
    layout->addWidget(tbrTop);

    auto* form = new QFormLayout;
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    auto* label = new QLabel(Get_Text(ctx, QStringLiteral("FRMEDITGROUP_lblName")), this);
    label->setObjectName(QStringLiteral("lblName"));
    label->setBuddy(txtName);
    txtName->setAccessibleName(label->text());
    form->addRow(label, txtName);
    layout->addLayout(form);
    layout->addStretch();
    connect(txtName, &QLineEdit::returnPressed, this, [this] { tbrTop_ButtonClick(QStringLiteral("KEY_SAVE")); });

    // The ID and type live in hidden labels, not in fields; EditGroup_SaveGroup reads them back
    // from these labels.
    lblGroupID = new QLabel(this);
    lblGroupID->setObjectName(QStringLiteral("lblGroupID"));
    lblGroupID->hide();
    lblGrpType = new QLabel(this);
    lblGrpType->setObjectName(QStringLiteral("lblGrpType"));
    lblGrpType->hide();
    setMinimumWidth(320);
    setLanguageDirection(ctx, this);
    SetWindowCharSet(ctx, this);
}

void frmEditGroup::setGroup(const QString& groupID, const QString& name, const QString& groupType) {
    setWindowTitle(Get_Text(m_ctx, groupID.isEmpty() ? QStringLiteral("FRMEDITGROUP_frmNewGroup")
                                                     : QStringLiteral("FRMEDITGROUP_frmEditGroup")));
    lblGroupID->setText(groupID);
    lblGrpType->setText(groupType);
    txtName->setText(name);
    // The opening name is kept so that EditGroup_SaveGroup can tell an unchanged name from a
    // duplicate.
    m_name = name;
}

void frmEditGroup::tbrTop_ButtonClick(const QString& key) {
    // accept() follows only a successful save; after a refusal the window stays open with the
    // typed name.
    if (key == QLatin1String("KEY_SAVE") && EditGroup_SaveGroup()) accept();
}

bool frmEditGroup::EditGroup_SaveGroup() {
    const QString name = txtName->text().trimmed();
    const QString title = Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE"));
    if (name.isEmpty()) {
        if (m_ctx.prompter)
            m_ctx.prompter->messageBox(Get_Text(m_ctx, QStringLiteral("FRMEDITGROUP_strMsg_name")),
                                       Prompter::Exclamation, title);
        txtName->setFocus();
        return false;
    }
    clsWMUserGrp group(m_ctx);
    // A group saved under its own name is no duplicate of itself.
    const bool unchanged = !lblGroupID->text().isEmpty() && name == m_name;
    // A name already used within the same group type stops the save, with no message shown by this
    // method.
    if (!unchanged && group.ChkGroupNameExist(lblGrpType->text(), name)) return false;
    group.appendGroup(lblGroupID->text(), lblGrpType->text(), name);
    // An empty ID inserts a new group; any other ID updates the group with that ID.
    const bool ok = lblGroupID->text().isEmpty() ? group.InsertGroupDB() : group.UpdateGroupDB(lblGroupID->text());
    if (!ok) return false;
    if (m_ctx.prompter)
        m_ctx.prompter->messageBox(Get_Text(m_ctx, QStringLiteral("MBOX_SAVE_GROUP_REC_OK")), Prompter::Information,
                                   title);
    return true;
}

}  // namespace dm
