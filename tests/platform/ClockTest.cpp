/*
 * Checks that the virtual clock moves only when told to, either by a fixed step on each pause or
 * by an explicit advance. It also checks that the fake serial port delivers its far end's answers
 * on that same time line. DelayedEcho holds written bytes and releases them 500 ms after it first
 * sees them waiting, so the test controls delivery by advancing the clock and pumping the receive
 * event by hand.
 */
#include "platform/Clock.h"
#include "platform/FakeComPort.h"

#include <gtest/gtest.h>

using namespace dm;

TEST(VirtualClock, PauseAdvancesByTheStep) {
    VirtualClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), 10);
    qint64 start = clock.msecs();
    for (int i = 0; i < 100; ++i) clock.pause();
    // 100 pauses at a step of 10 ms add 1000 ms, which is one whole second on the wall time below.
    EXPECT_EQ(clock.msecs() - start, 1000);
    EXPECT_EQ(clock.now().time(), QTime(0, 0, 1));
}

namespace {
// Answers every write after a delay, on the clock's time line.
class DelayedEcho : public FakeLine {
  public:
    void received(const QByteArray& bytes, const QString&) override { m_out += bytes; }
    QByteArray take(qint64 now) override { return pending(now) ? std::exchange(m_out, {}) : QByteArray(); }
    int pending(qint64 now) override {
        // The deadline starts at the first poll that finds bytes waiting, not at write time; -1
        // means no deadline has been set yet.
        if (m_due < 0 && !m_out.isEmpty()) m_due = now + 500;
        return now >= m_due && m_due >= 0 ? m_out.size() : 0;
    }

  private:
    QByteArray m_out;
    qint64 m_due = -1;
};
}  // namespace

TEST(FakeComPort, DeliversTheFarEndOnTheVirtualTimeLine) {
    VirtualClock clock;
    FakeComPortFactory factory(clock);
    factory.attach(3, std::make_shared<DelayedEcho>());
    EXPECT_EQ(factory.create(2), nullptr);
    auto port = factory.create(3);
    ASSERT_TRUE(port->open());
    int events = 0;
    port->setReceiveHandler([&] { ++events; });
    port->write("AT+CGMI\r");
    EXPECT_EQ(port->inCount(), 0);
    clock.advance(500);
    auto* fake = static_cast<FakeComPort*>(port.get());
    EXPECT_TRUE(fake->pumpReceiveEvent());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(port->readAll(), QByteArray("AT+CGMI\r"));
}
