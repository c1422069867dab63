#include "examplecase.h"

#include <cmath>

ExampleCase drawExampleCase(DrawSource& source)
{
    ExampleCase c;
    c.subject = drawSubject(exampleSubjectParameters, source);
    c.hours = static_cast<float>(std::floor(static_cast<double>(source.draw()) * 3 + 2));
    // Walking at a PAR of 3 spends twice the basal rate on top of it, for hours of the 24.
    c.walkextra = std::floor(exampleWalkExtra(c.subject.bmr, c.hours) * 100) / 100;
    c.walkloss = std::floor(exampleWalkLoss(c.walkextra) * 100) / 100;
    return c;
}

double exampleWalkExtra(double bmr, float hours)
{
    return ((2 * bmr) * hours) / 24;
}

double exampleWalkLoss(double walkextra)
{
    return (7 * walkextra) / 30.45;
}
