/*
 * Tests the panel's internet, e-mail and fax buttons on a simulated modem, with a launcher that
 * records what it runs and starts. Internet and e-mail need a dial-up connection chosen in the
 * INI. Once the user confirms, a GPRS connection first defines its context on the modem. The port
 * is then closed, pon brings the link up, the program found through desktop entries starts, and
 * the panel ends. On a refusal or a failure the port stays open or is reopened and initialised
 * again, any link pon started is taken down with poff, and the panel keeps running.
 */
#include "desktop/PppLink.h"
#include "platform/FakeLauncher.h"
#include "store/clsWMSetting.h"
#include "windows/SettingsFixture.h"
#include "windows/desktop/DesktopWindows.h"
#include "windows/desktop/frmBrowse.h"
#include "windows/settings/DialupEntries.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace dm::test {
namespace {

// The fake launcher that also notes whether the modem's port was open when a program started.
class PortWatchingLauncher : public FakeLauncher {
  public:
    // Asks the callback whether the port is open at each start, then starts the program as the
    // base launcher does.
    explicit PortWatchingLauncher(std::function<bool()> portOpen) : m_portOpen(std::move(portOpen)) {}
    bool startProgram(const QString& program, const QStringList& arguments) override {
        portOpenAtStart << m_portOpen();
        return FakeLauncher::startProgram(program, arguments);
    }
    // One entry per started program, in order of starting.
    QList<bool> portOpenAtStart;

  private:
    std::function<bool()> m_portOpen;
};

// The panel loaded on the simulated modem with a scripted desktop: a folder of desktop entries
// and the default programs the fake launcher names.
class DesktopLaunchTest : public SettingsFixture {
  protected:
    // Brings the panel to ready on the modem, then clears the prompter and installs the watching
    // launcher, so messages and starts from loading are not counted. heardSince() is called last
    // to mark everything heard so far as old.
    DesktopLaunchTest() {
        start();
        loadToReady();
        prompter->clear();
        launcher = std::make_shared<PortWatchingLauncher>([this] { return port().isOpen(); });
        ctx.launcher = launcher;
        installSettingsWindows(ctx, *panel);
        launch = installDesktopWindows(ctx, *panel);
        // Desktop entries are looked up only in this test folder.
        launch->winCall.applicationDirs = {apps()};
        QDir().mkpath(apps());
        heardSince();
    }

    QString apps() const { return dir.filePath(QStringLiteral("applications")); }
    // Writes an entry with a main Exec and a second action whose Exec must not be chosen, and
    // makes the entry the default for the MIME type.
    void desktopEntry(const QString& id, const QString& mimeType, const QString& exec) {
        QFile f(apps() + u'/' + id);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            ("[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\n[Desktop Action new]\nExec=no\n").toUtf8());
        launcher->setDefaultApplication(mimeType, id);
    }
    void withBrowser() {
        desktopEntry(QStringLiteral("webby.desktop"), QStringLiteral("x-scheme-handler/http"),
                     QStringLiteral("/usr/bin/webby --new-window %u"));
    }
    // A connection chosen on the dial-up page, its files written.
    void connection(const QString& name, const QString& pdp, const QString& apn) {
        // An apn of "GSM" makes a GSM connection. An invalid APN is written to the dial-up files
        // as "internet", while the INI still gets the raw value, so the refused-APN test can reach
        // the launcher.
        DialupEntry entry;
        entry.name = name;
        entry.gprs = apn != QLatin1String("GSM");
        entry.number = QStringLiteral("123");
        entry.apn = isValidApn(apn) ? apn : QStringLiteral("internet");
        entry.device = QStringLiteral("/dev/null");
        ASSERT_TRUE(DialupEntries(folders()).write(entry, false).ok());
        // LastUsed reads "name,GSM" or "name,GPRS", and a PDP entry is written only when one is
        // given.
        ini().write(QStringLiteral("Dial-up Connection"), QStringLiteral("LastUsed"),
                    name + (apn == QLatin1String("GSM") ? QStringLiteral(",GSM") : QStringLiteral(",GPRS")));
        if (!pdp.isEmpty()) ini().write(QStringLiteral("PDP"), name, pdp);
        ini().write(QStringLiteral("APN"), name, apn);
    }
    // Sees only the lines heard since the previous heardSince call, and moves that mark itself.
    bool heardCgdcont() {
        for (const QByteArray& line : heardSince())
            if (line.startsWith("at+cgdcont")) return true;
        return false;
    }
    frmSetting* settingsWindow() { return panel->findChild<frmSetting*>(QStringLiteral("frmSetting")); }
    // Each start becomes one line of program and arguments joined by spaces, so the quotes from an
    // Exec field no longer appear.
    QStringList startedPrograms() const {
        QStringList out;
        for (const auto& s : launcher->started()) out << (QStringList{s.program} + s.arguments).join(u' ');
        return out;
    }

    std::shared_ptr<PortWatchingLauncher> launcher;
    std::shared_ptr<DesktopLaunch> launch;
};

// With no LastUsed in the INI, the first-time message is shown and the settings open at the
// dial-up page. Nothing starts and the port stays open.
TEST_F(DesktopLaunchTest, WithoutAChosenConnectionTheFirstTimeMessageOpensTheDialupPage) {
    withBrowser();
    panel->ssrInternet_Click();
    ASSERT_FALSE(prompter->shown().isEmpty());
    EXPECT_EQ(prompter->shown().first().text, text("MODEM_SETUP_MSG"));
    EXPECT_EQ(prompter->shown().first().title, text("FIRST_TIME_MODEM_SETUP_TITLE"));
    ASSERT_NE(settingsWindow(), nullptr);
    EXPECT_EQ(settingsWindow()->currentKey(), QStringLiteral("9X"));
    EXPECT_TRUE(launcher->started().isEmpty());
    EXPECT_TRUE(port().isOpen());
    EXPECT_EQ(ended, 0);
}

// A GSM connection's question has no APN text and no context is defined. With no Default_URL, the
// browser opens the program's README.md as a file URL. The port was already closed when the
// browser started, the connection becomes Dialup Default, and the panel ends once.
TEST_F(DesktopLaunchTest, GsmConnectionConfirmedClosesTheModemThenStartsTheBrowserAndEnds) {
    withBrowser();
    connection(QStringLiteral("Home"), QString(), QStringLiteral("GSM"));
    panel->ssrInternet_Click();
    const QString question = prompter->shown().value(0).text;
    EXPECT_TRUE(question.contains(text("MSGBOX_GSM_Dial_up_connection") + QStringLiteral(" Home")));
    EXPECT_FALSE(question.contains(QStringLiteral("APN")));
    EXPECT_FALSE(heardCgdcont());
    const QString readme = QUrl::fromLocalFile(ctx.programFolder + QStringLiteral("/README.md")).toString();
    EXPECT_EQ(launcher->runLines(), QStringList{QStringLiteral("pon Home updetach")});
    EXPECT_EQ(startedPrograms(), QStringList{QStringLiteral("/usr/bin/webby --new-window ") + readme});
    EXPECT_EQ(launcher->portOpenAtStart, QList<bool>{false});
    EXPECT_EQ(iniValue(QStringLiteral("Dialup"), QStringLiteral("Default")), QStringLiteral("Home"));
    EXPECT_EQ(ended, 1);
}

// A GPRS connection's question shows its PDP and APN, at+cgdcont=1 is sent with both, and the
// Default_URL is trimmed before it replaces %u.
TEST_F(DesktopLaunchTest, GprsConnectionDefinesItsContextBeforeStarting) {
    withBrowser();
    connection(QStringLiteral("Web"), QStringLiteral("IP"), QStringLiteral("internet.example"));
    ini().write(QStringLiteral("Internet"), QStringLiteral("Default_URL"), QStringLiteral(" http://start.example/ "));
    panel->ssrInternet_Click();
    EXPECT_TRUE(prompter->shown().value(0).text.contains(QStringLiteral("\rPDP: IP     APN: internet.example")));
    EXPECT_TRUE(heardSince().contains("at+cgdcont=1,\"IP\",\"internet.example\""));
    EXPECT_EQ(startedPrograms().value(0), QStringLiteral("/usr/bin/webby --new-window http://start.example/"));
    EXPECT_EQ(ended, 1);
}

// Answering No opens the settings window and sends nothing to the modem.
TEST_F(DesktopLaunchTest, AnsweringNoOpensTheSettingsAndLeavesTheModemOpen) {
    withBrowser();
    connection(QStringLiteral("Web"), QStringLiteral("IP"), QStringLiteral("internet"));
    prompter->answerMessage(Prompter::No);
    panel->ssrInternet_Click();
    EXPECT_NE(settingsWindow(), nullptr);
    EXPECT_FALSE(heardCgdcont());
    EXPECT_TRUE(port().isOpen());
    EXPECT_TRUE(launcher->started().isEmpty());
    EXPECT_EQ(ended, 0);
}

// An APN holding a quote and a semicolon is refused before any command is sent, and nothing
// starts.
TEST_F(DesktopLaunchTest, AnApnThatWouldEndTheCommandIsRefused) {
    withBrowser();
    connection(QStringLiteral("Web"), QStringLiteral("IP"), QStringLiteral("x\";+cfun=0"));
    panel->ssrInternet_Click();
    EXPECT_FALSE(heardCgdcont());
    EXPECT_TRUE(launcher->started().isEmpty());
    EXPECT_TRUE(port().isOpen());
}

TEST_F(DesktopLaunchTest, AFailedStartTakesTheModemBackAndThePanelWorks) {
    withBrowser();
    connection(QStringLiteral("Home"), QString(), QStringLiteral("GSM"));
    launcher->setFails(true);
    panel->ssrInternet_Click();
    EXPECT_TRUE(shownMessages().contains(text("MBOX_WEB_PAGE_NOT_FOUND")));
    // The link came up for the browser and is hung up before the modem is taken back.
    EXPECT_EQ(launcher->runLines(), (QStringList{QStringLiteral("pon Home updetach"), QStringLiteral("poff Home")}));
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(port().isOpen());
    // The initialisation ran again on the reopened port, and the modem answers the panel.
    EXPECT_FALSE(heardSince().isEmpty());
    EXPECT_EQ(Modem(ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CSQ\r")), -1);
}

// With no default browser the launch stops before dialling, so the port is never closed.
TEST_F(DesktopLaunchTest, WithoutADefaultBrowserTheModemStaysOpen) {
    connection(QStringLiteral("Home"), QString(), QStringLiteral("GSM"));
    panel->ssrInternet_Click();
    EXPECT_TRUE(shownMessages().contains(text("MBOX_ASSOCIATE_BROWSER_NOT_FOUND")));
    EXPECT_TRUE(port().isOpen());
    EXPECT_EQ(ended, 0);
}

// E-mail first reports that there is no mail handler. Once a mailto entry exists, its Exec is
// returned as written. It is started split on its quotes, and %u is dropped because no address is
// given.
TEST_F(DesktopLaunchTest, EmailStartsTheMailHandlersCommandLineOrSaysThereIsNone) {
    connection(QStringLiteral("Home"), QString(), QStringLiteral("GSM"));
    panel->ssrEmail_Click();
    EXPECT_TRUE(shownMessages().contains(text("NO_DEFAULT_EMAIL_APPLICATION_FOUND")));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(port().isOpen());

    desktopEntry(QStringLiteral("mail.desktop"), QStringLiteral("x-scheme-handler/mailto"),
                 QStringLiteral("env LANG=C \"/opt/My Mail/mailer\" -compose %u"));
    QString commandLine;
    EXPECT_TRUE(launch->winCall.WinCall_GetMailBoxPath(commandLine));
    EXPECT_EQ(commandLine, QStringLiteral("env LANG=C \"/opt/My Mail/mailer\" -compose %u"));
    panel->ssrEmail_Click();
    EXPECT_EQ(launcher->runLines(), QStringList{QStringLiteral("pon Home updetach")});
    EXPECT_EQ(startedPrograms(), QStringList{QStringLiteral("env LANG=C /opt/My Mail/mailer -compose")});
    EXPECT_EQ(launcher->portOpenAtStart, QList<bool>{false});
    EXPECT_EQ(ended, 1);
}

// pppd's account of a failed link is shown, what it left is hung up, and the modem is taken back;
// the status line counts the wait.
TEST_F(DesktopLaunchTest, ALinkThatDoesNotComeUpIsToldWithPppdsReasonAndTheModemTakenBack) {
    withBrowser();
    connection(QStringLiteral("Home"), QString(), QStringLiteral("GSM"));
    QStringList statusDuringPon;
    // Every run except pon succeeds. For pon the script records the status line, checks that the
    // port is already closed, and returns code 8 with pppd's output, whose last line must end the
    // failure message.
    launcher->setRunScript([&](const FakeLauncher::Started& run, const QByteArray&) -> ProcessResult {
        if (run.program != QLatin1String("pon")) return {true, true, 0, QString()};
        statusDuringPon << panel->lblStatus->text();
        EXPECT_FALSE(port().isOpen());
        return {true, true, 8, QStringLiteral("Serial connection established.\nConnect script failed\n")};
    });
    panel->ssrInternet_Click();
    EXPECT_TRUE(statusDuringPon.value(0).startsWith(text("STA_DIALUP_CONNECTING").arg(QStringLiteral("Home"))))
        << statusDuringPon.value(0).toStdString();
    EXPECT_EQ(launcher->runLines(), (QStringList{QStringLiteral("pon Home updetach"), QStringLiteral("poff Home")}));
    ASSERT_EQ(shownMessages().size(), 2);  // the question, then the failure
    EXPECT_TRUE(shownMessages().last().startsWith(text("DIALUP_FAILED").arg(QStringLiteral("Home"))));
    EXPECT_TRUE(shownMessages().last().endsWith(QStringLiteral("Connect script failed")));
    EXPECT_TRUE(launcher->started().isEmpty());
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(port().isOpen());
    EXPECT_EQ(Modem(ctx).Modem_SendCmdWaitReply(QStringLiteral("AT+CSQ\r")), -1);
}

// Not being in group dip stops the dial before anything runs, and the message gives the adduser
// command with no mention of dialout. Later steps check that a pon that cannot start gives the
// failure message with the PPP note, and that a missing pon makes e-mail show only the PPP note.
TEST_F(DesktopLaunchTest, WhatTheUserLacksToDialIsToldWithTheCommandThatFixesIt) {
    withBrowser();
    connection(QStringLiteral("Home"), QString(), QStringLiteral("GSM"));
    launcher->setMember(QStringLiteral("dip"), false);
    panel->ssrInternet_Click();
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("sudo adduser $USER dip")));
    EXPECT_FALSE(shownMessages().first().contains(QStringLiteral("dialout")));
    EXPECT_TRUE(launcher->runs().isEmpty());
    EXPECT_TRUE(port().isOpen());

    // pon that cannot start at all (ppp removed after the check) says so and gives the modem back.
    prompter->clear();
    launcher->setMember(QStringLiteral("dip"), true);
    // An empty ProcessResult stands for a pon that never started.
    launcher->setRunResult(QStringLiteral("pon"), ProcessResult{});
    panel->ssrInternet_Click();
    EXPECT_EQ(shownMessages().last(),
              text("DIALUP_FAILED").arg(QStringLiteral("Home")) + QStringLiteral("\r\r") + text("DIALUP_NEEDS_PPP"));
    EXPECT_TRUE(launcher->started().isEmpty());
    EXPECT_TRUE(port().isOpen());
    EXPECT_EQ(ended, 0);

    prompter->clear();
    launcher->setMissingProgram(QStringLiteral("pon"));
    panel->ssrEmail_Click();
    EXPECT_EQ(shownMessages(), QStringList{text("DIALUP_NEEDS_PPP")});
}

// A connection deleted after it was chosen (on the page, which empties LastUsed, or by hand) is
// no choice: the first-time message, not a question about a nameless connection.
TEST_F(DesktopLaunchTest, ADeletedConnectionLeadsToTheFirstTimeMessage) {
    withBrowser();
    // An empty LastUsed, and one naming a connection that has no files, both count as no choice.
    for (const QString& lastUsed : {QString(), QStringLiteral("Gone,GPRS")}) {
        prompter->clear();
        ini().write(QStringLiteral("Dial-up Connection"), QStringLiteral("LastUsed"), lastUsed);
        panel->ssrInternet_Click();
        EXPECT_EQ(shownMessages(), QStringList{text("MODEM_SETUP_MSG")}) << lastUsed.toStdString();
        EXPECT_TRUE(launcher->runs().isEmpty());
    }
    EXPECT_TRUE(port().isOpen());
}

// offerHangUp asks only when pidof pppd finds a process. No leaves the link alone, and Yes runs
// poff on the INI's Dialup Default. Each of the three calls runs pidof once.
TEST(PppLinkAtStart, PppdStillHoldingTheModemIsOfferedAHangUp) {
    ensureCoreApp();
    QTemporaryDir dir;
    Deskmate ctx;
    ctx.programFolder = dir.path();
    auto launcher = std::make_shared<FakeLauncher>();
    auto prompter = std::make_shared<FakePrompter>();
    ctx.launcher = launcher;
    ctx.prompter = prompter;
    EXPECT_FALSE(PppLink(ctx).offerHangUp());  // no pppd running: nothing asked
    EXPECT_TRUE(prompter->shown().isEmpty());

    launcher->setRunResult(QStringLiteral("pidof"), {true, true, 0, QStringLiteral("4242")});
    prompter->answerMessage(Prompter::No);
    EXPECT_FALSE(PppLink(ctx).offerHangUp());
    IniFile(programIniPath(ctx)).write(QStringLiteral("Dialup"), QStringLiteral("Default"), QStringLiteral("Home"));
    prompter->answerMessage(Prompter::Yes);
    EXPECT_TRUE(PppLink(ctx).offerHangUp());
    EXPECT_EQ(prompter->shown().size(), 2);
    EXPECT_EQ(prompter->shown().value(0).text, QStringLiteral("DIALUP_STILL_UP"));
    EXPECT_EQ(launcher->runLines(), (QStringList{QStringLiteral("pidof pppd"), QStringLiteral("pidof pppd"),
                                                 QStringLiteral("pidof pppd"), QStringLiteral("poff Home")}));
}

// %u and %U become the address, or are dropped when it is empty. %i and %c are dropped, a quoted
// path keeps its space, and %% becomes %.
TEST(DesktopEntryExec, FieldCodesBecomeTheAddressOrGo) {
    const struct {
        const char* exec;
        const char* address;
        QStringList expected;
    } cases[] = {
        {"webby %u", "http://a/", {"webby", "http://a/"}},
        {"webby %U", "", {"webby"}},
        {"webby --url=%u %i %c", "http://a/", {"webby", "--url=http://a/"}},
        {"\"/opt/My Web/webby\" 100%%", "", {"/opt/My Web/webby", "100%"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandExec(QLatin1String(c.exec), QLatin1String(c.address)), c.expected) << c.exec;
    // An ID that climbs out of the applications folder with .. gives no command.
    EXPECT_EQ(desktopEntryExec(QStringLiteral("../etc/passwd"), {QStringLiteral("/usr/share/applications")}),
              QString());
}

// The fax button opens a modal browse window. The modal helper hands that window to play and
// returns its result as the dialog's outcome.
class FaxLaunchTest : public DesktopLaunchTest {
  protected:
    // The fax window as its launcher opens it, played by the test.
    void openFax(std::function<void(frmBrowse&)> play) {
        // The window is shown modally, so its part of the test must be queued before the click.
        modal->answer([play](QObject& window) {
            auto& browse = static_cast<frmBrowse&>(window);
            play(browse);
            return browse.result();
        });
        panel->ssrFax_Click();
    }
    // Creates an empty file whose name has a space and an apostrophe, so the path must reach the
    // launcher whole.
    QString faxProgram() {
        const QString path = dir.filePath(QStringLiteral("fax's program"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
};

// A path of only spaces counts as empty. OK shows the file message and does not accept the dialog,
// and the modem stays open.
TEST_F(FaxLaunchTest, AnEmptyPathKeepsTheWindowOpenAndTheModemOpen) {
    openFax([&](frmBrowse& w) {
        w.txtPath->setText(QStringLiteral("   "));
        w.cmdOK->click();
        EXPECT_TRUE(w.isVisible() || w.result() == QDialog::Rejected);
        EXPECT_EQ(w.result(), 0);
    });
    EXPECT_TRUE(shownMessages().contains(text("FRMBROWSE_strMsg_file")));
    EXPECT_TRUE(port().isOpen());
    EXPECT_EQ(ended, 0);
}

// Browse fills in the answered file name. OK sets automatic baud with at+ipr=0, closes the port,
// starts the program and stores its path as the fax application.
TEST_F(FaxLaunchTest, OkClosesTheModemAtAutomaticBaudStoresThePathStartsItAndEnds) {
    const QString program = faxProgram();
    prompter->answerFile(program);
    openFax([](frmBrowse& w) {
        w.cmdBrowse->click();
        w.cmdOK->click();
    });
    EXPECT_TRUE(heardSince().contains("at+ipr=0"));
    EXPECT_EQ(startedPrograms(), QStringList{program});
    EXPECT_EQ(launcher->portOpenAtStart, QList<bool>{false});
    clsWMSetting stored(ctx);
    stored.Query();
    EXPECT_EQ(stored.FaxApp(), program);
    EXPECT_EQ(ended, 1);
}

// A program that fails to start gets a File Not Found message, and the port is open right after
// the failed OK. Cancel then closes the window, the baud reset flag stays clear and the panel goes
// on.
TEST_F(FaxLaunchTest, AProgramThatDoesNotStartIsReportedAndCancelTakesTheModemBack) {
    launcher->setFails(true);
    openFax([&](frmBrowse& w) {
        w.txtPath->setText(QStringLiteral("/nowhere/fax"));
        w.cmdOK->click();
        EXPECT_TRUE(port().isOpen());
        w.cmdCancel->click();
    });
    ASSERT_FALSE(prompter->shown().isEmpty());
    EXPECT_EQ(prompter->shown().last().title, QStringLiteral("File Not Found"));
    EXPECT_FALSE(ctx.gblnResetBaudOnClose);
    EXPECT_TRUE(port().isOpen());
    EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace dm::test
