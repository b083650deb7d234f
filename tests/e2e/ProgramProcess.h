#pragma once

#include "SimulatorProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>

namespace dm::test {

constexpr int kReadyBoundMs = 60000;

// The program itself, stopped when the test ends however it ends.
class ProgramProcess {
  public:
    ~ProgramProcess() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(kBoundMs)) process.kill();
        process.waitForFinished(kBoundMs);
    }
    QProcess process;
};

inline QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Waits, within the bound, until the program has written a line into a file of its own.
inline bool waitForLine(ProgramProcess& program, const QString& file, const QString& line) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!readAll(file).contains(line) && elapsed.elapsed() < kReadyBoundMs &&
           program.process.state() == QProcess::Running)
        program.process.waitForFinished(50);
    return readAll(file).contains(line);
}

}  // namespace dm::test
