#pragma once

#include "Notifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

namespace dm {

// Notifications through org.freedesktop.Notifications on a bus (the session bus by default).
// The call is made only when the service is on the bus, so a desktop without one shows nothing
// and the caller is not held up by a time-out.
class DbusNotifier : public QObject, public Notifier {
  public:
    explicit DbusNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    bool notify(const QString& summary, const QString& body, const QList<Action>& actions,
                ActionHandler onAction) override;

    // The service's ActionInvoked and NotificationClosed signals.
    void actionInvoked(uint id, const QString& key);
    void notificationClosed(uint id);

  private:
    QDBusConnection m_bus;
    bool m_markupKnown = false;
    bool m_markup = false;
    QHash<uint, ActionHandler> m_handlers;  // notifications shown with buttons, by their id
};

}  // namespace dm
