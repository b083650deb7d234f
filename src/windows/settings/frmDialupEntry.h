#pragma once

#include "DialupEntries.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace dm {

struct Deskmate;

// A dial-up connection's own dialog: its name (fixed when editing), a GSM number or GPRS with
// its PDP type and APN, the login and the modem's device. OK writes the connection; an edit
// keeps every line of the peer file that the boxes do not show.
class frmDialupEntry : public QDialog {
    Q_OBJECT

  public:
    // entry: the connection to edit; a new one without it.
    frmDialupEntry(Deskmate& ctx, const std::optional<DialupEntry>& entry, QWidget* parent = nullptr);

    void cmdOK_Click();
    void optType_Click();
    // The connection as the boxes hold it.
    DialupEntry entry() const;

    QLineEdit* txtName = nullptr;
    QRadioButton* optGSM = nullptr;
    QRadioButton* optGPRS = nullptr;
    QLineEdit* txtNumber = nullptr;
    QComboBox* cboPDP = nullptr;
    QLineEdit* txtAPN = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtDevice = nullptr;

  private:
    QString text(const char* key) const;

    Deskmate& m_ctx;
    bool m_new;
    DialupEntry m_original;  // what the boxes do not show is kept from it
};

}  // namespace dm
