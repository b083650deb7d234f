/*
 * Checks Melody's ringing and new-message sounds through a fake sound device. The file name comes
 * from the settings and is looked up in a MELODY folder beside the program folder:
 * "/opt/deskmate/bin" gives "/opt/deskmate/MELODY/phone.mid". The device type follows the
 * extension, Sequencer for .mid and WaveAudio for .WAV. A status of 0 switches a sound off.
 */
#include "LinkFixture.h"
#include "link/Melody.h"
#include "platform/FakeSound.h"
#include "store/clsWMSetting.h"

#include <gtest/gtest.h>

using namespace dm;
using namespace dm::test;

TEST_F(LinkFixture, MelodyForRingAndNewMessage) {
    auto sound = std::make_shared<FakeSound>();
    auto setting = std::make_shared<clsWMSetting>(ctx);
    ctx.sound = sound;
    ctx.gclsSetting = setting;
    ctx.programFolder = QStringLiteral("/opt/deskmate/bin");
    setting->setStrNewCallMelody(QStringLiteral("phone.mid"));
    setting->setIntNewCallMelodyStat(1);
    setting->setStrNewSMSMelody(QStringLiteral("Chime.WAV"));
    setting->setIntNewSMSMelodyStat(0);

    Melody melody(ctx);
    // "RING" plays the call melody; -1 is success.
    EXPECT_EQ(melody.Global_PlayPCBuzzle(QStringLiteral("RING")), -1);
    EXPECT_EQ(sound->file(), QStringLiteral("/opt/deskmate/MELODY/phone.mid"));
    EXPECT_EQ(sound->deviceType(), QStringLiteral("Sequencer"));
    // A melody already playing goes on.
    EXPECT_EQ(melody.Global_PlayPCBuzzle(QStringLiteral("AT+CMGR=")), -1);
    // Opening the call melody stopped and closed the device first. The message request added no
    // command because a melody was already playing.
    EXPECT_EQ(sound->commands(), QStringList({"Stop", "Close", "Open", "Play"}));

    melody.Global_ClosePCBuzzle();
    // The message melody is switched off: the call still returns -1 and nothing plays.
    EXPECT_EQ(melody.Global_PlayPCBuzzle(QStringLiteral("AT+CMGR=")), -1);  // switched off
    EXPECT_FALSE(sound->isPlaying());
    setting->setIntNewSMSMelodyStat(1);
    EXPECT_EQ(melody.Global_PlayPCBuzzle(QStringLiteral("AT+CMGR=")), -1);
    EXPECT_EQ(sound->deviceType(), QStringLiteral("WaveAudio"));

    melody.Global_ClosePCBuzzle();
    sound->setBroken(true);
    // A device that fails returns 0.
    EXPECT_EQ(melody.Global_PlayPCBuzzle(QStringLiteral("RING")), 0);
}
