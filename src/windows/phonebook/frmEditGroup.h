#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolBar;

namespace dm {

struct Deskmate;

// Names a new group of contacts or renames one.
class frmEditGroup : public QDialog {
  public:
    explicit frmEditGroup(Deskmate& ctx, QWidget* parent = nullptr);

    // An empty ID for a new group.
    void setGroup(const QString& groupID, const QString& name, const QString& groupType);
    void tbrTop_ButtonClick(const QString& key);
    bool EditGroup_SaveGroup();

    QLineEdit* txtName = nullptr;
    QLabel* lblGroupID = nullptr;
    QLabel* lblGrpType = nullptr;
    QToolBar* tbrTop = nullptr;

  private:
    Deskmate& m_ctx;
    QString m_name;  // the group's name when the window opened
};

}  // namespace dm
