/*
 * A fake port hands each write to its line together with the current settings, and reads from the
 * line on the clock's time, so a virtual clock decides when replies arrive. A failed device makes
 * open and write return false and reads come back empty. The factory makes ports only for numbers
 * given a line.
 */
#include "FakeComPort.h"

namespace dm {

FakeComPort::FakeComPort(int comNumber, Clock& clock, std::shared_ptr<FakeLine> line)
    : m_com(comNumber), m_clock(clock), m_line(std::move(line)) {}

bool FakeComPort::open() {
    if (m_failed) return false;
    m_open = true;
    return true;
}

void FakeComPort::close() {
    m_open = false;
}

bool FakeComPort::write(const QByteArray& bytes) {
    if (!m_open || m_failed) return false;
    m_written += bytes;
    m_line->received(bytes, m_settings);
    return true;
}

QByteArray FakeComPort::readAll() {
    return m_open && !m_failed ? m_line->take(m_clock.msecs()) : QByteArray();
}

int FakeComPort::inCount() {
    return m_open && !m_failed ? m_line->pending(m_clock.msecs()) : 0;
}

bool FakeComPort::pumpReceiveEvent() {
    // Like the real event, it fires only when a handler is set and the waiting count has reached
    // the threshold.
    if (!m_onReceive || inCount() < m_threshold) return false;
    m_onReceive();
    return true;
}

std::unique_ptr<ComPort> FakeComPortFactory::create(int comNumber) {
    auto it = m_lines.find(comNumber);
    if (it == m_lines.end()) return nullptr;
    return std::make_unique<FakeComPort>(comNumber, m_clock, it->second);
}

}  // namespace dm
