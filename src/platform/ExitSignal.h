#pragma once

#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace dm {

// SIGTERM (a session ending, `kill`) delivered as a call on the event loop, so that the program
// ends through its own Exit, the modem restored and the database closed, not in the middle of
// an exchange. One instance at a time; the previous handling comes back when it goes.
class ExitSignal : public QObject {
  public:
    explicit ExitSignal(std::function<void()> onSignal, QObject* parent = nullptr);
    ~ExitSignal() override;
    ExitSignal(const ExitSignal&) = delete;
    ExitSignal& operator=(const ExitSignal&) = delete;

  private:
    std::function<void()> m_onSignal;
    int m_fds[2] = {-1, -1};  // the handler writes into 0, the event loop reads 1
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous {};
};

}  // namespace dm
