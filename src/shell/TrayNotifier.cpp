/*
 * Keeps the tray icon, its menu and the desktop notifications in step with the panel. A one-second
 * timer gathers the unread inbox messages from the SIM list and from the database, repaints the
 * icon with their count and the panel's signal bars, and announces each message key not present on
 * the previous tick. The same tick watches the modem for a ring and announces each ring once, with
 * buttons that act through the panel's own call buttons. The notifications switch lives in the
 * program's ini file and is read again on each tick.
 */
#include "TrayNotifier.h"

#include "frmPanel.h"
#include "link/clsWMCall.h"
#include "link/clsWMModem.h"
#include "platform/IniFile.h"
#include "platform/LibFunction.h"
#include "platform/Notifier.h"
#include "store/ContactLookup.h"
#include "store/ProgramIni.h"
#include "store/Recordset.h"
#include "store/SmsStoredText.h"
#include "store/clsWMDBConnect.h"
#include "store/clsWMSMS.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace dm {

namespace {

constexpr int kTickMs = 1000;
constexpr int kBodyChars = 200;  // a notification shows the start of a long message
const QString kSection = QStringLiteral("Desktop");
const QString kKey = QStringLiteral("Notifications");

}  // namespace

// Parented to the panel, so it is deleted along with it.
TrayNotifier::TrayNotifier(Deskmate& ctx, frmPanel& panel) : QObject(&panel), m_ctx(ctx), m_panel(panel) {
    setObjectName(QStringLiteral("TrayNotifier"));
    mnuTray = new QMenu(&panel);
    mnuTray->setObjectName(QStringLiteral("mnuTray"));
    mnuTrayShow = mnuTray->addAction(QString());
    mnuTrayShow->setObjectName(QStringLiteral("mnuTrayShow"));
    mnuTrayNotifications = mnuTray->addAction(QString());
    mnuTrayNotifications->setObjectName(QStringLiteral("mnuTrayNotifications"));
    mnuTrayNotifications->setCheckable(true);
    // The menu's check starts from the saved setting.
    mnuTrayNotifications->setChecked(notificationsOn());
    mnuTray->addSeparator();
    mnuTrayExit = mnuTray->addAction(QString());
    mnuTrayExit->setObjectName(QStringLiteral("mnuTrayExit"));
    connect(mnuTrayShow, &QAction::triggered, this, [this] { showPanel(); });
    // setNotificationsOn sets the check to the value it already has, which emits no further
    // toggle.
    connect(mnuTrayNotifications, &QAction::toggled, this, [this](bool on) { setNotificationsOn(on); });
    // The same shutdown as the panel's Exit.
    connect(mnuTrayExit, &QAction::triggered, this, [this] { m_panel.lblExit->click(); });

    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    trayIcon->setContextMenu(mnuTray);
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) { trayIcon_Activated(r); });
    applyTexts();
    // Starts with no badge and no lit bars until the first tick.
    paintTray(0, 0);
    // Without a system tray the icon is never shown, but the timer still runs.
    if (QSystemTrayIcon::isSystemTrayAvailable()) trayIcon->show();

    tmrNotify.setInterval(kTickMs);
    connect(&tmrNotify, &QTimer::timeout, this, [this] { tmrNotify_Timer(); });
    tmrNotify.start();
}

void TrayNotifier::applyTexts() {
    const auto text = [this](const char* key) { return Get_Text(m_ctx, QLatin1String(key)); };
    mnuTrayShow->setText(text("TRAY_show"));
    mnuTrayNotifications->setText(text("TRAY_notifications"));
    mnuTrayExit->setText(text("FRMPANEL_lblExit"));
    mnuTray->setLayoutDirection(m_ctx.gstrLanguageCode == QLatin1String("HEBREW") ? Qt::RightToLeft : Qt::LeftToRight);
}

bool TrayNotifier::notificationsOn() const {
    QString value;
    IniFile(programIniPath(m_ctx)).read(kSection, kKey, QStringLiteral("1"), value);
    // A missing key reads as "1", and any value but "0" counts as on.
    return value != QLatin1String("0");
}

void TrayNotifier::setNotificationsOn(bool on) {
    IniFile(programIniPath(m_ctx)).write(kSection, kKey, on ? QStringLiteral("1") : QStringLiteral("0"));
    mnuTrayNotifications->setChecked(on);
}

QList<TrayNotifier::Unread> TrayNotifier::unreadMessages() const {
    QList<Unread> unread;
    if (m_ctx.gclsSMSInbox) {
        const clsWMSMS& inbox = *m_ctx.gclsSMSInbox;
        for (int k = 0; k < inbox.records().size(); ++k) {
            const SMSRecord& r = inbox.records()[k];
            if (r.SMSStatus != QLatin1String("REC UNREAD")) continue;
            const QString text = inbox.JoinedText(k);
            // Keys carry a "SIM:" or "PC:" prefix, so an id from the SIM and one from the database
            // never collide; SIM messages with empty joined text are skipped.
            if (!text.isEmpty()) unread.append({QStringLiteral("SIM:") + r.SMSid, r.SMSPhoneNo, r.SMSName, text});
        }
    }
    // Without a database only the SIM's messages count.
    if (!m_ctx.db) return unread;
    auto rs = m_ctx.db->QueryRecordset(
        QStringLiteral("SELECT SMSID, SMSPhoneNo, SMSName, SMSText FROM TblSMS WHERE SMSBoxType = 'IBX' AND "
                       "SMSStatus = 'REC UNREAD'"));
    // A null recordset adds no rows.
    for (; rs && !rs->isEOF(); rs->MoveNext())
        unread.append({QStringLiteral("PC:") + gFunct_CheckNull(rs->Fields(QStringLiteral("SMSID"))),
                       gFunct_CheckNull(rs->Fields(QStringLiteral("SMSPhoneNo"))),
                       gFunct_CheckNull(rs->Fields(QStringLiteral("SMSName"))),
                       smsStoredTextDecode(m_ctx, rs->Fields(QStringLiteral("SMSText")).toString())});
    return unread;
}

int TrayNotifier::unreadCount() const {
    // Runs the same lookups as a full tick does.
    return int(unreadMessages().size());
}

bool TrayNotifier::panelInFront() const {
    return m_panel.isVisible() && !m_panel.isMinimized() && m_panel.isActiveWindow();
}

void TrayNotifier::paintTray(int unread, int signal) {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QIcon app = QApplication::windowIcon();
    if (!app.isNull()) p.drawPixmap(0, 0, app.pixmap(64, 64));
    // Signal bars along the bottom left, the unread count in a badge at the top right.
    for (int i = 0; i < 4; ++i) {
        // Bar heights are 8, 14, 20 and 26 pixels, and bars below the signal value get the first
        // colour; a signal of 2 lights the two shortest.
        const int h = 8 + 6 * i;
        p.fillRect(QRect(2 + 8 * i, 62 - h, 6, h), i < signal ? QColor(0x2e, 0x7d, 0x32) : QColor(0x9e, 0x9e, 0x9e));
    }
    if (unread > 0) {
        p.setBrush(QColor(0xc6, 0x28, 0x28));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(30, 0, 34, 34));
        QFont f = p.font();
        f.setBold(true);
        // Counts over 99 show as "99+" in a smaller size so they fit the badge.
        f.setPixelSize(unread > 99 ? 14 : 20);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(30, 0, 34, 34), Qt::AlignCenter,
                   unread > 99 ? QStringLiteral("99+") : QString::number(unread));
    }
    p.end();
    trayIcon->setIcon(QIcon(pm));
    const QString tip = Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")) + u'\n' +
                        Get_Text(m_ctx, QStringLiteral("TRAY_unread")).arg(unread) + u'\n' +
                        Get_Text(m_ctx, QStringLiteral("TRAY_signal")).arg(signal);
    trayIcon->setToolTip(tip);
}

void TrayNotifier::tmrNotify_Timer() {
    const QList<Unread> unread = unreadMessages();
    paintTray(int(unread.size()), m_panel.shownAntenna());
    // What was unread at start-up was there before; only what comes later is news.
    const bool tell = m_started && m_ctx.notifier && notificationsOn() && !panelInFront();
    QSet<QString> now;
    for (const Unread& u : unread) {
        now.insert(u.key);
        if (tell && !m_seen.contains(u.key)) notifyMessage(u);
    }
    // m_seen is replaced, not merged, so a message that leaves the unread list and comes back is
    // announced again.
    m_seen = now;
    m_started = true;

    // m_ringNotified holds the caller of the ring already handled, and it is cleared when ringing
    // stops so that the next ring is announced.
    if (!ringing()) {
        m_ringNotified.clear();
    } else if (m_ringNotified.isEmpty()) {
        // ringing() has already ensured the call list is not empty.
        m_ringNotified = m_ctx.gclsModem->calls().last().strCaller;
        // The caller is recorded even when no notice is shown, so one ring gives at most one
        // notification.
        if (m_ctx.notifier && notificationsOn() && !panelInFront()) notifyRing();
    }
}

bool TrayNotifier::ringing() const {
    // The headers only a ring indication leaves, as the panel's green button tells them.
    const clsWMModem* modem = m_ctx.gclsModem.get();
    // Both a ring and a waiting-call header count as ringing.
    return modem && !modem->calls().isEmpty() &&
           (modem->strSendCmdHdr == QLatin1String("RING") || modem->strSendCmdHdr == QLatin1String("+CCWA:"));
}

void TrayNotifier::notifyMessage(const Unread& message) {
    // A stored name wins; otherwise the number is looked up among the contacts.
    const QString name = message.name.isEmpty() ? GetNameByNumber(m_ctx, message.number) : message.name;
    QString body = message.text;
    // A 250-character text is cut to its first 200 characters, with one more character appended to
    // mark the cut.
    if (body.size() > kBodyChars) body = body.left(kBodyChars) + QChar(0x2026);
    m_ctx.notifier->notify(Get_Text(m_ctx, QStringLiteral("NOTIFY_newMessage")) + QStringLiteral(": ") + name, body, {},
                           {});
}

void TrayNotifier::notifyRing() {
    const QString caller = m_ringNotified;
    // An unknown caller is shown as that text, with no lookup.
    const QString name = caller == QLatin1String("UNKNOWN") ? caller : GetNameByNumber(m_ctx, caller);
    // The buttons do what the panel's green and red buttons do. A button pressed after the
    // caller gave up does nothing: the green one would dial the number instead.
    m_ctx.notifier->notify(Get_Text(m_ctx, QStringLiteral("NOTIFY_incomingCall")) + QStringLiteral(": ") + name, caller,
                           {{QStringLiteral("answer"), Get_Text(m_ctx, QStringLiteral("NOTIFY_answer"))},
                            {QStringLiteral("reject"), Get_Text(m_ctx, QStringLiteral("NOTIFY_reject"))}},
                           [this](const QString& key) {
                               if (!ringing()) return;
                               if (key == QLatin1String("answer")) m_panel.lblMakeCall->click();
                               if (key == QLatin1String("reject")) m_panel.lblRejectCall->click();
                           });
}

void TrayNotifier::trayIcon_Activated(QSystemTrayIcon::ActivationReason reason) {
    // Single and double clicks open the panel; other activations leave it as it is.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) showPanel();
}

void TrayNotifier::showPanel() {
    // showNormal restores a minimized or hidden panel before it is raised and activated.
    m_panel.showNormal();
    m_panel.raise();
    m_panel.activateWindow();
}

}  // namespace dm
