#pragma once

#include "platform/FakePrompter.h"

#include <functional>
#include <utility>

namespace dm::test {

// The desktop's questions and file dialogs run the event loop while they are open, so the
// modem's codes are served inside them (a message arrives, a call rings, the modem goes away).
// This prompter plays that: the next prompt runs what the test gives before it is answered.
class SpeakingPrompter : public FakePrompter {
  public:
    void duringNextPrompt(std::function<void()> speak) { m_speak = std::move(speak); }

    int messageBox(const QString& text, int style, const QString& title) override {
        speak();
        return FakePrompter::messageBox(text, style, title);
    }
    std::optional<QString> askText(const QString& title, const QString& prompt, bool secret) override {
        speak();
        return FakePrompter::askText(title, prompt, secret);
    }
    QString openFileName(const QString& title, const QString& filter) override {
        speak();
        return FakePrompter::openFileName(title, filter);
    }
    QString saveFileName(const QString& title, const QString& filter, const QString& suggested) override {
        speak();
        return FakePrompter::saveFileName(title, filter, suggested);
    }

  private:
    void speak() {
        if (auto speak = std::exchange(m_speak, {})) speak();
    }
    std::function<void()> m_speak;
};

}  // namespace dm::test
