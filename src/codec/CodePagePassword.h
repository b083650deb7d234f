#pragma once

#include <QByteArray>
#include <QString>

namespace dm {

// The code-page database keeps a salted, stretched hash of its password, never the password.
// Shared by the generator that writes it and by the codec that checks it.
inline constexpr int kCodePagePasswordRounds = 20000;
QByteArray codePagePasswordHash(const QByteArray& salt, const QString& password, int rounds);

}  // namespace dm
