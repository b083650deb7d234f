/*
 * Gives GoogleTest a quoted printer for QString, found through Qt's namespace.
 */
#pragma once

#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
