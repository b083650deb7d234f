/*
 * Exercises the desktop services against the real machine without relying on what it has
 * installed. The sound player must answer false and write a line to deskmate.err in the program
 * folder when a file is missing. The process launcher must start programs, open addresses and ask
 * a MIME tool for defaults. A shell script that echoes its arguments stands in for that tool, so
 * the launcher's query can be read back as its answer.
 */
#include "platform/Clock.h"
#include "platform/LibFunction.h"
#include "platform/ProcessLauncher.h"
#include "platform/QtSound.h"
#include "support/CoreApp.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

using namespace dm;
using namespace dm::test;

namespace {

// Returns an empty string when the file cannot be opened, so a missing error file fails the
// contains check instead of breaking the test.
QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A short silent 8 kHz mono WAV file.
void writeWav(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 samples = 800;
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after its own field: 36 bytes of remaining header plus 800
    // samples of 2 bytes, giving 1636.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The format block is size 16, PCM format 1, one channel, 8000 samples per second, 16000 bytes
    // per second (8000 × 2), 2 bytes per frame and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i) out << qint16(0);
}

// Whatever the machine's audio, the player answers and never stops the program; a melody
// that cannot be found is reported in the error file.
TEST(QtSound, FailsQuietlyAndLogs) {
    ensureCoreApp();
    QTemporaryDir dir;
    Deskmate ctx;
    ctx.clock = std::make_shared<VirtualClock>();
    ctx.programFolder = dir.path();
    QtSound sound(ctx);

    EXPECT_FALSE(sound.open(dir.filePath(QStringLiteral("missing.MID")), QStringLiteral("Sequencer")));
    EXPECT_FALSE(sound.play());
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("deskmate.err"))).contains(QStringLiteral(": Sound : open ***")));

    const QString wav = dir.filePath(QStringLiteral("ring.WAV"));
    writeWav(wav);
    // Playback is tried only if this machine can open the file; either way, stop must leave the
    // player idle.
    if (sound.open(wav, QStringLiteral("WaveAudio"))) sound.play();
    sound.stop();
    EXPECT_FALSE(sound.isPlaying());
    sound.close();
}

TEST(ProcessLauncher, StartsProgramsAndAsksForDefaults) {
    ensureCoreApp();
    QTemporaryDir dir;
    // Stands in for xdg-mime: prints its arguments.
    const QString tool = dir.filePath(QStringLiteral("mime-tool"));
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$@\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    ProcessLauncher launcher(QStringLiteral("true"), tool);
    EXPECT_EQ(launcher.defaultApplication(QStringLiteral("x-scheme-handler/http")),
              QStringLiteral("query default x-scheme-handler/http"));
    EXPECT_TRUE(launcher.startProgram(QStringLiteral("true"), {QStringLiteral("--x")}));
    EXPECT_FALSE(launcher.startProgram(dir.filePath(QStringLiteral("missing")), {}));
    EXPECT_TRUE(launcher.openAddress(QStringLiteral("http://www.example.com/")));
    EXPECT_FALSE(launcher.openAddress(QStringLiteral("--help")));  // never an option of the opener
    EXPECT_FALSE(launcher.openAddress(QStringLiteral("  ")));

    ProcessLauncher missing(dir.filePath(QStringLiteral("no-opener")), dir.filePath(QStringLiteral("no-tool")));
    EXPECT_FALSE(missing.openAddress(QStringLiteral("http://www.example.com/")));
    EXPECT_EQ(missing.defaultApplication(QStringLiteral("text/html")), QString());
}

}  // namespace
