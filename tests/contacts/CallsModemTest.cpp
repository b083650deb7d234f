/*
 * Drives the call services against the simulated modem. Each test issues a Calls action, then
 * calls pump so that simulated time passes and the engine reads the modem's replies and
 * unsolicited lines. It then checks the status lines shown, the call panel, the ring sound and the
 * modem state held in ctx. CallControl adds the status texts the engine looks up by key and starts
 * the modem through an overridable wiring. Redial uses that hook to put a line the simulator does
 * not send in front of its replies.
 */
#include "ModemFixture.h"

using namespace dm;

class CallControl : public ModemFixture {
  protected:
    // The texts are inserted before start. wiring() is called from here, so an override in a
    // subclass is already in effect when the line is attached.
    void SetUp() override {
        ModemFixture::SetUp();
        ctx.gcolText.insert(QStringLiteral("STA_CONNECTING"), QStringLiteral("Connecting"));
        ctx.gcolText.insert(QStringLiteral("STA_LINE_BUSY"), QStringLiteral("Line busy"));
        ctx.gcolText.insert(QStringLiteral("STA_READY"), QStringLiteral("Ready"));
        ctx.gcolText.insert(QStringLiteral("MSG_WAITING_CALL"), QStringLiteral("is waiting"));
        ctx.gcolText.insert(QStringLiteral("MSG_NEW_INCOMING_CALL"), QStringLiteral("is calling"));
        start(wiring());
    }
    // An empty wiring attaches the simulated line to COM1 directly.
    virtual Wiring wiring() { return {}; }
    // Dials and lets the far end answer.
    void connect(const QString& number) {
        panel->setNumberBox(number);
        ASSERT_TRUE(Calls(ctx).Modem_MakeCall(number));
        // The longer pump lets the call progress to ringing before the answer is simulated.
        pump(2000);  // +WIND: 2, the far end rings
        modem().farEndAnswers();
        pump();
    }
    // Asks the engine to rebuild the status text from the current call list, then returns the last
    // status line shown.
    QString refreshed() {
        Calls(ctx).Global_ShowCallStatus();
        return status();
    }
};

// Code '2' holds the only active call, and once two calls exist it swaps active and held, as the
// expected texts show.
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

    // Ending call 1 leaves the held 0789. Ending the last call gives Ready, stops the duration
    // timer, resets its text to 00:00:00 and empties the call list.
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

// The busy report comes after the ring stage; the busy text is shown and no conversation starts.
TEST_F(CallControl, ABusyLine) {
    panel->setNumberBox(QStringLiteral("0123456"));
    ASSERT_TRUE(Calls(ctx).Modem_MakeCall(QStringLiteral("0123456")));
    pump(2000);
    modem().farEndBusy();
    pump();
    EXPECT_TRUE(ui->statuses.contains(QStringLiteral("Line busy")));
    EXPECT_FALSE(ctx.gclsModem->blnInConversation);
}

// A waiting call with no number is kept under the +CCWA header and named UNKNOWN. The ring sound
// plays, and the call list holds both calls.
TEST_F(CallControl, AWaitingCallWithoutANumberIsUnknown) {
    connect(QStringLiteral("0123456"));
    modem().waitingCall(QString());
    pump();
    EXPECT_EQ(ctx.gclsModem->strSendCmdHdr, QStringLiteral("+CCWA:"));
    EXPECT_EQ(ctx.gclsModem->strHoldCaller, QStringLiteral("UNKNOWN"));
    EXPECT_EQ(status(), QStringLiteral("UNKNOWN is waiting"));
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(ctx.gclsModem->calls().size(), 2);
}

// The incoming 91234567 is shown under the stored contact Alice (+6591234567), while strHoldCaller
// keeps the number as received. The melody file comes from the setting that start puts in place.
TEST_F(CallControl, ARingShowsTheContactsNameAndIsAnswered) {
    store(QStringLiteral("PC"), QString(), QStringLiteral("Alice"), QStringLiteral("+6591234567"));
    modem().ring(QStringLiteral("91234567"));
    pump();
    EXPECT_EQ(ctx.gclsModem->strSendCmdHdr, QStringLiteral("RING"));
    EXPECT_EQ(status(), QStringLiteral("Alice is calling"));
    EXPECT_EQ(ctx.gclsModem->strHoldCaller, QStringLiteral("91234567"));
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->file().endsWith(QStringLiteral("/MELODY/ring.mid")));

    // The green button while the header is "RING".
    ASSERT_TRUE(Calls(ctx).Modem_AnswerWaitingCall());
    // With the header at RING, answering sends ATA, stops the melody and starts the duration
    // timer.
    EXPECT_TRUE(written().contains(QStringLiteral("ATA\r")));
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(status(), QStringLiteral("In conversation with 91234567"));
    EXPECT_TRUE(ctx.gclsModem->blnInConversation);
    EXPECT_TRUE(panel->timerRunning);
}

TEST_F(CallControl, ARingIsShownOnAMachineWithoutSound) {
    // A failing sound device does not stop the caller's status from being shown.
    sound->setBroken(true);
    modem().ring(QStringLiteral("0123"));
    pump();
    EXPECT_EQ(status(), QStringLiteral("0123 is calling"));
    EXPECT_EQ(ctx.intRingCount, 0);  // the melody is tried again at the next ring
}

// Answering while the header is +CCWA takes the waiting call and holds the current one. The
// waiting caller's name comes from the SIM entry stored first.
TEST_F(CallControl, AWaitingCallIsAnsweredAndTheFirstCallHeld) {
    store(QStringLiteral("SIM"), QStringLiteral("1"), QStringLiteral("Bob"), QStringLiteral("0789"));
    connect(QStringLiteral("0123456"));
    modem().waitingCall(QStringLiteral("0789"));
    pump();
    EXPECT_EQ(status(), QStringLiteral("Bob is waiting"));
    EXPECT_TRUE(sound->isPlaying());

    ASSERT_TRUE(Calls(ctx).Modem_AnswerWaitingCall());
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(status(), QStringLiteral("Active Call: 0789, Held Call: 0123456"));
    EXPECT_TRUE(ctx.gclsModem->blnInConversation);
}

TEST_F(CallControl, TheCallMeterIsReadAndResetWithPIN2) {
    // acm 0x1A reads back as the six-digit hex text 00001A.
    modem().sim().acm = 0x1A;
    ASSERT_TRUE(Calls(ctx).Modem_AccumCallMeter(QStringLiteral("KEY_CURRENT"), QString()));
    EXPECT_EQ(ctx.gclsModem->strAccCallMeter, QStringLiteral("00001A"));

    // The PIN and a fresh read go out in one line. A wrong PIN sets MSG_INVALID_PIN and leaves the
    // meter text unchanged.
    EXPECT_FALSE(Calls(ctx).Modem_AccumCallMeter(QStringLiteral("KEY_NEW"), QStringLiteral("2222")));
    EXPECT_TRUE(written().contains(QStringLiteral("AT+CACM=2222;+CACM?\r")));
    EXPECT_EQ(ctx.gstrMsg, QStringLiteral("MSG_INVALID_PIN"));
    EXPECT_EQ(ctx.gclsModem->strAccCallMeter, QStringLiteral("00001A"));

    // The SIM's real pin2 resets the meter to 000000, and a PIN containing ';' is refused.
    ASSERT_TRUE(Calls(ctx).Modem_AccumCallMeter(QStringLiteral("KEY_NEW"), modem().sim().pin2));
    EXPECT_EQ(ctx.gclsModem->strAccCallMeter, QStringLiteral("000000"));
    EXPECT_FALSE(Calls(ctx).Modem_AccumCallMeter(QStringLiteral("KEY_NEW"), QStringLiteral("11;+CPBW=1")));
}

TEST_F(CallControl, DialledNumbersAreCheckedBeforeATD) {
    // Every bad number is refused before anything is written to the port.
    for (const char* bad : {"", "0123;+CPBW=1", "01+23", "01\r23", "01\"23"}) {
        EXPECT_FALSE(Calls(ctx).Modem_MakeCall(QString::fromLatin1(bad))) << bad;
    }
    EXPECT_FALSE(written().contains(QStringLiteral("ATD")));
    EXPECT_FALSE(ctx.gblnDialling);
    // What people write between the digits goes before the check.
    panel->setNumberBox(QStringLiteral("+33 6 12-34 (56).78"));
    // Spaces, dashes, brackets and dots are stripped first, leaving +33612345678, which goes out
    // with the ';' of a voice dial.
    EXPECT_TRUE(Calls(ctx).Modem_MakeCall(panel->numberBox()));
    EXPECT_TRUE(written().contains(QStringLiteral("ATD+33612345678;\r")));
}

// A tone is refused until a call is connected. During a call the digit goes to both +WDTMF and
// +VTS in one line, and a quote is refused as a tone.
TEST_F(CallControl, DTMFOnlyDuringAConversation) {
    EXPECT_FALSE(Calls(ctx).Modem_PlayDTMFTone(QStringLiteral("5")));
    EXPECT_FALSE(written().contains(QStringLiteral("WDTMF")));
    connect(QStringLiteral("0123456"));
    EXPECT_TRUE(Calls(ctx).Modem_PlayDTMFTone(QStringLiteral("5")));
    EXPECT_TRUE(written().contains(QStringLiteral("AT+WDTMF=1,\"5\",9,2;+VTS=5\r")));
    EXPECT_FALSE(Calls(ctx).Modem_PlayDTMFTone(QStringLiteral("\"")));
}

TEST_F(CallControl, CallSettings) {
    // The simulator starts at 9600 bps. Setting 14 and reading it back shows 14400 bps, and the
    // gain reads back as 64.
    ASSERT_TRUE(Calls(ctx).Modem_DataSpeed(QStringLiteral("KEY_CURRENT"), QString()));
    EXPECT_EQ(ctx.gclsModem->strDataRate, QStringLiteral("9600 bps"));
    ASSERT_TRUE(Calls(ctx).Modem_DataSpeed(QStringLiteral("KEY_NEW"), QStringLiteral("14")));
    ASSERT_TRUE(Calls(ctx).Modem_DataSpeed(QStringLiteral("KEY_CURRENT"), QString()));
    EXPECT_EQ(ctx.gclsModem->strDataRate, QStringLiteral("14400 bps"));
    ASSERT_TRUE(Calls(ctx).Modem_SpeakerGain(QStringLiteral("KEY_CURRENT"), QString()));
    EXPECT_EQ(ctx.gclsModem->strVolume, QStringLiteral("64"));
}

TEST_F(CallControl, DurationText) {
    // One hour, two minutes and five seconds on the virtual clock give 01:02:05, with each part
    // padded to two digits.
    ctx.gclsModem->dtStartTime = ctx.clock->now();
    clock().advance((3600 + 2 * 60 + 5) * 1000);
    EXPECT_EQ(Calls(ctx).tmrDuration_Timer(), QStringLiteral("01:02:05"));
}

namespace {

// The chipset answers ATDL with the number it redials ("0123456;") before the call progress.
// The simulator leaves that line out; this wiring adds it.
class RedialReportLine : public FakeLine {
  public:
    explicit RedialReportLine(std::shared_ptr<sim::ModemLine> line) : m_line(std::move(line)) {}
    // Every write is passed to the wrapped simulator line unchanged.
    void received(const QByteArray& bytes, const QString& settings) override {
        m_line->received(bytes, settings);
        // Only an ATDL write queues a report. It uses the first LD phonebook entry, and nothing is
        // queued when that list is empty.
        if (!bytes.startsWith("ATDL")) return;
        const auto& dialled = m_line->modem().sim().phonebooks[QStringLiteral("LD")].entries;
        if (!dialled.isEmpty()) m_report = "\r\n" + dialled.first().number.toLatin1() + ";\r\n";
    }
    // The queued report is handed out once, ahead of whatever the simulator has ready. pending
    // counts it too, so the engine sees those bytes as waiting.
    QByteArray take(qint64 nowMs) override { return std::exchange(m_report, {}) + m_line->take(nowMs); }
    int pending(qint64 nowMs) override { return int(m_report.size()) + m_line->pending(nowMs); }

  private:
    std::shared_ptr<sim::ModemLine> m_line;
    QByteArray m_report;
};

class Redial : public CallControl {
  protected:
    // Every test of this fixture gets the wrapped line.
    Wiring wiring() override {
        return [](std::shared_ptr<sim::ModemLine> line) { return std::make_shared<RedialReportLine>(line); };
    }
};

}  // namespace

// With the number box empty after the hang-up, redial sends ATDL. The echoed report fills the
// number box, and the call then runs like a dialled one.
TEST_F(Redial, TheLastNumberIsDialledAgainFromAnEmptyNumberBox) {
    connect(QStringLiteral("0123456"));
    modem().farEndHangsUp(0);
    pump();
    EXPECT_EQ(refreshed(), QStringLiteral("Ready"));
    ASSERT_TRUE(panel->numberBox().isEmpty());

    ASSERT_TRUE(Calls(ctx).Modem_RedialCall());
    EXPECT_TRUE(written().endsWith(QStringLiteral("ATDL\r")));
    EXPECT_EQ(panel->numberBox(), QStringLiteral("0123456"));
    pump(2000);
    EXPECT_EQ(status(), QStringLiteral("0123456 Connecting"));
    modem().farEndAnswers();
    pump();
    EXPECT_EQ(status(), QStringLiteral("In conversation with 0123456"));
    EXPECT_TRUE(ctx.gclsModem->blnInConversation);
}
