#include "subject.h"

#include "numbers.h"

#include <cmath>

HeightInMetres heightInMetres(float height)
{
    HeightInMetres h;
    h.metres = height / 100;
    h.squared = h.metres * h.metres;
    return h;
}

PronounSet pronounSet(float sex)
{
    if (sex == 0)
        return {"man", "He", "he", "his", "His", "Mr"};
    return {"woman", "She", "she", "her", "Her", "Ms"};
}

template <typename Bmi>
Subject<Bmi> drawSubject(const SubjectParameters<Bmi>& parameters, DrawSource& source)
{
    Subject<Bmi> s;
    // A draw has 24 significant bits, so each draw formula is exact in double and is rounded
    // only once, when it is stored in its class.
    s.sex = static_cast<float>(std::floor(2 * static_cast<double>(source.draw())));
    s.words = pronounSet(s.sex);
    const double bmroffset = s.sex == 0 ? 0.674 : 0.0209;
    s.age = static_cast<float>(
        std::floor(static_cast<double>(source.draw()) * parameters.agespan + parameters.agemin));
    s.height = static_cast<float>(std::floor(static_cast<double>(source.draw()) * 20 + 150));
    s.bmitarget = static_cast<Bmi>(static_cast<double>(source.draw()) * parameters.bmispan +
                                   parameters.bmimin);

    const float squared = heightInMetres(s.height).squared;
    s.weight = std::floor(s.bmitarget * squared);
    s.bmi = std::floor(10 * bodyMassIndex(s.weight, squared)) / 10;

    const double r = (((0.0418 * s.weight) + (0.0261 * s.height)) - (0.0209 * s.age)) - bmroffset;
    s.bmr = std::floor(r * 100) / 100;
    return s;
}

template Subject<float> drawSubject(const SubjectParameters<float>&, DrawSource&);
template Subject<double> drawSubject(const SubjectParameters<double>&, DrawSource&);

template <typename Bmi> PrintList bmiWorking(const Subject<Bmi>& s)
{
    const HeightInMetres h = heightInMetres(s.height);
    return {columnStop(5),     text("Body mass index (BMI) = weight (kg) / height (m) squared = "),
            number(s.weight),  text(" / ( "),
            number(h.metres),  text(" x "),
            number(h.metres),  text(") = "),
            number(s.weight),  text(" / "),
            number(h.squared), text(" = "),
            number(s.bmi)};
}

template PrintList bmiWorking(const Subject<float>&);
template PrintList bmiWorking(const Subject<double>&);

template <typename Bmi> std::vector<ExpectedResult> bmiExpected(const Subject<Bmi>& s)
{
    return {{.exact = bodyMassIndex(s.weight, heightInMetres(s.height).squared),
             .shown = shownText(s.bmi),
             .units = {Unit::KgPerM2},
             .workings = {{[](const std::vector<double>& v) {
                               return v[0] / ((v[1] / 100) * (v[1] / 100));
                           },
                           {datum(s.weight), datum(s.height)}}},
             .decimals = 1}};
}

template std::vector<ExpectedResult> bmiExpected(const Subject<float>&);
template std::vector<ExpectedResult> bmiExpected(const Subject<double>&);

PrintLines respirometerQuestion(const char* questionNumber, const PronounSet& w, double oxygen)
{
    return {
        {},
        {columnStop(5), text(w.His), text(" BMR was determined by measuring "), text(w.his),
         text(" oxygen consumption with a respirometer.")},
        {columnStop(5), text("Regardless of the fuel being metabolised, 1 L of oxygen consumed is "
                             "equivalent to 20 kJ energy expenditure.")},
        {},
        {text(questionNumber), columnStop(5), text(w.His), text(" oxygen consumption was "),
         number(oxygen), text(" L per hour. What is "), text(w.his), text(" BMR (in MJ /day)?")},
    };
}

PrintList respirometerWorking(double oxygen, double rate)
{
    return {columnStop(5), number(oxygen), text(" L oxygen x 20 kJ /hour x 24 = "), number(rate),
            text("MJ /day")};
}

std::vector<ExpectedResult> respirometerExpected(double oxygen, double rate)
{
    return {{.exact = ((oxygen * 20) * 24) / 1000,
             .shown = shownText(rate),
             .units = {Unit::MJ, Unit::KJ},
             .per = Per::Day,
             .workings = {{[](const std::vector<double>& v) { return ((v[0] * 20) * 24) / 1000; },
                           {datum(oxygen)}}},
             .decimals = 2}};
}
