#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dm {

struct Deskmate;

// Chooses and starts the fax program. Starting it closes the modem (back to automatic baud
// rate) and ends this program; cancelling, or a start that fails, takes the modem back.
class frmBrowse : public QDialog {
  public:
    explicit frmBrowse(Deskmate& ctx, QWidget* parent = nullptr);

    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Ends the program after the fax program started; takes the modem back. Set by the opener.
    std::function<void()> endProgram;
    std::function<void()> takeModemBack;

    QLabel* lblfile = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

  private:
    Deskmate& m_ctx;
};

}  // namespace dm
