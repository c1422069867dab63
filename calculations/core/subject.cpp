#include "subject.h"

#include "coretexts.h"
#include "numbers.h"

#include <cmath>

HeightInMetres heightInMetres(float height)
{
    HeightInMetres h;
    h.metres = height / 100;
    h.squared = h.metres * h.metres;
    return h;
}

template <typename Bmi>
Subject<Bmi> drawSubject(const SubjectParameters<Bmi>& parameters, DrawSource& source)
{
    Subject<Bmi> s;
    // A draw has 24 significant bits, so each draw formula is exact in double and is rounded
    // only once, when it is stored in its class.
    s.sex = static_cast<float>(std::floor(2 * static_cast<double>(source.draw())));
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

PrintList bmiQuestion(int question, Person person, const Language& language)
{
    return numbered(question, language, say(coretexts::BmiQuestion{.person = person}, language));
}

template <typename Bmi> PrintList bmiWorking(const Subject<Bmi>& s, const Language& language)
{
    const HeightInMetres h = heightInMetres(s.height);
    return at(5, say(coretexts::BmiWorking{.weight = s.weight,
                                           .metres = h.metres,
                                           .squared = h.squared,
                                           .bmi = s.bmi},
                     language));
}

template PrintList bmiWorking(const Subject<float>&, const Language&);
template PrintList bmiWorking(const Subject<double>&, const Language&);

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

PrintLines respirometerQuestion(int question, Person person, double oxygen,
                                const Language& language)
{
    using namespace coretexts;
    return {
        {},
        at(5, say(Respirometer{.person = person}, language)),
        at(5, say(RespirometerOxygen{}, language)),
        {},
        numbered(question, language,
                 say(RespirometerQuestion{.person = person, .oxygen = oxygen}, language)),
    };
}

PrintList respirometerWorking(double oxygen, double rate, const Language& language)
{
    return at(5, say(coretexts::RespirometerWorking{.oxygen = oxygen, .rate = rate}, language));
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
