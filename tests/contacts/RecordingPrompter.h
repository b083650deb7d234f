#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QStringList>

namespace dm {

// Answers message boxes from a script (Ok when it runs out) and records what was shown.
class RecordingPrompter : public Prompter {
  public:
    struct Shown {
        QString text;
        int style;
        QString title;
    };
    QList<Shown> shown;
    QList<int> answers;

    int messageBox(const QString& text, int style, const QString& title) override {
        shown.append({text, style, title});
        return answers.isEmpty() ? Ok : answers.takeFirst();
    }
    std::optional<QString> askText(const QString&, const QString&, bool) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace dm
