#include "examplecase.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{

using testkit::highest;
using testkit::PrintTo;

struct ExampleCaseRow {
    const char* name;
    std::vector<float> draws; // sex, age, height, bmitarget, hours
    float hours;
    double bmr, walkextra, walkloss;
};

class ExampleCaseDraw : public testing::TestWithParam<ExampleCaseRow>
{
};

TEST_P(ExampleCaseDraw, MakesEveryQuantityInItsClass)
{
    const ExampleCaseRow& r = GetParam();
    FixedDraws source(r.draws);
    const ExampleCase c = drawExampleCase(source);
    EXPECT_THROW(source.draw(), std::out_of_range) << "exactly five draws";

    EXPECT_EQ(c.hours, r.hours);
    EXPECT_EQ(c.subject.bmr, r.bmr);
    EXPECT_EQ(c.walkextra, r.walkextra);
    EXPECT_EQ(c.walkloss, r.walkloss);
}

// The hours draw times 3 plus 2 is floored: a draw just below a third gives 2 hours, the single
// nearest to a third (just above it) gives 3.
INSTANTIATE_TEST_SUITE_P(
    Table, ExampleCaseDraw,
    testing::Values(
        ExampleCaseRow{"allDrawsZero", {0, 0, 0, 0, 0}, 2, 5.16, 0.86, 0.19},
        ExampleCaseRow{
            "hoursDrawJustBelowAThird", {0, 0, 0, 0, 0x1.555554p-2f}, 2, 5.16, 0.86, 0.19},
        ExampleCaseRow{"hoursDrawAtAThird", {0, 0, 0, 0, 0x1.555556p-2f}, 3, 5.16, 1.29, 0.29},
        // 2 x 5.92 x 3 / 24 is 1.48 in decimals, but its hundredfold is 147.99999999999997 in
        // double: the floor gives 1.47, and no truncation is mended for its class's error.
        ExampleCaseRow{"floorDropsAStep", {0, 0.0125f, 0.675f, 0, 0.5f}, 3, 5.92, 1.47, 0.33},
        ExampleCaseRow{"allDrawsHighest", testkit::sameDraws(5, highest), 4, 6.7, 2.23, 0.51}),
    testkit::rowName);

} // namespace
