/*
 * Checks the numbers printed by the slimming exercise, from fixed draws through to the finished
 * lines. Each row supplies six draws and picks one list of lines; the test builds a script from
 * those draws, collects the numbers in that list and compares them, as one string, with the
 * expected text. One suite covers the two extreme cases step by step, the other covers cases where
 * precision or order of operations would change a printed digit.
 */
#include "slimmingexercise.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace testkit;
using testkit::PrintTo;

// Six values, one for each draw of a case, in the order sex, age, height, bmitarget, pal, par.
const std::vector<float> allZero = sameDraws(6, 0);
// The top draw stays below 1: it gives a PAL of 1.9 and a PAR of 4.9, where a draw of 1 would give
// 2.0 and 5.0.
const std::vector<float> allHighest = sameDraws(6, highest);

TEST(SlimmingLines, TakesSixDrawsInEightSteps)
{
    // Four draws make the subject, then one each makes pal and par; a further draw in the case
    // would make the rows below too short.
    EXPECT_EQ(drawCountOf(slimmingExercise().makeScript), 6);
    EXPECT_EQ(drawnScript(slimmingExercise(), allZero)->stepCount(), 8);
}

class LineNumbers : public testing::TestWithParam<NumbersRow>
{
};

// Compares number items only, so a change of wording passes, while a changed value, order, line or
// numeric class fails.
TEST_P(LineNumbers, ShowCaseValuesInTheirClass)
{
    const NumbersRow& r = GetParam();
    const auto script = drawnScript(slimmingExercise(), r.draws);
    // In the expected text a comma parts numbers on one line and a semicolon parts lines; lines
    // without numbers leave no trace, so the five lines of answer 7 give three groups. An f marks
    // a single, and a number without it is a double: the PAR is "4f", the intake "4".
    EXPECT_EQ(numbersOf(linesOf(*script, r.list, r.k)), r.numbers);
}

// NextQuestion with k holds question k + 1, so the expenditure printed by question 3 is looked up
// under 2. Answer 2 has no row because its figures are plain text. The highest case also shows
// that a stored 103.60000000000001 prints as 103.6.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, LineNumbers,
    testing::Values(
        NumbersRow{"openingZero", allZero, List::Opening, 0, "25f, 67f, 150f"},
        NumbersRow{"openingHighest", allHighest, List::Opening, 0, "64f, 114f, 169f"},
        NumbersRow{"answer1Zero", allZero, List::Answer, 1, "67f, 1.5f, 1.5f, 67f, 2.25f, 29.7f"},
        NumbersRow{"answer1Highest", allHighest, List::Answer, 1,
                   "114f, 1.69f, 1.69f, 114f, 2.8561f, 39.9f"},
        NumbersRow{"teeContextZero", allZero, List::NextQuestion, 2, "6"},
        NumbersRow{"teeContextHighest", allHighest, List::NextQuestion, 2, "14.8"},
        NumbersRow{"answer3Zero", allZero, List::Answer, 3, "6, 42; 42, 1.3"},
        NumbersRow{"answer3Highest", allHighest, List::Answer, 3, "14.8, 103.6; 103.6, 3.4"},
        NumbersRow{"question4Zero", allZero, List::NextQuestion, 3, "4"},
        NumbersRow{"question4Highest", allHighest, List::NextQuestion, 3, "11"},
        NumbersRow{"answer4Zero", allZero, List::Answer, 4, "6, 4, 2, 14; 14, 0.4"},
        NumbersRow{"answer4Highest", allHighest, List::Answer, 4, "14.8, 11, 3.8, 26.6; 26.6, 0.8"},
        NumbersRow{"question5Zero", allZero, List::NextQuestion, 4, "11.47"},
        NumbersRow{"question5Highest", allHighest, List::NextQuestion, 4, "16.27"},
        NumbersRow{"answer5Zero", allZero, List::Answer, 5, "11.47, 5.51"},
        NumbersRow{"answer5Highest", allHighest, List::Answer, 5, "16.27, 7.81"},
        NumbersRow{"answer6Zero", allZero, List::Answer, 6, "6, 5.51, 1.1f"},
        NumbersRow{"answer6Highest", allHighest, List::Answer, 6, "14.8, 7.81, 1.9f"},
        NumbersRow{"question7Zero", allZero, List::NextQuestion, 6, "4f"},
        NumbersRow{"question7Highest", allHighest, List::NextQuestion, 6, "4.9f"},
        NumbersRow{"answer7Zero", allZero, List::Answer, 7,
                   "4f, 1.1f, 2.9f, 5.51, 1.33; 9.31; 9.31, 0.3"},
        NumbersRow{"answer7Highest", allHighest, List::Answer, 7,
                   "4.9f, 1.9f, 3f, 7.81, 1.95; 13.65; 13.65, 0.44"},
        NumbersRow{"answer8Zero", allZero, List::Answer, 8, "1.33; 1.33, 0.64, 4.48; 4.48, 0.14"},
        NumbersRow{"answer8Highest", allHighest, List::Answer, 8,
                   "1.95; 1.95, 1.26, 8.82; 8.82, 0.28"}),
    rowName);

// Values worked out while the answer is built, where a class or an order of operations would
// show: the height's single square, the double products by 7, and the floor of the lager loss.
INSTANTIATE_TEST_SUITE_P(
    WorkedWhileBuilt, LineNumbers,
    testing::Values(NumbersRow{"heightSquaredAsSingle",
                               {0, 0, 0.275f, 0, 0, 0},
                               List::Answer,
                               1,
                               "72f, 1.55f, 1.55f, 72f, 2.4025f, 29.9f"},
                    // tee 9.7, intake 7: the doubles 67.9, 2.7 and 18.9 show no tail of nines.
                    NumbersRow{"weeklyDeficitsShowTheirDecimals",
                               {0, 0, 0, 0.2f, 0.7f, 0},
                               List::Answer,
                               3,
                               "9.7, 67.9; 67.9, 2.2"},
                    NumbersRow{"dailyDeficitShowsItsDecimals",
                               {0, 0, 0, 0.2f, 0.7f, 0},
                               List::Answer,
                               4,
                               "9.7, 7, 2.7, 18.9; 18.9, 0.6"},
                    // p is the double next above 20: a single evaluation would give 0.19.
                    NumbersRow{"lagerLossFloorJustAboveTwenty",
                               {0, 0, 0, 0, 0, 0.55f},
                               List::Answer,
                               8,
                               "1.56; 1.56, 0.87, 6.09; 6.09, 0.2"},
                    NumbersRow{"lagerLossFloorJustAboveForty",
                               {0, 0, 0.825f, 0.96f, 0, highest},
                               List::Answer,
                               8,
                               "2.43; 2.43, 1.74, 12.18; 12.18, 0.4"},
                    NumbersRow{"lagerLossOfSmallestJoggingExtra",
                               {0, highest, 0, 0, highest, 0},
                               List::Answer,
                               8,
                               "0.82; 0.82, 0.13, 0.91; 0.91, 0.02"},
                    NumbersRow{"lagerLossOfLargestJoggingExtra",
                               {highest, 0, highest, highest, 0, highest},
                               List::Answer,
                               8,
                               "2.73; 2.73, 2.04, 14.28; 14.28, 0.46"}),
    rowName);

} // namespace
