#include "exampleexercise.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace testkit;
using testkit::PrintTo;

TEST(ExampleExercise, NamesItsProgramAndCaption)
{
    const Exercise exercise = exampleExercise();
    EXPECT_EQ(exercise.name, "example");
    EXPECT_EQ(exercise.layout.captionPrefix, "Walking calculation: ");
    EXPECT_EQ(drawCountOf(exercise.makeScript), 5);
}

class ExampleNumbers : public testing::TestWithParam<NumbersRow>
{
};

TEST_P(ExampleNumbers, ShowsCaseValuesInTheirClass)
{
    const NumbersRow& c = GetParam();
    EXPECT_EQ(numbersOf(linesOf(*drawnScript(exampleExercise(), c.draws), c.list, c.k)), c.numbers);
}

// A man of 20, 163 cm, weight 66, bmr 5.92, who walks 3 hours a day.
const std::vector<float> threeHours{0, 0.0125f, 0.675f, 0, 0.5f};

INSTANTIATE_TEST_SUITE_P(
    Table, ExampleNumbers,
    testing::Values(
        NumbersRow{"question2GivesRateAndHours", threeHours, List::NextQuestion, 1, "5.92; 3f"},
        // The product is shown as the case holds it, one hundredth below the decimal 1.48.
        NumbersRow{"walkingShowsTheStoredFloor", threeHours, List::Answer, 2, "5.92, 3f, 1.47"},
        NumbersRow{"lossFromTheStoredExtra", threeHours, List::Answer, 3, "1.47, 0.33"}),
    rowName);

} // namespace
