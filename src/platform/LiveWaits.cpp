/*
 * Lets windows be repainted during busy waits. install() gives the clock a hook that calls pump().
 * pump() turns on the event filter only while it processes pending events. The filter holds back
 * user input and swallows ticks of QTimer objects. Once the round is over, the held input is
 * posted again, in its original order.
 */
#include "LiveWaits.h"

#include "Clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <utility>

namespace dm {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

}  // namespace

void LiveWaits::install(Clock& clock) {
    // Without an application object, no hook is set and waits run with nothing pumped.
    if (!QCoreApplication::instance()) return;
    auto* live = new LiveWaits;
    // The object is parented to the application, so the application deletes it.
    live->setParent(QCoreApplication::instance());
    clock.setWaitHook([live] { live->pump(); });
}

void LiveWaits::pump() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // The filter is active only for this one round; outside it, events are delivered as usual.
    app->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    app->removeEventFilter(this);
    // Held input goes back in its order, for the event loop once the wait is over.
    for (auto& [receiver, event] : std::exchange(m_held, {})) {
        // A receiver destroyed during the wait leaves a null QPointer, and its copy is deleted.
        // Otherwise postEvent takes ownership of the copy.
        if (receiver)
            QCoreApplication::postEvent(receiver, event);
        else
            delete event;
    }
}

bool LiveWaits::eventFilter(QObject* watched, QEvent* event) {
    // Only timer events aimed at QTimer objects are dropped; timer events for other objects pass.
    if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched)) return true;
    if (isUserInput(event->type())) {
        // A copy is kept because returning true ends this delivery, and the original is not ours
        // to keep.
        m_held.append({watched, event->clone()});
        return true;
    }
    return false;
}

}  // namespace dm
