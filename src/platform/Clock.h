#pragma once

#include <QDateTime>
#include <cstdint>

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
