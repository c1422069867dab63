#include "slimmingexercise.h"
#include "slimmingcase.h"
#include "marking/expectedresult.h"
#include "stepscript.h"

#include <array>
#include <utility>

namespace
{

PrintLines statement(const SlimmingCase& c)
{
    const Subject<float>& s = c.subject;
    return {
        {columnStop(5), text(s.words.title), text(" XL is a"), number(s.age), text("year old "),
         text(s.words.noun), text(" who weighs"), number(s.weight), text(" kg and is"),
         number(s.height), text(" cm tall.")},
    };
}

PrintLines question1(const SlimmingCase& c)
{
    const Subject<float>& s = c.subject;
    return {
        {},
        {text("1)"), columnStop(5), text("What is "), text(s.words.his), text(" body mass index?")},
    };
}

PrintLines answer1(const SlimmingCase& c)
{
    return {bmiWorking(c.subject)};
}

std::vector<ExpectedResult> expected1(const SlimmingCase& c)
{
    return bmiExpected(c.subject);
}

PrintLines question2(const SlimmingCase& c)
{
    const PronounSet& w = c.subject.words;
    return {
        {},
        {columnStop(5),
         text("For the purpose of these calculations you should assume that all of "), text(w.his),
         text(" weight loss is adipose tissue")},
        {columnStop(5),
         text("which is 15% water, 5% protein (with an energy yield of 17 kJ /gram)")},
        {columnStop(5), text("and 80% triacylglycerol (with an energy yield of 37 kJ /gram)")},
        {},
        {text("2)"), columnStop(5),
         text("What is the energy yield (in MJ) of 1 kg of adipose tissue?")},
    };
}

PrintLines answer2(const SlimmingCase&)
{
    return {
        {columnStop(5), text("1 kg of adipose tissue contains:")},
        {columnStop(10), text("50 grams of protein at 17 kJ /gram = (50 x 17) / 1000 = 0.85 MJ")},
        {columnStop(10),
         text("800 grams of triacylglycerol at 37 kJ /gram = (800 x 37) / 1000 = 29.6 MJ")},
        {},
        {columnStop(5), text("Total = 30.45 MJ /kg adipose tissue.")},
    };
}

// Asked in MJ, for a kilogram of tissue: the same in every case.
std::vector<ExpectedResult> expected2(const SlimmingCase&)
{
    return {{.exact = 30.45, .shown = "30.45", .units = {Unit::MJ, Unit::KJ}, .per = Per::Kg}};
}

// Questions 3 and 4 open with the same words.
PrintList weekLossQuestion(const char* questionNumber, const PronounSet& w)
{
    return {text(questionNumber),
            columnStop(5),
            text("How much weight could "),
            text(w.he),
            text(" expect to lose in a week, assuming that "),
            text(w.he),
            text(" maintained "),
            text(w.his),
            text(" usual level of physical ")};
}

PrintLines question3(const SlimmingCase& c)
{
    const PronounSet& w = c.subject.words;
    return {
        {},
        {columnStop(5), text(w.His), text(" total energy expenditure is "), number(c.tee),
         text(" MJ /day.")},
        {},
        weekLossQuestion("3)", w),
        {columnStop(5), text("activity and starved completely?")},
    };
}

PrintLines answer3(const SlimmingCase& c)
{
    const SlimmingWeekFigures f = weekFigures(c);
    return {
        {columnStop(5), text("Energy deficit = "), number(c.tee), text(" x 7 = "),
         number(f.starvedweek), text(" MJ /week")},
        {columnStop(5), text("Adipose tissue yields 30.45 MJ /kg, so weight loss = "),
         number(f.starvedweek), text(" / 30.45 = "), number(c.starvedloss), text(" kg in a week")},
    };
}

// How much weight, in a week: kilograms, as the worked answer gives it, from the week's deficit
// and the yield of question 2. Questions 3, 4, 7 and 8 ask for weight and name no unit.
std::vector<ExpectedResult> expected3(const SlimmingCase& c)
{
    return {{.exact = starvedTenths(c.tee) / 10,
             .shown = shownText(c.starvedloss),
             .units = {Unit::Kg, Unit::G},
             .per = Per::Week,
             .workings = {{[](const std::vector<double>& v) { return (v[0] * 7) / v[1]; },
                           {datum(c.tee), earlier(2, 1, expected2(c))}}},
             .decimals = 1,
             .unitNamed = false}};
}

PrintLines question4(const SlimmingCase& c)
{
    const PronounSet& w = c.subject.words;
    return {
        {},
        weekLossQuestion("4)", w),
        {columnStop(5), text("activity and reduced "), text(w.his), text(" food intake to "),
         number(c.intake), text("MJ /day?")},
    };
}

PrintLines answer4(const SlimmingCase& c)
{
    const SlimmingWeekFigures f = weekFigures(c);
    return {
        {columnStop(5), text("Energy deficit = "), number(c.tee), text(" - "), number(c.intake),
         text(" = "), number(f.dietdeficit), text(" MJ per day = "), number(f.dietweek),
         text(" MJ / week.")},
        {columnStop(5), text("Adipose tissue yields 30.45 MJ /kg, so weight loss = "),
         number(f.dietweek), text(" / 30.45 = "), number(c.dietloss), text(" kg in a week")},
    };
}

std::vector<ExpectedResult> expected4(const SlimmingCase& c)
{
    return {{.exact = dietTenths(c.tee, c.intake) / 10,
             .shown = shownText(c.dietloss),
             .units = {Unit::Kg, Unit::G},
             .per = Per::Week,
             .workings = {{[](const std::vector<double>& v) { return (7 * (v[0] - v[1])) / v[2]; },
                           {datum(c.tee), datum(c.intake), earlier(2, 1, expected2(c))}}},
             .decimals = 1,
             .unitNamed = false}};
}

PrintLines question5(const SlimmingCase& c)
{
    return respirometerQuestion("5)", c.subject.words, c.oxygen);
}

PrintLines answer5(const SlimmingCase& c)
{
    return {respirometerWorking(c.oxygen, c.subject.bmr)};
}

std::vector<ExpectedResult> expected5(const SlimmingCase& c)
{
    return respirometerExpected(c.oxygen, c.subject.bmr);
}

PrintLines question6(const SlimmingCase& c)
{
    return {
        {},
        {text("6)"), columnStop(5), text("What is "), text(c.subject.words.his),
         text(" Physical Activity Level (PAL)?")},
    };
}

PrintLines answer6(const SlimmingCase& c)
{
    return {
        {columnStop(5), text("PAL = total energy expenditure / BMR = "), number(c.tee), text(" / "),
         number(c.subject.bmr), text(" = "), number(c.pal)},
    };
}

// A ratio, worked out from the two rates the question gives; the answer shows the drawn PAL,
// which the truncated expenditure puts up to 2 % above the quotient.
std::vector<ExpectedResult> expected6(const SlimmingCase& c)
{
    return {{.exact = c.tee / c.subject.bmr,
             .shown = shownText(c.pal),
             .workings = {{[](const std::vector<double>& v) { return v[0] / v[1]; },
                           {datum(c.tee), earlier(5, 1, expected5(c))}}},
             .decimals = 1}};
}

PrintLines question7(const SlimmingCase& c)
{
    const PronounSet& w = c.subject.words;
    return {
        {},
        {columnStop(5), text("Rather than reducing "), text(w.his), text(" food intake, "),
         text(w.he), text(" decides to increase "), text(w.his), text(" physical activity.")},
        {},
        {text("7)"), columnStop(5), text("How much weight would "), text(w.he),
         text(" lose per week if "), text(w.he), text(" jogged for 2 hours each day at a PAR of "),
         number(c.par), text(" ?")},
    };
}

PrintLines answer7(const SlimmingCase& c)
{
    return {
        {columnStop(5), text("Additional energy expenditure = ("), number(c.par), text(" - "),
         number(c.pal), text(") x  BMR x 2 / 24  =  "), number(c.pardiff), text(" x "),
         number(c.subject.bmr), text(" / 12 = "), number(c.joggingextra), text(" MJ / day")},
        {columnStop(5), text("= "), number(c.joggingweek), text(" MJ / week")},
        {columnStop(5), text("The energy yield of adipose tissue is 30.45 MJ / kg.")},
        {},
        {columnStop(5), text("Weight loss = energy deficit / 30.45 = "), number(c.joggingweek),
         text(" / 30.45 = "), number(c.joggingloss), text(" kg in a week")},
    };
}

// How much weight per week: the jogging's weekly deficit in adipose tissue, from the PAL, the BMR
// and the yield that the student found.
std::vector<ExpectedResult> expected7(const SlimmingCase& c)
{
    return {{.exact = adiposeLoss(c.joggingweek),
             .shown = shownText(c.joggingloss),
             .units = {Unit::Kg, Unit::G},
             .per = Per::Week,
             .workings = {{[](const std::vector<double>& v) {
                               return ((((v[0] - v[1]) * v[2] * 2) / 24) * 7) / v[3];
                           },
                           {datum(c.par), earlier(6, 1, expected6(c)), earlier(5, 1, expected5(c)),
                            earlier(2, 1, expected2(c))}}},
             .decimals = 2,
             .unitNamed = false}};
}

// The lager's 690 kJ each evening, in kg of adipose tissue a week.
double lagerWeekLoss(double yield)
{
    return (0.69 * 7) / yield;
}

PrintLines question8(const SlimmingCase& c)
{
    const PronounSet& w = c.subject.words;
    return {
        {},
        {columnStop(5), text("After 2 hours jogging, "), text(w.he),
         text(" is thirsty and drinks a pint of lager (with an energy yield of 690 kJ).")},
        {},
        {text("8)"), columnStop(5),
         text("What effect will this pint of lager each evening have on "), text(w.his),
         text(" weight loss over the week?")},
    };
}

PrintLines answer8(const SlimmingCase& c)
{
    const SlimmingWeekFigures f = weekFigures(c);
    return {
        {columnStop(5), text("Energy deficit from jogging = "), number(c.joggingextra),
         text(" MJ /day, but energy gain from lager = 0.69 MJ")},
        {columnStop(5), text("so, nett energy deficit = "), number(c.joggingextra),
         text(" - 0.69 = "), number(f.lagerdeficit), text(" MJ /day = "), number(f.lagerweek),
         text(" MJ /week")},
        {},
        {columnStop(5), text("Weight loss = energy deficit / 30.45 = "), number(f.lagerweek),
         text(" / 30.45 = "), number(f.lagerloss), text(" kg in a week")},
    };
}

// The effect on the weekly loss, which the worked answer gives as the loss with the lager; the
// question's words admit the change the lager makes as well, "0.16 kg less" or "-0.16 kg".
std::vector<ExpectedResult> expected8(const SlimmingCase& c)
{
    const SlimmingWeekFigures f = weekFigures(c);
    const Input yield = earlier(2, 1, expected2(c));
    // The jogging's extra MJ a day, as answer 7 shows it and as a student works it out again.
    const Input jogging = onTheWay(
        {.exact = c.joggingextra,
         .shown = shownText(c.joggingextra),
         .units = {Unit::MJ},
         .workings = {{[](const std::vector<double>& v) { return ((v[0] - v[1]) * v[2] * 2) / 24; },
                       {datum(c.par), earlier(6, 1, expected6(c)), earlier(5, 1, expected5(c))}}}});
    return {{.exact = adiposeLoss(f.lagerweek),
             .shown = shownText(f.lagerloss),
             .units = {Unit::Kg, Unit::G},
             .per = Per::Week,
             .workings =
                 {
                     {[](const std::vector<double>& v) { return v[0] - lagerWeekLoss(v[1]); },
                      {earlier(7, 1, expected7(c)), yield}},
                     {[](const std::vector<double>& v) { return ((v[0] - 0.69) * 7) / v[1]; },
                      {jogging, yield}},
                     {[](const std::vector<double>& v) { return lagerWeekLoss(v[0]); }, {yield}},
                     {[](const std::vector<double>& v) { return -lagerWeekLoss(v[0]); }, {yield}},
                 },
             .decimals = 2,
             .unitNamed = false}};
}

constexpr std::array<Step<SlimmingCase>, 8> steps{{
    {question1, answer1, expected1},
    {question2, answer2, expected2},
    {question3, answer3, expected3},
    {question4, answer4, expected4},
    {question5, answer5, expected5},
    {question6, answer6, expected6},
    {question7, answer7, expected7},
    {question8, answer8, expected8},
}};

constexpr StepTable<SlimmingCase> table{drawSlimmingCase, statement, steps};

} // namespace

Exercise slimmingExercise()
{
    WindowLayout layout;
    layout.captionPrefix = "Slimming calculation: ";
    layout.questionPane = {0, 0, 12375, 8895};
    layout.answerPane = {120, 8880, 12375, 2415};
    layout.picture = {12720, 120, 2415, 1455};
    layout.backdrop = {0, -120, 15360, 11520};
    layout.buttonLeft = 12960;
    layout.buttonWidth = 1815;
    layout.buttonHeight = 375;
    layout.firstSeeTop = 1560;
    layout.firstHideTop = 2040;
    layout.stepPitch = 960;
    layout.end = {12960, 10200, 1815, 495};
    // Its step column is longer and closer than most, so its answers' rows are closer too.
    layout.answerGap = 15;
    layout.verdictGap = 30;
    return {"slimming", scriptMaker(table), layout};
}
