#include "slimmingcase.h"
#include "slimmingexercise.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using testkit::PrintTo;

constexpr int questions = 8;

// The decimals each worked answer shows its result with.
constexpr std::array<int, questions + 1> shownDecimals{0, 1, 2, 1, 1, 2, 1, 2, 2};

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

// The case's data as its questions print them: whole kilograms, centimetres and MJ, the rest to
// the decimals it is drawn to.
struct Printed {
    double weight, height, tee, intake, oxygen, par;
};

Printed printed(const SlimmingCase& c)
{
    return {c.subject.weight,        c.subject.height,        toDecimals(c.tee, 1),
            toDecimals(c.intake, 0), toDecimals(c.oxygen, 2), toDecimals(c.par, 1)};
}

// A student who works every question by hand from the printed data, each answer as keep(value,
// question) gives it and carried on as typed; a slip makes one answer 3 % too high.
using Keep = std::function<double(double, int)>;

std::array<double, questions + 1> studentAnswers(const Printed& d, const Keep& keep, int slip = 0)
{
    std::array<double, questions + 1> a{};
    const auto answer = [&](int k, double x) { a[k] = keep(x, k) * (k == slip ? 1.03 : 1); };
    answer(1, d.weight / ((d.height / 100) * (d.height / 100)));
    answer(2, (50 * 17) / 1000.0 + (800 * 37) / 1000.0);
    answer(3, d.tee * 7 / a[2]);
    answer(4, (d.tee - d.intake) * 7 / a[2]);
    answer(5, d.oxygen * 20 * 24 / 1000);
    answer(6, d.tee / a[5]);
    const double extra = (d.par - a[6]) * a[5] * 2 / 24;
    answer(7, extra * 7 / a[2]);
    answer(8, (extra - 0.69) * 7 / a[2]);
    return a;
}

std::unique_ptr<ExerciseScript> caseScript(std::uint32_t n)
{
    return testkit::drawnScript(slimmingExercise(), std::make_unique<CaseNumberSource>(n));
}

SlimmingCase drawnCase(std::uint32_t n)
{
    CaseNumberSource source(n);
    source.seed();
    return drawSlimmingCase(source);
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
        const int slip = GetParam().slips ? 1 + static_cast<int>(n % (questions - 1)) : 0;
        const auto a = studentAnswers(printed(drawnCase(n)), GetParam().keep, slip);
        CaseChecks checks = caseChecks(*caseScript(n));
        for (int k = 1; k <= questions; ++k) {
            const Verdict v = *checks.check(k, 1, typed(a[k]));
            if (k != slip) {
                ASSERT_EQ(v.kind, Verdict::Kind::Right)
                    << "case " << n << ", question " << k << ": " << typed(a[k]) << ": " << v.text;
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
        const SlimmingCase c = drawnCase(n);
        const auto own = studentAnswers(printed(c), [](double x, int) { return x; });
        const SlimmingWeekFigures f = weekFigures(c);
        const double bmr = c.subject.bmr;
        const double lager = 0.69 * 7 / 30.45;
        // The worked answers' numbers, and each result worked from the numbers before it.
        const std::array<std::vector<double>, questions + 1> careful{{
            {},
            {c.subject.bmi},
            {30.45},
            {c.starvedloss, c.tee * 7 / 30.45},
            {c.dietloss, (c.tee - c.intake) * 7 / 30.45},
            {bmr},
            {c.pal, c.tee / bmr},
            {c.joggingloss, c.joggingextra * 7 / 30.45, (c.par - c.pal) * bmr / 12 * 7 / 30.45},
            {f.lagerloss, (c.joggingextra - 0.69) * 7 / 30.45, lager, -lager},
        }};
        const std::array<std::string, questions + 1> shown{"",
                                                           typed(c.subject.bmi),
                                                           "30.45",
                                                           typed(c.starvedloss),
                                                           typed(c.dietloss),
                                                           typed(bmr),
                                                           typed(c.pal),
                                                           typed(c.joggingloss),
                                                           typed(f.lagerloss)};
        for (int k = 1; k <= questions; ++k) {
            std::vector<double> values = careful[k];
            values.push_back(own[k]);
            const double half = 0.5 * std::pow(10.0, -shownDecimals[k]);
            const double high = *std::max_element(values.begin(), values.end()) + half;
            const double low = *std::min_element(values.begin(), values.end()) - half;
            for (const double beyond : {high + 0.1 * std::fabs(high), low - 0.1 * std::fabs(low)}) {
                CaseChecks checks = caseChecks(*caseScript(n));
                for (int j = 1; j < k; ++j)
                    checks.check(j, 1, shown[j]);
                const Verdict v = *checks.check(k, 1, typed(beyond));
                ASSERT_EQ(v.kind, Verdict::Kind::NotRight)
                    << "case " << n << ", question " << k << ": " << typed(beyond) << ": "
                    << v.text;
            }
        }
    }
}

struct VerdictRow {
    const char* name;
    std::uint32_t caseNumber;
    // Answers checked first, in order: question and what was typed.
    std::vector<std::pair<int, std::string>> before;
    int k;
    std::string answer;
    std::string text;
};

class Verdicts : public testing::TestWithParam<VerdictRow>
{
};

// Energy in kcal, and numbers without a unit where the question names none, on real cases: in
// case 171 the BMR is 7.32 MJ a day (7.173 to 7.467) and the total expenditure 11.7 MJ a day, so
// the PAL is 1.6 (1.54 to 1.65); in case 48213 the yield is 30.45 MJ/kg and the week's loss 2.4 kg
// when starved, 0.19 kg with the lager.
TEST_P(Verdicts, ReadKilocaloriesAndNumbersWithoutAUnit)
{
    const VerdictRow& row = GetParam();
    CaseChecks checks = caseChecks(*caseScript(row.caseNumber));
    for (const auto& [k, typed] : row.before)
        checks.check(k, 1, typed);
    EXPECT_EQ(checks.check(row.k, 1, row.answer)->text, row.text);
}

const std::string inKcal = "Right, but in kcal: the question asks for MJ";

INSTANTIATE_TEST_SUITE_P(
    Table, Verdicts,
    testing::Values(
        // 1750 x 4.184 = 7322 kJ, 7.32 MJ.
        VerdictRow{"bmrInKilocaloriesADay", 171, {}, 5, "1750 kcal/day", inKcal},
        VerdictRow{"bmrInKilocaloriesWithoutAUnit", 171, {}, 5, "1750", inKcal},
        VerdictRow{"bmrInFoodLabelCalories", 171, {}, 5, "1750 Cal", inKcal},
        // 2000 x 4.184 = 8368 kJ, 8.368 MJ, not right but plausible: 11.7 / 8.368 = 1.398.
        VerdictRow{"palFromABmrInKilocalories",
                   171,
                   {{5, "2000 kcal/day"}},
                   6,
                   "1.4",
                   "Right, from your answer to question 5"},
        // The yield's question asks for MJ, the weight's names none.
        VerdictRow{"yieldInKilojoules",
                   48213,
                   {},
                   2,
                   "30450",
                   "Right, but in kJ: the question asks for MJ"},
        VerdictRow{"weekLossInGrams", 48213, {}, 3, "2400", "Right, read as g"},
        VerdictRow{"weekLossInKilograms", 48213, {}, 3, "2.4", "Right"},
        VerdictRow{"lagerLossInGrams", 48213, {}, 8, "190", "Right, read as g"},
        VerdictRow{"weekLossRightInNoUnit",
                   48213,
                   {},
                   3,
                   "3000",
                   "Not right: try again, or see the worked answer"}),
    testkit::rowName);

} // namespace
