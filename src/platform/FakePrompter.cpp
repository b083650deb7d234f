/*
 * Scripted answers for FakePrompter. Each prompt is first added to the shown list and then
 * answered from its own queue, in order. File dialogs take their answers from a single queue
 * shared by open and save.
 */
#include "FakePrompter.h"

#include <algorithm>

namespace dm {

bool FakePrompter::wasShown(const QString& text) const {
    // Only message boxes count here; a text prompt with the same text does not match.
    return std::any_of(m_shown.begin(), m_shown.end(),
                       [&](const Shown& s) { return s.kind == Kind::Message && s.text == text; });
}

int FakePrompter::messageBox(const QString& text, int style, const QString& title) {
    m_shown.append({Kind::Message, text, style, title});
    // A scripted answer is returned as it is, even when the box has no such button.
    if (!m_messages.isEmpty()) return m_messages.dequeue();
    // The icon bits are masked off. For example, 36 (Question plus YesNo) & 7 is 4, which answers
    // Yes.
    switch (style & kButtonsMask) {
        case AbortRetryIgnore:
            return Abort;
        case YesNoCancel:
        case YesNo:
            return Yes;
        case RetryCancel:
            return Retry;
        default:
            return Ok;
    }
}

std::optional<QString> FakePrompter::askText(const QString& title, const QString& prompt, bool /*secret*/) {
    // The prompt is recorded as the text, and the secret flag has no effect.
    m_shown.append({Kind::Text, prompt, 0, title});
    return m_texts.isEmpty() ? std::nullopt : m_texts.dequeue();
}

QString FakePrompter::openFileName(const QString& title, const QString& /*filter*/) {
    m_shown.append({Kind::OpenFile, QString(), 0, title});
    // An empty queue means the user cancelled. Open and save draw from the same queue, so answers
    // are consumed in the order the dialogs appear.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString FakePrompter::saveFileName(const QString& title, const QString& /*filter*/, const QString& suggested) {
    m_shown.append({Kind::SaveFile, suggested, 0, title});
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

}  // namespace dm
