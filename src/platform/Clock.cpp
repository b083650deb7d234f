#include "Clock.h"

#include <chrono>
#include <thread>

namespace dm {

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

VirtualClock::VirtualClock(QDateTime start, int stepMs) : m_start(std::move(start)), m_step(stepMs) {}

QDateTime VirtualClock::now() const {
    return m_start.addMSecs(m_elapsed);
}

void VirtualClock::pause() {
    m_elapsed += m_step;
}

void VirtualClock::advance(qint64 ms) {
    m_elapsed += ms;
}

}  // namespace dm
