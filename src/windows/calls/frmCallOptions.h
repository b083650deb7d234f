#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace dm {

struct Deskmate;

// The calls in progress and what can be done with them: swap the active and the held call,
// end the active call or all calls, transfer the two calls to each other, prepare a new call.
// It speaks to the modem straight through the serial layer and refreshes the panel's call
// status after each action.
class frmCallOptions : public QWidget {
  public:
    explicit frmCallOptions(Deskmate& ctx, QWidget* parent = nullptr);

    // Puts the focus on the panel's number box for a new call.
    std::function<void()> focusNumberBox;

    void Form_Load();
    void Form_Unload();
    QTimer Timer1;
    void Timer1_Timer();
    void cmdSwap_Click();
    void cmdEndCall_Click();
    void cmdEndAllCalls_Click();
    void cmdECT_Click();
    void cmdMakeNewCall_Click();
    void cmdClose_Click();

    QListWidget* lstCalls = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* cmdSwap = nullptr;
    QPushButton* cmdEndCall = nullptr;
    QPushButton* cmdEndAllCalls = nullptr;
    QPushButton* cmdECT = nullptr;
    QPushButton* cmdMakeNewCall = nullptr;
    QPushButton* cmdClose = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString send(const QString& command);
    // After an action: the panel's status now, the list at once.
    void refreshSoon();
    void stamp(const char* step);

    Deskmate& m_ctx;
};

}  // namespace dm
