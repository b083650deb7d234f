/*
 * Parses serial line-setting texts, orders the system's port names, and drives one QSerialPort for
 * one COM number. open applies the stored settings, RTS/CTS handshaking and DTR. write hands the
 * bytes to the driver at once. readAll and inCount first poll, which flushes pending output, reads
 * without blocking and turns resource, missing-device and permission errors into a failure flag
 * that holds until the next successful open. The readyRead handler raises the receive callback
 * directly, or, when it fires inside a poll, queues a single check for the event loop. The factory
 * maps COM numbers to device paths.
 */
#include "SerialComPort.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>

namespace dm {

// Needs exactly four comma-separated fields, each trimmed. Any bad field gives nullopt, never a
// partial result. Example: "115200,e,7,2" gives 115200, EvenParity, Data7 and TwoStop, since the
// parity letter is uppercased first.
std::optional<LineSettings> parseLineSettings(const QString& text) {
    const QStringList f = text.split(u',');
    if (f.size() != 4) return std::nullopt;
    LineSettings s;
    bool ok = false;
    s.baudRate = f[0].trimmed().toInt(&ok);
    // A non-numeric text such as "96OO" fails toInt, and a rate of zero or below is refused as
    // well.
    if (!ok || s.baudRate <= 0) return std::nullopt;

    const QString parity = f[1].trimmed().toUpper();
    if (parity == u"N")
        s.parity = QSerialPort::NoParity;
    else if (parity == u"E")
        s.parity = QSerialPort::EvenParity;
    else if (parity == u"O")
        s.parity = QSerialPort::OddParity;
    else if (parity == u"M")
        s.parity = QSerialPort::MarkParity;
    else if (parity == u"S")
        s.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;

    const int bits = f[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return std::nullopt;
    // The cast holds because Qt's Data5..Data8 enumerators have the values 5..8, and the range was
    // checked just above.
    s.dataBits = static_cast<QSerialPort::DataBits>(bits);

    // Unlike parity, the stop field is matched exactly after trimming, so only "1", "1.5" and "2"
    // pass.
    const QString stop = f[3].trimmed();
    if (stop == u"1")
        s.stopBits = QSerialPort::OneStop;
    else if (stop == u"1.5")
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == u"2")
        s.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return s;
}

// Sorts by a tuple: not-a-modem (so ttyACM/ttyUSB names, whose flag is false, come first), then
// the text before the trailing digits, then those digits as a number, then the whole name as a
// tie-break. Example: ttyS10 gives ("ttyS", 10) and ttyS2 gives ("ttyS", 2), so ttyS2 sorts first.
// A name without trailing digits gets 0.
QStringList orderSerialPortNames(QStringList names) {
    // The lazy prefix leaves every trailing digit to the second group; the group may be empty.
    static const QRegularExpression trailingNumber(QStringLiteral("^(.*?)(\\d*)$"));
    auto key = [](const QString& name) {
        const bool modem = name.startsWith(QLatin1String("ttyACM")) || name.startsWith(QLatin1String("ttyUSB"));
        const auto m = trailingNumber.match(name);
        return std::make_tuple(!modem, m.captured(1), m.captured(2).toLongLong(), name);
    };
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return names;
}

SerialComPort::SerialComPort(int comNumber, const QString& device) : m_com(comNumber) {
    m_port.setPortName(device);
    // Only m_device gets the /dev/ prefix, e.g. "ttyUSB0" becomes "/dev/ttyUSB0". hasFailed checks
    // this path on disk, while the port itself gets the name as given.
    m_device = device.startsWith(u'/') ? device : QStringLiteral("/dev/") + device;
    // The member port is the connection's context, so the connection ends with the port and never
    // outlives this object.
    QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] { onReadyRead(); });
}

SerialComPort::~SerialComPort() = default;

void SerialComPort::apply(const LineSettings& line) {
    m_port.setBaudRate(line.baudRate);
    m_port.setParity(line.parity);
    m_port.setDataBits(line.dataBits);
    m_port.setStopBits(line.stopBits);
}

// An already open port returns true without re-applying anything. m_settings always parses,
// because setSettings stores only texts that parse and the default parses too.
bool SerialComPort::open() {
    if (m_port.isOpen()) return true;
    if (auto line = parseLineSettings(m_settings)) apply(*line);
    m_port.setFlowControl(QSerialPort::HardwareControl);
    // QSerialPort locks the device and asks the driver for exclusive use.
    if (!m_port.open(QIODevice::ReadWrite)) return false;
    // A pseudo-terminal has no modem lines; that is no reason to refuse the port.
    m_port.setDataTerminalReady(true);
    // Clearing the error state and the flag lets a reopened port start without the failure of an
    // earlier session.
    m_port.clearError();
    m_failed = false;
    return true;
}

// m_failed holds after close() and is cleared only by the next successful open.
bool SerialComPort::hasFailed() const {
    // An unplugged USB device takes its device file with it.
    return m_failed || (m_port.isOpen() && !QFileInfo::exists(m_device));
}

void SerialComPort::close() {
    if (m_port.isOpen()) m_port.close();
}

// A text that parses is applied at once to an open port; a closed port takes it on its next open.
void SerialComPort::setSettings(const QString& settings) {
    auto line = parseLineSettings(settings);
    if (!line) return;
    m_settings = settings;
    if (m_port.isOpen()) apply(*line);
}

bool SerialComPort::write(const QByteArray& bytes) {
    // A closed port returns false without marking a failure; a short write does mark one.
    if (!m_port.isOpen()) return false;
    if (m_port.write(bytes) != bytes.size()) {
        m_failed = true;
        return false;
    }
    // Hand the bytes to the driver now: the caller may busy-wait without the event loop.
    m_port.flush();
    return true;
}

void SerialComPort::poll() {
    if (!m_port.isOpen()) return;
    // readyRead can be emitted synchronously inside waitForReadyRead; this flag lets onReadyRead
    // tell that case apart.
    m_polling = true;
    if (m_port.bytesToWrite() > 0) m_port.flush();
    // Reads what the driver holds without blocking; a timeout only means nothing was there.
    m_port.waitForReadyRead(0);
    // Only these three errors count as a lost device. Any other error, including the timeout of
    // the zero wait, is cleared and ignored.
    const QSerialPort::SerialPortError error = m_port.error();
    if (error == QSerialPort::ResourceError || error == QSerialPort::DeviceNotFoundError ||
        error == QSerialPort::PermissionError)
        m_failed = true;
    m_port.clearError();
    m_polling = false;
}

QByteArray SerialComPort::readAll() {
    // Polling first means the result includes bytes the driver held that the event loop has not
    // yet delivered.
    poll();
    return m_port.isOpen() ? m_port.readAll() : QByteArray();
}

int SerialComPort::inCount() {
    poll();
    return m_port.isOpen() ? static_cast<int>(m_port.bytesAvailable()) : 0;
}

void SerialComPort::onReadyRead() {
    if (!m_polling) {
        raiseIfDue();
        return;
    }
    // Data picked up inside a busy wait: the receive event waits for the event loop.
    if (m_checkQueued) return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(
        &m_port,
        [this] {
            m_checkQueued = false;
            raiseIfDue();
        },
        Qt::QueuedConnection);
}

void SerialComPort::raiseIfDue() {
    // Fires only with a callback set, the port open, and at least m_threshold bytes waiting.
    if (m_onReceive && m_port.isOpen() && m_port.bytesAvailable() >= m_threshold) m_onReceive();
}

SerialComPortFactory::SerialComPortFactory(QMap<int, QString> comToDevice) : m_devices(std::move(comToDevice)) {
    // A non-empty map is used as given and the system is not asked.
    if (!m_devices.isEmpty()) return;
    // Keyed by port name, so each name appears once and maps to its system location. Numbering
    // starts at 1 in orderSerialPortNames order: with ttyS0 and ttyUSB0, COM1 is the ttyUSB0
    // location and COM2 the ttyS0 one.
    QMap<QString, QString> locations;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        locations.insert(info.portName(), info.systemLocation());
    int com = 1;
    for (const QString& name : orderSerialPortNames(locations.keys())) m_devices.insert(com++, locations.value(name));
}

std::unique_ptr<ComPort> SerialComPortFactory::create(int comNumber) {
    const QString device = m_devices.value(comNumber);
    // An unmapped COM number yields an empty path and so nullptr. Each call makes a new port
    // object owned by the caller.
    if (device.isEmpty()) return nullptr;
    return std::make_unique<SerialComPort>(comNumber, device);
}

}  // namespace dm
