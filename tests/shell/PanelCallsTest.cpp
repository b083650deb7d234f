/*
 * Tests call handling from the panel's dial pad against the simulated modem: incoming rings,
 * dialling, a second call, a waiting call, keypad tones, redial and the red button. Each test
 * starts from SetUp, which loads the panel, reads the SIM phonebook so callers are shown by name,
 * and stops the unread message's melody so sound checks only see call sounds. Assertions look at
 * the AT commands the modem heard, the status label and the timers. The tests call
 * tmr_CallStatus_Timer and tmrDuration_Timer directly instead of waiting for them.
 */
#include "PanelFixture.h"
#include "link/Melody.h"
#include "link/clsWMModem.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace dm;
using namespace dm::test;

namespace {

// The panel loaded with the SIM's phonebook read, so callers are known by name.
class PanelCalls : public PanelFixture {
  protected:
    void SetUp() override {
        start();
        loadToReady();
        // Switching to the phone view reads the SIM phonebook; without it a ringing number would
        // not resolve to a contact's name.
        panel->ssrPhone_Click();
        Melody(ctx).Global_ClosePCBuzzle();  // the unread message's melody
    }
    QString status() const { return panel->lblStatus->text(); }
    void click(const char* name) { find<QPushButton>(name)->click(); }
    // heard() holds every line the modem received since the start, so this tells whether a command
    // was ever sent, not only whether it was the last one.
    bool heardLine(const QByteArray& line) const { return heard().contains(line); }
    // Dials from the dial pad and lets the far end answer.
    void dialAnswered(const QString& number) {
        panel->txtPhoneNo->setText(number);
        click("lblMakeCall");
        // Twenty rounds let the dial command go out and the panel pick up the dialling state
        // before the far end answers; five more let it see the answer.
        pumpEvents(20);
        modem().farEndAnswers();
        pumpEvents(5);
    }
};

TEST_F(PanelCalls, ARingFromASimContactIsAnsweredAndEndedWithTheDurationShown) {
    modem().ring(QStringLiteral("+33612345678"));
    pumpEvents(5);
    // The ringing number belongs to a SIM contact, so the status shows the name rather than the
    // number.
    EXPECT_EQ(status(), QStringLiteral("Alice Incoming call"));
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->file().endsWith(QStringLiteral("/MELODY/ring.mid")));
    // The status refresh leaves the caller's name while the call rings.
    panel->tmr_CallStatus_Timer();
    EXPECT_EQ(status(), QStringLiteral("Alice Incoming call"));
    EXPECT_TRUE(find<QFrame>("fraDialPad")->isVisibleTo(panel.get()));

    // While a call rings, the green button answers with ATA instead of dialling.
    click("lblMakeCall");
    EXPECT_TRUE(heardLine("ATA"));
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(status(), QStringLiteral("In conversation with +33612345678"));
    // The box shows the contact's name while the status line shows the raw number.
    EXPECT_EQ(panel->txtPhoneNo->text(), QStringLiteral("Alice"));
    EXPECT_TRUE(panel->tmrDuration.isActive());
    // 65000 ms on the test clock is 65 seconds, which the duration label shows as hours, minutes
    // and seconds: 00:01:05.
    clock->advance(65000);
    panel->tmrDuration_Timer();
    EXPECT_EQ(panel->lblDuration->text(), QStringLiteral("00:01:05"));

    click("lblRejectCall");
    EXPECT_TRUE(heardLine("ATH"));
    // After the hang-up the refresh puts the status back to Ready, zeroes the duration, stops its
    // timer and empties the box.
    panel->tmr_CallStatus_Timer();
    EXPECT_EQ(status(), QStringLiteral("Ready"));
    EXPECT_EQ(panel->lblDuration->text(), QStringLiteral("00:00:00"));
    EXPECT_FALSE(panel->tmrDuration.isActive());
    EXPECT_TRUE(panel->txtPhoneNo->text().isEmpty());
    EXPECT_TRUE(modem().calls().isEmpty());
}

TEST_F(PanelCalls, TheStatusRefreshKeepsTheNumberBeingDialledAndANumberTypedForASecondCall) {
    panel->txtPhoneNo->setText(QStringLiteral("0699"));
    click("lblMakeCall");
    pumpEvents(20);
    panel->tmr_CallStatus_Timer();
    // The refresh must leave the number being dialled in place, because the connected status is
    // built from it.
    EXPECT_EQ(panel->txtPhoneNo->text(), QStringLiteral("0699")) << "the answer needs the number";
    modem().farEndAnswers();
    pumpEvents(5);
    EXPECT_EQ(status(), QStringLiteral("In conversation with 0699"));
    EXPECT_EQ(modem().calls().size(), 1);

    // With the first call going on, the green button dials a typed number; nothing rings in.
    panel->txtPhoneNo->setText(QStringLiteral("0612345679"));
    // A number typed for a second call also survives the refresh.
    panel->tmr_CallStatus_Timer();
    EXPECT_EQ(panel->txtPhoneNo->text(), QStringLiteral("0612345679"));
    click("lblMakeCall");
    // The typed number is dialled as a voice call, with a trailing semicolon, and no answer
    // command is sent.
    EXPECT_TRUE(heardLine("ATD0612345679;"));
    EXPECT_FALSE(heardLine("ATA"));
    pumpEvents(20);
    panel->tmr_CallStatus_Timer();  // the first call is on hold now, the second still rings
    EXPECT_EQ(panel->txtPhoneNo->text(), QStringLiteral("0612345679"));
    EXPECT_EQ(status(), QStringLiteral("0612345679 Connecting..."));
    modem().farEndAnswers();
    pumpEvents(5);
    // Once the second call is answered, the status names the active call and the held one.
    EXPECT_EQ(status(), QStringLiteral("Active Call: 0612345679, Held Call: 0699"));
    EXPECT_EQ(modem().calls().size(), 2);
}

TEST_F(PanelCalls, AWaitingCallIsShownAndAnsweredWithTheGreenButton) {
    dialAnswered(QStringLiteral("+4915112345678"));
    modem().waitingCall(QStringLiteral("0612345679"));
    pumpEvents(5);
    EXPECT_EQ(status(), QStringLiteral("Bob Call waiting"));
    EXPECT_TRUE(sound->isPlaying());
    panel->tmr_CallStatus_Timer();
    EXPECT_EQ(status(), QStringLiteral("Bob Call waiting")) << "the refresh leaves the waiting caller";

    click("lblMakeCall");
    // Either command is accepted as the answer to a waiting call.
    EXPECT_TRUE(heardLine("AT+CHLD=2") || heardLine("ATA"));
    EXPECT_FALSE(sound->isPlaying());
    panel->tmr_CallStatus_Timer();
    EXPECT_EQ(status(), QStringLiteral("Active Call: 0612345679, Held Call: +4915112345678"));
}

TEST_F(PanelCalls, ANumberFromTheBusinessCardIsDialled) {
    const int alice = int(listColumn(0).indexOf(QStringLiteral("Alice")));
    ASSERT_GE(alice, 0);
    // Shows the contact's business card by its list row; the card's phone button then copies the
    // number into the dial box.
    panel->Panel_ShowDetail(alice);
    find<QPushButton>("lblBCPhoneData")->click();
    EXPECT_EQ(panel->txtPhoneNo->text(), QStringLiteral("+33612345678"));
    click("lblMakeCall");
    EXPECT_TRUE(heardLine("ATD+33612345678;"));
}

TEST_F(PanelCalls, TheKeypadTypesDigitsWhenIdleAndSendsTonesInACall) {
    for (const char* key : {"lblKey0", "lblKey6", "lblKeyStar", "lblKeyHash"}) click(key);
    EXPECT_EQ(panel->txtPhoneNo->text(), QStringLiteral("06*#"));
    // While idle, the keys only type into the box: no tone command reaches the modem.
    EXPECT_FALSE(heardLine("AT+WDTMF=1,\"0\",9,2;+VTS=0"));
    click("lblKeypad");
    EXPECT_TRUE(panel->txtPhoneNo->text().isEmpty());
    // The keypad button empties the box; the panel offers twelve keys.
    EXPECT_EQ(panel->keypadKeys().size(), 12);

    dialAnswered(QStringLiteral("0612345679"));
    const QString shown = panel->txtPhoneNo->text();
    click("lblKey5");
    // During a call each key sends one tone command and leaves the box's text unchanged.
    EXPECT_TRUE(heardLine("AT+WDTMF=1,\"5\",9,2;+VTS=5"));
    EXPECT_EQ(panel->txtPhoneNo->text(), shown);
}

TEST_F(PanelCalls, TheGreenButtonWithAnEmptyBoxRedialsTheNumberTheChipsetNames) {
    dialAnswered(QStringLiteral("0612345679"));
    click("lblRejectCall");
    panel->tmr_CallStatus_Timer();
    ASSERT_TRUE(panel->txtPhoneNo->text().isEmpty());

    click("lblMakeCall");
    // With the box empty after the hang-up, the green button sends ATDL and the box then shows the
    // number the modem reports for the redial.
    EXPECT_TRUE(heardLine("ATDL"));
    EXPECT_EQ(panel->txtPhoneNo->text(), QStringLiteral("0612345679"));
    pumpEvents(5);
    EXPECT_EQ(status(), QStringLiteral("0612345679 Connecting..."));
}

TEST_F(PanelCalls, TheRedButtonWithoutACallOnlyRefreshesAndCallOptionsNeedACall) {
    int opened = 0;
    // The options dialog is replaced by a counter, and the button is enabled by hand so its click
    // reaches the handler.
    panel->openCallOptions = [&opened] { ++opened; };
    panel->lblModemPhone->setEnabled(true);
    click("lblRejectCall");
    EXPECT_FALSE(heardLine("ATH"));
    // Without a call, the red button sends no hang-up and only asks the modem for its call list.
    EXPECT_TRUE(heardLine("AT+CLCC"));
    click("lblModemPhone");
    EXPECT_EQ(opened, 0) << "no call listed";
    dialAnswered(QStringLiteral("0612345679"));
    click("lblModemPhone");
    EXPECT_EQ(opened, 1);
}

}  // namespace
