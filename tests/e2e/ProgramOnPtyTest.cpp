#include "ProgramProcess.h"
#include "SimulatorProcess.h"
#include "support/StagedTree.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>

using namespace dm::test;

namespace {

// The program as a user starts it, against the simulator executable with the demo's messages:
// it finds the modem, loads it to the ready state and lists the SIM's messages.
TEST(ProgramOnPty, StartsAgainstTheSimulatorAndListsItsMessages) {
    ensureCoreApp();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(copyStage(root.path()));
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start(QStringLiteral(DM_SOURCE_DIR "/data/demo/scenario.json"))) << sim.errors().toStdString();

    // The panel's message timer lists the SIM, and the modem marks what was listed as read.
    auto unread = [&] {
        int count = 0;
        for (const QJsonValue m : sim.state()[QStringLiteral("sim")][QStringLiteral("messages")].toArray())
            count += m[QStringLiteral("status")].toString() == QLatin1String("REC UNREAD");
        return count;
    };
    ASSERT_GT(unread(), 0);

    ProgramProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.process.setProcessEnvironment(env);
    const QString bin = root.filePath(QStringLiteral("bin"));
    QElapsedTimer elapsed;
    elapsed.start();
    program.process.start(bin + QStringLiteral("/deskmate"), {QStringLiteral("--modem"), sim.pty()});
    ASSERT_TRUE(program.process.waitForStarted(kBoundMs));

    const QString eventFile = bin + QStringLiteral("/deskmate.event");
    const QString ready = QStringLiteral("Main: loading done, modem state = 0");
    waitForLine(program, eventFile, ready);
    const QString events = readAll(eventFile);
    ASSERT_TRUE(events.contains(ready)) << events.toStdString();
    std::cout << "start to ready: " << elapsed.elapsed() << " ms\n";
    EXPECT_TRUE(events.contains(QLatin1String("Main: com port detected = 1")));

    EXPECT_EQ(sim.state()[QStringLiteral("settings")][QStringLiteral("cmgf")].toInt(-1), 0);
    // A normal start writes no error lines.
    EXPECT_FALSE(events.contains(QLatin1String("#Error"))) << events.toStdString();

    QElapsedTimer listing;
    listing.start();
    while (unread() > 0 && listing.elapsed() < kReadyBoundMs) program.process.waitForFinished(200);
    EXPECT_EQ(unread(), 0);
    EXPECT_EQ(program.process.state(), QProcess::Running);
}

}  // namespace
