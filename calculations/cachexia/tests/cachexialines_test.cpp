/*
 * Checks the numbers and blank lines that the cachexia exercise puts into its text. Scripts are
 * made through the Exercise, drawn from fixed draws or a case number, and asked for the lines of
 * one step. The number table compares the values in print order and in their precision, leaving
 * the wording aside.
 */
#include "cachexiaexercise.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace testkit;
using testkit::PrintTo;

// Six values, one for each draw of the case; highest stands for the top end of the draws.
const std::vector<float> allZero = sameDraws(6, 0);
const std::vector<float> allHighest = sameDraws(6, highest);
// A man of 67, 163 cm, weight 48, bmr 4.18, who has lost 1.37 kg; the addend draws give
// measuredbmr 4.66 and 4.64.
const std::vector<float> manAddend37{0, 0.36f, 0.66f, 0.88f, 0.375f, 0.31f};
const std::vector<float> manAddend15{0, 0.36f, 0.66f, 0.88f, 0.15f, 0.31f};

TEST(CachexiaLines, TakesSixDrawsInSixSteps)
{
    // Counts the draws through the script maker, so the subject's four and the case's own two are
    // included.
    EXPECT_EQ(drawCountOf(cachexiaExercise().makeScript), 6);
    EXPECT_EQ(drawnScript(cachexiaExercise(), allZero)->stepCount(), 6);
}

class CachexiaNumbers : public testing::TestWithParam<NumbersRow>
{
};

// A changed wording passes here, but a number that is missing, out of order or of the other
// precision fails.
TEST_P(CachexiaNumbers, ShowsCaseValuesInTheirClass)
{
    const NumbersRow& c = GetParam();
    EXPECT_EQ(numbersOf(linesOf(*drawnScript(cachexiaExercise(), c.draws), c.list, c.k)),
              c.numbers);
}

// An f marks a single and its absence a double, so 1.37f and 48 also tell which type the field
// has. The k of a NextQuestion row is the answer before it: 2 gives question 3.
INSTANTIATE_TEST_SUITE_P(
    Table, CachexiaNumbers,
    testing::Values(
        NumbersRow{"openingWeightLostOneHasNoDecimals", allZero, List::Opening, 0,
                   "60f, 36, 150f; 1f"},
        NumbersRow{"openingManOf67", manAddend37, List::Opening, 0, "67f, 48, 163f; 1.37f"},
        NumbersRow{"bmiAtHeight163ShowsEighteenWithoutDecimals", manAddend37, List::Answer, 1,
                   "48, 1.63f, 1.63f, 48, 2.6569f, 18"},
        NumbersRow{"bmiAtHeight150", allZero, List::Answer, 1, "36, 1.5f, 1.5f, 36, 2.25f, 16"},
        NumbersRow{"bmiAtHeight169", allHighest, List::Answer, 1,
                   "52, 1.69f, 1.69f, 52, 2.8561f, 18.2"},
        NumbersRow{"muscleLostOver4Weeks", manAddend37, List::Answer, 2,
                   "1.37f; 1.37f, 5480f; 5480f, 195f"},
        NumbersRow{"question3GivesOxygen", manAddend15, List::NextQuestion, 2, "9.6"},
        // 9.6 x 20 x 24 is 4608 kJ, yet the stored rate is shown.
        NumbersRow{"rateFromOxygenIsStoredRate", manAddend15, List::Answer, 3, "9.6, 4.64"},
        NumbersRow{"question4GivesPredictedRate", manAddend15, List::NextQuestion, 3, "4.18"},
        NumbersRow{"deficitIsStoredFloor", manAddend15, List::Answer, 4, "4.64, 4.18, 459"},
        NumbersRow{"glucoseFromStoredDeficit", manAddend15, List::Answer, 5, "459, 28"},
        NumbersRow{"volumeForGlucose28", manAddend15, List::Answer, 6, "28, 560"},
        NumbersRow{"volumeForGlucose30", manAddend37, List::Answer, 6, "30, 600"}),
    rowName);

// Cases the clock could name, beyond the two fixed transcripts.
class CachexiaAnswers : public testing::TestWithParam<std::uint32_t>
{
};

TEST_P(CachexiaAnswers, OnlyTheFirstOpensWithABlankLine)
{
    const auto script =
        drawnScript(cachexiaExercise(), std::make_unique<CaseNumberSource>(GetParam()));
    // The loop takes its bound from the script, so a step added to the table is checked as well.
    // The comparison with k == 1 demands the blank line in the first answer and forbids it in the
    // rest.
    for (int k = 1; k <= script->stepCount(); ++k)
        EXPECT_EQ(script->answerLines(k).front().empty(), k == 1) << "answer " << k;
}

INSTANTIATE_TEST_SUITE_P(CaseNumbers, CachexiaAnswers, testing::Values(0u, 48213u, 999999u));

} // namespace
