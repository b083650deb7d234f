#include "store/NameIndex.h"
#include "store/NumberMatch.h"

#include <gtest/gtest.h>

#include <random>

using namespace dm;

namespace {

// The rows scored one by one in order: the highest score wins, the earlier row on a tie.
std::optional<QString> scanned(const QList<std::pair<QString, QString>>& rows, const QString& number) {
    int best = 0;
    std::optional<QString> name;
    for (const auto& [no, nm] : rows) {
        const int score = NumberMatchScore(number, no);
        if (score > best) {
            best = score;
            name = nm;
        }
    }
    return name;
}

}  // namespace

TEST(NameIndex, LongestAgreementWinsAndTheEarlierRowOnATie) {
    NameIndex index;
    index.add(QStringLiteral("91234567"), QStringLiteral("Local"));
    index.add(QStringLiteral("+6591234567"), QStringLiteral("International"));
    index.add(QStringLiteral(" 91234567 "), QStringLiteral("Second local"));
    EXPECT_EQ(index.find(QStringLiteral("91234567")), QStringLiteral("Local"));  // 8 for all; first wins
    EXPECT_EQ(index.find(QStringLiteral("+6591234567")), QStringLiteral("International"));
    EXPECT_EQ(index.find(QStringLiteral("091234567")), QStringLiteral("Local"));
    EXPECT_EQ(index.find(QStringLiteral("+65191234567")), std::nullopt);
    EXPECT_EQ(index.find(QStringLiteral("1234567")), QStringLiteral("Local"));  // 7 of 8, one missing digit
    EXPECT_EQ(index.find(QStringLiteral("234567")), std::nullopt);
}

// The index must answer exactly as the scan does, on numbers built to collide in their tails.
TEST(NameIndex, AgreesWithTheScanOnRandomNumbers) {
    std::mt19937 rng(7);
    auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i) s += QChar(u'0' + int(rng() % 3));  // few digits: many collisions
        return s;
    };
    auto number = [&]() {
        QString s = digits(3 + int(rng() % 6));
        switch (rng() % 4) {
            case 0:
                return u'+' + s;
            case 1:
                return digits(int(rng() % 4)) + s;
            default:
                return s;
        }
    };
    QList<std::pair<QString, QString>> rows;
    NameIndex index;
    for (int i = 0; i < 400; ++i) {
        rows.append({number(), QString::number(i)});
        index.add(rows.last().first, rows.last().second);
    }
    for (int i = 0; i < 3000; ++i) {
        const QString q = number();
        ASSERT_EQ(index.find(q), scanned(rows, q)) << q.toStdString();
    }
}
