/*
 * Turns one drawn case into the lines of the exercise, from the patient's description to the
 * volume of glucose solution. makeCase fills case_ and the line methods only read it, so the case
 * has to be drawn before lines are asked for. The opening carries question 1; after that, answer k
 * is followed by nextQuestionLines(k), which poses question k + 1. No figure of the case is worked
 * out here: the lines print the stored, floored values, so a number has the same value wherever it
 * recurs.
 */
#include "cachexiascript.h"

#include <stdexcept>
#include <utility>

// Takes over ownership of the source and passes it to the base. This body draws nothing; the case
// comes later, through makeCase.
CachexiaScript::CachexiaScript(std::unique_ptr<DrawSource> source)
    : ExerciseScript(std::move(source))
{
}

// Replaces the whole case at once, so its fields come from a single set of six draws. If the
// source throws partway, the assignment is not reached and the former case stays.
void CachexiaScript::makeCase(DrawSource& source)
{
    case_ = drawCachexiaCase(source);
}

// Question 1 is part of the opening because nextQuestionLines starts at question 2.
PrintLines CachexiaScript::openingLines() const
{
    const Subject<double>& s = case_.subject;
    return {
        {columnStop(5), text("The patient is a"), number(s.age), text("year old "),
         text(s.words.noun), text(" with advanced cancer. "), text(s.words.He), text(" weighs"),
         number(s.weight), text(" kg and is"), number(s.height), text(" cm tall.")},
        {columnStop(5), text(s.words.He), text(" has lost "), number(case_.weightlost),
         text(" kg over the last four weeks")},
        {},
        {text("1)"), columnStop(5), text("What is "), text(s.words.his), text(" body mass index?")},
    };
}

// k counts from 1 and names the question being answered. Only answer 1 starts with an empty line.
PrintLines CachexiaScript::answerLines(int k) const
{
    const Subject<double>& s = case_.subject;
    const CachexiaCase& c = case_;
    switch (k) {
    case 1:
        return {{}, bmiWorking(s)};
    case 2:
        return {
            {columnStop(5), text("1 kg of muscle contains:")},
            {columnStop(10), text("170 g protein at 17 kJ / gram = 2890; kJ; ")},
            {columnStop(10), text("30 g fat at 37 kJ / gram = 1110 kJ")},
            {columnStop(10), text("Total = 4000 kJ = 4 MJ / kg muscle lost")},
            {},
            {columnStop(5), text("Total weight loss over 4 weeks = "), number(c.weightlost)},
            {columnStop(5), text("Energy deficit = "), number(c.weightlost), text(" x 4000 kJ = "),
             number(c.totaldeficit), text(" kJ")},
            {columnStop(5), text("Average daily energy deficit = "), number(c.totaldeficit),
             text(" / 28 = "), number(c.dailydeficit), text(" kJ / day")},
        };
    // Multiplying the printed oxygen back can fall short of the stored rate: 11.3 x 20 x 24 is
    // 5424 kJ, while the rate it was floored from is 5.45 MJ.
    case 3:
        // The stored rate, not one worked back from the truncated oxygen.
        return {
            {columnStop(5), number(c.oxygen), text(" L oxygen x 20 kJ /hour x 24 = "),
             number(c.measuredbmr), text("MJ /day")},
        };
    // The measured rate is the larger: the draw adds at least 450 kJ to bmr and the floor to
    // hundredths of a MJ takes off less than 10, so the deficit stays positive.
    case 4:
        return {
            {columnStop(5), text("Energy deficit = "), number(c.measuredbmr), text(" - "),
             number(s.bmr), text(" = "), number(c.deficit), text("kJ /day")},
        };
    // Starts from the whole deficit printed in answer 4: 449 / 16 = 28.06, which was stored as 28.
    case 5:
        return {
            {columnStop(5), number(c.deficit), text(" /16 kJ /g = "), number(c.glucose),
             text("grams of glucose")},
        };
    // The volume was worked as 1000 x grams / 50, which gives millilitres directly: 33 g needs 660
    // mL.
    case 6:
        return {
            {columnStop(5), text("A 5% solution = 50 grams /L")},
            {columnStop(5), number(c.glucose), text(" / 50 = "), number(c.volume), text(" mL")},
        };
    // A step number outside the six throws, so a miscounting caller doesn't get an empty answer.
    default:
        throw std::out_of_range("cachexia has answers 1 to 6");
    }
}

// k is the answer just given, not the question returned. It runs from 1 to 5 because nothing is
// asked after answer 6. Each block opens with an empty line that parts it from the question
// before.
PrintLines CachexiaScript::nextQuestionLines(int k) const
{
    const PronounSet& w = case_.subject.words;
    switch (k) {
    case 1:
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
    // The oxygen shown here is the floored figure, and the measured rate itself is held back until
    // answer 3.
    case 2:
        return {
            {},
            {columnStop(5), text(w.His), text(" BMR was determined by measuring "), text(w.his),
             text(" oxygen consumption with a respirometer.")},
            {columnStop(5), text("Regardless of the fuel being metabllised, 1 L of oxygen "
                                 "consumed is equivalent to 20 kJ energy expenditure.")},
            {},
            {text("3)"), columnStop(5), text(w.His), text(" oxygen consumption was "),
             number(case_.oxygen), text(" L per hour. What is "), text(w.his),
             text(" BMR (in MJ /day)?")},
        };
    // The predicted rate appears only now, once the learner has the measured one to set against
    // it.
    case 3:
        return {
            {},
            {columnStop(5), text("A "), text(w.noun),
             text(" of this age and body weight would be expected to have a BMR of "),
             number(case_.subject.bmr), text(" MJ.")},
            {},
            {text("4)"), columnStop(5), text("What is "), text(w.his),
             text(" daily energy deficit now?")},
        };
    case 4:
        return {
            {},
            {text("5)"), columnStop(5),
             text("How much intravenous glucose would be required daily to restore energy "
                  "balance and prevent further weight loss")},
            {columnStop(5), text("(the energy yield of glucose is 16 kJ /gram)")},
        };
    case 5:
        return {
            {},
            {text("6)"), columnStop(5),
             text("What volume of 5% glucose solution will be required?")},
        };
    // 6 is a valid answer number but ends up here too, since no question follows it.
    default:
        throw std::out_of_range("cachexia has next questions after answers 1 to 5");
    }
}
