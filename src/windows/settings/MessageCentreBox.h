#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dm {

struct Deskmate;

// The network page's message settings: the SIM's message centre number (AT+CSCA), checked as
// any number the modem is given, and "ask for delivery reports". Its own Save applies both.
class MessageCentreBox : public QGroupBox {
  public:
    MessageCentreBox(Deskmate& ctx, QWidget* parent);

    // Texts, the centre read from the modem and the setting.
    void Show();
    void cmdSaveMessages_Click();

    QLabel* lblServiceCentre = nullptr;
    QLineEdit* txtServiceCentre = nullptr;
    QCheckBox* chkDeliveryReports = nullptr;
    QPushButton* cmdSaveMessages = nullptr;

  private:
    Deskmate& m_ctx;
    QString m_centre;  // as the modem last said
};

}  // namespace dm
