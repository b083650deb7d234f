#pragma once

#include "Prompter.h"

#include <QList>
#include <QQueue>

namespace dm {

// Answers prompts from a script and records everything shown, so a test can both play the
// user and check what the user was told. Without a scripted answer a message box takes its
// first button, a text entry is cancelled and a file dialog is cancelled.
class FakePrompter : public Prompter {
  public:
    enum class Kind { Message, Text, OpenFile, SaveFile };
    struct Shown {
        Kind kind;
        QString text;  // message, prompt, or the suggested file name
        int style = 0;
        QString title;
    };

    void answerMessage(int answer) { m_messages.enqueue(answer); }
    void answerText(std::optional<QString> answer) { m_texts.enqueue(std::move(answer)); }
    void answerFile(QString path) { m_files.enqueue(std::move(path)); }

    const QList<Shown>& shown() const { return m_shown; }
    // Whether a message box showed exactly this text.
    bool wasShown(const QString& text) const;
    void clear() { m_shown.clear(); }

    int messageBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> askText(const QString& title, const QString& prompt, bool secret) override;
    QString openFileName(const QString& title, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& suggested) override;

  private:
    QList<Shown> m_shown;
    QQueue<int> m_messages;
    QQueue<std::optional<QString>> m_texts;
    QQueue<QString> m_files;
};

}  // namespace dm
