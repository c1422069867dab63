#include "classoverview.h"

#include <gtest/gtest.h>

namespace
{

constexpr QuestionMark right{true, true};
constexpr QuestionMark wrong{true, false};
constexpr QuestionMark blank{false, false};

// Six students on three questions, counted by hand: question 1 is right for 4 of the 5 who
// answered it, questions 2 and 3 for 2 of 3 each (a tie, so the first of them is the hardest);
// the students have 2, 2, 2, 1, 0 and 1 questions right, a mean of 8 / 6 and a median of 1.5. The
// last row stops after question 1, as a short line of a spreadsheet does.
TEST(ClassOverview, CountsAQuestionRightOnlyWhereAnswered)
{
    const ClassOverview overview = classOverview(
        {
            {right, right, wrong},
            {right, blank, right},
            {wrong, right, right},
            {right, wrong, blank},
            {blank, blank, blank},
            {right},
        },
        3);
    EXPECT_EQ(overview.hardest, 2);
    EXPECT_DOUBLE_EQ(overview.meanRight, 8.0 / 6.0);
    EXPECT_DOUBLE_EQ(overview.medianRight, 1.5);
    EXPECT_EQ(overviewText(overview), "question  answered  right  share\n"
                                      "       1         5      4   80 %\n"
                                      "       2         3      2   67 %\n"
                                      "       3         3      2   67 %\n"
                                      "6 students marked; questions right: mean 1.3 of 3, "
                                      "median 1.5 of 3\n"
                                      "hardest: question 2, 2 of 3 right\n");
}

// Halves go up, in the share as in the mean: 1 of 8 is 12.5 %, 1 right among 4 students 0.25.
TEST(ClassOverview, RoundsHalvesUp)
{
    const ClassOverview overview =
        classOverview({{right, blank}, {wrong, blank}, {wrong, blank}, {wrong, blank}}, 2);
    EXPECT_EQ(overview.meanText, "0.3");
    EXPECT_EQ(overview.medianText, "0");
    const ClassOverview eighth =
        classOverview({{right}, {wrong}, {wrong}, {wrong}, {wrong}, {wrong}, {wrong}, {wrong}}, 1);
    EXPECT_EQ(eighth.questions[0].sharePercent, 13);
}

// The median of the numbers right in order, whatever order the rows come in: 3, 2, 0, 2, 1
// gives 2 (not the middle row's 0); 3, 3, 0, 1 gives (1 + 3) / 2.
TEST(ClassOverview, TakesTheMedianInOrderOfTheNumbersRight)
{
    EXPECT_EQ(classOverview({{right, right, right},
                             {right, right, wrong},
                             {wrong, blank, wrong},
                             {blank, right, right},
                             {right, wrong, blank}},
                            3)
                  .medianText,
              "2");
    EXPECT_EQ(classOverview(
                  {{right, right, right}, {right, right, right}, {wrong}, {blank, blank, right}}, 3)
                  .medianText,
              "2");
}

TEST(ClassOverview, NamesNoHardestQuestionWhereNothingWasAnswered)
{
    const ClassOverview overview = classOverview({{blank, blank}}, 2);
    EXPECT_EQ(overview.hardest, 0);
    EXPECT_EQ(overview.questions[1].sharePercent, -1);
    EXPECT_EQ(overviewText(overview), "question  answered  right  share\n"
                                      "       1         0      0      -\n"
                                      "       2         0      0      -\n"
                                      "1 student marked; questions right: mean 0 of 2, "
                                      "median 0 of 2\n");
    EXPECT_EQ(classOverview({}, 2).meanText, "0");
}

} // namespace
