#pragma once

#include <QString>
#include <cstdint>

namespace dm {

// How well two telephone numbers match: 0, or the number of trailing characters that agree.
// A number with "+" carries a country code, so it may be up to 3 characters longer than the
// local form of the same number; two local forms may differ by a trunk digit.
int16_t NumberMatchScore(const QString& a, const QString& b);

// The length difference NumberMatchScore allows between two trimmed numbers.
int allowedLengthDifference(const QString& a, const QString& b);

// A recipient typed as a number: after trimming and removing "*", "#", blanks and one
// leading "+", only digits remain.
bool isRecipientNumber(const QString& text);

}  // namespace dm
