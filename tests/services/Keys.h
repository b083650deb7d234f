#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace dm::test {

// Keys as a person types them, delivered to the widget with the focus.
inline void pressKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

inline void typeKeys(QWidget* widget, const QString& text) {
    for (QChar c : text) pressKey(widget, 0, QString(c));
}

}  // namespace dm::test
