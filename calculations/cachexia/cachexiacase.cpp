#include "cachexiacase.h"

#include "numbers.h"

#include <cmath>

CachexiaCase drawCachexiaCase(DrawSource& source)
{
    CachexiaCase c;
    c.subject = drawSubject(cachexiaSubjectParameters, source);
    const double bmr = c.subject.bmr;

    // The addend enters the sum as the single it was rounded to, not as the exact draw x 100.
    const float a = static_cast<float>(static_cast<double>(source.draw()) * 100);
    const double measuredkj = ((bmr * 1000) + 450) + a;
    c.measuredbmr = std::floor((measuredkj / 1000) * 100) / 100;

    c.oxygen = std::floor((((c.measuredbmr * 1000) / 20) / 24) * 10) / 10;
    // Floored from the difference of the stored doubles as it is: 3.94 - 3.49 gives 449.
    c.deficit = std::floor(deficitNow(c.measuredbmr, bmr));

    // The floor is a whole number, exact as a single, so the one division rounds the hundredths
    // to single once.
    const double hundredths = std::floor(static_cast<double>(source.draw()) * 120 + 100);
    c.weightlost = static_cast<float>(hundredths) / 100;

    // A single product: kept in double, 2.01 x 4000 would floor to 8039.
    c.totaldeficit = std::floor(muscleEnergy(c.weightlost));
    c.dailydeficit = std::floor(dayShare(c.totaldeficit));
    c.glucose = std::floor(glucoseFor(c.deficit));
    c.volume = std::floor(solutionFor(c.glucose));
    return c;
}

float muscleEnergy(float weightlost)
{
    return weightlost * 4000;
}

float dayShare(float totaldeficit)
{
    return totaldeficit / 28;
}

double deficitNow(double measuredbmr, double bmr)
{
    return (measuredbmr - bmr) * 1000;
}

double glucoseFor(double deficit)
{
    return deficit / 16;
}

double solutionFor(double glucose)
{
    return (1000 * glucose) / 50;
}
