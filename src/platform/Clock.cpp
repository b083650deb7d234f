/*
 * Both clocks pass each pause's length to paused(), which counts it toward the wait hook. The
 * system clock really sleeps, while the virtual clock adds its step to an offset from its start
 * time.
 */
#include "Clock.h"

#include <chrono>
#include <thread>

namespace dm {

void Clock::paused(qint64 ms) {
    m_sinceHook += ms;
    // Time keeps adding up while the hook runs, so a pause made from inside the hook never fires
    // it again. With the virtual clock's 10 ms step, the hook fires on every tenth pause.
    if (!m_waitHook || m_inHook || m_sinceHook < kWaitHookMs) return;
    m_sinceHook = 0;
    m_inHook = true;
    m_waitHook();
    m_inHook = false;
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::pause() {
    QElapsedTimer slept;
    slept.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    paused(slept.elapsed());
}

VirtualClock::VirtualClock(QDateTime start, int stepMs) : m_start(std::move(start)), m_step(stepMs) {}

QDateTime VirtualClock::now() const {
    return m_start.addMSecs(m_elapsed);
}

void VirtualClock::pause() {
    m_elapsed += m_step;
    paused(m_step);
}

void VirtualClock::advance(qint64 ms) {
    m_elapsed += ms;
}

}  // namespace dm
