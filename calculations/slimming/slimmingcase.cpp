#include "slimmingcase.h"

#include "numbers.h"

#include <cmath>

namespace
{

// floor(draw * span + lowest) / 10 as the single nearest to the tenth. The floor is a whole
// number, exact in double and in single, so the division is the one rounding.
float tenthsFromDraw(float draw, int span, int lowest)
{
    const auto tenths = static_cast<float>(std::floor(static_cast<double>(draw) * span + lowest));
    return tenths / 10;
}

} // namespace

SlimmingCase drawSlimmingCase(DrawSource& source)
{
    SlimmingCase c;
    c.subject = drawSubject(slimmingSubjectParameters, source);
    const double bmr = c.subject.bmr;

    c.pal = tenthsFromDraw(source.draw(), 9, 11);
    c.tee = std::floor((10 * bmr) * c.pal) / 10;
    c.oxygen = std::floor(100 * (((bmr * 1000) / 20) / 24)) / 100;
    c.starvedloss = std::floor(starvedTenths(c.tee)) / 10;
    c.intake = std::floor(0.8 * c.tee);
    c.dietloss = std::floor(dietTenths(c.tee, c.intake)) / 10;

    c.par = tenthsFromDraw(source.draw(), 10, 40);
    c.pardiff = c.par - c.pal;
    c.joggingextra = std::floor(((c.pardiff * bmr) / 12) * 100) / 100;
    c.joggingweek = c.joggingextra * 7;
    c.joggingloss = std::floor(adiposeLoss(c.joggingweek) * 100) / 100;
    return c;
}

double starvedTenths(double tee)
{
    return (10 * (7 * tee)) / 30.45;
}

double dietTenths(double tee, double intake)
{
    return (10 * (7 * (tee - intake))) / 30.45;
}

double adiposeLoss(double weekDeficit)
{
    return weekDeficit / 30.45;
}

SlimmingWeekFigures weekFigures(const SlimmingCase& c)
{
    SlimmingWeekFigures f;
    f.starvedweek = c.tee * 7;
    f.dietdeficit = c.tee - c.intake;
    f.dietweek = 7 * f.dietdeficit;
    f.lagerdeficit = c.joggingextra - 0.69;
    f.lagerweek = 7 * f.lagerdeficit;
    // The floor sits right at a step for some cases (1.56 gives p just above 20), and any other
    // order or class of these operations moves it.
    const double q = adiposeLoss(f.lagerweek);
    const double p = q * 100;
    f.lagerloss = std::floor(p) / 100;
    return f;
}
