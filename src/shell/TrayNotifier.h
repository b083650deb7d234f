#pragma once

#include "platform/Deskmate.h"

#include <QObject>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTimer>

class QAction;
class QMenu;

namespace dm {

class frmPanel;

// The program beside the user's work: a tray icon with the unread count and the signal that
// brings the panel back and offers Exit, and a desktop notification of a new message or a
// ringing call while the panel is not in front. It looks at what the engine has served from a
// timer of its own, so no notification is ever shown from inside an exchange with the modem.
class TrayNotifier : public QObject {
  public:
    TrayNotifier(Deskmate& ctx, frmPanel& panel);

    // Every second: the tray's picture and tip, then the notifications of what is new.
    QTimer tmrNotify;
    void tmrNotify_Timer();

    // [Desktop] Notifications in TM4470.ini; on unless set to 0.
    bool notificationsOn() const;
    void setNotificationsOn(bool on);
    // Unread messages in the SIM's inbox and the PC's.
    int unreadCount() const;
    // A click on the tray icon shows the panel.
    void trayIcon_Activated(QSystemTrayIcon::ActivationReason reason);
    void showPanel();

    QSystemTrayIcon* trayIcon = nullptr;
    QMenu* mnuTray = nullptr;
    QAction* mnuTrayShow = nullptr;
    QAction* mnuTrayNotifications = nullptr;
    QAction* mnuTrayExit = nullptr;

  private:
    struct Unread {
        QString key;
        QString number;
        QString name;
        QString text;
    };
    QList<Unread> unreadMessages() const;
    bool panelInFront() const;
    bool ringing() const;
    void applyTexts();
    void paintTray(int unread, int signal);
    void notifyMessage(const Unread& message);
    void notifyRing();

    Deskmate& m_ctx;
    frmPanel& m_panel;
    QSet<QString> m_seen;  // unread messages already known
    bool m_started = false;
    QString m_ringNotified;  // the caller of the ring notified, while it rings
    QString m_tip;
};

}  // namespace dm
