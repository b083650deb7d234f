/*
 * Builds the Debian package from the build tree's CPack configuration and unpacks it with
 * dpkg-deb. It then checks the installed file list, the polkit action and the control fields.
 * Finally it runs the unpacked program under an empty home, against the modem simulator. The test
 * passes when the program creates its per-user data folder and logs that the modem is ready.
 */
#include "ProgramProcess.h"
#include "SimulatorProcess.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace dm::test;

namespace {

// Three minutes for cpack or dpkg-deb to finish, far above the five-second kBoundMs used for the
// simulator.
constexpr int kPackageBoundMs = 180000;

// A tool run to its end within the bound; its output when it failed.
QString runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess tool;
    tool.setWorkingDirectory(folder);
    // Merges standard error into the output, so the returned text includes the tool's error
    // messages.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(kPackageBoundMs)) {
        // After a timeout the tool is killed and given a short wait, so it does not outlive the
        // test.
        tool.kill();
        tool.waitForFinished(kBoundMs);
        return program + QStringLiteral(" did not finish");
    }
    // An empty string means success; a crash or a non-zero exit returns the output, which
    // ASSERT_EQ then shows.
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0 ? QString()
                                                                             : QString::fromUtf8(tool.readAll());
}

// The Debian package, unpacked into a root of its own, started as a user with a fresh home
// would start it: it makes its data folder from the shipped defaults and loads the modem.
TEST(InstalledPackage, StartsWithAFreshHomeAndMakesItsDataFolder) {
    ensureCoreApp();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString packages = work.filePath(QStringLiteral("packages"));
    ASSERT_EQ(runTool(QStringLiteral("cpack"),
                      {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                       QStringLiteral(DM_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), packages},
                      work.path()),
              QString());
    // The glob must match exactly one package, so a stale or extra package fails the test.
    const QStringList debs = QDir(packages).entryList({QStringLiteral("deskmate_*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1);
    const QString root = work.filePath(QStringLiteral("root"));
    // dpkg-deb -x only extracts files under root and runs no maintainer scripts.
    ASSERT_EQ(
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), packages + u'/' + debs.first(), root}, work.path()),
        QString());
    for (const char* file :
         {"/usr/bin/deskmate", "/usr/share/applications/deskmate.desktop",
          "/usr/share/icons/hicolor/64x64/apps/deskmate.png", "/usr/share/deskmate/bin/ch_texts.ombu",
          "/usr/share/deskmate/DB/TM4470.mdb", "/usr/share/deskmate/DB/tm4470_.mdb",
          "/usr/libexec/deskmate/deskmate-peers", "/usr/share/doc/deskmate/copyright",
          "/usr/share/doc/deskmate/changelog.gz", "/usr/share/deskmate/bin/manual/index.html"})
        EXPECT_TRUE(QFileInfo::exists(root + QLatin1String(file))) << file;
    // pkexec starts the dial-up helper by the path its action names; the description names the
    // groups a user needs.
    QFile action(root + QStringLiteral("/usr/share/polkit-1/actions/org.deskmate.peers.policy"));
    ASSERT_TRUE(action.open(QIODevice::ReadOnly));
    // The exec.path annotation must match the helper's installed path, or pkexec will not start
    // the helper.
    EXPECT_TRUE(action.readAll().contains(
        "\"org.freedesktop.policykit.exec.path\">/usr/libexec/deskmate/deskmate-peers</annotate>"));
    QProcess fields;
    // The -f option prints the package's control fields on standard output.
    fields.start(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), packages + u'/' + debs.first()});
    ASSERT_TRUE(fields.waitForFinished(kBoundMs));
    const QString control = QString::fromUtf8(fields.readAllStandardOutput());
    for (const char* needed : {"sudo adduser $USER dip", "sudo adduser $USER dialout", "pkexec",
                               "gstreamer1.0-plugins-good", "fluid-soundfont-gm"})
        EXPECT_TRUE(control.contains(QLatin1String(needed))) << needed << "\n" << control.toStdString();

    SimulatorProcess sim;
    ASSERT_TRUE(sim.start(QStringLiteral(DM_SOURCE_DIR "/data/demo/scenario.json"))) << sim.errors().toStdString();
    const QString home = work.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the XDG variables, the per-user data path falls back to HOME/.local/share.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home);
    // The offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ProgramProcess program;
    program.process.setProcessEnvironment(env);
    program.process.start(root + QStringLiteral("/usr/bin/deskmate"), {QStringLiteral("--modem"), sim.pty()});
    ASSERT_TRUE(program.process.waitForStarted(kBoundMs));

    const QString data = home + QStringLiteral("/.local/share/deskmate");
    const QString eventFile = data + QStringLiteral("/bin/deskmate.event");
    // This returns false on timeout or if the program exits; the event file's content is printed
    // on failure.
    EXPECT_TRUE(waitForLine(program, eventFile, QStringLiteral("Main: loading done, modem state = 0")))
        << readAll(eventFile).toStdString();
    for (const char* file :
         {"/bin/TM4470.ini", "/bin/ch_texts.ombu", "/DB/TM4470.mdb", "/DB/tm4470_.mdb", "/bin/manual/index.html"})
        EXPECT_TRUE(QFileInfo::exists(data + QLatin1String(file))) << file;
    // The database must be a writable copy, not a link into the read-only package tree.
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/DB/TM4470.mdb")).isWritable());
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/MELODY")).isDir());
    EXPECT_EQ(program.process.state(), QProcess::Running);
}

}  // namespace
