/*
 * Compares telephone numbers by their trailing characters. How much the lengths may differ depends
 * on which sides start with "+".
 */
#include "NumberMatch.h"

#include <algorithm>

namespace dm {

int allowedLengthDifference(const QString& a, const QString& b) {
    const bool plusA = a.startsWith(u'+');
    const bool plusB = b.startsWith(u'+');
    if (plusA && plusB) return 0;
    if (plusA || plusB) return 3;
    return 1;
}

int16_t NumberMatchScore(const QString& a, const QString& b) {
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    // For example, "+6591234567" against "91234567" differs by 3, which one "+" allows. All 8
    // trailing characters agree, so the score is 8.
    if (std::abs(x.size() - y.size()) > allowedLengthDifference(x, y)) return 0;
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 1; i <= n; ++i)
        if (x.at(x.size() - i) != y.at(y.size() - i)) return 0;
    return static_cast<int16_t>(n);
}

bool isRecipientNumber(const QString& text) {
    QString t = text.trimmed();
    t.remove(u'*');
    t.remove(u'#');
    t.remove(u' ');
    if (t.startsWith(u'+')) t.remove(0, 1);
    // A lone "+" or "*#" leaves nothing behind and so is not a number.
    return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace dm
