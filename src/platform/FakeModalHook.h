#pragma once

#include "ModalHook.h"

#include <QQueue>
#include <QStringList>
#include <functional>

namespace dm {

// Answers modal windows from a script: each answer plays the user on the real window (types
// into its boxes, clicks its buttons) and returns the window's result. Records the name of
// every window opened. Without a scripted answer the user closes the window, as with Escape.
class FakeModalHook : public ModalHook {
  public:
    using Answer = std::function<int(QObject& window)>;

    void answer(Answer answer) { m_answers.enqueue(std::move(answer)); }
    const QStringList& opened() const { return m_opened; }

    int exec(QObject& window) override {
        m_opened << window.objectName();
        if (!m_answers.isEmpty()) return m_answers.dequeue()(window);
        QMetaObject::invokeMethod(&window, "reject");
        return Rejected;
    }

  private:
    QQueue<Answer> m_answers;
    QStringList m_opened;
};

}  // namespace dm
