#include "slimmingcase.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{

using testkit::highest;
using testkit::PrintTo;

struct SubjectRow {
    float sex, age, height, bmitarget, weight, bmi;
    double bmr;
};

struct QuantitiesRow {
    float pal;
    double tee, oxygen, starvedloss, intake, dietloss;
    float par, pardiff;
    double joggingextra, joggingweek, joggingloss;
};

struct CaseRow {
    const char* name;
    std::vector<float> draws; // sex, age, height, bmitarget, pal, par
    SubjectRow subject;
    QuantitiesRow quantities;
};

class SlimmingCaseDraw : public testing::TestWithParam<CaseRow>
{
};

TEST_P(SlimmingCaseDraw, MakesEveryQuantityInItsClass)
{
    const CaseRow& row = GetParam();
    FixedDraws source(row.draws);
    const SlimmingCase c = drawSlimmingCase(source);
    EXPECT_THROW(source.draw(), std::out_of_range) << "a case takes all six draws";

    const Subject<float>& s = c.subject;
    const SubjectRow& e = row.subject;
    EXPECT_EQ(s.sex, e.sex);
    EXPECT_EQ(s.age, e.age);
    EXPECT_EQ(s.height, e.height);
    EXPECT_EQ(s.bmitarget, e.bmitarget);
    EXPECT_EQ(s.weight, e.weight);
    EXPECT_EQ(s.bmi, e.bmi);
    EXPECT_EQ(s.bmr, e.bmr);

    const QuantitiesRow& q = row.quantities;
    EXPECT_EQ(c.pal, q.pal);
    EXPECT_EQ(c.tee, q.tee);
    EXPECT_EQ(c.oxygen, q.oxygen);
    EXPECT_EQ(c.starvedloss, q.starvedloss);
    EXPECT_EQ(c.intake, q.intake);
    EXPECT_EQ(c.dietloss, q.dietloss);
    EXPECT_EQ(c.par, q.par);
    EXPECT_EQ(c.pardiff, q.pardiff);
    EXPECT_EQ(c.joggingextra, q.joggingextra);
    EXPECT_EQ(c.joggingweek, q.joggingweek);
    EXPECT_EQ(c.joggingloss, q.joggingloss);
}

// Columns: subject {sex, age, height, bmitarget, weight, bmi, bmr}, then {pal, tee, oxygen,
// starvedloss, intake, dietloss, par, pardiff, joggingextra, joggingweek, joggingloss}.
// Subject draws {0, 0, 0.05, 0.45} make a man of 25, 151 cm and 78 kg, whose rate truncates to
// exactly 6.00. A pal draw of 0.25 gives 1.3, one of 0.125 gives 1.2, one of 0.5 gives 1.5; a par
// draw of 0.25 gives 4.2.
INSTANTIATE_TEST_SUITE_P(
    Table, SlimmingCaseDraw,
    testing::Values(
        CaseRow{"allDrawsZero",
                {0, 0, 0, 0, 0, 0},
                {0, 25, 150, 30, 67, 29.7f, 5.51},
                {1.1f, 6.0, 11.47, 1.3, 4, 0.4, 4.0f, 2.9000000953674316f, 1.33, 9.31, 0.3}},
        CaseRow{"allDrawsHighest",
                {highest, highest, highest, highest, highest, highest},
                {1, 64, 169, 40, 114, 39.9f, 7.81},
                {1.9f, 14.8, 16.27, 3.4, 11, 0.8, 4.9f, 3.0f, 1.95, 13.65, 0.44}},
        // 1.3 as a single lies below 1.3: (10 x 6.00) x pal = 77.99999713897705, so tee drops
        // to 7.7.
        CaseRow{"palBelowItsDecimalDropsTee",
                {0, 0, 0.05f, 0.45f, 0.25f, 0},
                {0, 25, 151, 34.5f, 78, 34.2f, 6.00},
                {1.3f, 7.7, 12.5, 1.7, 6, 0.3, 4.0f, 2.700000047683716f, 1.35, 9.450000000000001,
                 0.31}},
        // pardiff = 4.2 - 1.2 in single is 2.999999761581421, so joggingextra drops to 1.49.
        CaseRow{"singlePardiffDropsJoggingExtra",
                {0, 0, 0.05f, 0.45f, 0.125f, 0.25f},
                {0, 25, 151, 34.5f, 78, 34.2f, 6.00},
                {1.2f, 7.2, 12.5, 1.6, 5, 0.5, 4.2f, 2.999999761581421f, 1.49, 10.43, 0.34}},
        // (10 x 5.60) x 1.5 is exactly 84; 10 x (5.60 x 1.5) would fall just short, to 8.3.
        CaseRow{"teeGroupingKeepsWholeProduct",
                {0, 0, 0, 0.1f, 0.5f, 0},
                {0, 25, 150, 31, 69, 30.6f, 5.60},
                {1.5f, 8.4, 11.66, 1.9, 6, 0.5, 4.0f, 2.5f, 1.16, 8.12, 0.26}},
        // 10 x (7 x 8.7) lies just below 609, so starvedloss is 1.9; 70 x 8.7 would give 2.0.
        CaseRow{"starvedLossGroupingDropsAStep",
                {0, 0, 0.175f, 0.1f, 0.5f, 0},
                {0, 25, 153, 31, 72, 30.7f, 5.80},
                {1.5f, 8.7, 12.08, 1.9, 6, 0.6, 4.0f, 2.5f, 1.2, 8.4, 0.27}},
        // The lowest rate with the smallest pardiff.
        CaseRow{"smallestJoggingExtra",
                {0, highest, 0, 0, highest, 0},
                {0, 64, 150, 30, 67, 29.7f, 4.70},
                {1.9f, 8.9, 9.79, 2.0, 7, 0.4, 4.0f, 2.0999999046325684f, 0.82, 5.739999999999999,
                 0.18}},
        // The highest rate with the largest pardiff.
        CaseRow{"largestJoggingExtra",
                {highest, 0, highest, highest, 0, highest},
                {1, 25, 169, 40, 114, 39.9f, 8.63},
                {1.1f, 9.4, 17.97, 2.1, 7, 0.5, 4.9f, 3.8000001907348633f, 2.73, 19.11, 0.62}}),
    testkit::rowName);

struct FiguresRow {
    const char* name;
    std::vector<float> draws; // sex, age, height, bmitarget, pal, par
    double starvedweek, dietdeficit, dietweek, lagerdeficit, lagerweek, lagerloss;
};

class SlimmingWeekFiguresOfCase : public testing::TestWithParam<FiguresRow>
{
};

TEST_P(SlimmingWeekFiguresOfCase, AreWorkedInDoubleOneOperationAtATime)
{
    const FiguresRow& r = GetParam();
    FixedDraws source(r.draws);
    const SlimmingWeekFigures f = weekFigures(drawSlimmingCase(source));
    EXPECT_EQ(f.starvedweek, r.starvedweek);
    EXPECT_EQ(f.dietdeficit, r.dietdeficit);
    EXPECT_EQ(f.dietweek, r.dietweek);
    EXPECT_EQ(f.lagerdeficit, r.lagerdeficit);
    EXPECT_EQ(f.lagerweek, r.lagerweek);
    EXPECT_EQ(f.lagerloss, r.lagerloss);
}

// Columns: tee x 7, tee - intake, 7 x (tee - intake), joggingextra - 0.69, 7 x that, lagerloss.
INSTANTIATE_TEST_SUITE_P(
    Table, SlimmingWeekFiguresOfCase,
    testing::Values(
        FiguresRow{"allDrawsZero", {0, 0, 0, 0, 0, 0}, 42, 2, 14, 0.6400000000000001, 4.48, 0.14},
        FiguresRow{"allDrawsHighest",
                   {highest, highest, highest, highest, highest, highest},
                   103.60000000000001,
                   3.8000000000000007,
                   26.600000000000005,
                   1.26,
                   8.82,
                   0.28},
        // tee 9.7 and intake 7 lie a little off their decimals; the products still print as 67.9,
        // 2.7 and 18.9.
        FiguresRow{"teeNinePointSevenIntakeSeven",
                   {0, 0, 0, 0.2f, 0.7f, 0},
                   67.89999999999999,
                   2.6999999999999993,
                   18.899999999999995,
                   0.40000000000000013,
                   2.8000000000000007,
                   0.09},
        // p is the double next above 20 (and next above 40 below): a single evaluation, or
        // another order, floors one step lower.
        FiguresRow{"lagerLossFloorJustAboveTwenty",
                   {0, 0, 0, 0, 0, 0.55f},
                   42,
                   2,
                   14,
                   0.8700000000000001,
                   6.090000000000001,
                   0.2},
        FiguresRow{"lagerLossFloorJustAboveForty",
                   {0, 0, 0.825f, 0.96f, 0, highest},
                   58.800000000000004,
                   2.4000000000000004,
                   16.800000000000004,
                   1.7400000000000002,
                   12.180000000000001,
                   0.4},
        FiguresRow{"smallestJoggingExtra",
                   {0, highest, 0, 0, highest, 0},
                   62.300000000000004,
                   1.9000000000000004,
                   13.300000000000002,
                   0.13,
                   0.91,
                   0.02},
        FiguresRow{"largestJoggingExtra",
                   {highest, 0, highest, highest, 0, highest},
                   65.8,
                   2.4000000000000004,
                   16.800000000000004,
                   2.04,
                   14.280000000000001,
                   0.46}),
    testkit::rowName);

} // namespace
