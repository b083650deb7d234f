/*
 * Tests the real serial port layer: parsing the settings text, ordering device names, and the
 * factory's map from COM numbers to device paths. On a pseudo-terminal pair it also covers
 * writing, reading, the receive event threshold and exclusive opening. The PtyPort fixture opens
 * the slave side as port 1 before each test, and the test talks to the master side directly.
 * runUntil spins a local event loop so the port's notifications can fire within a bounded time.
 */
#include "platform/SerialComPort.h"
#include "support/PtyPair.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>

using namespace dm;
using namespace dm::test;

namespace {

TEST(LineSettings, ParsesTheControlsSettingsText) {
    auto s = parseLineSettings(QStringLiteral("115200,N,8,1"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->baudRate, 115200);
    EXPECT_EQ(s->parity, QSerialPort::NoParity);
    EXPECT_EQ(s->dataBits, QSerialPort::Data8);
    EXPECT_EQ(s->stopBits, QSerialPort::OneStop);
    s = parseLineSettings(QStringLiteral("9600,e,7,2"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->parity, QSerialPort::EvenParity);
    EXPECT_EQ(s->dataBits, QSerialPort::Data7);
    EXPECT_EQ(s->stopBits, QSerialPort::TwoStop);
    // Each of these must be refused: too few or too many fields, a speed that is not a positive
    // number, an unknown parity letter, nine data bits or three stop bits.
    for (const char* bad : {"", "115200", "115200,N,8", "fast,N,8,1", "0,N,8,1", "9600,X,8,1", "9600,N,9,1",
                            "9600,N,8,3", "9600,N,8,1,1"})
        EXPECT_FALSE(parseLineSettings(QString::fromLatin1(bad))) << bad;
}

TEST(SerialPortOrder, ModemDevicesFirstThenNaturalNameOrder) {
    // ACM devices come first, then USB, then rfcomm, then the plain ttyS ports; within a prefix
    // the number is compared as a number, so ttyACM2 comes before ttyACM10.
    EXPECT_EQ(
        orderSerialPortNames(
            {"ttyS10", "ttyUSB1", "ttyS2", "ttyACM0", "ttyUSB0", "ttyS0", "ttyACM10", "ttyACM2", "rfcomm0"}),
        QStringList({"ttyACM0", "ttyACM2", "ttyACM10", "ttyUSB0", "ttyUSB1", "rfcomm0", "ttyS0", "ttyS2", "ttyS10"}));
}

TEST(SerialComPortFactory, AMappingNamesTheDevicesOfTheComNumbers) {
    SerialComPortFactory factory({{3, QStringLiteral("/dev/ttyUSB0")}, {7, QStringLiteral("/tmp/pty")}});
    // A COM number with no mapping gives no port, and a mapped one is created closed.
    EXPECT_EQ(factory.create(1), nullptr);
    auto port = factory.create(7);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->portNumber(), 7);
    EXPECT_FALSE(port->isOpen());
}

// The real port on a pseudo-terminal. Bounded: every wait has a deadline of a second or two.
class PtyPort : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(pty.ok());
        port = std::make_unique<SerialComPort>(1, pty.slavePath());
        port->setSettings(QStringLiteral("115200,N,8,1"));
        ASSERT_TRUE(port->open()) << port->errorString().toStdString();
    }
    // Runs the event loop until done() or the deadline.
    void runUntil(const std::function<bool()>& done, int deadlineMs = 2000) {
        QEventLoop loop;
        QTimer tick;
        // The 5 ms tick checks done(), and the single shot ends the loop at the deadline, so a
        // condition that is never met still returns.
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        tick.start(5);
        QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
        loop.exec();
    }

    PtyPair pty;
    std::unique_ptr<SerialComPort> port;
};

TEST_F(PtyPort, WritesAndReadsWithoutTheEventLoop) {
    EXPECT_TRUE(port->write("AT+CGMI\r"));
    char buf[16] = {};
    pollfd p{pty.master(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_EQ(::read(pty.master(), buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "AT+CGMI\r");

    ASSERT_TRUE(pty.write("\r\nOK\r\n"));
    QByteArray got;
    // The reply may arrive in pieces, so each readAll is appended until all 6 bytes are in;
    // nothing is left waiting afterwards.
    EXPECT_TRUE(within1s([&] { return (got += port->readAll()).size() >= 6; }));
    EXPECT_EQ(got, QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(port->inCount(), 0);
}

TEST_F(PtyPort, RaisesTheReceiveEventFromTheEventLoopAtTheThreshold) {
    QList<int> seen;
    port->setReceiveHandler([&] { seen << port->inCount(); });
    ASSERT_TRUE(pty.write("RING\r"));  // 5 characters: below the threshold of 6
    QTimer::singleShot(100, [&] { pty.write("\n"); });
    runUntil([&] { return !seen.isEmpty(); });
    // The handler sees 6 waiting characters: five alone raise no event, and the newline sent 100
    // ms later crosses the threshold.
    EXPECT_EQ(seen, QList<int>({6}));
}

TEST_F(PtyPort, DataPickedUpInABusyWaitRaisesTheEventOnlyLater) {
    int events = 0;
    port->setReceiveHandler([&] { ++events; });
    ASSERT_TRUE(pty.write("\r\n+CMTI: \"SM\",1\r\n"));
    EXPECT_TRUE(within1s([&] { return port->inCount() == 17; }));
    // All 17 characters are already counted, yet the event waits for the event loop, which then
    // raises it exactly once.
    EXPECT_EQ(events, 0);
    runUntil([&] { return events > 0; });
    EXPECT_EQ(events, 1);
}

TEST_F(PtyPort, IsOpenedExclusively) {
    SerialComPort second(2, pty.slavePath());
    EXPECT_FALSE(second.open());
    EXPECT_FALSE(second.errorString().isEmpty());
    port->close();
    EXPECT_TRUE(second.open()) << second.errorString().toStdString();
}

}  // namespace
