#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace dm {

// One numbered serial port, what the program needs of a serial control: open and close,
// line settings as "115200,N,8,1", write, read and remove everything received, count what is
// waiting, and a receive event once at least the threshold is waiting.
class ComPort {
  public:
    virtual ~ComPort() = default;

    virtual int portNumber() const = 0;
    virtual bool open() = 0;  // false when the port does not exist or is busy
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void setSettings(const QString& settings) = 0;
    virtual QString settings() const = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    virtual QByteArray readAll() = 0;
    virtual int inCount() = 0;
    // Why the last open() failed, for the trace.
    virtual QString errorString() const { return QString(); }
    // The device went away or stopped taking data (a USB modem unplugged) since the port was
    // opened; a successful open() clears it.
    virtual bool hasFailed() const { return false; }

    // Raised from the event loop (never inside a busy wait) when inCount() >= threshold.
    void setReceiveHandler(std::function<void()> handler) { m_onReceive = std::move(handler); }
    void setThreshold(int threshold) { m_threshold = threshold; }
    int threshold() const { return m_threshold; }

  protected:
    std::function<void()> m_onReceive;
    int m_threshold = 6;
};

// Makes the port for COM number 1..16; null when there is no such port on this machine.
class ComPortFactory {
  public:
    virtual ~ComPortFactory() = default;
    virtual std::unique_ptr<ComPort> create(int comNumber) = 0;
};

}  // namespace dm
