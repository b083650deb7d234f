#pragma once

#include "PinDialog.h"

namespace dm {

// Asks for the SIM's PIN: 4 digits.
class frmEnterPin : public PinDialog {
  public:
    explicit frmEnterPin(Deskmate& ctx, QWidget* parent = nullptr);
    void setPrompt(const QString& prompt);
    // The confirmed PIN, trimmed.
    const QString& strPin() const { return m_pin; }

    void cmdOK_Click() override;
    void cmdCancel_Click() override { quitProgram(); }

  private:
    QLabel* m_prompt;
    QLineEdit* m_txtPin;
    QString m_pin;
};

}  // namespace dm
