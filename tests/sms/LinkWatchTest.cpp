/*
 * Tests LinkWatch, which is ticked periodically to notice that the modem stopped answering and to
 * take it back when it answers again. LinkUi records every status text and every lost/back event.
 * The Unplugging fixture starts on an empty SIM, installs that recorder and the GSM responders,
 * and does a first SMS reload. Each test unplugs the fake modem and fails its port, ticks, then
 * plugs it back and ticks on the fake clock until the watch recovers. The tests then check the
 * modem state, the status text, the chosen port, and that stored messages are neither lost nor
 * doubled.
 */
#include "SmsFixture.h"
#include "gsm/GsmResponders.h"
#include "gsm/LinkWatch.h"
#include "gsm/ModemSMS.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "store/clsWMSMS.h"

using namespace dm;
using dm::test::ModemFixture;

namespace {

class LinkUi : public ModemUi {
  public:
    void setStatus(const QString& text) override { status << text; }
    void linkLost() override { events << QStringLiteral("lost"); }
    void linkBack() override { events << QStringLiteral("back"); }
    QStringList status;
    QStringList events;
};

class Unplugging : public ModemFixture {
  protected:
    void SetUp() override {
        sim::ModemSetup s = sim::defaultSetup();
        s.sim.sms.clear();
        start(s);
        ctx.modemUi = ui;
        installGsmResponders(ctx);
        ModemSMS::of(ctx).Modem_ReloadAllSMS();
    }
    // Counting the entries with exactly this text shows a message was stored once, not lost and
    // not duplicated.
    int inboxCount(const QString& text) {
        int n = 0;
        for (int k = 0; k < ctx.gclsSMSInbox->NoOfSMS(); ++k) n += ctx.gclsSMSInbox->JoinedText(k) == text;
        return n;
    }
    // Ticks the watch every two seconds until it is back, at most `ticks` times.
    int tickUntilBack(LinkWatch& watch, int ticks) {
        // Returns the number of ticks used, which equals `ticks` if the modem never came back,
        // e.g. 3 of 3 while unplugged. The clock advances before each tick so the watch sees time
        // pass.
        int n = 0;
        for (; n < ticks && watch.isLost(); ++n) {
            clock->advance(2000);
            watch.tick();
        }
        return n;
    }
    std::shared_ptr<LinkUi> ui = std::make_shared<LinkUi>();
};

}  // namespace

TEST_F(Unplugging, TheLossIsShownAndTheModemTakenBackWithWhatCameInTheGap) {
    modem().deliverSms(QStringLiteral("+33611111111"), QStringLiteral("Before"));
    pumpEvents();
    ASSERT_EQ(inboxCount(QStringLiteral("Before")), 1);

    LinkWatch watch(ctx);
    // A tick while the modem answers must not report a loss.
    watch.tick();
    EXPECT_FALSE(watch.isLost());
    modem().unplug();
    // The loss is only seen once the modem is unplugged and its port also fails.
    port().setFailed(true);
    watch.tick();
    ASSERT_TRUE(watch.isLost());
    EXPECT_EQ(ui->events, QStringList({"lost"}));
    EXPECT_EQ(ui->status.last(), QStringLiteral("CONST_DET_NO_MODEM"));
    // The modem state is 1 while the link is lost and 0 once it is back.
    EXPECT_EQ(ctx.gintModemState, 1);
    EXPECT_EQ(inboxCount(QStringLiteral("Before")), 1);  // nothing stored is touched
    EXPECT_EQ(tickUntilBack(watch, 3), 3);               // nobody answers while it is away

    // Plugged back, it stores a message whose indication goes to nobody.
    modem().plug();
    port().setFailed(false);
    modem().deliverSms(QStringLiteral("+33622222222"), QStringLiteral("In the gap"));
    EXPECT_LE(tickUntilBack(watch, 5), 3);
    EXPECT_FALSE(watch.isLost());
    EXPECT_EQ(ui->events, QStringList({"lost", "back"}));
    EXPECT_EQ(ui->status.last(), QStringLiteral("STA_READY"));
    EXPECT_EQ(ctx.gintModemState, 0);
    // After recovery the modem must be set back to cmgf 0, the PDU mode of the SMS AT commands.
    EXPECT_EQ(modem().stateJson()[QStringLiteral("settings")][QStringLiteral("cmgf")].toInt(), 0);
    // Messages stored during the gap are read only once events are pumped, each exactly once.
    pumpEvents();
    EXPECT_EQ(inboxCount(QStringLiteral("In the gap")), 1);
    EXPECT_EQ(inboxCount(QStringLiteral("Before")), 1);
}

TEST_F(Unplugging, TheModemComesBackOnAnotherPort) {
    // The same modem behind COM1 and COM2: plugged back, it shows up under the other name.
    auto ports = std::make_shared<FakeComPortFactory>(*clock);
    // The same line is attached as COM1 and COM2, so after the unplug the modem can be found on
    // either port.
    ports->attach(1, line);
    ports->attach(2, line);
    ctx.ports = ports;
    // The comms form and the receive event are rebuilt over the new port factory; without this the
    // modem would still be reached through the fixture's single port.
    ctx.comms = std::make_shared<frmComms>(ctx);
    ctx.comms->Form_load();
    Modem(ctx).connectReceiveEvent();
    LinkWatch watch(ctx);
    modem().unplug();
    port().setFailed(true);
    watch.tick();
    ASSERT_TRUE(watch.isLost());
    modem().plug();
    EXPECT_LE(tickUntilBack(watch, 5), 3);
    EXPECT_FALSE(watch.isLost());
    EXPECT_EQ(ctx.gintCommPort, 2);
    EXPECT_EQ(ctx.gclsModem->intPortNo, 2);
    EXPECT_EQ(ui->status.last(), QStringLiteral("STA_READY"));
}
