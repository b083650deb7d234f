/*
 * Drives the start-up loading sequence one Timer1 tick at a time against the simulated modem. Each
 * test checks the step reached, the statuses and panel calls made, the modem's message mode, and
 * the timers left set. progress, timer1 and tmrGPRS are fixture fields, so they carry over from
 * one tick to the next and between a test's own ticks and run().
 */
#include "GsmFixture.h"
#include "gsm/LoadingSequence.h"

#include <gtest/gtest.h>
#include <QJsonObject>

using namespace dm;
using namespace dm::test;

namespace {

class LoadingTest : public GsmFixture {
  protected:
    // Ticks Timer1 while it is enabled; returns the number of ticks.
    int run() {
        LoadingSequence loading(ctx);
        int ticks = 0;
        // The count rises only while Timer1 stays enabled, with 50 calls at most. If the first
        // tick disables it, run() returns 0; if the third does, it returns 2.
        do {
            loading.Timer1_Timer(progress, timer1, tmrGPRS);
        } while (timer1.enabled && ++ticks < 50);
        return ticks;
    }
    LoadingState progress;
    TimerState timer1{true, 100};
    TimerState tmrGPRS;
};

}  // namespace

TEST_F(LoadingTest, FromStartUpToReady) {
    start();
    run();
    EXPECT_EQ(progress.step, LoadingState::kDone);
    EXPECT_FALSE(timer1.enabled);
    EXPECT_EQ(ui->status, QStringList({"REGISTERING_TO_NETWORK", "INITIATILIZING_DEVICE", "STA_READY"}));
    EXPECT_TRUE(ui->gprs);
    EXPECT_EQ(ui->operatorName, QStringLiteral("Orange F"));
    const QJsonObject settings = modem().stateJson().value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(settings.value(QStringLiteral("cmgf")).toInt(), 0);  // PDU mode
    EXPECT_EQ(ui->loaded, QList<int>({0}));
    EXPECT_TRUE(tmrGPRS.enabled);
    EXPECT_EQ(tmrGPRS.interval, 15000);
}

TEST_F(LoadingTest, GprsAttachGivesUpAfterThreeFailures) {
    setup.network.creg = 0;  // not on the network yet: the attach is refused
    start();
    LoadingSequence loading(ctx);
    for (int tick = 0; tick < 3; ++tick) {
        // Each refused attach leaves the sequence at step 2 with Timer1 re-armed at 500 ms; the
        // third failure moves it to step 3.
        EXPECT_EQ(progress.step, tick == 0 ? 0 : 2);
        loading.Timer1_Timer(progress, timer1, tmrGPRS);
        EXPECT_TRUE(timer1.enabled);
        EXPECT_EQ(timer1.interval, 500);
    }
    EXPECT_EQ(progress.step, 3);
    EXPECT_EQ(ui->status.last(), QStringLiteral("Unable to attach to the GPRS network"));
    EXPECT_FALSE(ui->gprs);
    // Once the modem registers, the remaining steps finish without any message box despite the
    // earlier failures.
    modem().setRegistration(1);
    run();
    EXPECT_EQ(progress.step, LoadingState::kDone);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LoadingTest, WithoutModemTheSequenceEndsAtOnce) {
    start();
    ctx.gintModemState = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(progress.step, LoadingState::kDone);
    EXPECT_TRUE(heard().isEmpty());
    // 1 is what RecordingUi stores for loadedWithoutModem.
    EXPECT_EQ(ui->loaded, QList<int>({1}));
    EXPECT_FALSE(tmrGPRS.enabled);
}
