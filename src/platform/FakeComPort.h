#pragma once

#include "Clock.h"
#include "ComPort.h"

#include <map>

namespace dm {

// The far end of a fake port: a scripted responder in a test, or the simulated modem.
class FakeLine {
  public:
    virtual ~FakeLine() = default;
    // Bytes the program wrote, with the port's line settings at that moment ("9600,N,8,1").
    virtual void received(const QByteArray& bytes, const QString& settings) = 0;
    // Bytes the far end has sent by the given time (ms since the epoch), removed from the line.
    virtual QByteArray take(qint64 nowMs) = 0;
    // How many bytes take() would return now, without removing them.
    virtual int pending(qint64 nowMs) = 0;
};

// An in-memory port whose far end is a FakeLine, read on the given clock's time line.
class FakeComPort : public ComPort {
  public:
    FakeComPort(int comNumber, Clock& clock, std::shared_ptr<FakeLine> line);

    int portNumber() const override { return m_com; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void setSettings(const QString& settings) override { m_settings = settings; }
    QString settings() const override { return m_settings; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    int inCount() override;

    // What the event loop would do: raise the receive event if enough is waiting.
    // Returns whether it was raised.
    bool pumpReceiveEvent();
    QByteArray written() const { return m_written; }  // everything ever written, for tests
    bool hasFailed() const override { return m_failed; }
    // The device is gone (true) or back (false); while gone nothing is written, read or opened.
    void setFailed(bool failed) { m_failed = failed; }

  private:
    int m_com;
    Clock& m_clock;
    std::shared_ptr<FakeLine> m_line;
    bool m_open = false;
    bool m_failed = false;
    QString m_settings = QStringLiteral("9600,N,8,1");
    QByteArray m_written;
};

// Ports 1..16 where only the numbers given a line exist.
class FakeComPortFactory : public ComPortFactory {
  public:
    explicit FakeComPortFactory(Clock& clock) : m_clock(clock) {}
    void attach(int comNumber, std::shared_ptr<FakeLine> line) { m_lines[comNumber] = std::move(line); }
    std::unique_ptr<ComPort> create(int comNumber) override;

  private:
    Clock& m_clock;
    std::map<int, std::shared_ptr<FakeLine>> m_lines;
};

}  // namespace dm
