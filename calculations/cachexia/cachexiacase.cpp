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
    c.deficit = std::floor((c.measuredbmr - bmr) * 1000);

    // The floor is a whole number, exact as a single, so the one division rounds the hundredths
    // to single once.
    const double hundredths = std::floor(static_cast<double>(source.draw()) * 120 + 100);
    c.weightlost = static_cast<float>(hundredths) / 100;

    // A single product: kept in double, 2.01 x 4000 would floor to 8039.
    c.totaldeficit = std::floor(c.weightlost * 4000);
    c.dailydeficit = std::floor(c.totaldeficit / 28);
    c.glucose = std::floor(c.deficit / 16);
    c.volume = std::floor((1000 * c.glucose) / 50);
    return c;
}
