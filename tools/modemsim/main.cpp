// modemsim: a simulated Wavecom modem on a pseudo-terminal. See README.md.
#include "Control.h"
#include "PtyServer.h"
#include "platform/Clock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <csignal>
#include <cstdio>
#include <functional>

namespace {

// Only the signal handler writes this and only the main loop reads it, so it is a volatile
// sig_atomic_t.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

// Each reply is one line, flushed at once, so a program reading stdout through a pipe gets it
// without waiting for a buffer to fill.
void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// "state FILE" writes the JSON to a file (whole, never half-written); the rest goes through the
// library's control commands. Unplugging closes the terminal, plugging opens a new one.
void control(dm::sim::Modem& modem, dm::sim::PtyServer& pty, const QByteArray& line) {
    // simplified() collapses runs of whitespace, so split(' ') yields exact words and "state
    // FILE" counts as two.
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.value(0) == "state" && words.size() == 2) {
        QSaveFile file(QString::fromLocal8Bit(words[1]));
        // The chain stops at the first failure: write returns -1 on error, and only commit puts
        // the file in place.
        const bool ok =
            file.open(QIODevice::WriteOnly) && file.write(dm::sim::runControl(modem, "state")) >= 0 && file.commit();
        say(ok ? "control: OK" : "control: ERROR cannot write " + words[1]);
        return;
    }
    // The library handles the command before the terminal is closed or reopened, so "plugged PATH"
    // is printed before the control reply.
    const QByteArray reply = dm::sim::runControl(modem, line);
    if (words.value(0) == "unplug") pty.close();
    if (words.value(0) == "plug" && !pty.isOpen()) {
        if (pty.open()) say("plugged " + pty.slavePath().toLocal8Bit());
    }
    say("control: " + reply);
}

// Reads whole lines from a descriptor; a partial line waits for the rest. False at end of file.
bool readLines(int fd, QByteArray& pending, const std::function<void(const QByteArray&)>& handle) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) pending.append(buf, int(n));
    int end;
    // Only complete lines are handled. Each is trimmed, which also drops a '\r', and blank lines
    // are skipped. A trailing fragment stays in pending for the next call.
    while ((end = int(pending.indexOf('\n'))) >= 0) {
        const QByteArray line = pending.left(end).trimmed();
        pending.remove(0, end + 1);
        if (!line.isEmpty()) handle(line);
    }
    return n != 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated Wavecom GSM modem on a pseudo-terminal"));
    parser.addHelpOption();
    const QCommandLineOption scenarioOpt(QStringLiteral("scenario"), QStringLiteral("JSON scenario file"),
                                         QStringLiteral("FILE"));
    const QCommandLineOption linkOpt(QStringLiteral("link"), QStringLiteral("symbolic link to the terminal"),
                                     QStringLiteral("PATH"));
    const QCommandLineOption controlOpt(QStringLiteral("control"),
                                        QStringLiteral("control FIFO to create, or - for standard input"),
                                        QStringLiteral("PATH"));
    parser.addOptions({scenarioOpt, linkOpt, controlOpt});
    parser.process(app);

    dm::sim::ModemSetup setup = dm::sim::defaultSetup();
    // A scenario that cannot be opened or parsed ends the program with status 2. Without
    // --scenario the default setup is used.
    if (parser.isSet(scenarioOpt)) {
        QFile file(parser.value(scenarioOpt));
        QString error = QStringLiteral("cannot read the file");
        std::optional<dm::sim::ModemSetup> parsed;
        if (file.open(QIODevice::ReadOnly)) parsed = dm::sim::parseScenario(file.readAll(), &error);
        if (!parsed) {
            std::fprintf(stderr, "modemsim: %s: %s\n", qPrintable(file.fileName()), qPrintable(error));
            return 2;
        }
        setup = std::move(*parsed);
    }

    dm::SystemClock clock;
    dm::sim::Modem modem(clock, std::move(setup));
    dm::sim::PtyServer pty(modem, parser.value(linkOpt));
    if (!pty.open()) {
        std::perror("modemsim: pseudo-terminal");
        return 1;
    }
    // The slave path is the first line on stdout, so a caller can read it to find the terminal.
    say(pty.slavePath().toLocal8Bit());

    const QString controlPath = parser.value(controlOpt);
    int controlFd = -1;
    int keepOpen = -1;  // our own writer, so that the FIFO does not report end of file between writers
    if (controlPath == QStringLiteral("-")) {
        controlFd = STDIN_FILENO;
        // Made non-blocking so readLines can drain standard input without stalling the poll loop.
        fcntl(controlFd, F_SETFL, fcntl(controlFd, F_GETFL) | O_NONBLOCK);
    } else if (!controlPath.isEmpty()) {
        const QByteArray path = controlPath.toLocal8Bit();
        struct stat st {};
        // An existing FIFO is reused, a missing path is created with mode 0600, and any other
        // existing file is refused.
        if (stat(path.constData(), &st) == 0 && !S_ISFIFO(st.st_mode)) {
            std::fprintf(stderr, "modemsim: %s exists and is not a FIFO\n", path.constData());
            return 1;
        }
        if (stat(path.constData(), &st) != 0 && mkfifo(path.constData(), 0600) != 0) {
            std::perror("modemsim: control FIFO");
            return 1;
        }
        controlFd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        // The writer is opened after the reader. A non-blocking write-only open of a FIFO fails
        // when no reader has it open.
        keepOpen = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // With SIGPIPE ignored, a write to a closed reader returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    QByteArray controlPending;
    while (!g_stop) {
        // When controlFd is -1, poll ignores that entry and leaves its revents at zero.
        pollfd fds[2] = {{pty.fd(), POLLIN, 0}, {controlFd, POLLIN, 0}};
        poll(fds, 2, 10);  // also the tick that puts due output on the line
        if (pty.isOpen() && (fds[0].revents & POLLIN)) pty.readInput();
        // POLLHUP is also checked because a FIFO or stdin with no writer left reports a hang-up.
        // At end of file the control channel is dropped for the rest of the run.
        if (controlFd >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            if (!readLines(controlFd, controlPending, [&](const QByteArray& line) { control(modem, pty, line); })) {
                controlFd = -1;
            }
        }
        // Runs on every turn, whether or not input arrived, so due output leaves within about one
        // 10 ms poll timeout.
        pty.flushOutput(clock.msecs());
    }
    pty.close();
    if (keepOpen >= 0) ::close(keepOpen);
    // The FIFO is removed whenever the writer end was opened, including a FIFO that existed before
    // the program started.
    if (keepOpen >= 0) QFile::remove(controlPath);
    return 0;
}
