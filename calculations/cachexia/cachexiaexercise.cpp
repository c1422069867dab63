/*
 * Builds a six-step exercise on energy balance, with its texts and expected results taken from one
 * drawn CachexiaCase. Each step joins a question, a worked answer and the results that an answer
 * is marked against, and the step table puts them in order beside the function that draws the case
 * and the opening statement. From step 4 on, a step's expected results contain those of the step
 * before, so a student's own earlier answer can stand in for the case's value. In steps 2 and 4 to
 * 6 the exact values are the arithmetic before its floor, and the shown ones are the floored
 * fields.
 */
#include "cachexiaexercise.h"
#include "cachexiacase.h"
#include "cachexiatexts.h"
#include "marking/expectedresult.h"
#include "stepscript.h"

#include <array>
#include <utility>

namespace
{

using namespace cachexiatexts;

PrintLines statement(const CachexiaCase& c, const Language& language)
{
    const Subject<double>& s = c.subject;
    const Person person = sexOf(s.sex);
    return {
        at(5, say(Statement{.person = person, .age = s.age, .weight = s.weight, .height = s.height},
                  language)),
        at(5, say(WeightLost{.person = person, .lost = c.weightlost}, language)),
    };
}

PrintLines question1(const CachexiaCase& c, const Language& language)
{
    return {
        {},
        bmiQuestion(1, sexOf(c.subject.sex), language),
    };
}

PrintLines answer1(const CachexiaCase& c, const Language& language)
{
    return {{}, bmiWorking(c.subject, language)};
}

std::vector<ExpectedResult> expected1(const CachexiaCase& c)
{
    return bmiExpected(c.subject);
}

// The question's number stands on the last line, after three lines of data that it needs; the
// empty entries set the groups apart.
PrintLines question2(const CachexiaCase& c, const Language& language)
{
    const Person person = sexOf(c.subject.sex);
    return {
        {},
        at(5, say(Skinfold{.person = person}, language)),
        at(5, say(MuscleWastage{.person = person}, language)),
        at(5, say(MuscleComposition{}, language)),
        {},
        numbered(2, language, say(Question2{.person = person}, language)),
    };
}

// The day's share is worked from the whole total, as the case does it: 2.01 kg gives 8040 kJ, and
// 8040 / 28 = 287.14 is shown as 287.
PrintLines answer2(const CachexiaCase& c, const Language& language)
{
    return {
        at(5, say(MuscleContents{}, language)),
        at(10, say(MuscleProteinEnergy{}, language)),
        at(10, say(MuscleFatEnergy{}, language)),
        at(10, say(MuscleEnergy{}, language)),
        {},
        at(5, say(TotalWeightLoss{.lost = c.weightlost}, language)),
        at(5, say(TotalDeficit{.lost = c.weightlost, .total = c.totaldeficit}, language)),
        at(5, say(DailyDeficit{.total = c.totaldeficit, .daily = c.dailydeficit}, language)),
    };
}

// Two results: the deficit over the four weeks and its average a day, in kJ as the answer has them.
// The question names no unit.
std::vector<ExpectedResult> expected2(const CachexiaCase& c)
{
    // Named because it is used twice: as the first result and, inside earlier below, as the source
    // of the second. Its exact value is in the first unit listed, kJ. The lambda repeats the 4000
    // of muscleEnergy, so the two must change together.
    const ExpectedResult total{
        .name = "total energy deficit",
        .exact = muscleEnergy(c.weightlost),
        .shown = shownText(c.totaldeficit),
        .units = {Unit::KJ, Unit::MJ},
        .workings = {{[](const std::vector<double>& v) { return v[0] * 4000; },
                      {datum(c.weightlost)}}},
        .unitNamed = false};
    // The order fixes the box numbers: earlier(2, 1, ...) points at question 2, box 1, which is
    // total. The exact value divides the floored total, while the working divides whatever value
    // it is handed for that box.
    return {
        total,
        {.name = "average deficit per day",
         .exact = dayShare(c.totaldeficit),
         .shown = shownText(c.dailydeficit),
         .units = {Unit::KJ, Unit::MJ},
         .per = Per::Day,
         .workings = {{[](const std::vector<double>& v) { return v[0] / 28; },
                       {earlier(2, 1, {total})}}},
         .unitNamed = false},
    };
}

PrintLines question3(const CachexiaCase& c, const Language& language)
{
    return respirometerQuestion(3, sexOf(c.subject.sex), c.oxygen, language);
}

// At 4.96 MJ a day the oxygen is 10.3 L per hour, but 10.3 x 20 x 24 / 1000 comes back as 4.944,
// so both stored values are passed.
PrintLines answer3(const CachexiaCase& c, const Language& language)
{
    // The stored rate, not one worked back from the truncated oxygen.
    return {respirometerWorking(c.oxygen, c.measuredbmr, language)};
}

std::vector<ExpectedResult> expected3(const CachexiaCase& c)
{
    return respirometerExpected(c.oxygen, c.measuredbmr);
}

PrintLines question4(const CachexiaCase& c, const Language& language)
{
    const Person person = sexOf(c.subject.sex);
    return {
        {},
        at(5, say(ExpectedRate{.person = person, .bmr = c.subject.bmr}, language)),
        {},
        numbered(4, language, say(Question4{.person = person}, language)),
    };
}

// The stored deficit is passed because the printed rates may not give it: 4.96 and 4.45 differ by
// 510 kJ on paper, while the floored difference of the doubles is 509.
PrintLines answer4(const CachexiaCase& c, const Language& language)
{
    return {
        at(5, say(DeficitNow{.measured = c.measuredbmr, .bmr = c.subject.bmr, .deficit = c.deficit},
                  language)),
    };
}

// The question names no unit and follows two rates in MJ; the answer is in kJ, and either is
// right, written or not.
std::vector<ExpectedResult> expected4(const CachexiaCase& c)
{
    // The inputs stand in the order the lambda reads them: v[0] is the rate from question 3 and
    // v[1] the predicted rate, and swapping them would turn the sign. A rate of 5.0208 against
    // 4.45 gives 570.8 kJ.
    return {{.exact = deficitNow(c.measuredbmr, c.subject.bmr),
             .shown = shownText(c.deficit),
             .units = {Unit::KJ, Unit::MJ},
             .per = Per::Day,
             .workings = {{[](const std::vector<double>& v) { return (v[0] - v[1]) * 1000; },
                           {earlier(3, 1, expected3(c)), datum(c.subject.bmr)}}},
             .unitNamed = false}};
}

// The case is unnamed because the text needs none of its values; the parameter stays so that the
// function fits its row in steps.
PrintLines question5(const CachexiaCase&, const Language& language)
{
    return {
        {},
        numbered(5, language, say(Question5{}, language)),
        at(5, say(GlucoseYield{}, language)),
    };
}

PrintLines answer5(const CachexiaCase& c, const Language& language)
{
    return {
        at(5, say(GlucoseWorking{.deficit = c.deficit, .glucose = c.glucose}, language)),
    };
}

// Grams, daily; the question names no unit.
std::vector<ExpectedResult> expected5(const CachexiaCase& c)
{
    // Works from the whole deficit: 509 / 16 = 31.8125, shown as 31. Calling expected4 brings its
    // own link to question 3 along, so the chain reaches back to the measured rate.
    return {{.exact = glucoseFor(c.deficit),
             .shown = shownText(c.glucose),
             .units = {Unit::G, Unit::Kg},
             .per = Per::Day,
             .workings = {{[](const std::vector<double>& v) { return v[0] / 16; },
                           {earlier(4, 1, expected4(c))}}},
             .unitNamed = false}};
}

PrintLines question6(const CachexiaCase&, const Language& language)
{
    return {
        {},
        numbered(6, language, say(Question6{}, language)),
    };
}

PrintLines answer6(const CachexiaCase& c, const Language& language)
{
    return {
        at(5, say(SolutionStrength{}, language)),
        at(5, say(SolutionWorking{.glucose = c.glucose, .volume = c.volume}, language)),
    };
}

// Millilitres of the solution that carries the day's glucose; the question names no unit.
std::vector<ExpectedResult> expected6(const CachexiaCase& c)
{
    // A volume with no per, unlike the glucose it comes from: 31 g gives 1000 x 31 / 50 = 620 mL,
    // or 0.62 in the second unit.
    return {{.exact = solutionFor(c.glucose),
             .shown = shownText(c.volume),
             .units = {Unit::ML, Unit::L},
             .workings = {{[](const std::vector<double>& v) { return (1000 * v[0]) / 50; },
                           {earlier(5, 1, expected5(c))}}},
             .unitNamed = false}};
}

// Row order is question order. The question numbers passed to numbered, earlier and
// respirometerQuestion are written out by hand, so moving a row means changing them too, and
// adding one means raising the array's size.
constexpr std::array<Step<CachexiaCase>, 6> steps{{
    {question1, answer1, expected1},
    {question2, answer2, expected2},
    {question3, answer3, expected3},
    {question4, answer4, expected4},
    {question5, answer5, expected5},
    {question6, answer6, expected6},
}};

constexpr StepTable<CachexiaCase> table{drawCachexiaCase, statement, steps};

} // namespace

Exercise cachexiaExercise()
{
    // Rectangles read left, top, width, height, as end shows beside the button fields. With six
    // steps at a pitch of 1200, the last two buttons start at 7800 and 8400, and 8400 + 495 = 8895
    // stays above end at 10440. A seventh pair would still fit, ending at 10095; an eighth would
    // run into end.
    WindowLayout layout;
    layout.captionPrefix = "Cancer cachexia calculation: ";
    layout.questionPane = {120, 120, 12375, 8895};
    layout.answerPane = {120, 9000, 12375, 2415};
    layout.picture = {12720, 120, 2415, 1455};
    layout.backdrop = {0, 0, 15360, 11520};
    layout.buttonLeft = 13080;
    layout.buttonWidth = 1815;
    layout.buttonHeight = 495;
    layout.firstSeeTop = 1800;
    layout.firstHideTop = 2400;
    layout.stepPitch = 1200;
    layout.end = {13080, 10440, 1815, 495};
    return {"cachexia", scriptMaker(table), layout};
}
