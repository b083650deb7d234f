#pragma once

#include <QString>
#include <optional>

namespace dm {

// Message boxes, questions and file dialogs. Core code asks through this, never through a
// blocking dialog of its own, so a test answers for the user.
class Prompter {
  public:
    // Answers as the message-box buttons number them.
    enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
    // Style numbers: 16 stop, 32 question, 48 exclamation, 64 information, plus the buttons
    // (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel).
    enum Style {
        OkOnly = 0,
        OkCancel = 1,
        AbortRetryIgnore = 2,
        YesNoCancel = 3,
        YesNo = 4,
        RetryCancel = 5,
        Critical = 16,
        Question = 32,
        Exclamation = 48,
        Information = 64
    };
    static constexpr int kButtonsMask = 7;

    virtual ~Prompter() = default;
    virtual int messageBox(const QString& text, int style, const QString& title) = 0;
    // A text entry in a small modal window (a PIN, a name); nullopt when the user cancels.
    virtual std::optional<QString> askText(const QString& title, const QString& prompt, bool secret) = 0;
    // File dialogs; an empty text when the user cancels.
    virtual QString openFileName(const QString& title, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& filter, const QString& suggested) = 0;
};

}  // namespace dm
