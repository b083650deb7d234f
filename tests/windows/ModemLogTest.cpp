/*
 * Tests the window that shows the modem's AT traffic, opened from the panel's Help menu or its
 * shortcut. The fixture starts the panel, installs the window and brings the modem to ready, so
 * start-up exchanges are already held when a test opens it. The first test checks that typed PIN
 * and passwords are masked, that received lines and unsolicited codes get their own marks, that
 * Pause holds new lines until Resume, that Copy and Save take the masked text, and that closing
 * stops the window from following. The second test feeds the traffic engine directly to check its
 * kKeep line cap and the joining of a line that arrives in pieces.
 */
#include "link/AtTraffic.h"
#include "link/tz_sdk.h"
#include "shell/PanelFixture.h"
#include "windows/modemlog/ModemLogWindow.h"
#include "windows/modemlog/frmModemLog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

using namespace dm;
using namespace dm::test;

namespace {

class ModemLog : public PanelFixture {
  protected:
    // loadToReady comes after the window is installed, so the first test can expect more than ten
    // start-up lines, among them the AT+CPMS exchange.
    void SetUp() override {
        start();
        installModemLogWindow(ctx, *panel);
        loadToReady();
    }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void.
    frmModemLog& window() {
        auto* w = panel->findChild<frmModemLog*>(QStringLiteral("frmModemLog"));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Opened as a person opens it: the Help button's menu entry.
    void open() {
        auto* action = panel->findChild<QAction*>(QStringLiteral("mnuHelpModemLog"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_TRUE(window().isVisible());
    }
    // Only non-empty lines are kept, so a size taken earlier can be passed to mid() to get just
    // the lines added since.
    QStringList shown() { return window().txtLog->toPlainText().split(u'\n', Qt::SkipEmptyParts); }
};

}  // namespace

TEST_F(ModemLog, ShowsTrafficAsItHappensWithSecretsMaskedAndCodesMarked) {
    open();
    const qsizetype before = shown().size();
    EXPECT_GT(before, 10) << "the start-up exchanges are kept";
    EXPECT_FALSE(shown().filter(QStringLiteral(" > AT+CPMS")).isEmpty());

    TZ__send_wait(ctx, QStringLiteral("AT+CPIN=1234\r"), 1);
    TZ__send_wait(ctx, QStringLiteral("AT+CPWD=\"SC\",1234,4321\r"), 1);
    modem().deliverSms(QStringLiteral("+33698765432"), QStringLiteral("Arrived just now"));
    pumpEvents();
    // Everything after the start-up lines: the two password commands, the SMS notice and their
    // answers.
    const QStringList added = shown().mid(before);
    // (The SIM's numbers may hold the same digits: look for the secrets where they were typed.)
    EXPECT_FALSE(window().txtLog->toPlainText().contains(QStringLiteral("=1234")));
    EXPECT_FALSE(window().txtLog->toPlainText().contains(QStringLiteral("1234,4321")));
    // Each secret is shown as four asterisks; the quoted "SC" facility stays readable.
    EXPECT_EQ(added.filter(QStringLiteral(" > AT+CPIN=****")).size(), 1);
    EXPECT_EQ(added.filter(QStringLiteral(" > AT+CPWD=\"SC\",****,****")).size(), 1);
    // Lines read as time, mark and text: ">" for sent, "<" for received, "!" for an unsolicited
    // code such as the +CMTI from the delivered SMS.
    EXPECT_EQ(added.filter(QStringLiteral(" ! +CMTI: \"SM\"")).size(), 1);
    // One OK per command sent, so at least two; the pattern also pins the HH:MM:SS time stamp at
    // the start of each line.
    EXPECT_GE(added.filter(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d < OK$"))).size(), 2);

    // Paused, nothing new shows; on resuming the lines held come in order.
    QTest::mouseClick(window().cmdPause, Qt::LeftButton);
    EXPECT_TRUE(window().paused());
    EXPECT_EQ(window().cmdPause->text(), QStringLiteral("Resume"));
    const qsizetype pausedAt = shown().size();
    TZ__send_wait(ctx, QStringLiteral("AT+CSQ\r"), 1);
    // AT+CSQ was sent and answered while paused, yet the line count did not move.
    EXPECT_EQ(shown().size(), pausedAt);
    QTest::mouseClick(window().cmdPause, Qt::LeftButton);
    // The first line held during the pause is the AT+CSQ send, showing the held lines are added in
    // their order.
    EXPECT_TRUE(shown().mid(pausedAt).first().endsWith(QStringLiteral(" > AT+CSQ")));

    // Copy and save hold what is shown, masked.
    QTest::mouseClick(window().cmdCopy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window().txtLog->toPlainText());
    const QString path = dir.filePath(QStringLiteral("modem.log"));
    // The scripted prompter answers the save dialog with this path before the click that asks for
    // it.
    prompter->answerFile(path);
    QTest::mouseClick(window().cmdSave, Qt::LeftButton);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("AT+CPIN=****")));
    EXPECT_FALSE(text.contains(QStringLiteral("=1234")));

    // Closed, it no longer follows; the engine keeps its lines for the next opening.
    window().close();
    // The window no longer feeds from the engine once closed.
    EXPECT_FALSE(ctx.atTraffic->onLine);
}

TEST_F(ModemLog, KeepsOnlyTheLastLinesAndTheShortcutOpensIt) {
    AtTraffic& traffic = atTraffic(ctx);
    // 700 lines beyond the cap go straight to the engine, without the modem, before the window is
    // open.
    for (int i = 0; i < AtTraffic::kKeep + 700; ++i)
        traffic.received(clock->now(), QStringLiteral("line %1\r\n").arg(i), QString());
    EXPECT_EQ(int(traffic.lines().size()), AtTraffic::kKeep);
    auto* shortcut = panel->findChild<QShortcut*>(QStringLiteral("shortcutModemLog"));
    ASSERT_NE(shortcut, nullptr);
    // Emitting activated stands in for pressing the key sequence.
    emit shortcut->activated();
    ASSERT_TRUE(window().isVisible());
    for (int i = 0; i < 1000; ++i) traffic.received(clock->now(), QStringLiteral("more %1\r\n").arg(i), QString());
    // With the window open, 1000 more lines still leave exactly kKeep blocks, and the last is the
    // newest, so the view drops its oldest lines as the engine does.
    EXPECT_EQ(window().txtLog->blockCount(), AtTraffic::kKeep);
    EXPECT_TRUE(shown().last().endsWith(QStringLiteral("< more 999")));
    // A line read in pieces is one line.
    traffic.received(clock->now(), QStringLiteral("+CS"), QStringLiteral("AT+CSQ"));
    traffic.received(clock->now(), QStringLiteral("Q: 20,0\r\n"), QStringLiteral("AT+CSQ"));
    EXPECT_TRUE(shown().last().endsWith(QStringLiteral("< +CSQ: 20,0")));
}
