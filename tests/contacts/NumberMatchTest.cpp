/*
 * Checks NumberMatchScore, which scores two phone numbers by the digits they share at their ends,
 * and isRecipientNumber, which tells a typed recipient that is a number from one that is a name.
 * One parameterised test runs each ScoreCase row in both argument orders, so every expected score
 * also proves that the score is symmetric. Each row's name becomes its test's name in the runner.
 * A score of 0 means no match, as for a last digit that differs or for more leading extra
 * characters than one "+" or one trunk digit allows.
 */
#include "store/NumberMatch.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace dm;

// One row of the score table: two numbers and the score expected in either order.
struct ScoreCase {
    const char* name;  // the test's name in the runner's list
    const char* a;
    const char* b;
    int score;
};

// The runner lists a case with its value as well as its name.
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.a << " ~ " << c.b << " scores " << c.score;
}

class NumberMatchScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(NumberMatchScoreTest, ScoresTrailingAgreement) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(NumberMatchScore(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.score);
    // Swapping the arguments must give the same score, and a failure here is reported as a
    // symmetry fault.
    EXPECT_EQ(NumberMatchScore(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.score) << "not symmetric";
}

// The last argument names each test by the row's name field, so a failure reads as
// Cases/NumberMatchScoreTest.ScoresTrailingAgreement/TrunkDigit rather than by an index.
INSTANTIATE_TEST_SUITE_P(Cases, NumberMatchScoreTest,
                         ::testing::Values(ScoreCase{"LocalAgainstItsInternationalForm", "91234567", "+6591234567", 8},
                                           // Four extra characters are too many for one "+".
                                           ScoreCase{"InternationalFormOneTooLong", "91234567", "+65191234567", 0},
                                           ScoreCase{"InternationalFormTwoTooLong", "91234567", "+651191234567", 0},
                                           ScoreCase{"LastDigitDiffers", "91234567", "91234568", 0},
                                           ScoreCase{"TrunkDigit", "091234567", "91234567", 8},
                                           ScoreCase{"TwoExtraWithoutPlus", "0091234567", "91234567", 0},
                                           ScoreCase{"SameInternationalNumber", "+6591234567", "+6591234567", 11},
                                           ScoreCase{"SameLengthInternationalDiffers", "+6591234567", "+4491234567", 0},
                                           ScoreCase{"BothPlusLengthsDiffer", "+16591234567", "+6591234567", 0},
                                           ScoreCase{"Trimmed", "  91234567 ", "91234567", 8}),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

// Spaces around and inside a number are accepted, as are one leading + and the characters * and #.
// A second +, a + inside the number, a name, or *# on its own are all refused.
TEST(RecipientNumber, TellsNumbersFromNames) {
    EXPECT_TRUE(isRecipientNumber(QStringLiteral(" +65 9123 4567 ")));
    EXPECT_TRUE(isRecipientNumber(QStringLiteral("*#06#1")));
    EXPECT_FALSE(isRecipientNumber(QStringLiteral("++6591234567")));
    EXPECT_FALSE(isRecipientNumber(QStringLiteral("Anna")));
    EXPECT_FALSE(isRecipientNumber(QStringLiteral("*#")));
    EXPECT_FALSE(isRecipientNumber(QStringLiteral("65+91")));
}
