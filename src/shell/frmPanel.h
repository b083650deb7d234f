#pragma once

#include "gsm/CallPanel.h"
#include "gsm/LoadingSequence.h"
#include "gsm/SmsUi.h"
#include "link/ModemUi.h"

#include <QTimer>
#include <QWidget>
#include <functional>

namespace dm {

struct Deskmate;

// The program's main window: message boxes, folders and phonebooks, the detail pane, the
// status line, the signal picture and the call controls. It is what the modem services show
// their results on.
class frmPanel : public QWidget, public ModemUi, public SmsUi, public CallPanel {
  public:
    explicit frmPanel(Deskmate& ctx, QWidget* parent = nullptr);
    ~frmPanel() override;

    // Set-up of the window's views, texts and pictures for the language.
    void Form_Load();

    // The loading sequence, one step per tick; start-up starts Timer1 at 100 ms.
    QTimer Timer1;
    void Timer1_Timer();
    bool loadingDone() const { return m_loading.step == LoadingState::kDone; }

    // Exit: the close sequence when the modem is usable, then Panel_Terminate.
    void lblExit_Click() override;
    void Panel_Terminate();
    // Ends the program; tests replace it.
    std::function<void()> endProgram;

    // ModemUi and SmsUi (one status line for both).
    void setStatus(const QString& text) override;

  private:
    Deskmate& m_ctx;
    LoadingState m_loading;
};

}  // namespace dm
