#include "exampleexercise.h"
#include "examplecase.h"
#include "marking/expectedresult.h"
#include "stepscript.h"

#include <array>

namespace
{

PrintLines statement(const ExampleCase& c)
{
    const Subject<float>& s = c.subject;
    return {
        {columnStop(5), text(s.words.title), text(" Walker is a"), number(s.age), text("year old "),
         text(s.words.noun), text(" who weighs"), number(s.weight), text(" kg and is"),
         number(s.height), text(" cm tall.")},
    };
}

PrintLines question1(const ExampleCase& c)
{
    return {
        {},
        {text("1)"), columnStop(5), text("What is "), text(c.subject.words.his),
         text(" body mass index?")},
    };
}

PrintLines answer1(const ExampleCase& c)
{
    return {bmiWorking(c.subject)};
}

// What each question asks for, beside its answer: the value as the case works it out before it is
// truncated, the number the answer shows, the unit the question asks for and others a student
// may fairly use.
std::vector<ExpectedResult> expected1(const ExampleCase& c)
{
    return bmiExpected(c.subject);
}

PrintLines question2(const ExampleCase& c)
{
    const PronounSet& w = c.subject.words;
    return {
        {},
        {columnStop(5), text(w.His), text(" BMR is"), number(c.subject.bmr), text("MJ /day.")},
        {},
        {text("2)"), columnStop(5), text("How much more energy does "), text(w.he),
         text(" spend a day walking for"), number(c.hours), text("hours at a PAR of 3?")},
    };
}

PrintLines answer2(const ExampleCase& c)
{
    return {
        {columnStop(5), text("(3 - 1) x BMR x hours / 24 = 2 x"), number(c.subject.bmr), text("x"),
         number(c.hours), text("/ 24 ="), number(c.walkextra), text("MJ /day")},
    };
}

std::vector<ExpectedResult> expected2(const ExampleCase& c)
{
    return {{.exact = exampleWalkExtra(c.subject.bmr, c.hours),
             .shown = shownText(c.walkextra),
             .units = {Unit::MJ, Unit::KJ},
             .per = Per::Day,
             .workings = {{[](const std::vector<double>& v) { return ((2 * v[0]) * v[1]) / 24; },
                           {datum(c.subject.bmr), datum(c.hours)}}},
             .decimals = 2}};
}

PrintLines question3(const ExampleCase& c)
{
    return {
        {},
        {text("3)"), columnStop(5), text("How much weight would "), text(c.subject.words.he),
         text(" lose in a week from the walking?")},
    };
}

PrintLines answer3(const ExampleCase& c)
{
    return {
        {columnStop(5), text("Adipose tissue yields 30.45 MJ /kg, so weight loss = 7 x"),
         number(c.walkextra), text("/ 30.45 ="), number(c.walkloss), text("kg in a week")},
    };
}

std::vector<ExpectedResult> expected3(const ExampleCase& c)
{
    // A later result carries the student's own earlier one forward: its working names it.
    return {{.exact = exampleWalkLoss(c.walkextra),
             .shown = shownText(c.walkloss),
             .units = {Unit::Kg, Unit::G},
             .per = Per::Week,
             .workings = {{[](const std::vector<double>& v) { return (7 * v[0]) / 30.45; },
                           {earlier(2, 1, expected2(c))}}},
             .decimals = 2}};
}

constexpr std::array<Step<ExampleCase>, 3> steps{{
    {question1, answer1, expected1},
    {question2, answer2, expected2},
    {question3, answer3, expected3},
}};

constexpr StepTable<ExampleCase> table{drawExampleCase, statement, steps};

} // namespace

Exercise exampleExercise()
{
    WindowLayout layout;
    layout.captionPrefix = "Walking calculation: ";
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
    return {"example", scriptMaker(table), layout};
}
