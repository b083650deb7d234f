#pragma once

#include <QString>

namespace dm {

struct Deskmate;

// The call controls of the main panel as the call services drive them: the number box, the
// duration label and its timer, and the call buttons. The status line is the panel's (ModemUi).
// The panel implements it; the defaults do nothing.
class CallPanel {
  public:
    virtual ~CallPanel() = default;
    virtual QString numberBox() const { return m_number; }
    virtual void setNumberBox(const QString& text) { m_number = text; }
    virtual void focusNumberBox() {}
    virtual void setDuration(const QString& text) { (void)text; }  // "hh:mm:ss"
    virtual void startDurationTimer() {}
    virtual void stopDurationTimer() {}
    virtual void showCallControls() {}

    // The calls as the last status refresh found them (index, state and number of each).
    QString lastCallList;

  private:
    QString m_number;
};

// The context's panel, or one that only keeps the number.
CallPanel& callPanel(Deskmate& ctx);

}  // namespace dm
