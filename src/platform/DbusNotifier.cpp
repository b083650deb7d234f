/*
 * Shows desktop notifications through the freedesktop notification service and routes their button
 * clicks back to the caller. The constructor subscribes a relay to the service's signals, and the
 * relay forwards them to actionInvoked and notificationClosed. notify stores each caller's handler
 * under the id the service returns. Either of those two calls then takes the handler out, so it
 * runs at most once.
 */
#include "DbusNotifier.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace dm {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kCallTimeoutMs = 2000;

// Receives the service's signals for the notifier; QtDBus delivers signals to slots only.
class SignalRelay : public QObject {
    Q_OBJECT
  public:
    SignalRelay(DbusNotifier& notifier, QObject* parent) : QObject(parent), m_notifier(notifier) {}
  public slots:
    void actionInvoked(uint id, const QString& key) { m_notifier.actionInvoked(id, key); }
    void notificationClosed(uint id, uint) { m_notifier.notificationClosed(id); }

  private:
    DbusNotifier& m_notifier;
};

}  // namespace

DbusNotifier::DbusNotifier(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {
    if (!m_bus.isConnected()) return;
    // The relay is the notifier's child, so it is deleted along with it. Without a connected bus,
    // no signals are subscribed and notify returns false.
    auto* relay = new SignalRelay(*this, this);
    m_bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), relay,
                  SLOT(actionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), relay,
                  SLOT(notificationClosed(uint, uint)));
}

bool DbusNotifier::notify(const QString& summary, const QString& body, const QList<Action>& actions,
                          ActionHandler onAction) {
    if (!m_bus.isConnected() || !m_bus.interface() || !m_bus.interface()->isServiceRegistered(kService)) return false;
    QStringList pairs;
    for (const Action& a : actions) pairs << a.key << a.label;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // A service that reads markup in the body would take a "<" of a message for a tag.
    if (!m_markupKnown) {
        // The capabilities are asked for once per notifier. A failed or timed-out reply counts as
        // no markup, and that answer is kept as well.
        const QDBusReply<QStringList> caps =
            m_bus.call(QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetCapabilities")),
                       QDBus::Block, kCallTimeoutMs);
        m_markup = caps.isValid() && caps.value().contains(QStringLiteral("body-markup"));
        m_markupKnown = true;
    }
    const QString safeBody = m_markup ? body.toHtmlEscaped() : body;
    // Notify's arguments, in order, are: application name, 0 to make a new notification, icon,
    // summary, body, actions as alternating key and label, hints, and -1 for the service's default
    // expiry. A notification with buttons carries the incoming-call category.
    call << QCoreApplication::applicationName() << uint(0) << QStringLiteral("deskmate") << summary << safeBody << pairs
         << QVariantMap{{QStringLiteral("category"),
                         actions.isEmpty() ? QStringLiteral("im.received") : QStringLiteral("call.incoming")}}
         << int(-1);
    const QDBusReply<uint> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) return false;
    // The reply's value is the new notification's id. A handler is stored only when there are
    // buttons to click.
    if (!actions.isEmpty() && onAction) m_handlers.insert(reply.value(), std::move(onAction));
    return true;
}

void DbusNotifier::actionInvoked(uint id, const QString& key) {
    const ActionHandler handler = m_handlers.take(id);
    if (handler) handler(key);
}

void DbusNotifier::notificationClosed(uint id) {
    m_handlers.remove(id);
}

}  // namespace dm

#include "DbusNotifier.moc"
