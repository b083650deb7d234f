/*
 * Starts the built simulator executable, which is compiled in only when DM_MODEMSIM_BIN is
 * defined. It then talks to its pseudo-terminal through the given link, sends an AT command,
 * writes a ring request on the control path and checks the RING. Last, it checks that terminating
 * the process removes the link.
 */
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

#ifdef DM_MODEMSIM_BIN

// Reads from fd until the text holds `until` or the bound runs out.
QByteArray readUntil(int fd, const QByteArray& until, int boundMs) {
    // Polls in 100 ms steps so the timer is checked again even when nothing arrives; on timeout it
    // returns the partial text.
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (!got.contains(until) && timer.elapsed() < boundMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) got.append(buf, int(n));
        }
    }
    return got;
}

TEST(Pty, ExecutableAnswersOnItsTerminalAndTakesControlCommands) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("modem"));
    const QString control = dir.filePath(QStringLiteral("ctl"));
    QProcess sim;
    sim.start(QStringLiteral(DM_MODEMSIM_BIN), {QStringLiteral("--link"), link, QStringLiteral("--control"), control});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    // The first line the simulator prints is its terminal's path.
    const QByteArray path = sim.readLine().trimmed();
    EXPECT_TRUE(path.startsWith("/dev/pts/"));

    const int fd = ::open(link.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    tcgetattr(fd, &t);
    // Raw mode stops the line discipline from turning CR into NL or echoing, so the bytes compare
    // exactly.
    cfmakeraw(&t);
    cfsetspeed(&t, B115200);
    tcsetattr(fd, TCSANOW, &t);
    ASSERT_EQ(::write(fd, "AT+CGMI\r", 8), 8);
    EXPECT_EQ(readUntil(fd, "OK\r\n", 3000), "AT+CGMI\r\r\nWAVECOM MODEM\r\n\r\nOK\r\n");

    const int ctl = ::open(control.toLocal8Bit().constData(), O_WRONLY);
    ASSERT_GE(ctl, 0);
    const QByteArray ring = "ring 0612345679\n";
    ASSERT_EQ(::write(ctl, ring.constData(), ring.size()), ring.size());
    ::close(ctl);
    EXPECT_EQ(readUntil(fd, "RING\r\n", 3000), "\r\nRING\r\n");
    ::close(fd);

    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(5000));
    // The link must be gone once the process has exited.
    EXPECT_FALSE(QFile::exists(link));
}

#endif

}  // namespace
