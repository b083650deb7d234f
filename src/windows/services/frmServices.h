#pragma once

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dm {

struct Deskmate;
struct UssdReport;

// Service codes (balance, top-up and the operator's menus): a code box that remembers the codes
// used with this SIM, the network's answer, Send and Cancel. A menu is answered by typing the
// choice into the same box. What the network says by itself opens the window too.
class frmServices : public QWidget {
  public:
    explicit frmServices(Deskmate& ctx, QWidget* parent = nullptr);

    void Form_Load();
    void cmdSend_Click();
    void cmdCancel_Click();
    // The code typed in the panel's dial box, sent at once.
    void sendCode(const QString& code);
    // An answer or a message of the network's own.
    void showReport(const UssdReport& report);
    // Gives up on an answer that does not come.
    QTimer tmrAnswer;
    void tmrAnswer_Timer();

    QLabel* lblCode = nullptr;
    QComboBox* cboCode = nullptr;
    QLabel* lblAnswer = nullptr;
    QPlainTextEdit* txtAnswer = nullptr;
    QLabel* lblState = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString text(const char* key) const;
    void setState(const char* key);
    void remember(const QString& code);
    QString codesKey() const;

    Deskmate& m_ctx;
    QString m_sim;  // the SIM's identity, read when the window loads
};

}  // namespace dm
