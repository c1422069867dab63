/*
 * Builds the slimming exercise as a table of eight steps, holding for every step the printed
 * question, the printed worked answer and the results that a student's answer is marked against.
 * The functions only read a finished SlimmingCase, so the drawing of the case and its truncations
 * stay in drawSlimmingCase. Later results are built on earlier ones: step 8 draws on 7, 6, 5 and
 * 2, step 7 on 6, 5 and 2, so a change to one expected result reaches the steps after it. The
 * table then joins the case maker, the opening statement and the steps, and the last function
 * pairs it with the window's measurements.
 */
#include "slimmingexercise.h"
#include "marking/expectedresult.h"
#include "slimmingcase.h"
#include "slimmingtexts.h"
#include "stepscript.h"

#include <array>
#include <utility>

namespace
{

using namespace slimmingtexts;

// Passes on sex, age, weight and height but not the body mass index, which is left for question 1
// to ask.
PrintLines statement(const SlimmingCase& c, const Language& language)
{
    const Subject<float>& s = c.subject;
    const Statement line{
        .person = sexOf(s.sex), .age = s.age, .weight = s.weight, .height = s.height};
    return {at(5, say(line, language))};
}

PrintLines question1(const SlimmingCase& c, const Language& language)
{
    return {
        {},
        bmiQuestion(1, sexOf(c.subject.sex), language),
    };
}

PrintLines answer1(const SlimmingCase& c, const Language& language)
{
    return {bmiWorking(c.subject, language)};
}

std::vector<ExpectedResult> expected1(const SlimmingCase& c)
{
    return bmiExpected(c.subject);
}

// Sets out the make-up of the tissue before asking, since the yield found here is the divisor in
// steps 3, 4, 7 and 8.
PrintLines question2(const SlimmingCase& c, const Language& language)
{
    const Person person = sexOf(c.subject.sex);
    return {
        {},
        at(5, say(TissueAssumption{.person = person}, language)),
        at(5, say(TissueWaterAndProtein{}, language)),
        at(5, say(TissueFat{}, language)),
        {},
        numbered(2, language, say(Question2{}, language)),
    };
}

// The case goes unnamed because the working is the same for every subject; the parameter stays so
// that the function fits the steps table.
PrintLines answer2(const SlimmingCase&, const Language& language)
{
    return {
        at(5, say(TissueContents{}, language)),   at(10, say(TissueProteinEnergy{}, language)),
        at(10, say(TissueFatEnergy{}, language)), {},
        at(5, say(TissueEnergy{}, language)),
    };
}

// Asked in MJ, for a kilogram of tissue: the same in every case.
std::vector<ExpectedResult> expected2(const SlimmingCase&)
{
    // The same 30.45 MJ/kg is written into starvedTenths, dietTenths and adiposeLoss. Change them
    // together, or the exact losses will no longer agree with the workings that divide by this
    // result.
    return {{.exact = 30.45, .shown = "30.45", .units = {Unit::MJ, Unit::KJ}, .per = Per::Kg}};
}

// Questions 3 and 4 open with the same words.
PrintList weekLossQuestion(int question, Person person, const Language& language)
{
    return numbered(question, language, say(WeekLossQuestion{.person = person}, language));
}

PrintLines question3(const SlimmingCase& c, const Language& language)
{
    const Person person = sexOf(c.subject.sex);
    return {
        {},
        at(5, say(Expenditure{.person = person, .tee = c.tee}, language)),
        {},
        weekLossQuestion(3, person, language),
        at(5, say(Question3{}, language)),
    };
}

// The week's energy is the full product from weekFigures, while the loss is the case's truncated
// one: a tee of 7.7 gives 53.9 MJ and 1.7 kg.
PrintLines answer3(const SlimmingCase& c, const Language& language)
{
    const SlimmingWeekFigures f = weekFigures(c);
    return {
        at(5, say(StarvedDeficit{.tee = c.tee, .week = f.starvedweek}, language)),
        at(5, say(AdiposeWeekLoss{.week = f.starvedweek, .loss = c.starvedloss}, language)),
    };
}

// How much weight, in a week: kilograms, as the worked answer gives it, from the week's deficit
// and the yield of question 2. Questions 3, 4, 7 and 8 ask for weight and name no unit.
std::vector<ExpectedResult> expected3(const SlimmingCase& c)
{
    // The exact value is kept apart from the shown one because the case truncates: a tee of 7.7
    // gives 53.9 / 30.45 = 1.77 kg, shown as 1.7, where rounding would give 1.8. In the working, v
    // follows the order of the inputs below it: v[0] is the tee, v[1] the yield.
    return {{.exact = starvedTenths(c.tee) / 10,
             .shown = shownText(c.starvedloss),
             .units = {Unit::Kg, Unit::G},
             .per = Per::Week,
             .workings = {{[](const std::vector<double>& v) { return (v[0] * 7) / v[1]; },
                           {datum(c.tee), earlier(2, 1, expected2(c))}}},
             .decimals = 1,
             .unitNamed = false}};
}

// The intake is the only figure handed over; the expenditure it is set against was given in
// question 3.
PrintLines question4(const SlimmingCase& c, const Language& language)
{
    const Person person = sexOf(c.subject.sex);
    return {
        {},
        weekLossQuestion(4, person, language),
        at(5, say(Question4{.person = person, .intake = c.intake}, language)),
    };
}

PrintLines answer4(const SlimmingCase& c, const Language& language)
{
    const SlimmingWeekFigures f = weekFigures(c);
    return {
        at(5, say(DietDeficit{.tee = c.tee,
                              .intake = c.intake,
                              .deficit = f.dietdeficit,
                              .week = f.dietweek},
                  language)),
        at(5, say(AdiposeWeekLoss{.week = f.dietweek, .loss = c.dietloss}, language)),
    };
}

std::vector<ExpectedResult> expected4(const SlimmingCase& c)
{
    // With a tee of 14.8 and an intake of 11, the week's deficit is 7 x 3.8 = 26.6 MJ, so the
    // exact loss is 0.874 kg and the shown one 0.8. The inputs must stay in the order tee, intake,
    // yield, as the working picks them by position.
    return {{.exact = dietTenths(c.tee, c.intake) / 10,
             .shown = shownText(c.dietloss),
             .units = {Unit::Kg, Unit::G},
             .per = Per::Week,
             .workings = {{[](const std::vector<double>& v) { return (7 * (v[0] - v[1])) / v[2]; },
                           {datum(c.tee), datum(c.intake), earlier(2, 1, expected2(c))}}},
             .decimals = 1,
             .unitNamed = false}};
}

// Only the oxygen consumption is passed to the question; the BMR is what the student works out
// from it, so it appears first in the answer.
PrintLines question5(const SlimmingCase& c, const Language& language)
{
    return respirometerQuestion(5, sexOf(c.subject.sex), c.oxygen, language);
}

PrintLines answer5(const SlimmingCase& c, const Language& language)
{
    return {respirometerWorking(c.oxygen, c.subject.bmr, language)};
}

std::vector<ExpectedResult> expected5(const SlimmingCase& c)
{
    return respirometerExpected(c.oxygen, c.subject.bmr);
}

// Carries no figures of its own: the expenditure comes from question 3 and the BMR from step 5.
PrintLines question6(const SlimmingCase& c, const Language& language)
{
    return {
        {},
        numbered(6, language, say(Question6{.person = sexOf(c.subject.sex)}, language)),
    };
}

PrintLines answer6(const SlimmingCase& c, const Language& language)
{
    return {
        at(5, say(PalWorking{.tee = c.tee, .bmr = c.subject.bmr, .pal = c.pal}, language)),
    };
}

// A ratio, worked out from the two rates the question gives; the answer shows the drawn PAL,
// which the truncated expenditure puts up to 2 % above the quotient.
std::vector<ExpectedResult> expected6(const SlimmingCase& c)
{
    // For a tee of 7.7 and a BMR of 6.00 the quotient is 1.283, while the shown PAL is 1.3.
    return {{.exact = c.tee / c.subject.bmr,
             .shown = shownText(c.pal),
             .workings = {{[](const std::vector<double>& v) { return v[0] / v[1]; },
                           {datum(c.tee), earlier(5, 1, expected5(c))}}},
             .decimals = 1}};
}

PrintLines question7(const SlimmingCase& c, const Language& language)
{
    const Person person = sexOf(c.subject.sex);
    return {
        {},
        at(5, say(Jogging{.person = person}, language)),
        {},
        numbered(7, language, say(Question7{.person = person, .par = c.par}, language)),
    };
}

// Takes pardiff from the case instead of subtracting again, because the extra was made from that
// single: 4.2 - 1.2 is 2.99999976 there, which truncates the extra to 1.49 at a BMR of 6.00, not
// 1.50.
PrintLines answer7(const SlimmingCase& c, const Language& language)
{
    return {
        at(5, say(JoggingExpenditure{.par = c.par,
                                     .pal = c.pal,
                                     .pardiff = c.pardiff,
                                     .bmr = c.subject.bmr,
                                     .extra = c.joggingextra},
                  language)),
        at(5, say(JoggingWeek{.week = c.joggingweek}, language)),
        at(5, say(JoggingYield{}, language)),
        {},
        at(5, say(DeficitWeekLoss{.week = c.joggingweek, .loss = c.joggingloss}, language)),
    };
}

// How much weight per week: the jogging's weekly deficit in adipose tissue, from the PAL, the BMR
// and the yield that the student found.
std::vector<ExpectedResult> expected7(const SlimmingCase& c)
{
    // Starts from the case's weekly figure, whose daily extra is already cut to two decimals. With
    // par 4.0, pal 1.1 and BMR 5.51 that is 9.31 / 30.45 = 0.3057 kg, while the working below,
    // which cuts nothing, comes to 0.3061.
    return {{.exact = adiposeLoss(c.joggingweek),
             .shown = shownText(c.joggingloss),
             .units = {Unit::Kg, Unit::G},
             .per = Per::Week,
             .workings = {{[](const std::vector<double>& v) {
                               // Two of the day's 24 hours are spent at the PAR instead of the
                               // PAL. For 4.0, 1.3 and 6.00 this is 2.7 x 6 x 2 / 24 = 1.35 MJ a
                               // day, 9.45 a week and 0.31 kg.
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
    // That is 4.83 MJ a week, or 0.159 kg at a yield of 30.45. The 0.69 also stands in weekFigures
    // and in expected8, and the three must agree.
    return (0.69 * 7) / yield;
}

PrintLines question8(const SlimmingCase& c, const Language& language)
{
    const Person person = sexOf(c.subject.sex);
    return {
        {},
        at(5, say(Lager{.person = person}, language)),
        {},
        numbered(8, language, say(Question8{.person = person}, language)),
    };
}

// Even the smallest jogging extra in the tests, 0.82 MJ, leaves 0.13 after the lager, so the
// result is still a loss of weight.
PrintLines answer8(const SlimmingCase& c, const Language& language)
{
    const SlimmingWeekFigures f = weekFigures(c);
    return {
        at(5, say(LagerDeficit{.extra = c.joggingextra}, language)),
        at(5, say(LagerNettDeficit{.extra = c.joggingextra,
                                   .deficit = f.lagerdeficit,
                                   .week = f.lagerweek},
                  language)),
        {},
        at(5, say(DeficitWeekLoss{.week = f.lagerweek, .loss = f.lagerloss}, language)),
    };
}

// The effect on the weekly loss, which the worked answer gives as the loss with the lager; the
// question's words admit the change the lager makes as well, "0.16 kg less" or "-0.16 kg".
std::vector<ExpectedResult> expected8(const SlimmingCase& c)
{
    const SlimmingWeekFigures f = weekFigures(c);
    // Made once because all four workings below divide by it.
    const Input yield = earlier(2, 1, expected2(c));
    // The jogging's extra MJ a day, as answer 7 shows it and as a student works it out again.
    const Input jogging = onTheWay(
        {.exact = c.joggingextra,
         .shown = shownText(c.joggingextra),
         .units = {Unit::MJ},
         .workings = {{[](const std::vector<double>& v) { return ((v[0] - v[1]) * v[2] * 2) / 24; },
                       {datum(c.par), earlier(6, 1, expected6(c)), earlier(5, 1, expected5(c))}}}});
    // The first two workings reach the loss that remains, by taking the lager's share from answer
    // 7 or from the daily extra; the last two give only the change, with either sign. With an
    // extra of 1.33 MJ, 0.64 x 7 / 30.45 = 0.147 kg remains, shown as 0.14, and the change is
    // 0.159 kg.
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

// Rows run in question order, and a row's place has to match the number its functions write into
// numbered and earlier: moving a row does not renumber either. Within a row the order is question,
// answer, expected results.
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

// The case maker is stored here as a function and not called, so building the table draws nothing.
constexpr StepTable<SlimmingCase> table{drawSlimmingCase, statement, steps};

} // namespace

Exercise slimmingExercise()
{
    // Lengths are in twips, 15 to a pixel, so keep them multiples of 15. The eighth Hide button
    // starts at 2040 + 7 x 960 = 8760 and ends at 9135, clear of the end button at 10200; a tenth
    // step would run into it.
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
