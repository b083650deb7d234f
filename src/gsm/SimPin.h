#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace dm {

struct Deskmate;

// How the start-up SIM check ended.
enum class SimCheck {
    Ready,     // the SIM is unlocked
    NotReady,  // the program runs without SIM services (gintModemState 2)
    Quit,      // the user gave up or the SIM failed: the program ends
};

// Unlocking the SIM: its lock state, the PIN and PUK entries, and the PIN settings.
class SimPin {
  public:
    explicit SimPin(Deskmate& ctx);

    int16_t Modem_ChkSIMStatus();
    // Sends a PIN, or a PUK and the new PIN as "PUK,PIN"; the answer comes by the receive event.
    int16_t Modem_SetSIMPin(const QString& pin);
    // 1 ready, 2 plain OK, 515 modem busy, -1 a PIN was asked for and sent, 0 anything else.
    int16_t Modem_SimLockResponse(const QString& reply);

    // Reads the SIM state on the serial line before the engine is configured and asks for the
    // PIN or PUK until the SIM is ready.
    SimCheck checkAtStartup();

    // The settings window's PIN request switch; -1 when the modem accepted it.
    int16_t setPinRequest(bool on, const QString& pin);
    // The change-PIN window's OK; true when the window may close.
    bool changePin(const QString& oldPin, const QString& newPin);

    // The entry windows (the shell's, else text prompts): the confirmed PIN (or "PUK,PIN"),
    // nullopt when the user cancelled (the program is then ending).
    std::optional<QString> frmEnterPin(const QString& prompt);
    std::optional<QString> frmEnterPUK(const QString& prompt);

  private:
    std::optional<QString> ask(const QString& prompt);
    std::optional<QString> cancel();
    void show(const QString& text, int style = 0);
    void showKey(const char* key, int style = 0);
    QString enterPrompt(const QString& state) const;

    Deskmate& m_ctx;
};

}  // namespace dm
