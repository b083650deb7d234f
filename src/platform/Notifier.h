#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace dm {

// Desktop notifications: a summary, a body and buttons, each button by its key. Real: the
// freedesktop notification service on the session bus (DbusNotifier); fake: a list in memory.
class Notifier {
  public:
    struct Action {
        QString key;
        QString label;
    };
    using ActionHandler = std::function<void(const QString& key)>;

    virtual ~Notifier() = default;
    // Shows a notification; the handler is told which button was pressed. False when no
    // notification service runs, and nothing is shown.
    virtual bool notify(const QString& summary, const QString& body, const QList<Action>& actions,
                        ActionHandler onAction) = 0;
};

}  // namespace dm
