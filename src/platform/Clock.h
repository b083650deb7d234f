#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>

namespace dm {

// Wall time for the program's waits. Busy-wait loops call pause() between two polls of the
// port; the virtual clock advances there, so a 255-second limit runs in microseconds in a test.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual void pause() = 0;

    // Milliseconds since the epoch, for the modem simulator's time line.
    qint64 msecs() const { return now().toMSecsSinceEpoch(); }
    // Whole seconds since the epoch, the unit of every wait of the program.
    qint64 seconds() const { return now().toSecsSinceEpoch(); }

    // Run by pause() about every kWaitHookMs of the clock's time while a busy wait goes on: the
    // program repaints its windows there. The hook is not run again from inside itself.
    void setWaitHook(std::function<void()> hook) { m_waitHook = std::move(hook); }
    static constexpr qint64 kWaitHookMs = 100;

  protected:
    // Called by pause() with the milliseconds it took.
    void paused(qint64 ms);

  private:
    std::function<void()> m_waitHook;
    qint64 m_sinceHook = 0;
    bool m_inHook = false;
};

class SystemClock : public Clock {
  public:
    QDateTime now() const override;
    void pause() override;  // sleeps a few milliseconds
};

class VirtualClock : public Clock {
  public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0)), int stepMs = 10);
    QDateTime now() const override;
    void pause() override;  // advances by the step
    void advance(qint64 ms);
    qint64 elapsedMs() const { return m_elapsed; }

  private:
    QDateTime m_start;
    int m_step;
    qint64 m_elapsed = 0;
};

}  // namespace dm
