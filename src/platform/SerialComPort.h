#pragma once

#include "ComPort.h"

#include <QMap>
#include <QSerialPort>
#include <QStringList>
#include <optional>

namespace dm {

// Line settings as a serial control writes them: "115200,N,8,1" (rate, parity N/E/O/M/S,
// data bits 5..8, stop bits 1, 1.5 or 2).
struct LineSettings {
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
std::optional<LineSettings> parseLineSettings(const QString& text);

// The order in which the system's serial ports become COM1, COM2, ...: modems show up as
// ACM and USB devices, so those come first; each group in natural name order (ttyS2 < ttyS10).
QStringList orderSerialPortNames(QStringList names);

// A COM port over a device of the system, opened exclusively, with RTS/CTS handshaking and
// DTR on. Reads and counts pick up what the device holds without the event loop, so a busy
// wait sees the modem's reply; the receive event is raised only from the event loop.
class SerialComPort : public ComPort {
  public:
    SerialComPort(int comNumber, const QString& device);
    ~SerialComPort() override;

    int portNumber() const override { return m_com; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    void setSettings(const QString& settings) override;  // a text that does not parse is ignored
    QString settings() const override { return m_settings; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    int inCount() override;
    QString errorString() const override { return m_port.errorString(); }
    bool hasFailed() const override;

  private:
    void apply(const LineSettings& line);
    void poll();
    void onReadyRead();
    void raiseIfDue();

    int m_com;
    QString m_device;  // the path given, to see it disappear
    QSerialPort m_port;
    QString m_settings = QStringLiteral("9600,N,8,1");
    bool m_polling = false;
    bool m_checkQueued = false;
    bool m_failed = false;
};

// COM numbers to devices: the given map (the [Ports] section of the ini file, e.g. 3 ->
// /dev/ttyUSB0, or any path such as a pseudo-terminal); when it is empty, the ports the system
// lists, in the order of orderSerialPortNames.
class SerialComPortFactory : public ComPortFactory {
  public:
    explicit SerialComPortFactory(QMap<int, QString> comToDevice);
    std::unique_ptr<ComPort> create(int comNumber) override;
    const QMap<int, QString>& devices() const { return m_devices; }

  private:
    QMap<int, QString> m_devices;
};

}  // namespace dm
