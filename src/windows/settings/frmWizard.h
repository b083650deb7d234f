#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace dm {

struct Deskmate;

// Creates a ready dial-up connection for a service provider listed in Wizard.ini, from the
// provider's file of peer-file lines beside it.
class frmWizard : public QDialog {
    Q_OBJECT

  public:
    explicit frmWizard(Deskmate& ctx, QWidget* parent = nullptr);

    void Form_Load();
    void cmdCreate_Click();

    QLabel* labDialupList = nullptr;
    QComboBox* cmbDialupList = nullptr;
    QPushButton* cmdCreate = nullptr;
    QPushButton* cmdClose = nullptr;

  private:
    QString text(const char* key) const;
    QString wizardValue(const QString& section, const QString& key, const QString& defaultValue) const;

    Deskmate& m_ctx;
};

}  // namespace dm
