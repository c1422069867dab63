#include "exampleexercise.h"
#include "examplecase.h"
#include "exampletexts.h"
#include "marking/expectedresult.h"
#include "stepscript.h"

#include <array>

namespace
{

// Each line is one message of the exercise's catalogue, texts/en.po, whose placeholders are the
// members of the struct of its name (generated into exampletexts.h); the core's catalogue has
// the texts that exercises share.
using namespace exampletexts;

PrintLines statement(const ExampleCase& c, const Language& language)
{
    const Subject<float>& s = c.subject;
    const Statement line{
        .person = sexOf(s.sex), .age = s.age, .weight = s.weight, .height = s.height};
    return {at(5, say(line, language))};
}

PrintLines question1(const ExampleCase& c, const Language& language)
{
    return {
        {},
        bmiQuestion(1, sexOf(c.subject.sex), language),
    };
}

PrintLines answer1(const ExampleCase& c, const Language& language)
{
    return {bmiWorking(c.subject, language)};
}

// What each question asks for, beside its answer: the value as the case works it out before it is
// truncated, the number the answer shows, the unit the question asks for and others a student
// may fairly use.
std::vector<ExpectedResult> expected1(const ExampleCase& c)
{
    return bmiExpected(c.subject);
}

PrintLines question2(const ExampleCase& c, const Language& language)
{
    const Person person = sexOf(c.subject.sex);
    return {
        {},
        at(5, say(Rate{.person = person, .bmr = c.subject.bmr}, language)),
        {},
        numbered(2, language, say(Question2{.person = person, .hours = c.hours}, language)),
    };
}

PrintLines answer2(const ExampleCase& c, const Language& language)
{
    return {
        at(5, say(WalkingWorking{.bmr = c.subject.bmr, .hours = c.hours, .extra = c.walkextra},
                  language)),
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

PrintLines question3(const ExampleCase& c, const Language& language)
{
    return {
        {},
        numbered(3, language, say(Question3{.person = sexOf(c.subject.sex)}, language)),
    };
}

PrintLines answer3(const ExampleCase& c, const Language& language)
{
    return {
        at(5, say(WalkingLoss{.extra = c.walkextra, .loss = c.walkloss}, language)),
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
