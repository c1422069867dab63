#include "cachexiacase.h"
#include "cachexiaexercise.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using testkit::PrintTo;

constexpr int results = 7;

// The decimals each worked answer shows its result with.
constexpr std::array<int, results + 1> shownDecimals{0, 1, 0, 0, 2, 0, 0, 0};

double toDecimals(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

double toFigures(double x, int figures)
{
    return toDecimals(x, figures - 1 - static_cast<int>(std::floor(std::log10(std::fabs(x)))));
}

std::string typed(double x)
{
    char buffer[32];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr};
}

// The case's data as its questions print them: whole kilograms and centimetres, the rest to the
// decimals it is drawn to.
struct Printed {
    double weight, height, weightlost, oxygen, bmr;
};

Printed printed(const CachexiaCase& c)
{
    return {c.subject.weight, c.subject.height, toDecimals(c.weightlost, 2),
            toDecimals(c.oxygen, 1), toDecimals(c.subject.bmr, 2)};
}

// A student who works every question by hand from the printed data, each answer as keep(value,
// result) gives it and carried on as typed; a slip makes one answer 3 % too high. Results are
// numbered in the order of the boxes: 1, 2a, 2b, 3, 4, 5, 6.
using Keep = std::function<double(double, int)>;

std::array<double, results + 1> studentAnswers(const Printed& d, const Keep& keep, int slip = 0)
{
    std::array<double, results + 1> a{};
    const auto answer = [&](int r, double x) { a[r] = keep(x, r) * (r == slip ? 1.03 : 1); };
    answer(1, d.weight / ((d.height / 100) * (d.height / 100)));
    answer(2, d.weightlost * (170 * 17 + 30 * 37));
    answer(3, a[2] / 28);
    answer(4, d.oxygen * 20 * 24 / 1000);
    answer(5, (a[4] - d.bmr) * 1000);
    answer(6, a[5] / 16);
    answer(7, a[6] / 50 * 1000);
    return a;
}

// Each result's question and box.
constexpr std::array<std::pair<int, int>, results + 1> boxOf{
    {{0, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}};

std::unique_ptr<ExerciseScript> caseScript(std::uint32_t n)
{
    return testkit::drawnScript(cachexiaExercise(), std::make_unique<CaseNumberSource>(n));
}

CachexiaCase drawnCase(std::uint32_t n)
{
    CaseNumberSource source(n);
    source.seed();
    return drawCachexiaCase(source);
}

struct StudentRow {
    const char* name;
    Keep keep;
    bool slips;
};

class CarefulStudent : public testing::TestWithParam<StudentRow>
{
};

// Over cases 0 to 999, each question checked in order with the student's own earlier answers
// behind it; the slip falls on a different question from case to case.
TEST_P(CarefulStudent, IsRightAtEveryQuestionInCases0To999)
{
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const int slip = GetParam().slips ? 1 + static_cast<int>(n % (results - 1)) : 0;
        const auto a = studentAnswers(printed(drawnCase(n)), GetParam().keep, slip);
        CaseChecks checks = caseChecks(*caseScript(n));
        for (int r = 1; r <= results; ++r) {
            const auto [k, box] = boxOf[r];
            const Verdict v = *checks.check(k, box, typed(a[r]));
            if (r != slip) {
                ASSERT_EQ(v.kind, Verdict::Kind::Right)
                    << "case " << n << ", result " << r << ": " << typed(a[r]) << ": " << v.text;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CarefulStudent,
    testing::Values(
        StudentRow{"fullPrecision", [](double x, int) { return x; }, false},
        StudentRow{"threeFigures", [](double x, int) { return toFigures(x, 3); }, false},
        StudentRow{"asTheWorkedAnswersShow",
                   [](double x, int k) { return toDecimals(x, shownDecimals[k]); }, false},
        StudentRow{"carryingASlip", [](double x, int) { return x; }, true}),
    testkit::rowName);

// With the earlier answers typed as the worked answers show them, an answer 10 % beyond every
// value a careful student reaches, and beyond its rounding, is not right.
TEST(WrongAnswers, StayWrongInCases0To999)
{
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const CachexiaCase c = drawnCase(n);
        const auto own = studentAnswers(printed(c), [](double x, int) { return x; });
        const double bmr = c.subject.bmr;
        // The worked answers' numbers, and each result worked from the numbers before it.
        const std::array<std::vector<double>, results + 1> careful{{
            {},
            {c.subject.bmi},
            {c.totaldeficit},
            {c.dailydeficit, c.totaldeficit / 28.0},
            {c.measuredbmr},
            {c.deficit, (c.measuredbmr - bmr) * 1000},
            {c.glucose, c.deficit / 16},
            {c.volume, c.glucose * 20},
        }};
        const std::array<std::string, results + 1> shown{"",
                                                         typed(c.subject.bmi),
                                                         typed(c.totaldeficit),
                                                         typed(c.dailydeficit),
                                                         typed(c.measuredbmr),
                                                         typed(c.deficit),
                                                         typed(c.glucose),
                                                         typed(c.volume)};
        for (int r = 1; r <= results; ++r) {
            std::vector<double> values = careful[r];
            values.push_back(own[r]);
            const double half = 0.5 * std::pow(10.0, -shownDecimals[r]);
            const double high = *std::max_element(values.begin(), values.end()) + half;
            const double low = *std::min_element(values.begin(), values.end()) - half;
            for (const double beyond : {high + 0.1 * std::fabs(high), low - 0.1 * std::fabs(low)}) {
                CaseChecks checks = caseChecks(*caseScript(n));
                for (int j = 1; j < r; ++j)
                    checks.check(boxOf[j].first, boxOf[j].second, shown[j]);
                const Verdict v = *checks.check(boxOf[r].first, boxOf[r].second, typed(beyond));
                ASSERT_EQ(v.kind, Verdict::Kind::NotRight)
                    << "case " << n << ", result " << r << ": " << typed(beyond) << ": " << v.text;
            }
        }
    }
}

struct VerdictRow {
    const char* name;
    std::uint32_t caseNumber;
    // Checked first, in order: question, box and what was typed.
    std::vector<std::tuple<int, int, std::string>> before;
    int k;
    int box;
    std::string answer;
    std::string text;
};

class Verdicts : public testing::TestWithParam<VerdictRow>
{
};

// Energy in kcal, and numbers without a unit where the question names none, on real cases: in
// case 48213 the BMR is 4.96 MJ a day (4.845 to 5.0592), the deficit 509 kJ a day (484.1 to
// 520.2) against a predicted 4.45 MJ, the glucose 31 g and the solution 620 mL; in case 163 the
// deficit over four weeks is 4040 kJ.
TEST_P(Verdicts, ReadKilocaloriesAndNumbersWithoutAUnit)
{
    const VerdictRow& row = GetParam();
    CaseChecks checks = caseChecks(*caseScript(row.caseNumber));
    for (const auto& [k, box, typed] : row.before)
        checks.check(k, box, typed);
    EXPECT_EQ(checks.check(row.k, row.box, row.answer)->text, row.text);
}

const std::string inKcal = "Right, but in kcal: the question asks for MJ";

INSTANTIATE_TEST_SUITE_P(
    Table, Verdicts,
    testing::Values(
        VerdictRow{"totalDeficitInMegajoules", 163, {}, 2, 1, "4.04", "Right, read as MJ"},
        VerdictRow{"totalDeficitInKilojoules", 163, {}, 2, 1, "4040", "Right"},
        // 1200 x 4.184 = 5020.8 kJ, 5.02 MJ.
        VerdictRow{"rateInKilocalories", 48213, {}, 3, 1, "1200 kcal/day", inKcal},
        VerdictRow{"rateInKilocaloriesWithoutAUnit", 48213, {}, 3, 1, "1200", inKcal},
        // 121.6 x 4.184 = 508.8 kJ.
        VerdictRow{"deficitInKilocalories", 48213, {}, 4, 1, "121.6", "Right, read as kcal"},
        // 5.0208 - 4.45 = 0.5708 MJ, beyond what the worked answers give.
        VerdictRow{"deficitFromARateInKilocalories",
                   48213,
                   {{3, 1, "1200 kcal/day"}},
                   4,
                   1,
                   "571",
                   "Right, from your answer to question 3"},
        VerdictRow{"deficitInMegajoulesFromARateInKilocalories",
                   48213,
                   {{3, 1, "1200 kcal/day"}},
                   4,
                   1,
                   "0.571",
                   "Right, read as MJ, from your answer to question 3"},
        VerdictRow{"glucoseInKilograms", 48213, {}, 5, 1, "0.031", "Right, read as kg"},
        VerdictRow{"solutionInLitres", 48213, {}, 6, 1, "0.62", "Right, read as L"},
        VerdictRow{"solutionRightInNoUnit",
                   48213,
                   {},
                   6,
                   1,
                   "0.9",
                   "Not right: try again, or see the worked answer"}),
    testkit::rowName);

} // namespace
