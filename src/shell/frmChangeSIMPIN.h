#pragma once

#include "PinDialog.h"

namespace dm {

// Changes the SIM's PIN: the current one and the new one; OK sends the change to the modem
// and closes the window once the modem accepted it.
class frmChangeSIMPIN : public PinDialog {
  public:
    explicit frmChangeSIMPIN(Deskmate& ctx, QWidget* parent = nullptr);

    void cmdOK_Click() override;

  private:
    QLineEdit* m_txtOldPIN;
    QLineEdit* m_txtNewPIN;
};

}  // namespace dm
