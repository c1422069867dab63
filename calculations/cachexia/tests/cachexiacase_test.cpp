/*
 * Checks drawCachexiaCase against a table of fixed draws and the exact values they must give. Each
 * row feeds six draws through FixedDraws, and the one test body compares the subject and the
 * derived quantities with the row. The rows cover both ends of the draw range and the places where
 * a floor or a single-precision product decides the last digit.
 */
#include "cachexiacase.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{

using testkit::highest;
using testkit::PrintTo;

// The float and double members follow the fields of CachexiaCase, so expected and actual values
// are compared in the same precision. A weight lost of 1.37 held as a double would not equal the
// stored 1.37f. Rows are filled by position, so the member order matters.
struct CachexiaCaseRow {
    const char* name;
    std::vector<float> draws; // sex, age, height, bmitarget, addend, weightlost
    float sex, age, height;
    double bmitarget, weight, bmi, bmr;
    double measuredbmr, oxygen, deficit;
    float weightlost, totaldeficit, dailydeficit;
    double glucose, volume;
};

class CachexiaCaseDraw : public testing::TestWithParam<CachexiaCaseRow>
{
};

TEST_P(CachexiaCaseDraw, MakesEveryQuantityInItsClass)
{
    const CachexiaCaseRow& r = GetParam();
    FixedDraws source(r.draws);
    const CachexiaCase c = drawCachexiaCase(source);
    // A seventh draw must fail: the row's list is then used up, which shows the case took all six
    // values.
    EXPECT_THROW(source.draw(), std::out_of_range) << "exactly six draws";

    // Comparisons are exact, without a tolerance, because a difference in the last bit can move a
    // later floor by a whole unit.
    EXPECT_EQ(c.subject.sex, r.sex);
    EXPECT_EQ(c.subject.age, r.age);
    EXPECT_EQ(c.subject.height, r.height);
    EXPECT_EQ(c.subject.bmitarget, r.bmitarget);
    EXPECT_EQ(c.subject.weight, r.weight);
    EXPECT_EQ(c.subject.bmi, r.bmi);
    EXPECT_EQ(c.subject.bmr, r.bmr);
    EXPECT_EQ(c.measuredbmr, r.measuredbmr);
    // The oxygen comes from the floored rate: 3.94 MJ is 3940 / 20 / 24 = 8.208 L per hour,
    // floored to 8.2.
    EXPECT_EQ(c.oxygen, r.oxygen);
    EXPECT_EQ(c.deficit, r.deficit);
    EXPECT_EQ(c.weightlost, r.weightlost);
    EXPECT_EQ(c.totaldeficit, r.totaldeficit);
    // Checks that the day's share is floored too: 4000 / 28 = 142.86 gives 142.
    EXPECT_EQ(c.dailydeficit, r.dailydeficit);
    EXPECT_EQ(c.glucose, r.glucose);
    EXPECT_EQ(c.volume, r.volume);
}

// A man of 67, 163 cm, drawn near bmitarget 18.2 (weight 48 at this height), 137 hundredths.
std::vector<float> manOf67(float addendDraw)
{
    // The age draw gives 0.36 x 20 + 60 = 67.2, so 67, and the last draw 0.31 x 120 + 100 = 137.2,
    // so 1.37 kg. Only the addend varies, which leaves the subject and the weight lost the same in
    // both rows that use it.
    return {0, 0.36f, 0.66f, 0.88f, addendDraw, 0.31f};
}

// The addend of 37.5 gives 4180 + 450 + 37.5 = 4667.5 kJ, floored to 4.66 MJ. In the last row the
// draw 0.842 gives 201.04 hundredths, so 2.01 kg.
INSTANTIATE_TEST_SUITE_P(
    Table, CachexiaCaseDraw,
    testing::Values(
        // 3.94 - 3.49 is 0.44999999999999973 in double: the deficit floors to 449.
        CachexiaCaseRow{"allDrawsZero",
                        {0, 0, 0, 0, 0, 0},
                        0,
                        60,
                        150,
                        16,
                        36,
                        16,
                        3.49,
                        3.94,
                        8.2,
                        449,
                        1,
                        4000,
                        142,
                        28,
                        560},
        // The addend stays just under 100 and the weight lost under 2.20.
        CachexiaCaseRow{"allDrawsHighest",
                        {highest, highest, highest, highest, highest, highest},
                        1,
                        79,
                        169,
                        18.499999850988388,
                        52,
                        18.2,
                        4.91,
                        5.45,
                        11.3,
                        540,
                        2.19f,
                        8760,
                        312,
                        33,
                        660},
        CachexiaCaseRow{"manOf67AddendThirtySevenAndAHalf", manOf67(0.375f), 0, 67, 163,
                        18.19999998807907, 48, 18, 4.18, 4.66, 9.7, 480, 1.37f, 5480, 195, 30, 600},
        // The draw 0.15f gives the addend 15.000000953674316. 4.64 - 4.18 floors to 459, not
        // 460, and the glucose follows the stored deficit.
        CachexiaCaseRow{"manOf67AddendFifteen", manOf67(0.15f), 0, 67, 163, 18.19999998807907, 48,
                        18, 4.18, 4.64, 9.6, 459, 1.37f, 5480, 195, 28, 560},
        // 2.01 x 4000 as a double product is 8039.99996; the single product rounds to 8040.
        CachexiaCaseRow{"totalDeficitIsSingleProduct",
                        {0, 0, 0, 0, 0, 0.842f},
                        0,
                        60,
                        150,
                        16,
                        36,
                        16,
                        3.49,
                        3.94,
                        8.2,
                        449,
                        2.01f,
                        8040,
                        287,
                        28,
                        560}),
    testkit::rowName);

} // namespace
