#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QFormLayout;

namespace dm {

struct Deskmate;

// What the PIN windows share: a prompt, masked entry boxes with their labels, OK and Cancel,
// and the timer that puts the focus into the first box 888 ms after opening. Enter acts as
// OK; Escape and the close box act as Cancel.
class PinDialog : public QDialog {
  public:
    QTimer Timer1;
    void Timer1_Timer();

    virtual void cmdOK_Click() = 0;
    virtual void cmdCancel_Click() { QDialog::reject(); }
    void reject() override { cmdCancel_Click(); }

  protected:
    PinDialog(Deskmate& ctx, QWidget* parent, const QString& name, const QString& title, const char* okKey,
              const char* cancelKey);
    QLabel* addLabel(const QString& name, const QString& text);
    // A box with a label beside it; without a label name, a box under the prompt.
    QLineEdit* addEntry(const QString& labelName, const QString& labelText, const QString& boxName);
    QString text(const char* key) const;
    void showKey(const char* key);
    // Puts the focus back into a box whose entry was refused.
    void refocus(QLineEdit* box);
    // The entry windows' Cancel: no PIN, the quit notice, then the panel's exit ends the program.
    void quitProgram();

    Deskmate& m_ctx;

  private:
    QVBoxLayout* m_layout;
    QFormLayout* m_entries = nullptr;
    QLineEdit* m_first = nullptr;
};

}  // namespace dm
