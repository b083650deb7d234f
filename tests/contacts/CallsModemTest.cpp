#include "ModemFixture.h"

using namespace dm;

class CallControl : public ModemFixture {
  protected:
    void SetUp() override {
        ModemFixture::SetUp();
        ctx.gcolText.insert(QStringLiteral("STA_CONNECTING"), QStringLiteral("Connecting"));
        ctx.gcolText.insert(QStringLiteral("STA_LINE_BUSY"), QStringLiteral("Line busy"));
        ctx.gcolText.insert(QStringLiteral("STA_READY"), QStringLiteral("Ready"));
        ctx.gcolText.insert(QStringLiteral("MSG_WAITING_CALL"), QStringLiteral("is waiting"));
        start();
    }
    // Dials and lets the far end answer.
    void connect(const QString& number) {
        panel->setNumberBox(number);
        ASSERT_TRUE(Calls(ctx).Modem_MakeCall(number));
        pump(2000);  // +WIND: 2, the far end rings
        modem().farEndAnswers();
        pump();
    }
    QString refreshed() {
        Calls(ctx).Global_ShowCallStatus();
        return status();
    }
};

TEST_F(CallControl, TwoCallsHeldSwappedAndOneReleasedByTheNetwork) {
    connect(QStringLiteral("0123456"));
    EXPECT_TRUE(ui->statuses.contains(QStringLiteral("0123456 Connecting")));
    EXPECT_EQ(status(), QStringLiteral("In conversation with 0123456"));
    EXPECT_TRUE(ctx.gclsModem->blnInConversation);
    EXPECT_TRUE(panel->timerRunning);

    ASSERT_TRUE(Calls(ctx).Modem_ManageCall(QStringLiteral("2"), 0));  // hold
    EXPECT_EQ(refreshed(), QStringLiteral("Call on hold : 0123456"));

    connect(QStringLiteral("0789"));
    EXPECT_EQ(refreshed(), QStringLiteral("Active Call: 0789, Held Call: 0123456"));
    ASSERT_TRUE(Calls(ctx).Modem_ManageCall(QStringLiteral("2"), 0));  // swap
    EXPECT_EQ(refreshed(), QStringLiteral("Active Call: 0123456, Held Call: 0789"));

    modem().farEndHangsUp(1);  // +WIND: 6,1
    pump();
    EXPECT_EQ(refreshed(), QStringLiteral("Call on hold : 0789"));
    modem().farEndHangsUp(0);
    pump();
    EXPECT_EQ(refreshed(), QStringLiteral("Ready"));
    EXPECT_FALSE(ctx.gclsModem->blnInConversation);
    EXPECT_FALSE(panel->timerRunning);
    EXPECT_EQ(panel->duration, QStringLiteral("00:00:00"));
    EXPECT_TRUE(ctx.gclsModem->calls().isEmpty());
}

TEST_F(CallControl, ABusyLine) {
    panel->setNumberBox(QStringLiteral("0123456"));
    ASSERT_TRUE(Calls(ctx).Modem_MakeCall(QStringLiteral("0123456")));
    pump(2000);
    modem().farEndBusy();
    pump();
    EXPECT_TRUE(ui->statuses.contains(QStringLiteral("Line busy")));
    EXPECT_FALSE(ctx.gclsModem->blnInConversation);
}

TEST_F(CallControl, AWaitingCallWithoutANumberIsUnknown) {
    connect(QStringLiteral("0123456"));
    modem().waitingCall(QString());
    pump();
    EXPECT_EQ(ctx.gclsModem->strSendCmdHdr, QStringLiteral("+CCWA:"));
    EXPECT_EQ(ctx.gclsModem->strHoldCaller, QStringLiteral("UNKNOWN"));
    EXPECT_EQ(status(), QStringLiteral("UNKNOWN is waiting"));
    EXPECT_EQ(panel->melodies, 1);
    EXPECT_EQ(ctx.gclsModem->calls().size(), 2);
}

TEST_F(CallControl, DialledNumbersAreCheckedBeforeATD) {
    for (const char* bad : {"", "0123;+CPBW=1", "01+23", "01\r23", "01\"23"}) {
        EXPECT_FALSE(Calls(ctx).Modem_MakeCall(QString::fromLatin1(bad))) << bad;
    }
    EXPECT_FALSE(written().contains(QStringLiteral("ATD")));
    EXPECT_FALSE(ctx.gblnDialling);
}

TEST_F(CallControl, DTMFOnlyDuringAConversation) {
    EXPECT_FALSE(Calls(ctx).Modem_PlayDTMFTone(QStringLiteral("5")));
    EXPECT_FALSE(written().contains(QStringLiteral("WDTMF")));
    connect(QStringLiteral("0123456"));
    EXPECT_TRUE(Calls(ctx).Modem_PlayDTMFTone(QStringLiteral("5")));
    EXPECT_TRUE(written().contains(QStringLiteral("AT+WDTMF=1,\"5\",9,2;+VTS=5\r")));
    EXPECT_FALSE(Calls(ctx).Modem_PlayDTMFTone(QStringLiteral("\"")));
}

TEST_F(CallControl, CallSettings) {
    ASSERT_TRUE(Calls(ctx).Modem_DataSpeed(QStringLiteral("KEY_CURRENT"), QString()));
    EXPECT_EQ(ctx.gclsModem->strDataRate, QStringLiteral("9600 bps"));
    ASSERT_TRUE(Calls(ctx).Modem_DataSpeed(QStringLiteral("KEY_NEW"), QStringLiteral("14")));
    ASSERT_TRUE(Calls(ctx).Modem_DataSpeed(QStringLiteral("KEY_CURRENT"), QString()));
    EXPECT_EQ(ctx.gclsModem->strDataRate, QStringLiteral("14400 bps"));
    ASSERT_TRUE(Calls(ctx).Modem_SpeakerGain(QStringLiteral("KEY_CURRENT"), QString()));
    EXPECT_EQ(ctx.gclsModem->strVolume, QStringLiteral("64"));
}

TEST_F(CallControl, DurationText) {
    ctx.gclsModem->dtStartTime = ctx.clock->now();
    clock().advance((3600 + 2 * 60 + 5) * 1000);
    EXPECT_EQ(Calls(ctx).tmrDuration_Timer(), QStringLiteral("01:02:05"));
}
