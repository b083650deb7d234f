#include "SimulatorProcess.h"
#include "gsm/GsmResponders.h"
#include "gsm/LinkWatch.h"
#include "gsm/LoadingSequence.h"
#include "gsm/ModemSMS.h"
#include "gsm/SimPin.h"
#include "link/Modem.h"
#include "link/ModemUi.h"
#include "link/clsWMModem.h"
#include "link/frmComms.h"
#include "link/tz_sdk.h"
#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/FakePrompter.h"
#include "platform/SerialComPort.h"
#include "store/DbSchema.h"
#include "store/DbUpgrade.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSMS.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <functional>

using namespace dm;
using namespace dm::test;

namespace {

constexpr int kCom = 3;
constexpr qint64 kBackWithinSecs = 30;  // discovery, SIM check, initialisation and a listing

class StatusLine : public ModemUi {
  public:
    void setStatus(const QString& text) override { last = text; }
    void linkLost() override { events << QStringLiteral("lost"); }
    void linkBack() override { events << QStringLiteral("back"); }
    QString last;
    QStringList events;
};

int inboxCount(const Deskmate& ctx, const QString& text) {
    int n = 0;
    for (int k = 0; k < ctx.gclsSMSInbox->NoOfSMS(); ++k) n += ctx.gclsSMSInbox->JoinedText(k) == text;
    return n;
}

// Ticks the watch on the real clock until `done` or the bound; true when done.
bool tickUntil(Deskmate& ctx, LinkWatch& watch, const std::function<bool()>& done, qint64 boundSecs) {
    const qint64 start = ctx.clock->seconds();
    while (!done()) {
        if (ctx.clock->seconds() - start > boundSecs) return false;
        watch.tick();
        ctx.clock->pause();
    }
    return true;
}

// The modem unplugged and plugged back in, on a real pseudo-terminal reached through a link
// that the simulator moves to its new terminal: the loss is reported, the modem is taken back
// without a restart, and a message it took while the program did not listen is read once.
TEST(UnplugOnPty, TheModemIsTakenBackAndTheMessageOfTheGapReadOnce) {
    ensureCoreApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString scenario = writeScenario(dir.path(), R"({"sim": {"messages": []}, "network": {"registerMs": 300}})");
    const QString link = dir.filePath(QStringLiteral("modem"));
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start(scenario, {QStringLiteral("--link"), link}))
        << "the simulator did not start: " << sim.errors().toStdString();

    Deskmate ctx;
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QDir(dir.path()).mkpath(QStringLiteral("DB"));
    ctx.programFolder = dir.filePath(QStringLiteral("bin"));
    ctx.prompter = std::make_shared<FakePrompter>();
    auto ui = std::make_shared<StatusLine>();
    ctx.modemUi = ui;
    ASSERT_TRUE(createMainDatabase(mainDatabasePath(ctx)));
    db_upgrade(ctx);
    ctx.db = std::make_shared<clsWMDBConnect>(ctx);
    ASSERT_TRUE(ctx.db->OpenDB());
    ASSERT_EQ(findModemOn(ctx, link, kCom), kCom);
    ASSERT_EQ(SimPin(ctx).checkAtStartup(), SimCheck::Ready);
    LoadingState progress;
    TimerState timer1{true, 100}, tmrGPRS;
    for (int tick = 0; tick < 20 && timer1.enabled; ++tick)
        LoadingSequence(ctx).Timer1_Timer(progress, timer1, tmrGPRS);
    ModemSMS& sms = ModemSMS::of(ctx);
    sms.Modem_ReloadAllSMS();
    ASSERT_TRUE(sim.control("sms +33611111111 Before").startsWith("OK"));
    Modem(ctx).Modem_ReadProcessReply();  // what the receive event does
    ASSERT_EQ(inboxCount(ctx, QStringLiteral("Before")), 1);

    LinkWatch watch(ctx);
    ASSERT_EQ(sim.control("unplug"), "OK");
    EXPECT_TRUE(tickUntil(
        ctx, watch, [&] { return watch.isLost(); }, 5));
    EXPECT_EQ(ui->events, QStringList({"lost"}));
    EXPECT_EQ(ui->last, QStringLiteral("CONST_DET_NO_MODEM"));
    EXPECT_EQ(inboxCount(ctx, QStringLiteral("Before")), 1);  // the PC side keeps what it has

    ASSERT_EQ(sim.control("plug"), "OK");
    ASSERT_TRUE(sim.control("sms +33622222222 In the gap").startsWith("OK"));
    const qint64 plugged = ctx.clock->seconds();
    ASSERT_TRUE(tickUntil(
        ctx, watch, [&] { return !watch.isLost(); }, kBackWithinSecs));
    EXPECT_LE(ctx.clock->seconds() - plugged, kBackWithinSecs);
    EXPECT_EQ(ui->events, QStringList({"lost", "back"}));
    EXPECT_EQ(ui->last, QStringLiteral("STA_READY"));
    EXPECT_EQ(ctx.gintModemState, 0);
    EXPECT_EQ(inboxCount(ctx, QStringLiteral("In the gap")), 1);
    EXPECT_EQ(inboxCount(ctx, QStringLiteral("Before")), 1);
    EXPECT_EQ(sim.state()[QStringLiteral("settings")][QStringLiteral("cmgf")].toInt(-1), 0);
    ctx.comms->Form_unload();
}

}  // namespace
