#include "marking/acceptedranges.h"
#include "marking/casechecks.h"
#include "scopedlocale.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using testkit::PrintTo;

// A week's loss of 2.4827 kg that the worked answer truncates to 2.4.
const ExpectedResult loss{
    .exact = 2.4827, .shown = "2.4", .units = {Unit::Kg, Unit::G}, .per = Per::Week};
// A day's deficit in kJ, which may be given in MJ.
const ExpectedResult deficit{
    .exact = 509.7, .shown = "509", .units = {Unit::KJ, Unit::MJ}, .per = Per::Day};
// A value shown whole, so that only the 2 % sets the edges.
const ExpectedResult yield{
    .exact = 30.45, .shown = "30.45", .units = {Unit::MJ, Unit::KJ}, .per = Per::Kg};
const ExpectedResult volume{.exact = 560, .shown = "560", .units = {Unit::ML, Unit::L}};
const ExpectedResult bmi{.exact = 30.12, .shown = "30.1", .units = {Unit::KgPerM2}};
// A ratio, which has no unit; its shown value lies above the exact one.
const ExpectedResult ratio{.exact = 1.0851, .shown = "1.1"};
const ExpectedResult smallLoss{.exact = 0.4598, .shown = "0.4", .units = {Unit::Kg, Unit::G}};
// Glucose a day shown whole, whose 2 % band ends at 29.988, just short of 30.
const ExpectedResult glucose{
    .exact = 29.4, .shown = "29", .units = {Unit::G, Unit::Kg}, .per = Per::Day};
// A shown value above the exact value's band, as a drawn PAL may lie above the quotient.
const ExpectedResult aboveBand{.exact = 2.3, .shown = "2.4"};
// Four weeks' deficit, in thousands of kJ.
const ExpectedResult total{.exact = 7280, .shown = "7280", .units = {Unit::KJ, Unit::MJ}};
const ExpectedResult grouped{.exact = 1234.5, .shown = "1234", .units = {Unit::KJ, Unit::MJ}};
// Questions that name no unit: four weeks' deficit, and a week's loss.
const ExpectedResult unnamedTotal{
    .exact = 7280, .shown = "7280", .units = {Unit::KJ, Unit::MJ}, .unitNamed = false};
const ExpectedResult unnamedLoss{.exact = 2.4827,
                                 .shown = "2.4",
                                 .units = {Unit::Kg, Unit::G},
                                 .per = Per::Week,
                                 .unitNamed = false};
// A change for the worse, negative.
const ExpectedResult change{
    .exact = -0.1586, .shown = "-0.15", .units = {Unit::Kg, Unit::G}, .per = Per::Week};

const std::string notANumber =
    "Cannot read this as a number: write one such as 30.1 or 30,1, without thousands separators";
const std::string notRight = "Not right: try again, or see the worked answer";
const std::string inKcal = "Right, but in kcal: the question asks for kJ";

struct MarkRow {
    const char* name;
    const ExpectedResult& expected;
    std::string answer;
    Verdict::Kind kind;
    std::string text; // the whole line; empty for "Right"
};

using K = Verdict::Kind;

class Marking : public testing::TestWithParam<MarkRow>
{
};

TEST_P(Marking, GivesTheVerdictInEveryLocale)
{
    const MarkRow& row = GetParam();
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        const Verdict verdict = markAnswer(row.answer, row.expected);
        EXPECT_EQ(verdict.kind, row.kind) << verdict.text << " under " << name;
        EXPECT_EQ(verdict.text, row.text.empty() ? "Right" : row.text) << "under " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Marking,
    testing::Values(
        MarkRow{"exact", loss, "2.4827", K::Right, ""},
        MarkRow{"shownValue", loss, "2.4", K::Right, ""},
        MarkRow{"shownValueWithAZero", loss, "2.40", K::Right, ""},
        MarkRow{"betweenShownAndTolerance", loss, "2.41", K::Right, ""},
        MarkRow{"withinTwoPercentBelowTheShownValue", loss, "2.36", K::Right, ""},
        // Half a unit of the shown digit is wider than 2 % here; the edges are binary sums.
        MarkRow{"roundingLowEdgeOfTheShownValue", loss, "2.35", K::Right, ""},
        MarkRow{"belowTheShownValuesRounding", loss, "2.34", K::NotRight, notRight},
        MarkRow{"roundingLowEdgeOfASmallValue", smallLoss, "0.35", K::Right, ""},
        MarkRow{"shownAboveTheExactBandAtItsRoundingEdge", aboveBand, "2.45", K::Right, ""},
        MarkRow{"beyondTheShownValuesRounding", aboveBand, "2.46", K::NotRight, notRight},
        MarkRow{"betweenExactAndShownValues", aboveBand, "2.35", K::Right, ""},
        MarkRow{"moreDigits", loss, "2.48", K::Right, ""},
        MarkRow{"rounded", loss, "2.5", K::Right, ""},
        // Rounded to the shown digit, as the worked answer shows its numbers: 9 % out, but right.
        MarkRow{"roundedToTheShownDigit", smallLoss, "0.5", K::Right, ""},
        MarkRow{"beyondHalfADigitOfTheExact", smallLoss, "0.51", K::NotRight, notRight},
        MarkRow{"theNextWholeNumberBeyondTheBand", glucose, "30", K::NotRight, notRight},
        MarkRow{"toleranceLowEdge", yield, "29.841", K::Right, ""},
        MarkRow{"belowTheLowEdge", yield, "29.84", K::NotRight, notRight},
        MarkRow{"toleranceHighEdge", yield, "31.059", K::Right, ""},
        MarkRow{"aboveTheHighEdge", yield, "31.06", K::NotRight, notRight},
        MarkRow{"ratioAboveExactAtItsShownValue", ratio, "1.1", K::Right, ""},
        MarkRow{"decimalComma", loss, "2,5", K::Right, ""},
        MarkRow{"commaWithoutLeadingDigit", smallLoss, ",46", K::Right, ""},
        MarkRow{"blanksAround", loss, " \t2.48  ", K::Right, ""},
        MarkRow{"unitWithBlank", loss, "2.48 kg", K::Right, ""},
        MarkRow{"unitWithoutBlank", loss, "2.48kg", K::Right, ""},
        MarkRow{"unitAfterNoBreakSpace", loss, "2.48\u00a0kg", K::Right, ""},
        MarkRow{"unitInCapitals", loss, "2.48 KG", K::Right, ""},
        MarkRow{"unitPerWeek", loss, "2.48 kg / week", K::Right, ""},
        MarkRow{"grams", loss, "2480 g", K::Right, ""},
        MarkRow{"kilojoules", deficit, "509 kJ", K::Right, ""},
        MarkRow{"megajoulesPerDay", deficit, "0.5097 MJ/day", K::Right, ""},
        MarkRow{"megajoulesOfAYield", yield, "30.45 MJ/kg", K::Right, ""},
        MarkRow{"kilojoulesOfAYield", yield, "30450 kJ", K::Right, ""},
        MarkRow{"millilitres", volume, "560 mL", K::Right, ""},
        MarkRow{"litres", volume, "0.56 L", K::Right, ""},
        MarkRow{"bodyMassIndexUnit", bmi, "30.1 kg/m2", K::Right, ""},
        MarkRow{"bodyMassIndexSquared", bmi, "30.1 kg/m\u00b2", K::Right, ""},
        MarkRow{"thousandTimesTooSmall", deficit, "0.509", K::RightBut,
                "Right, but in MJ: the question asks for kJ"},
        MarkRow{"thousandTimesTooLarge", loss, "2480", K::RightBut,
                "Right, but in g: the question asks for kg"},
        MarkRow{"noOtherUnitForAThousand", bmi, "0.0301", K::NotRight, notRight},
        MarkRow{"numberOfTheOtherUnit", deficit, "509 MJ", K::RightBut, "Right, but in kJ, not MJ"},
        MarkRow{"gramsForKilograms", loss, "2.48 g", K::RightBut, "Right, but in kg, not g"},
        MarkRow{"wrongNumberInTheOtherUnit", deficit, "0.6 MJ", K::NotRight, notRight},
        MarkRow{"unitOfAnotherQuantity", loss, "2.48 MJ", K::CannotRead,
                "Cannot read the unit: write kg or g after the number, or no unit"},
        MarkRow{"unitForARatio", ratio, "1.1 kg", K::CannotRead,
                "Cannot read what follows the number: write the number alone, such as 30.1"},
        MarkRow{"emptyBox", loss, "", K::CannotRead,
                "Cannot read an empty box: write a number such as 30.1"},
        MarkRow{"blanksAlone", loss, "  ", K::CannotRead,
                "Cannot read an empty box: write a number such as 30.1"},
        // The pattern is no answer of the question.
        MarkRow{"patternThatWouldBeRight", bmi, "", K::CannotRead,
                "Cannot read an empty box: write a number such as 12.5"},
        MarkRow{"text", loss, "about two", K::CannotRead, notANumber},
        MarkRow{"notANumber", loss, "NaN", K::CannotRead, notANumber},
        MarkRow{"infinity", loss, "inf", K::CannotRead, notANumber},
        MarkRow{"exponent", deficit, "0.509e3", K::CannotRead, notANumber},
        MarkRow{"fraction", loss, "5/2", K::CannotRead, notANumber},
        MarkRow{"sum", loss, "2+0.48", K::CannotRead, notANumber},
        MarkRow{"product", volume, "28 x 20", K::CannotRead, notANumber},
        MarkRow{"twoPoints", loss, "2.4.8", K::CannotRead, notANumber},
        MarkRow{"pointAndComma", deficit, "0,509.0", K::CannotRead, notANumber},
        MarkRow{"commaGroupingThousands", total, "7,280", K::Right, ""},
        MarkRow{"commaGroupingWithAUnit", total, "7,280 kJ", K::Right, ""},
        MarkRow{"pointGroupingThousands", total, "7.280", K::Right, ""},
        MarkRow{"decimalCommaOfTheOtherUnit", total, "7,28 MJ", K::Right, ""},
        MarkRow{"decimalCommaInTheOtherUnit", total, "7,28", K::RightBut,
                "Right, but in MJ: the question asks for kJ"},
        MarkRow{"blankGroupingThousands", total, "7 280", K::Right, ""},
        MarkRow{"noBreakSpaceGroupingThousands", total, "7\u00a0280", K::Right, ""},
        MarkRow{"narrowNoBreakSpaceGroupingThousands", total, "7\u202f280", K::Right, ""},
        MarkRow{"pointsGroupingAndDecimalComma", grouped, "1.234,5", K::Right, ""},
        MarkRow{"commasGroupingAndDecimalPoint", grouped, "1,234.5", K::Right, ""},
        MarkRow{"blankGroupingAWrongNumber", volume, "5 600", K::NotRight, notRight},
        MarkRow{"blankGroupOfTwo", volume, "5 60", K::CannotRead, notANumber},
        MarkRow{"minusSign", change, "\u22120.16", K::Right, ""},
        MarkRow{"minusSignOfAWrongNumber", loss, "\u22122.48", K::NotRight, notRight},
        MarkRow{"leadingPlus", loss, "+2.48", K::Right, ""},
        MarkRow{"fullStopAfterTheUnit", loss, "2.4 kg.", K::Right, ""},
        MarkRow{"fullStopAfterTheNumber", loss, "2.48.", K::Right, ""},
        MarkRow{"wordsAfterTheUnit", loss, "2.4 kg in a week", K::Right, ""},
        MarkRow{"lessAWeek", change, "-0.16 kg less a week", K::Right, ""},
        MarkRow{"perWeekInWords", loss, "2.48 kg per week", K::Right, ""},
        MarkRow{"unknownWordsAfterTheUnit", loss, "2.4 kg in a fortnight", K::CannotRead,
                "Cannot read the unit: write kg or g after the number, or no unit"},
        MarkRow{"bodyMassIndexPerMetreSquared", bmi, "30.1 kg m-2", K::Right, ""},
        MarkRow{"bodyMassIndexSlashMetresTwo", bmi, "30.1 kg/m2", K::Right, ""},
        MarkRow{"cubicCentimetres", volume, "560 cc", K::Right, ""},
        MarkRow{"millilitresInSmallLetters", volume, "560 ml", K::Right, ""},
        MarkRow{"megajoulesADayShort", deficit, "0.5097 MJ/d", K::Right, ""},
        MarkRow{"kilojoulesPerDayInWords", deficit, "509 kJ per day", K::Right, ""},
        // 121.8 x 4.184 = 509.61 kJ, 122 x 4.184 = 510.45; the band's top is 509.7 x 1.02 =
        // 519.894 kJ, which 124.25 kcal (519.862) is under and 124.3 (520.07) over. 7278 kcal is
        // 30451 kJ, 30.45 MJ.
        MarkRow{"kilocaloriesADay", deficit, "121.8 kcal/day", K::RightBut, inKcal},
        MarkRow{"kilocaloriesCapitalised", deficit, "122 Kcal", K::RightBut, inKcal},
        MarkRow{"kilocaloriesPerDayInWords", deficit, "122 kcal per day", K::RightBut, inKcal},
        MarkRow{"kilocaloriesADayShort", deficit, "122 kcal/d", K::RightBut, inKcal},
        MarkRow{"foodLabelCalories", deficit, "122 Cal", K::RightBut, inKcal},
        MarkRow{"smallCalories", deficit, "122 cal", K::CannotRead,
                "Cannot read the unit: write kJ or MJ after the number, or no unit"},
        MarkRow{"kilocaloriesWithoutAUnit", deficit, "122", K::RightBut, inKcal},
        MarkRow{"kilocaloriesAtTheBandsTop", deficit, "124.25 kcal", K::RightBut, inKcal},
        MarkRow{"kilocaloriesAboveTheBand", deficit, "124.3 kcal", K::NotRight, notRight},
        MarkRow{"kilocaloriesOfAQuestionInMegajoules", yield, "7278 kcal/kg", K::RightBut,
                "Right, but in kcal: the question asks for MJ"},
        MarkRow{"kilojoulesWrittenAsKilocalories", deficit, "509 kcal", K::RightBut,
                "Right, but in kJ, not kcal"},
        MarkRow{"kilocaloriesOfAMass", loss, "2.48 kcal", K::CannotRead,
                "Cannot read the unit: write kg or g after the number, or no unit"},
        // Where the question names no unit, a number without one is right in any of its units.
        MarkRow{"noUnitNamedTheWorkedAnswersUnit", unnamedTotal, "7280", K::Right, ""},
        MarkRow{"noUnitNamedReadAsTheOtherUnit", unnamedTotal, "7.28", K::Right,
                "Right, read as MJ"},
        MarkRow{"noUnitNamedReadAsKilocalories", unnamedTotal, "1740", K::Right,
                "Right, read as kcal"}, // 1740 x 4.184 = 7280.16
        MarkRow{"noUnitNamedKilocaloriesWritten", unnamedTotal, "1740 kcal", K::Right, ""},
        MarkRow{"noUnitNamedTheWrongUnitWritten", unnamedTotal, "7280 MJ", K::RightBut,
                "Right, but in kJ, not MJ"},
        MarkRow{"noUnitNamedRightInNone", unnamedTotal, "8", K::NotRight, notRight},
        MarkRow{"noUnitNamedReadAsGrams", unnamedLoss, "2480", K::Right, "Right, read as g"},
        MarkRow{"negative", loss, "-2.48", K::NotRight, notRight},
        MarkRow{"huge", loss, "1" + std::string(400, '0'), K::NotRight, notRight},
        MarkRow{"longButRight", loss, "2.48" + std::string(400, '0') + "1", K::Right, ""}),
    testkit::rowName);

struct RangeRow {
    const char* name;
    const ExpectedResult& expected;
    const char* range;
};

class Accepted : public testing::TestWithParam<RangeRow>
{
};

// A teacher reads the same rule: around each value the wider of 2 % and half a unit of the shown
// digit, the ends given to one decimal more and rounded outwards, and with more where that end
// would read as a number at the shown digits that marking refuses.
TEST_P(Accepted, RangeIsWhatMarkingTakes)
{
    EXPECT_EQ(acceptedRange(GetParam().expected), GetParam().range);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Accepted,
    testing::Values(RangeRow{"shownValueBelowTolerance", loss, "2.35 to 2.54 kg"},
                    RangeRow{"shownValueAboveTolerance", ratio, "1.03 to 1.15"},
                    RangeRow{"rateADay", deficit, "498.8 to 519.9 kJ/day"},
                    RangeRow{"exactShown", yield, "29.841 to 31.059 MJ"},
                    RangeRow{"shownAboveTheExactBand", aboveBand, "2.25 to 2.45"},
                    // 30.0 would read as the 30 that marking refuses.
                    RangeRow{"endThatWouldReadAsARefusedAnswer", glucose, "28.4 to 29.99 g/day"}),
    testkit::rowName);

TEST(Accepted, LinesNameEachResultOfAQuestionThatAsksForTwo)
{
    EXPECT_EQ(acceptedLines({loss}),
              (PrintLines{{columnStop(5), text("Accepted: 2.35 to 2.54 kg")}}));
    ExpectedResult total = volume;
    total.name = "total";
    ExpectedResult daily = deficit;
    daily.name = "deficit per day";
    EXPECT_EQ(acceptedLines({total, daily}),
              (PrintLines{{columnStop(5), text("Accepted for the total: 548.8 to 571.2 mL")},
                          {columnStop(5),
                           text("Accepted for the deficit per day: 498.8 to 519.9 kJ/day")}}));
}

// Three questions in a chain, as a respirometer's rate, a deficit against a predicted 4.00 MJ and
// the glucose that covers it. The oxygen is printed as 9.2 where the worked answer computes with
// 9.27; its rate shows 4.45.
ExpectedResult rateFromOxygen()
{
    return {.exact = 4.4496,
            .shown = "4.45",
            .units = {Unit::MJ, Unit::KJ},
            .per = Per::Day,
            .workings = {{[](const std::vector<double>& v) { return ((v[0] * 20) * 24) / 1000; },
                          {Input{.shown = 9.2, .exact = 9.27}}}}};
}

ExpectedResult deficitFromRate()
{
    return {.exact = 449.6,
            .shown = "449",
            .units = {Unit::KJ, Unit::MJ},
            .per = Per::Day,
            .workings = {{[](const std::vector<double>& v) { return (v[0] - v[1]) * 1000; },
                          {earlier(1, 1, {rateFromOxygen()}), Input{.shown = 4, .exact = 4}}}}};
}

ExpectedResult glucoseFromDeficit()
{
    return {.exact = 28.1,
            .shown = "28",
            .units = {Unit::G, Unit::Kg},
            .per = Per::Day,
            .workings = {{[](const std::vector<double>& v) { return v[0] / 16; },
                          {earlier(2, 1, {deficitFromRate()})}}}};
}

// 9.2 x 480 / 1000 = 4.416 and 416 kJ a day from the oxygen as printed; 4.4496 and 449.6 from
// the oxygen behind it; 4.45 and 450 from the worked answer's rate. Bands of 2 %: 416 gives
// 407.68 to 424.32, 449.6 gives 440.608 to 458.592, 450 gives 441 to 459, 449 gives 440.02 to
// 457.98. At one decimal, 440.02 would be 440, which a teacher would take and marking does not.
TEST(Accepted, RangesOfTheDataAsPrintedAndBehindAndTheFollowThrough)
{
    EXPECT_EQ(acceptedRange(deficitFromRate()), "407.6 to 424.4 or 440.02 to 459 kJ/day");
    EXPECT_EQ(acceptedLines({deficitFromRate()}),
              (PrintLines{
                  {columnStop(5), text("Accepted: 407.6 to 424.4 or 440.02 to 459 kJ/day")},
                  {columnStop(5), text("Accepted also: follow-through from the student's answer to "
                                       "question 1")}}));
}

struct FollowRow {
    const char* name;
    // Answers typed at questions 1 and 2 before question 3's, in order; an empty one is not
    // typed.
    std::vector<std::pair<int, std::string>> before;
    int k;
    std::string answer;
    std::string text;
};

class FollowThrough : public testing::TestWithParam<FollowRow>
{
};

TEST_P(FollowThrough, TakesTheStudentsOwnPlausibleEarlierAnswers)
{
    const FollowRow& row = GetParam();
    CaseChecks checks({{rateFromOxygen()}, {deficitFromRate()}, {glucoseFromDeficit()}});
    for (const auto& [k, typed] : row.before)
        checks.check(k, 1, typed);
    EXPECT_EQ(checks.check(row.k, 1, row.answer)->text, row.text);
    EXPECT_EQ(checks.rightFirstTime(row.k), row.text.starts_with("Right"))
        << "a follow-through counts as right at the first check";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FollowThrough,
    testing::Values(
        FollowRow{"dataAsPrinted", {}, 2, "416", "Right"},
        FollowRow{"dataAsPrintedChained", {}, 3, "26", "Right"}, // 416 / 16
        FollowRow{"noEarlierAnswer", {}, 2, "600", notRight},
        // 4.6 is 3 % above the worked answer's rate: (4.6 - 4) x 1000.
        FollowRow{"fromASlip", {{1, "4.6"}}, 2, "600", "Right, from your answer to question 1"},
        FollowRow{"fromASlipInTheOtherUnit",
                  {{1, "4600 kJ"}},
                  2,
                  "600",
                  "Right, from your answer to question 1"},
        // 1100 x 4.184 = 4602.4 kJ, 4.6024 MJ: (4.6024 - 4) x 1000 = 602.4.
        FollowRow{"fromASlipInKilocalories",
                  {{1, "1100 kcal/day"}},
                  2,
                  "602",
                  "Right, from your answer to question 1"},
        FollowRow{"fromTheLatestAnswer",
                  {{1, "4.6"}, {1, "4.7"}},
                  2,
                  "700",
                  "Right, from your answer to question 1"},
        FollowRow{"notFromAnEarlierOne", {{1, "4.6"}, {1, "4.7"}}, 2, "600", notRight},
        FollowRow{"notFromAnUnreadableOne",
                  {{1, "4.6"}, {1, "abc"}},
                  2,
                  "600",
                  "Right, from your answer to question 1"},
        // 600 is a third above 450, but it is what 4.6 gives: plausible, so carried on.
        FollowRow{"chainedSlip",
                  {{1, "4.6"}, {2, "600"}},
                  3,
                  "37.5",
                  "Right, from your answer to question 2"},
        FollowRow{"slipThroughAnUnansweredQuestion",
                  {{1, "4.6"}},
                  3,
                  "37.5",
                  "Right, from your answer to question 1"},
        FollowRow{"rightEarlierAnswerSaysNothing", {{1, "4.416"}}, 2, "416", "Right"},
        // Guesses: 0 and 1 lie more than a quarter from every value a careful student reaches.
        FollowRow{"guessNought", {{1, "0"}}, 2, "-4000", notRight},
        FollowRow{"guessOne", {{2, "1"}}, 3, "0.0625", notRight},
        FollowRow{"beyondAQuarter", {{1, "5.6"}}, 2, "1600", notRight},
        FollowRow{
            "withinAQuarter", {{1, "5.5"}}, 2, "1500", "Right, from your answer to question 1"}),
    testkit::rowName);

// The rate of question 1 times the deficit of question 2: a result that follows through from two
// questions at once. 5.5 x 350 = 1925 is reached from both answers and from neither alone (4.45
// x 350 = 1557.5, 5.5 x 416 = 2288).
ExpectedResult productOfRateAndDeficit()
{
    return {
        .exact = 2000.5,
        .shown = "2000",
        .units = {Unit::KJ, Unit::MJ},
        .workings = {{[](const std::vector<double>& v) { return v[0] * v[1]; },
                      {earlier(1, 1, {rateFromOxygen()}), earlier(2, 1, {deficitFromRate()})}}}};
}

const ExpectedResult deficitAfterRate = deficitFromRate();
const ExpectedResult unnamedDeficitAfterRate = [] {
    ExpectedResult named = deficitFromRate();
    named.unitNamed = false;
    return named;
}();
const ExpectedResult productOfTwo = productOfRateAndDeficit();

struct PartsRow {
    const char* name;
    const ExpectedResult& expected;
    EarlierAnswers earlier;
    std::string answer;
    Verdict parts; // its line aside
    std::string line;
};

class VerdictParts : public testing::TestWithParam<PartsRow>
{
};

// What a verdict is made of, from which a face words it for its own reader (a teacher's "right
// but in MJ") without taking the student's line apart.
TEST_P(VerdictParts, AreWhatItsLineSays)
{
    const PartsRow& row = GetParam();
    const Verdict made = markAnswer(row.answer, row.expected, row.earlier);
    EXPECT_EQ(made.text, row.line);
    Verdict expected = row.parts;
    expected.text = made.text;
    EXPECT_EQ(made, expected) << made.text;
}

using Why = Verdict::Unreadable;

INSTANTIATE_TEST_SUITE_P(
    Table, VerdictParts,
    testing::Values(
        PartsRow{"right", loss, {}, "2.4", {.kind = K::Right, .asked = Unit::Kg}, "Right"},
        PartsRow{"rightInAnotherUnitItTakes",
                 loss,
                 {},
                 "2400 g",
                 {.kind = K::Right, .asked = Unit::Kg},
                 "Right"},
        PartsRow{"notRight", loss, {}, "3", {.kind = K::NotRight, .asked = Unit::Kg}, notRight},
        // 122 kcal is 510.4 kJ.
        PartsRow{"inKilocalories",
                 deficit,
                 {},
                 "122 kcal/day",
                 {.kind = K::RightBut, .rightIn = Unit::Kcal, .asked = Unit::KJ},
                 inKcal},
        PartsRow{"inTheOtherUnitWithoutOne",
                 total,
                 {},
                 "7.28",
                 {.kind = K::RightBut, .rightIn = Unit::MJ, .asked = Unit::KJ},
                 "Right, but in MJ: the question asks for kJ"},
        PartsRow{"inTheOtherUnitThanTheOneWritten",
                 total,
                 {},
                 "7.28 kJ",
                 {.kind = K::RightBut, .rightIn = Unit::MJ, .written = Unit::KJ, .asked = Unit::KJ},
                 "Right, but in MJ, not kJ"},
        PartsRow{"readAsTheOtherUnit",
                 unnamedTotal,
                 {},
                 "7.28",
                 {.kind = K::Right, .rightIn = Unit::MJ, .asked = Unit::KJ},
                 "Right, read as MJ"},
        PartsRow{"fromAnEarlierAnswer",
                 deficitAfterRate,
                 {{{1, 1}, 4.6}},
                 "600",
                 {.kind = K::Right, .followThrough = true, .asked = Unit::KJ, .followedFrom = {1}},
                 "Right, from your answer to question 1"},
        // (4.6 - 4) x 1000 = 600 kJ, 0.6 MJ: the progress counts it right from the own answer.
        PartsRow{"readAsTheOtherUnitFromAnEarlierAnswer",
                 unnamedDeficitAfterRate,
                 {{{1, 1}, 4.6}},
                 "0.6",
                 {.kind = K::Right,
                  .followThrough = true,
                  .rightIn = Unit::MJ,
                  .asked = Unit::KJ,
                  .followedFrom = {1}},
                 "Right, read as MJ, from your answer to question 1"},
        PartsRow{
            "fromTwoEarlierAnswers",
            productOfTwo,
            {{{1, 1}, 5.5}, {{2, 1}, 350}},
            "1925",
            {.kind = K::Right, .followThrough = true, .asked = Unit::KJ, .followedFrom = {1, 2}},
            "Right, from your answers to questions 1 and 2"},
        PartsRow{"emptyBox",
                 loss,
                 {},
                 "\u00a0",
                 {.kind = K::CannotRead, .unreadable = Why::EmptyBox},
                 "Cannot read an empty box: write a number such as 30.1"},
        PartsRow{"noNumber",
                 loss,
                 {},
                 "abc",
                 {.kind = K::CannotRead, .unreadable = Why::NotANumber},
                 notANumber},
        PartsRow{"somethingAfterANumberWithoutUnit",
                 ratio,
                 {},
                 "1.1 kg",
                 {.kind = K::CannotRead, .unreadable = Why::AfterTheNumber},
                 "Cannot read what follows the number: write the number alone, such as 30.1"},
        PartsRow{"unknownUnit",
                 loss,
                 {},
                 "2.4 stone",
                 {.kind = K::CannotRead, .unreadable = Why::Unit},
                 "Cannot read the unit: write kg or g after the number, or no unit"}),
    testkit::rowName);

struct DecimalCommaRow {
    const char* name;
    const ExpectedResult& expected;
    std::string answer;
    std::string eitherMark; // the verdict where a comma may also group thousands
    std::string commaMark;  // where the comma is the decimal mark alone
};

class DecimalComma : public testing::TestWithParam<DecimalCommaRow>
{
};

// A file saved with semicolons or tabs writes the decimal comma: there a comma groups nothing.
TEST_P(DecimalComma, IsTheOnlyReadingOfACommaWhereTheFileUsesIt)
{
    const DecimalCommaRow& row = GetParam();
    EXPECT_EQ(CaseChecks({{row.expected}}).check(1, 1, row.answer)->text, row.eitherMark);
    EXPECT_EQ(CaseChecks({{row.expected}}).check(1, 1, row.answer, DecimalMark::Comma)->text,
              row.commaMark);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecimalComma,
    testing::Values(DecimalCommaRow{"decimal", loss, "2,4", "Right", "Right"},
                    // 7.28 kJ is the 7280 kJ asked for, in MJ.
                    DecimalCommaRow{"thousandsOrDecimal", total, "7,280", "Right",
                                    "Right, but in MJ: the question asks for kJ"},
                    DecimalCommaRow{"groupedByPoints", grouped, "1.234,5", "Right", "Right"},
                    DecimalCommaRow{"groupedByCommas", grouped, "1,234.5", "Right", notANumber},
                    DecimalCommaRow{"commasGroupingThousands", total, "7,280,000", notRight,
                                    notANumber}),
    testkit::rowName);

TEST(CaseChecks, RefusesAShownValueThatIsNoNumber)
{
    ExpectedResult broken = loss;
    broken.shown = "2.4 kg";
    EXPECT_THROW(CaseChecks({{broken}}), std::invalid_argument);
}

// A student's road through three questions, the second asking for two results.
TEST(CaseChecks, KeepEachQuestionsFirstReadableCheckUntilItsAnswerIsSeen)
{
    CaseChecks checks({{loss}, {deficit, volume}, {yield}});
    EXPECT_EQ(checks.resultCount(2), 2);

    // Wrong, then right: checked, not right first time.
    EXPECT_EQ(checks.check(1, 1, "3")->kind, K::NotRight);
    EXPECT_EQ(checks.check(1, 1, "2.48")->kind, K::Right);
    checks.answerSeen(1);
    EXPECT_FALSE(checks.takesAnswers(1));
    EXPECT_EQ(checks.check(1, 1, "2.48"), std::nullopt);

    // A box that could not be read has not been checked; right but for the unit counts.
    EXPECT_EQ(checks.check(2, 1, "509 kj x")->kind, K::CannotRead);
    EXPECT_FALSE(checks.checked(2));
    EXPECT_EQ(checks.check(2, 1, "0.509")->kind, K::RightBut);
    EXPECT_TRUE(checks.checked(2));
    EXPECT_FALSE(checks.rightFirstTime(2)) << "the second box is still empty";
    EXPECT_EQ(checks.check(2, 2, "560")->kind, K::Right);
    EXPECT_EQ(checks.check(2, 2, "900")->kind, K::NotRight);
    checks.answerSeen(2);

    // The third answer seen unchecked.
    checks.answerSeen(3);
    EXPECT_EQ(checks.check(3, 1, "30.45"), std::nullopt);

    EXPECT_TRUE(checks.checked(1));
    EXPECT_FALSE(checks.rightFirstTime(1));
    EXPECT_TRUE(checks.rightFirstTime(2));
    EXPECT_FALSE(checks.checked(3));
    EXPECT_EQ(checks.checkedCount(), 2);
    EXPECT_EQ(checks.rightFirstTimeCount(), 1);
    EXPECT_EQ(checks.summary(),
              "Right at the first check: 2. Not right: 1. Seen without a check: 3.");

    EXPECT_THROW(checks.check(4, 1, "1"), std::out_of_range);
    EXPECT_THROW(checks.check(2, 3, "1"), std::out_of_range);
    EXPECT_THROW(checks.answerSeen(0), std::out_of_range);
}

struct SummaryRow {
    const char* name;
    // One letter a question: R right at the first check, U right but in the other unit, W not
    // right at the first check, C only ever unreadable, - seen without a check, . neither checked
    // nor seen (a case ended early).
    const char* checks;
    const char* line;
};

class Summary : public testing::TestWithParam<SummaryRow>
{
};

TEST_P(Summary, NamesTheQuestionsOfEachKind)
{
    const std::string road = GetParam().checks;
    CaseChecks checks(std::vector<std::vector<ExpectedResult>>(road.size(), {volume}));
    for (std::size_t i = 0; i < road.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const char c = road[i];
        if (c == 'R' || c == 'U' || c == 'W') {
            checks.check(k, 1, c == 'R' ? "560" : c == 'U' ? "0.56" : "1");
            checks.check(k, 1, "560"); // a later right answer changes nothing
        }
        if (c == 'C')
            checks.check(k, 1, "five hundred");
        if (c != '.')
            checks.answerSeen(k);
    }
    EXPECT_EQ(checks.summary(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Summary,
    testing::Values(
        SummaryRow{"nothingChecked", "---", ""}, SummaryRow{"nothingReadable", "C-C", ""},
        SummaryRow{"oneRight", "R--",
                   "Right at the first check: 1. Seen without a check: 2 and 3."},
        SummaryRow{"oneWrong", "-W-", "Not right: 2. Seen without a check: 1 and 3."},
        SummaryRow{"noneRight", "WW-", "Not right: 1 and 2. Seen without a check: 3."},
        SummaryRow{"someRight", "RWR", "Right at the first check: 1 and 3. Not right: 2."},
        SummaryRow{"allRight", "RRR", "Right at the first check: 1, 2 and 3."},
        SummaryRow{"theOtherUnitCountsAsTheScoreDoes", "RUW",
                   "Right at the first check: 1 and 2. Not right: 3."},
        SummaryRow{"unreadableIsSeenWithoutACheck", "RC",
                   "Right at the first check: 1. Seen "
                   "without a check: 2."},
        SummaryRow{"aMixedCase", "RRRWRU-R",
                   "Right at the first check: 1, 2, 3, 5, 6 and 8. Not right: 4. Seen without a "
                   "check: 7."},
        SummaryRow{"endedEarly", "RW-C..",
                   "Right at the first check: 1. Not right: 2. Seen without a check: 3 and 4. Not "
                   "answered: 5 and 6."},
        SummaryRow{"theOnlyQuestion", "W", "Not right: 1."}),
    testkit::rowName);

} // namespace
