#pragma once

#include "PinDialog.h"

namespace dm {

// Asks for the SIM's PUK (8 digits) and a new PIN (4 digits) once the PIN is blocked.
class frmEnterPUK : public PinDialog {
  public:
    explicit frmEnterPUK(Deskmate& ctx, QWidget* parent = nullptr);
    void setPrompt(const QString& prompt);
    // The confirmed entry as the modem takes it: "PUK,PIN".
    const QString& strPin() const { return m_entry; }

    void cmdOK_Click() override;
    void cmdCancel_Click() override { quitProgram(); }

  private:
    QLabel* m_prompt;
    QLineEdit* m_txtPUK;
    QLineEdit* m_txtPUKSIM;
    QString m_entry;
};

}  // namespace dm
