#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLockFile;

namespace dm {

struct Deskmate;
class frmPanel;
class frmSplash;

// Start-up: from nothing to the main panel. The caller prepares the context's platform
// services (clock, ports, prompter, sound, printer, launcher, modal hook) and its program
// folder; Main makes everything else. It lives as long as the program runs, since it holds
// the lock that keeps a second instance out.
class Main {
  public:
    static constexpr const char* kTitle = "Deskmate";

    explicit Main(Deskmate& ctx);
    ~Main();

    // Runs start-up. The panel, shown with its loading timer running, when the program runs
    // on; null when it ended (database not opened, a second instance, the SIM not unlocked).
    frmPanel* run();

    frmPanel* panel() const { return m_panel.get(); }
    // Whether the program has ended, during start-up or later through the panel's exit.
    bool ended() const { return m_ended; }
    // Ends the program (the event loop's quit); the panel's exit calls it. Tests replace it.
    std::function<void()> endProgram;

    // The lock file that marks a running instance.
    static QString lockFilePath(const Deskmate& ctx);

  private:
    frmPanel* start();
    void setLanguage();
    bool otherInstanceRuns();
    void findModem();
    void switchRadioOn();
    void unloadSplash();
    void showPanel();
    frmPanel* stop();

    Deskmate& m_ctx;
    std::unique_ptr<frmPanel> m_panel;
    std::unique_ptr<frmSplash> m_splash;
    std::unique_ptr<QLockFile> m_lock;
    bool m_ended = false;
};

}  // namespace dm
