#include "GsmFixture.h"
#include "WavecomAnswers.h"
#include "gsm/LoadingSequence.h"

#include <gtest/gtest.h>

using namespace dm;
using namespace dm::test;

namespace {

class LoadingTest : public GsmFixture {
  protected:
    // Ticks Timer1 while it is enabled; returns the number of ticks.
    int run() {
        LoadingSequence loading(ctx);
        int ticks = 0;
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
    start(wavecomAnswer);
    run();
    EXPECT_EQ(progress.step, LoadingState::kDone);
    EXPECT_FALSE(timer1.enabled);
    EXPECT_EQ(ui->status, QStringList({"REGISTERING_TO_NETWORK", "INITIATILIZING_DEVICE", "STA_READY"}));
    EXPECT_TRUE(ui->gprs);
    EXPECT_TRUE(line->heard().contains("AT+CMGF=0"));
    EXPECT_EQ(ui->loaded, QList<int>({0}));
    EXPECT_TRUE(tmrGPRS.enabled);
    EXPECT_EQ(tmrGPRS.interval, 15000);
}

TEST_F(LoadingTest, GprsAttachGivesUpAfterThreeFailures) {
    start([](const QByteArray& c) {
        if (c == "AT+CGATT=1") return QByteArray("\r\n+CME ERROR: 107\r\n");
        if (c == "AT+CGREG?") return QByteArray("\r\n+CGREG: 0,3\r\n\r\nOK\r\n");
        return wavecomAnswer(c);
    });
    LoadingSequence loading(ctx);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(progress.step, tick == 0 ? 0 : 2);
        loading.Timer1_Timer(progress, timer1, tmrGPRS);
        EXPECT_TRUE(timer1.enabled);
        EXPECT_EQ(timer1.interval, 500);
    }
    EXPECT_EQ(progress.step, 3);
    EXPECT_EQ(ui->status.last(), QStringLiteral("Unable to attach to the GPRS network"));
    EXPECT_FALSE(ui->gprs);
    run();
    EXPECT_EQ(progress.step, LoadingState::kDone);
}

TEST_F(LoadingTest, WithoutModemTheSequenceEndsAtOnce) {
    start(wavecomAnswer);
    ctx.gintModemState = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(progress.step, LoadingState::kDone);
    EXPECT_TRUE(line->heard().isEmpty());
    EXPECT_EQ(ui->loaded, QList<int>({1}));
    EXPECT_FALSE(tmrGPRS.enabled);
}
