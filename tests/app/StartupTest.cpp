/*
 * Runs Main::run end to end on the fixture: a simulated modem behind a fake COM port, a virtual
 * clock, a fake prompter and a modal hook that answers dialogs from queued callbacks. The tests
 * follow the start from port detection and radio switch-on, through PIN and PUK unlocking, to the
 * ready panel. They also cover the paths that end or change it: a cancelled PIN, no modem, a late
 * modem or one held by pppd, a second instance, a stale lock, a missing database and the language
 * setting. Results are read from what the modem heard, the messages shown, the deskmate.event
 * trace and the context's fields.
 */
#include "StartupFixture.h"
#include "link/clsWMModem.h"
#include "shell/PanelListModel.h"
#include "shell/frmSplash.h"
#include "store/clsWMSetting.h"

#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QToolButton>

using namespace dm;
using namespace dm::test;

namespace {

constexpr int kMessage = 3;  // the message column of the inbox list

// Reads the simulator's own state, not anything the program reports.
bool simReady(sim::Modem& modem) {
    return modem.stateJson().value(QStringLiteral("simReady")).toBool();
}

TEST_F(StartupFixture, StartsAndLoadsToReady) {
    // Attaching on port 3 shows that detection stores the port it found in both the context and
    // the modem object.
    sim::Modem& modem = attachModem(3);
    frmPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->Timer1.isActive());
    EXPECT_EQ(panel->Timer1.interval(), 100);
    EXPECT_EQ(ctx.gintCommPort, 3);
    EXPECT_EQ(ctx.gclsModem->intPortNo, 3);
    EXPECT_EQ(ctx.gintModemState, 0);
    EXPECT_FALSE(ctx.gblnSplashShowing);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(modal->opened().isEmpty());
    // Each step must appear somewhere in the trace; their order is not checked.
    const QString trace = events();
    for (const char* line :
         {"* * * Main: ZEPH started", "Main: db_upgrade", "Main: show splash", "Main: com port detected = 3",
          "Main: unloading splash", "Main: show panel", "Main: func ends normally"})
        EXPECT_TRUE(trace.contains(QLatin1String(line))) << line;

    // Ticks the loading timer directly, at most 50 times, until it stops itself.
    load(*panel);
    EXPECT_TRUE(panel->loadingDone());
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), QStringLiteral("STA_READY"));
    // One SMS tick reads the SIM's messages into the panel's list.
    panel->tmr_SMS_Timer();
    // The SIM's two messages, newest first.
    ASSERT_EQ(panel->lvwModel->rowCount(), 2);
    EXPECT_EQ(panel->lvwModel->row(0).cells.value(kMessage), QStringLiteral("Can you call me back?"));
    EXPECT_EQ(panel->lvwModel->row(1).cells.value(kMessage), QStringLiteral("Meeting moved to 3pm"));
    const QJsonObject settings = modem.stateJson().value(QStringLiteral("settings")).toObject();
    // The program leaves the modem in PDU mode, value 0 of the standard AT+CMGF setting.
    EXPECT_EQ(settings.value(QStringLiteral("cmgf")).toInt(-1), 0);
    EXPECT_EQ(ends, 0);
    // Neither the upgrade's drops of absent tables nor the fifteen COM numbers without a device
    // are errors.
    EXPECT_FALSE(events().contains(QStringLiteral("#Error@db_upgrade"))) << events().toStdString();
    EXPECT_FALSE(events().contains(QStringLiteral("#Error @frmComms"))) << events().toStdString();
}

TEST_F(StartupFixture, SwitchesTheRadioOn) {
    sim::Modem& modem = attachModem();
    // The radio is off, so the program must query it and switch it on; the two commands arrive
    // back to back.
    modem.radio() = 0;
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(modem.radio(), 1);
    EXPECT_TRUE(line->heard.contains("AT+CFUN?\rAT+CFUN=1\r"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(StartupFixture, UnlocksThePinThroughItsWindow) {
    setup.sim.pinRequest = true;
    setup.sim.pin = QStringLiteral("2468");
    sim::Modem& modem = attachModem();
    // Both attempts happen inside the one window: the refused entry does not close it.
    modal->answer([](QObject& window) {
        auto* pin = window.findChild<QLineEdit*>(QStringLiteral("txtPin"));
        auto* ok = window.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        pin->setText(QStringLiteral("24a8"));  // refused in the window, nothing sent
        ok->click();
        pin->setText(QStringLiteral(" 2468 "));
        ok->click();
        return qobject_cast<QDialog*>(&window)->result();
    });
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(modal->opened(), QStringList{QStringLiteral("frmEnterPin")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("ERROR_SIM_PIN")});
    EXPECT_TRUE(line->heard.contains("AT+CPIN=2468\r"));
    EXPECT_FALSE(line->heard.contains("24a8"));
    EXPECT_TRUE(simReady(modem));
    EXPECT_EQ(ctx.gintModemState, 0);
    // The PIN reaches the modem but is never written to the trace file.
    EXPECT_FALSE(events().contains(QLatin1String("2468")));
}

TEST_F(StartupFixture, ThreeWrongPinsLeadToThePukWindow) {
    setup.sim.pinRequest = true;
    sim::Modem& modem = attachModem();
    // Answers are used in order, one per modal window: three windows get a wrong PIN, then the PUK
    // window gets a PUK and a new PIN.
    for (int i = 0; i < 3; ++i) modal->answer(typeAndConfirm({{QStringLiteral("txtPin"), QStringLiteral("9999")}}));
    modal->answer(typeAndConfirm({{QStringLiteral("txtPUK"), QStringLiteral("12345678")},
                                  {QStringLiteral("txtPUKSIM"), QStringLiteral("4321")}}));
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(modal->opened(), QStringList({"frmEnterPin", "frmEnterPin", "frmEnterPin", "frmEnterPUK"}));
    // The third wrong PIN blocks it: the modem then asks for the PUK, with no message between.
    EXPECT_EQ(messages(), QStringList({"BAD_PIN", "BAD_PIN"}));
    EXPECT_TRUE(line->heard.contains("AT+CPIN=12345678,4321\r"));
    EXPECT_TRUE(simReady(modem));
    EXPECT_EQ(ctx.gintModemState, 0);
}

TEST_F(StartupFixture, CancelInThePinWindowEndsTheProgram) {
    setup.sim.pinRequest = true;
    sim::Modem& modem = attachModem();
    // No answer is queued, so the window closes as if the user left it. The start returns null and
    // the program's end is called once, before any AT+CPIN is sent.
    EXPECT_EQ(start(), nullptr);  // no answer: the user leaves the window
    EXPECT_EQ(modal->opened(), QStringList{QStringLiteral("frmEnterPin")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("ENTER_PIN_QUIT")});
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(main->ended());
    EXPECT_FALSE(line->heard.contains("AT+CPIN="));
    EXPECT_FALSE(simReady(modem));
    EXPECT_FALSE(main->panel()->isVisible());
}

TEST_F(StartupFixture, WithoutModemThePanelRunsWithoutOne) {
    // A line with no modem behind it records what is written but never answers.
    auto silent = std::make_shared<GatedLine>(*clock, nullptr);
    factory->attach(2, silent);
    frmPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown()[0].text, QStringLiteral("CONST_DET_NO_MODEM"));
    EXPECT_EQ(prompter->shown()[0].style, 64);
    EXPECT_EQ(ctx.gintCommPort, 0);
    EXPECT_EQ(ctx.gintModemState, 1);
    // The virtual clock must have passed at least this long, which shows both probes ran to their
    // timeouts.
    EXPECT_GE(clock->elapsedMs(), (8 + 5 + 8) * 1000);  // two probes and the pause between them
    EXPECT_TRUE(events().contains(QLatin1String("Main: com port detected = 0")));
    EXPECT_TRUE(panel->isVisible());

    load(*panel);
    EXPECT_TRUE(panel->loadingDone());
    // Without a modem only the SMS launcher stays usable.
    EXPECT_TRUE(panel->findChild<QToolButton*>(QStringLiteral("ssrSMS"))->isEnabled());
    for (const char* launcher : {"ssrPhone", "ssrSetting", "ssrInternet", "ssrEmail", "ssrFax"})
        EXPECT_FALSE(panel->findChild<QToolButton*>(QLatin1String(launcher))->isEnabled()) << launcher;
    silent->heard.clear();
    // Exiting without a modem writes nothing to any line and ends the program once.
    panel->lblExit_Click();
    EXPECT_TRUE(silent->heard.isEmpty());
    EXPECT_EQ(ends, 1);
}

// A link an earlier launch left up keeps the modem's port: the user is asked to hang it up, and
// the second probe finds the modem pppd let go.
TEST_F(StartupFixture, PppdHoldingTheModemIsOfferedAHangUpBeforeTheSecondProbe) {
    auto launcher = std::make_shared<FakeLauncher>();
    // Makes "pidof pppd" report a running process.
    launcher->setRunResult(QStringLiteral("pidof"), {true, true, 0, QStringLiteral("4242")});
    ctx.launcher = launcher;
    // Deaf for 9 s, longer than the first 8 s probe, so only the second probe can find the modem.
    attachModem(1, 9000);  // silent through the first probe, as behind pppd
    // Answering Yes to the hang-up question makes the program run "poff -a" after the pidof check.
    prompter->answerMessage(Prompter::Yes);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("DIALUP_STILL_UP")});
    EXPECT_EQ(launcher->runLines(), (QStringList{QStringLiteral("pidof pppd"), QStringLiteral("poff -a")}));
    EXPECT_EQ(ctx.gintCommPort, 1);
    EXPECT_EQ(ctx.gintModemState, 0);
}

TEST_F(StartupFixture, TheSecondProbeFindsALateModem) {
    attachModem(1, 9000);  // deaf through the first probe
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(ctx.gintCommPort, 1);
    EXPECT_EQ(ctx.gintModemState, 0);
    // 8 s for the first probe plus the 5 s pause: the modem was found by the second probe.
    EXPECT_GE(clock->elapsedMs(), 13000);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(StartupFixture, ASecondInstanceIsRefusedAndLeavesTheModemAlone) {
    attachModem();
    frmPanel* first = start();
    ASSERT_NE(first, nullptr);
    // Else the first panel's timers could speak to the modem from a yield of the second start.
    for (QTimer* timer : {&first->Timer1, &first->tmr_SMS, &first->tmr_CallStatus}) timer->stop();
    line->heard.clear();
    prompter->clear();

    Deskmate second;
    // Same program folder and same fake services, so the second run meets the first one's lock.
    prepare(second);
    Main again(second);
    int secondEnds = 0;
    again.endProgram = [&] { ++secondEnds; };
    // The refused run returns null without calling its endProgram.
    EXPECT_EQ(again.run(), nullptr);
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown()[0].text, QStringLiteral("DESKMATE is already running."));
    EXPECT_EQ(prompter->shown()[0].style, 48);
    EXPECT_EQ(prompter->shown()[0].title, QStringLiteral("Deskmate"));
    EXPECT_TRUE(line->heard.isEmpty()) << line->heard.toStdString();
    EXPECT_EQ(secondEnds, 0);  // the first instance runs on
}

TEST_F(StartupFixture, AStaleLockLeftByACrashDoesNotBlock) {
    // The lock of a process that has ended, as a crash leaves it.
    QProcess gone;
    // Starts a process and kills it, to get an ID that belonged to a process that no longer
    // exists.
    gone.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(gone.waitForStarted(5000));
    const qint64 pid = gone.processId();
    gone.kill();
    ASSERT_TRUE(gone.waitForFinished(5000));
    QFile lock(Main::lockFilePath(ctx));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Writes a lock file naming that process, a program name and this host, so the start must
    // judge the lock stale.
    lock.write(QByteArray::number(pid) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    attachModem();
    EXPECT_NE(start(), nullptr);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(StartupFixture, AMissingDatabaseEndsTheStart) {
    attachModem();
    ASSERT_TRUE(QFile::remove(mainDatabasePath(ctx)));
    // With the DB folder gone the database cannot be recreated either. The start stops before
    // probing, so the line hears nothing.
    QDir(dir.path()).rmdir(QStringLiteral("DB"));  // nowhere to make a new one either
    EXPECT_EQ(start(), nullptr);
    EXPECT_TRUE(events().contains(QLatin1String("Main: open db failed")));
    EXPECT_TRUE(line->heard.isEmpty());
}

TEST_F(StartupFixture, LanguageSettingGivesTheLanguageCode) {
    attachModem();
    const struct {
        const char* setting;
        const char* stored;
        const char* code;
    } cases[] = {{"", "0", "EN"},    {"1", "1", "CH"},     {"2", "2", "CHT"},
                 {"3", "3", "THAI"}, {"4", "4", "HEBREW"}, {"9", "9", "EN"}};
    for (const auto& c : cases) {
        // Writes the setting into the shared database, which each fresh context reads at start.
        setLanguage(QLatin1String(c.setting));
        Deskmate fresh;
        prepare(fresh);
        Main run(fresh);
        // Ends nothing, so each run's panel stays up while the next case starts.
        run.endProgram = [] {};
        ASSERT_NE(run.run(), nullptr) << c.setting;
        EXPECT_EQ(fresh.gclsSetting->strLanguage(), QLatin1String(c.stored)) << c.setting;
        EXPECT_EQ(fresh.gstrLanguageCode, QLatin1String(c.code)) << c.setting;
    }
}

TEST_F(StartupFixture, SplashPictureFollowsTheLanguage) {
    // Each picture a different width, so the one shown tells which file was read.
    const std::pair<const char*, int> files[] = {
        {"tz.ensplash.bin", 100}, {"tz.chsplash.bin", 200}, {"tz.tchsplash.bin", 300}};
    for (const auto& [file, width] : files)
        QImage(width, 20, QImage::Format_RGB32).save(ctx.programFolder + u'/' + QLatin1String(file), "PNG");
    const std::pair<const char*, int> cases[] = {
        {"EN", 100}, {"THAI", 100}, {"HEBREW", 100}, {"CH", 200}, {"CHT", 300}};
    for (const auto& [code, width] : cases) {
        ctx.gstrLanguageCode = QLatin1String(code);
        frmSplash splash(ctx);
        EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("imgSplash"))->pixmap().width(), width) << code;
    }
}

}  // namespace
