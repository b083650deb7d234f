#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace dm {

class Clock;

// Keeps the windows alive while the modem works. The busy waits do not run the event loop, so
// that nothing re-enters the engine inside an exchange; this hook, run by the clock about every
// 100 ms of a wait, still lets through what keeps a window alive: paint and expose events and
// the window manager's messages (its "is it alive" ping). Mouse and keyboard input waits in the
// window system's queue (input posted by the program is held and posted again after), the
// serial ports' notifiers are not looked at, and a tick of the program's own timers is dropped
// (the timer fires on its next interval, after the wait).
class LiveWaits : public QObject {
  public:
    // Installs the hook on the clock; it lives as long as the application object.
    static void install(Clock& clock);

    // One round: what the windows need, and nothing that could run the program's own code.
    void pump();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<QPair<QPointer<QObject>, QEvent*>> m_held;
};

}  // namespace dm
