#include "subject.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using testkit::highest;
using testkit::PrintTo;

const SubjectParameters<float> slimming{40, 25, 10, 30};
const SubjectParameters<double> cachexia{20, 60, 2.5, 16};

struct SlimmingSubjectCase {
    const char* name;
    std::vector<float> draws; // sex, age, height, bmitarget
    float sex, age, height, bmitarget, weight, bmi;
    double bmr;
};

class SlimmingSubject : public testing::TestWithParam<SlimmingSubjectCase>
{
};

TEST_P(SlimmingSubject, IsDrawnAndDerivedInSinglePrecision)
{
    const SlimmingSubjectCase& c = GetParam();
    FixedDraws source(c.draws);
    const Subject<float> s = drawSubject(slimming, source);
    EXPECT_EQ(s.sex, c.sex);
    EXPECT_EQ(s.age, c.age);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.bmitarget, c.bmitarget);
    EXPECT_EQ(s.weight, c.weight);
    EXPECT_EQ(s.bmi, c.bmi);
    EXPECT_EQ(s.bmr, c.bmr);
    EXPECT_THROW(source.draw(), std::out_of_range) << "exactly four draws";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlimmingSubject,
    testing::Values(
        // The weight comes from the whole kilograms, so the bmi falls below the drawn 30.
        SlimmingSubjectCase{"allDrawsZero", {0, 0, 0, 0}, 0, 25, 150, 30, 67, 29.7f, 5.51},
        SlimmingSubjectCase{"allDrawsHighest",
                            {highest, highest, highest, highest},
                            1,
                            64,
                            169,
                            40,
                            114,
                            39.9f,
                            7.81},
        SlimmingSubjectCase{"womanRateAboveMan", {0.5f, 0, 0, 0}, 1, 25, 150, 30, 67, 29.7f, 6.17},
        SlimmingSubjectCase{
            "sexJustBelowHalf", {0.5f - 0x1p-25f, 0, 0, 0}, 0, 25, 150, 30, 67, 29.7f, 5.51},
        // Every draw x 10 + 30 from 40 - 2^-19 up rounds to 40 in single precision.
        SlimmingSubjectCase{"secondHighestBmiDrawGivesForty",
                            {0, 0, 0, 1 - 2 * 0x1p-24f},
                            0,
                            25,
                            150,
                            40,
                            90,
                            40,
                            6.48},
        SlimmingSubjectCase{"thirdHighestBmiDrawGivesForty",
                            {0, 0, 0, 1 - 3 * 0x1p-24f},
                            0,
                            25,
                            150,
                            40,
                            90,
                            40,
                            6.48},
        SlimmingSubjectCase{"fourthHighestBmiDrawFallsShort",
                            {0, 0, 0, 1 - 4 * 0x1p-24f},
                            0,
                            25,
                            150,
                            39.999996185302734f,
                            89,
                            39.5f,
                            6.43},
        // The exact product 67.99999809265137 rounds to 68 in single before the floor.
        SlimmingSubjectCase{"weightProductRoundedBeforeFloor",
                            {0, 0, 0, 0x1.6c1680p-6f},
                            0,
                            25,
                            150,
                            30.22222137451172f,
                            68,
                            30.2f,
                            5.56},
        // r is 6.004999999999999 in double: truncated to 6.00, not rounded to 6.01.
        SlimmingSubjectCase{
            "bmrTruncated", {0, 0, 0.05f, 0.45f}, 0, 25, 151, 34.5f, 78, 34.2f, 6.00}),
    testkit::rowName);

TEST(CachexiaSubject, HoldsBmiAndWeightInDoublePrecision)
{
    FixedDraws zeros({0, 0, 0, 0});
    const Subject<double> low = drawSubject(cachexia, zeros);
    EXPECT_EQ(low.age, 60);
    EXPECT_EQ(low.bmitarget, 16.0);
    EXPECT_EQ(low.weight, 36.0);
    EXPECT_EQ(low.bmi, 16.0);
    EXPECT_EQ(low.bmr, 3.49);

    FixedDraws highs({highest, highest, highest, highest});
    const Subject<double> high = drawSubject(cachexia, highs);
    EXPECT_EQ(high.age, 79);
    EXPECT_EQ(high.height, 169);
    // Exact in double; a single would have rounded it to 18.5.
    EXPECT_EQ(high.bmitarget, 18.499999850988388);
    EXPECT_EQ(high.weight, 52.0);
    EXPECT_EQ(high.bmi, 18.2);
    EXPECT_EQ(high.bmr, 4.91);
}

} // namespace
