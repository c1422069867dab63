#include "cachexiaexercise.h"
#include "cachexiacase.h"
#include "marking/expectedresult.h"
#include "stepscript.h"

#include <array>
#include <utility>

namespace
{

PrintLines statement(const CachexiaCase& c)
{
    const Subject<double>& s = c.subject;
    return {
        {columnStop(5), text("The patient is a"), number(s.age), text("year old "),
         text(s.words.noun), text(" with advanced cancer. "), text(s.words.He), text(" weighs"),
         number(s.weight), text(" kg and is"), number(s.height), text(" cm tall.")},
        {columnStop(5), text(s.words.He), text(" has lost "), number(c.weightlost),
         text(" kg over the last four weeks")},
    };
}

PrintLines question1(const CachexiaCase& c)
{
    const Subject<double>& s = c.subject;
    return {
        {},
        {text("1)"), columnStop(5), text("What is "), text(s.words.his), text(" body mass index?")},
    };
}

PrintLines answer1(const CachexiaCase& c)
{
    return {{}, bmiWorking(c.subject)};
}

std::vector<ExpectedResult> expected1(const CachexiaCase& c)
{
    return bmiExpected(c.subject);
}

PrintLines question2(const CachexiaCase& c)
{
    const PronounSet& w = c.subject.words;
    return {
        {},
        {columnStop(5), text(w.He),
         text(" has mean skinfold thickness of 1.9 mm, suggesting that "), text(w.he),
         text(" has negligible reserves of adipose tissue,")},
        {columnStop(5), text("and "), text(w.he),
         text(" shows considerable muscle wastage, so we can assume most of "), text(w.his),
         text(" weight loss is muscle.")},
        {columnStop(5), text("The composition of muscle is 79% water, 17% protein (at 17 kJ "
                             "/gram) and 3% fat (at 37 kJ /gram)")},
        {},
        {text("2)"), columnStop(5), text("What was "), text(w.his),
         text(" overall energy deficit over the last 4 weeks (total energy deficit and "
              "average /day)")},
    };
}

PrintLines answer2(const CachexiaCase& c)
{
    return {
        {columnStop(5), text("1 kg of muscle contains:")},
        {columnStop(10), text("170 g protein at 17 kJ / gram = 2890 kJ")},
        {columnStop(10), text("30 g fat at 37 kJ / gram = 1110 kJ")},
        {columnStop(10), text("Total = 4000 kJ = 4 MJ / kg muscle lost")},
        {},
        {columnStop(5), text("Total weight loss over 4 weeks = "), number(c.weightlost)},
        {columnStop(5), text("Energy deficit = "), number(c.weightlost), text(" x 4000 kJ = "),
         number(c.totaldeficit), text(" kJ")},
        {columnStop(5), text("Average daily energy deficit = "), number(c.totaldeficit),
         text(" / 28 = "), number(c.dailydeficit), text(" kJ / day")},
    };
}

// Two results: the deficit over the four weeks and its average a day, in kJ as the answer has them.
// The question names no unit.
std::vector<ExpectedResult> expected2(const CachexiaCase& c)
{
    const ExpectedResult total{
        .name = "total energy deficit",
        .exact = muscleEnergy(c.weightlost),
        .shown = shownText(c.totaldeficit),
        .units = {Unit::KJ, Unit::MJ},
        .workings = {{[](const std::vector<double>& v) { return v[0] * 4000; },
                      {datum(c.weightlost)}}},
        .unitNamed = false};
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

PrintLines question3(const CachexiaCase& c)
{
    return respirometerQuestion("3)", c.subject.words, c.oxygen);
}

PrintLines answer3(const CachexiaCase& c)
{
    // The stored rate, not one worked back from the truncated oxygen.
    return {respirometerWorking(c.oxygen, c.measuredbmr)};
}

std::vector<ExpectedResult> expected3(const CachexiaCase& c)
{
    return respirometerExpected(c.oxygen, c.measuredbmr);
}

PrintLines question4(const CachexiaCase& c)
{
    const PronounSet& w = c.subject.words;
    return {
        {},
        {columnStop(5), text("A "), text(w.noun),
         text(" of this age and body weight would be expected to have a BMR of "),
         number(c.subject.bmr), text(" MJ.")},
        {},
        {text("4)"), columnStop(5), text("What is "), text(w.his),
         text(" daily energy deficit now?")},
    };
}

PrintLines answer4(const CachexiaCase& c)
{
    return {
        {columnStop(5), text("Energy deficit = "), number(c.measuredbmr), text(" - "),
         number(c.subject.bmr), text(" = "), number(c.deficit), text("kJ /day")},
    };
}

// The question names no unit and follows two rates in MJ; the answer is in kJ, and either is
// right, written or not.
std::vector<ExpectedResult> expected4(const CachexiaCase& c)
{
    return {{.exact = deficitNow(c.measuredbmr, c.subject.bmr),
             .shown = shownText(c.deficit),
             .units = {Unit::KJ, Unit::MJ},
             .per = Per::Day,
             .workings = {{[](const std::vector<double>& v) { return (v[0] - v[1]) * 1000; },
                           {earlier(3, 1, expected3(c)), datum(c.subject.bmr)}}},
             .unitNamed = false}};
}

PrintLines question5(const CachexiaCase&)
{
    return {
        {},
        {text("5)"), columnStop(5),
         text("How much intravenous glucose would be required daily to restore energy "
              "balance and prevent further weight loss")},
        {columnStop(5), text("(the energy yield of glucose is 16 kJ /gram)")},
    };
}

PrintLines answer5(const CachexiaCase& c)
{
    return {
        {columnStop(5), number(c.deficit), text(" /16 kJ /g = "), number(c.glucose),
         text("grams of glucose")},
    };
}

// Grams, daily; the question names no unit.
std::vector<ExpectedResult> expected5(const CachexiaCase& c)
{
    return {{.exact = glucoseFor(c.deficit),
             .shown = shownText(c.glucose),
             .units = {Unit::G, Unit::Kg},
             .per = Per::Day,
             .workings = {{[](const std::vector<double>& v) { return v[0] / 16; },
                           {earlier(4, 1, expected4(c))}}},
             .unitNamed = false}};
}

PrintLines question6(const CachexiaCase&)
{
    return {
        {},
        {text("6)"), columnStop(5), text("What volume of 5% glucose solution will be required?")},
    };
}

PrintLines answer6(const CachexiaCase& c)
{
    return {
        {columnStop(5), text("A 5% solution = 50 grams /L")},
        {columnStop(5), number(c.glucose), text(" / 50 = "), number(c.volume), text(" mL")},
    };
}

// Millilitres of the solution that carries the day's glucose; the question names no unit.
std::vector<ExpectedResult> expected6(const CachexiaCase& c)
{
    return {{.exact = solutionFor(c.glucose),
             .shown = shownText(c.volume),
             .units = {Unit::ML, Unit::L},
             .workings = {{[](const std::vector<double>& v) { return (1000 * v[0]) / 50; },
                           {earlier(5, 1, expected5(c))}}},
             .unitNamed = false}};
}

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
