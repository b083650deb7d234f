#pragma once

#include "Conversations.h"
#include "platform/Deskmate.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace dm {

// The messages of one conversation, oldest first, each with its time and box, and a reply box
// under them. It shows what it is given; the panel sends the reply.
class ConversationView : public QWidget {
  public:
    explicit ConversationView(Deskmate& ctx, QWidget* parent = nullptr);

    void applyTexts();
    void showConversation(const Conversation& conversation, const QList<MessageEntry>& entries);
    void clear();
    QString number() const { return m_number; }

    // Sends the reply's text to the conversation's number; true when it went out, and the reply
    // box is emptied.
    std::function<bool(const QString& number, const QString& text)> send;
    void cmdConversationSend_Click();

    QLabel* lblConversationWith = nullptr;
    QListWidget* lstConversation = nullptr;
    QLabel* lblConversationReply = nullptr;
    QPlainTextEdit* txtConversationReply = nullptr;
    QPushButton* cmdConversationSend = nullptr;

  private:
    QString boxName(const QString& box) const;

    Deskmate& m_ctx;
    QString m_number;
};

}  // namespace dm
