#pragma once

#include "Notifier.h"

namespace dm {

// Records every notification; a test presses a button through press().
class FakeNotifier : public Notifier {
  public:
    struct Shown {
        QString summary;
        QString body;
        QList<Action> actions;
        ActionHandler onAction;
    };
    bool notify(const QString& summary, const QString& body, const QList<Action>& actions,
                ActionHandler onAction) override {
        // Clearing running acts as if no notification service were present: nothing is recorded.
        if (!running) return false;
        shown.append({summary, body, actions, std::move(onAction)});
        return true;
    }
    void press(int n, const QString& key) {
        // value() gives an empty Shown for an index out of range, so a bad n does nothing.
        if (shown.value(n).onAction) shown[n].onAction(key);
    }
    bool running = true;
    QList<Shown> shown;
};

}  // namespace dm
