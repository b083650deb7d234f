/*
 * Answers the same question as a scan with NumberMatchScore, but with at most four hash probes per
 * look-up. Each added number is filed under itself and under itself with up to three leading
 * characters dropped.
 */
#include "NameIndex.h"

#include "NumberMatch.h"

#include <algorithm>

namespace dm {

namespace {
constexpr int kMaxDropped = 3;  // the widest length difference NumberMatchScore allows
}

void NameIndex::clear() {
    m_rows.clear();
    m_keys.clear();
}

void NameIndex::add(const QString& number, const QString& name) {
    const int row = int(m_rows.size());
    m_rows.append({number.trimmed(), name});
    const QString& n = m_rows.last().number;
    // For example, "91234567" is filed under "91234567" (0), "1234567" (1), "234567" (2) and
    // "34567" (3). The k < n.size() test keeps every key non-empty.
    for (int k = 0; k <= kMaxDropped && k < n.size(); ++k) m_keys[n.mid(k)].append({row, k});
}

std::optional<QString> NameIndex::find(const QString& number) const {
    const QString q = number.trimmed();
    int bestScore = 0;
    int bestRow = -1;
    for (int j = 0; j <= kMaxDropped && j < q.size(); ++j) {
        const auto it = m_keys.constFind(q.mid(j));
        if (it == m_keys.cend()) continue;
        for (const Filed& f : *it) {
            // q[j:] == row[k:]: a suffix relation only when one side kept all its characters.
            if (j > 0 && f.dropped > 0) continue;
            const QString& s = m_rows.at(f.row).number;
            // With one side whole, the dropped count on the other side equals the length
            // difference of the two numbers.
            if (std::max(j, f.dropped) > allowedLengthDifference(q, s)) continue;
            const int score = int(std::min(q.size(), s.size()));
            // Equal scores keep the lower row, as a front-to-back scan keeping only strictly
            // higher scores would.
            if (score > bestScore || (score == bestScore && f.row < bestRow)) {
                bestScore = score;
                bestRow = f.row;
            }
        }
    }
    if (bestRow < 0) return std::nullopt;
    return m_rows.at(bestRow).name;
}

}  // namespace dm
