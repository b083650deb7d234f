// The real program, from a copy of the staged tree, started on the simulator executable with the
// demo scenario, as a user starts it: the time from the start to "Main: loading done" and to the
// SIM's messages listed in the inbox (lines of its event file), and from SIGTERM, which the
// program takes as Exit, to its end. The floor of the same run is what no engine can save: the
// loading sequence's timer ticks plus the simulator's own reply times, each from a command's
// carriage return to the final result of its reply, measured on a pseudo-terminal of ours
// between the program and the simulator. The last line is "ratio <x>", x being the time to the
// inbox listed over that floor.
#include "support/PtyPair.h"
#include "support/StagedTree.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Timer1 of the panel: the first tick 100 ms after the panel shows, then one tick of 500 ms for
// each of the six further steps.
constexpr double kLoadingTicksMs = 100 + 6 * 500;
constexpr int kBoundMs = 40000;
const QString kLoadingDone = QStringLiteral("Main: loading done");
const QString kListed = QStringLiteral("frmPanel: inbox listed");

struct Result {
    double loadingDoneMs = 0;
    double listedMs = 0;
    double exitMs = 0;
    double simulatorMs = 0;
    double floorMs() const { return kLoadingTicksMs + simulatorMs; }
};

std::vector<Result>& results() {
    static std::vector<Result> r;
    return r;
}

// Our pseudo-terminal between the program and the simulator: bytes pass both ways as they
// come, and each command's time until its final result is added up.
class TimedLine {
  public:
    bool open(const QString& simulatorPty) {
        m_modem = ::open(simulatorPty.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios t{};
        if (!m_program.ok() || m_modem < 0 || tcgetattr(m_modem, &t) != 0) return false;
        cfmakeraw(&t);
        cfsetspeed(&t, B115200);
        tcsetattr(m_modem, TCSANOW, &t);
        fcntl(m_program.master(), F_SETFL, O_NONBLOCK);
        m_fromProgram = std::make_unique<QSocketNotifier>(m_program.master(), QSocketNotifier::Read);
        m_fromModem = std::make_unique<QSocketNotifier>(m_modem, QSocketNotifier::Read);
        QObject::connect(m_fromProgram.get(), &QSocketNotifier::activated, [this] { programWrote(); });
        QObject::connect(m_fromModem.get(), &QSocketNotifier::activated, [this] { modemWrote(); });
        m_clock.start();
        return true;
    }
    ~TimedLine() {
        m_fromProgram.reset();
        m_fromModem.reset();
        if (m_modem >= 0) ::close(m_modem);
    }
    QString device() const { return m_program.slavePath(); }
    double replyMs() const { return m_replyNs / 1e6; }

  private:
    static QByteArray drain(int fd) {
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
        return bytes;
    }
    static void pass(int fd, QByteArray bytes) {
        while (!bytes.isEmpty()) {
            const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
            if (n > 0)
                bytes.remove(0, n);
            else if (errno != EAGAIN && errno != EINTR)
                return;
        }
    }
    void programWrote() {
        const QByteArray bytes = drain(m_program.master());
        pass(m_modem, bytes);
        // A carriage return ends a command line, Ctrl-Z or ESC a message typed after the prompt.
        if (bytes.contains('\r') || bytes.contains('\x1a') || bytes.contains('\x1b')) {
            m_commandAt = m_clock.nsecsElapsed();
            m_reply.clear();
        }
    }
    void modemWrote() {
        const QByteArray bytes = drain(m_modem);
        pass(m_program.master(), bytes);
        if (!m_commandAt) return;
        m_reply += bytes;
        static const QRegularExpression final(QStringLiteral(
            R"(\r\n(OK|ERROR|\+CM[ES] ERROR: ?\d+|\+CPIN: [^\r]*|NO CARRIER|BUSY|NO ANSWER|CONNECT[^\r]*)\r\n|\r\n> )"));
        if (!final.match(QString::fromLatin1(m_reply)).hasMatch()) return;
        m_replyNs += m_clock.nsecsElapsed() - *m_commandAt;
        m_commandAt.reset();
    }

    // Our slave is held open too, so that the program's closes and reopens never hang it up.
    dm::test::PtyPair m_program;
    int m_modem = -1;
    std::unique_ptr<QSocketNotifier> m_fromProgram;
    std::unique_ptr<QSocketNotifier> m_fromModem;
    QElapsedTimer m_clock;
    std::optional<qint64> m_commandAt;
    QByteArray m_reply;
    qint64 m_replyNs = 0;
};

// Runs the event loop (which passes the line's bytes) until the condition holds or the bound.
template <typename Condition>
bool runUntil(Condition done) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer bound;
    bound.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || bound.elapsed() > kBoundMs) loop.quit();
    });
    poll.start(5);
    loop.exec();
    return done();
}

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

std::optional<Result> startAndExit(QString& error) {
    QTemporaryDir root;
    if (!root.isValid() || !dm::test::copyStage(root.path())) {
        error = QStringLiteral("the staged tree could not be copied");
        return {};
    }
    QProcess simulator;
    simulator.start(QStringLiteral(DM_MODEMSIM_BIN),
                    {QStringLiteral("--scenario"), QStringLiteral(DM_DEMO_DIR "/scenario.json")});
    if (!simulator.waitForStarted() || !runUntil([&] { return simulator.canReadLine(); })) {
        error = QStringLiteral("the simulator did not start");
        return {};
    }
    TimedLine line;
    if (!line.open(QString::fromLocal8Bit(simulator.readLine()).trimmed())) {
        error = QStringLiteral("the pseudo-terminal could not be set up");
        return {};
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), root.path());  // no address book of the user's
    program.setProcessEnvironment(env);
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString events = bin + QStringLiteral("/deskmate.event");
    QElapsedTimer clock;
    clock.start();
    program.start(bin + QStringLiteral("/deskmate"), {QStringLiteral("--modem"), line.device()});
    const auto running = [&] { return program.state() == QProcess::Running; };

    Result r;
    const auto at = [&](const QString& trace, double& ms) {
        runUntil([&] { return readAll(events).contains(trace) || program.state() == QProcess::NotRunning; });
        ms = double(clock.nsecsElapsed()) / 1e6;
        return readAll(events).contains(trace);
    };
    if (!at(kLoadingDone, r.loadingDoneMs) || !at(kListed, r.listedMs)) {
        error = QStringLiteral("the program did not reach the listed inbox:\n") + readAll(events);
        program.kill();
        program.waitForFinished();
        return {};
    }
    r.simulatorMs = line.replyMs();

    QElapsedTimer exit;
    exit.start();
    program.terminate();
    runUntil([&] { return !running(); });
    r.exitMs = double(exit.nsecsElapsed()) / 1e6;
    if (running()) {
        error = QStringLiteral("the program did not end on SIGTERM");
        program.kill();
        program.waitForFinished();
        return {};
    }
    simulator.terminate();
    simulator.waitForFinished();
    return r;
}

void BM_Startup(benchmark::State& state) {
    for (auto _ : state) {
        QString error;
        const std::optional<Result> r = startAndExit(error);
        if (!r) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(r->listedMs / 1000);
        state.counters["loading_done_ms"] = r->loadingDoneMs;
        state.counters["listed_ms"] = r->listedMs;
        state.counters["exit_ms"] = r->exitMs;
        state.counters["floor_ms"] = r->floorMs();
        results().push_back(*r);
    }
}

BENCHMARK(BM_Startup)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<Result>& runs = results();
    if (runs.empty()) return 1;
    for (const Result& r : runs)
        std::printf(
            "start to loading done %.0f ms, to inbox listed %.0f ms; Exit %.0f ms; floor %.0f ms (loading "
            "ticks %.0f ms + simulator replies %.0f ms)\n",
            r.loadingDoneMs, r.listedMs, r.exitMs, r.floorMs(), kLoadingTicksMs, r.simulatorMs);
    // The median run, when several were asked for (--benchmark_repetitions).
    std::sort(runs.begin(), runs.end(),
              [](const Result& a, const Result& b) { return a.listedMs / a.floorMs() < b.listedMs / b.floorMs(); });
    const Result& median = runs[runs.size() / 2];
    std::printf("ratio %.2f\n", median.listedMs / median.floorMs());
    return 0;
}
