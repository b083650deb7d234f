/*
 * Tests the tray notifier in two ways: against a real session bus, and against a fake notifier.
 * PrivateBus starts its own dbus-daemon, reads the address it prints, and hosts
 * FakeNotificationService on a separate thread so the client's blocking Notify calls get answers.
 * DbusNotifier talks to that service over a second named connection. The Tray fixture brings the
 * panel to ready and builds the TrayNotifier with its timer stopped, so notifications go out only
 * when a test calls tmrNotify_Timer itself. The tests check the summary, body, call buttons and
 * category of each notification, the setting that turns notifications off, and the tray icon's
 * tooltip and menu.
 */
#include "PanelFixture.h"
#include "link/Melody.h"
#include "platform/DbusNotifier.h"
#include "platform/FakeNotifier.h"
#include "platform/IniFile.h"
#include "shell/TrayNotifier.h"
#include "store/ProgramIni.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QProcess>
#include <QThread>

using namespace dm;
using namespace dm::test;

namespace {

// The notification service of a desktop, as far as a client sees it: it records each Notify.
// It runs in a thread of its own, so that the client's blocking call is answered.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    // One recorded Notify, holding only the fields the tests compare; the category is taken from
    // the hints map and is empty when the hint is absent.
    struct Call {
        QString summary;
        QString body;
        QStringList actions;
        QString category;
    };
    // Returns a copy under the lock, because Notify appends on the service thread while the test
    // thread reads.
    QList<Call> calls() {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
  public slots:
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // The unnamed parameters are the app name, replaces id, icon and timeout of the freedesktop
    // Notify signature. The returned id is the list size after the append, so the first
    // notification gets 1 and the second gets 2; the call test invokes the action on id 2 for that
    // reason.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int) {
        QMutexLocker lock(&m_mutex);
        m_calls.append({summary, body, actions, hints.value(QStringLiteral("category")).toString()});
        return uint(m_calls.size());
    }

  private:
    QMutex m_mutex;
    QList<Call> m_calls;
};

// A session bus of the test's own (dbus-daemon), with the fake service on it.
class PrivateBus {
  public:
    // With --print-address=1 the daemon writes its address to stdout, and the constructor waits up
    // to 10 s for it. If the daemon fails to start or prints nothing, address stays empty, and the
    // test asserts on that.
    PrivateBus() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // The daemon prints its address once it listens.
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // The thread is quit and joined before anything else, so the service member, destroyed after
    // this body, no longer has a running thread delivering calls to it. Then both named
    // connections are dropped, and the daemon is killed and reaped.
    ~PrivateBus() {
        if (m_thread.isRunning()) {
            m_thread.quit();
            m_thread.wait();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    // Moving the service to its own thread lets its slots run while the client blocks in the test
    // thread. Returns true only when both the object path and the well-known name are registered.
    bool startService() {
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("service"));
        service.moveToThread(&m_thread);
        m_thread.start();
        return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                  QDBusConnection::ExportAllSlots) &&
               bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // Connecting with the existing name gives back the "service" connection, and only the bus name
    // is released. The object stays registered and the thread keeps running, so later Notify calls
    // find no owner and fail.
    void stopService() {
        QDBusConnection::connectToBus(address, QStringLiteral("service"))
            .unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }
    QDBusConnection client() { return QDBusConnection::connectToBus(address, QStringLiteral("client")); }

    QString address;
    FakeNotificationService service;

  private:
    QProcess m_daemon;
    QThread m_thread;
};

class Tray : public PanelFixture {
  protected:
    // Once the timer is stopped, only explicit tmrNotify_Timer calls produce notifications. The
    // first call takes in everything already unread, so tests count only what they deliver
    // afterwards.
    void ready() {
        start();
        loadToReady();
        panel->ssrPhone_Click();
        Melody(ctx).Global_ClosePCBuzzle();
        tray = new TrayNotifier(ctx, *panel);
        tray->tmrNotify.stop();
        tray->tmrNotify_Timer();  // what is unread at start is no news
    }
    TrayNotifier* tray = nullptr;
    // True when this exact command line is among those the fixture's modem heard, e.g. "ATA" after
    // an answer.
    bool heardLine(const QByteArray& line) const { return heard().contains(line); }
};

}  // namespace

TEST_F(Tray, NotificationsOverTheSessionBusCarryTheSenderAndTheCallButtons) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    auto notifier = std::make_shared<DbusNotifier>(bus.client());
    ctx.notifier = notifier;
    // No service on the bus: nothing is shown and nothing waits.
    EXPECT_FALSE(notifier->notify(QStringLiteral("x"), QStringLiteral("y"), {}, {}));
    ASSERT_TRUE(bus.startService());
    ready();

    // The body has markup-like characters and must arrive verbatim. No Notify may happen while the
    // message is received; it waits for the next tick.
    modem().deliverSms(QStringLiteral("+33612345678"), QStringLiteral("Dinner <at> 8 & bring wine"));
    pumpEvents();
    EXPECT_TRUE(bus.service.calls().isEmpty()) << "shown from inside the exchange";
    tray->tmrNotify_Timer();
    ASSERT_EQ(bus.service.calls().size(), 1);
    // The summary shows the name the fixture knows for this number, not the number itself.
    EXPECT_EQ(bus.service.calls()[0].summary, QStringLiteral("New message: Alice"));
    EXPECT_EQ(bus.service.calls()[0].body, QStringLiteral("Dinner <at> 8 & bring wine"));
    EXPECT_TRUE(bus.service.calls()[0].actions.isEmpty());
    // A tick with nothing new must send nothing, so the count stays at one.
    tray->tmrNotify_Timer();
    EXPECT_EQ(bus.service.calls().size(), 1) << "the same message told twice";

    modem().ring(QStringLiteral("0612345679"));
    pumpEvents(5);
    // Two ticks after the ring, and the count must be exactly two: the ring is announced once.
    tray->tmrNotify_Timer();
    tray->tmrNotify_Timer();
    ASSERT_EQ(bus.service.calls().size(), 2);
    const auto ring = bus.service.calls()[1];
    EXPECT_EQ(ring.summary, QStringLiteral("Incoming call: Bob"));
    // Actions come in key and label pairs, as the notification spec lays them out.
    EXPECT_EQ(ring.actions, QStringList({"answer", "Answer", "reject", "Reject"}));
    EXPECT_EQ(ring.category, QStringLiteral("call.incoming"));
    // The service's ActionInvoked for that notification: the panel's green button answers.
    notifier->actionInvoked(2, QStringLiteral("answer"));
    EXPECT_TRUE(heardLine("ATA"));
    EXPECT_EQ(panel->lblStatus->text(), QStringLiteral("In conversation with 0612345679"));

    // With the name released, notify fails on the next tick, and the recorded count stays at two.
    bus.stopService();
    modem().deliverSms(QStringLiteral("+33612345678"), QStringLiteral("Anyone there?"));
    pumpEvents();
    tray->tmrNotify_Timer();
    EXPECT_EQ(bus.service.calls().size(), 2);
}

TEST_F(Tray, RejectFromANotificationAndTheSettingThatTurnsThemOff) {
    auto notifier = std::make_shared<FakeNotifier>();
    ctx.notifier = notifier;
    ready();
    modem().ring(QStringLiteral("+33612345678"));
    pumpEvents(5);
    tray->tmrNotify_Timer();
    ASSERT_EQ(notifier->shown.size(), 1);
    // Presses button "reject" on the first shown notification, which must hang up with ATH.
    notifier->press(0, QStringLiteral("reject"));
    EXPECT_TRUE(heardLine("ATH"));
    // A button pressed once the call is over does nothing (green would dial).
    panel->tmr_CallStatus_Timer();
    const qsizetype heardBefore = heard().size();
    notifier->press(0, QStringLiteral("answer"));
    EXPECT_EQ(heard().size(), heardBefore);

    // The menu toggle turns notifications off and stores "0" under Desktop/Notifications in the
    // program ini; a later message shows nothing new.
    tray->mnuTrayNotifications->trigger();
    EXPECT_FALSE(tray->notificationsOn());
    QString stored;
    IniFile(programIniPath(ctx)).read(QStringLiteral("Desktop"), QStringLiteral("Notifications"), QString(), stored);
    EXPECT_EQ(stored, QStringLiteral("0"));
    modem().deliverSms(QStringLiteral("+33612345678"), QStringLiteral("Quiet please"));
    pumpEvents();
    tray->tmrNotify_Timer();
    EXPECT_EQ(notifier->shown.size(), 1);
}

TEST_F(Tray, IconShowsUnreadAndSignalAndItsMenuShowsThePanelAndExits) {
    ctx.notifier = std::make_shared<FakeNotifier>();
    ready();
    modem().deliverSms(QStringLiteral("+33612345678"), QStringLiteral("One more"));
    pumpEvents();
    tray->tmrNotify_Timer();
    const QString tip = tray->trayIcon->toolTip();
    // Two unread: the one already unread when ready() ran plus the one just delivered. The signal
    // part must match the panel's antenna level out of 4.
    EXPECT_TRUE(tip.contains(QStringLiteral("Unread messages: 2"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Signal: %1/4").arg(panel->shownAntenna()))) << tip.toStdString();
    EXPECT_FALSE(tray->trayIcon->icon().isNull());

    QStringList items;
    // Separators are skipped, so the list holds only the three item texts, in menu order.
    for (QAction* a : tray->mnuTray->actions())
        if (!a->isSeparator()) items << a->text();
    EXPECT_EQ(items, QStringList({"Show the panel", "Desktop notifications", "Exit"}));
    panel->showMinimized();
    // A plain click on the icon must bring the minimized panel back to a normal visible state.
    tray->trayIcon_Activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isMinimized());
    // Exit must end the program exactly once, as counted by the fixture's ended field.
    tray->mnuTrayExit->trigger();
    EXPECT_EQ(ended, 1);
}

#include "TrayNotifierTest.moc"
