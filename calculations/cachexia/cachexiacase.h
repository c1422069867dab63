#pragma once

#include "draws.h"
#include "subject.h"

// A patient with advanced cancer who has lost muscle over four weeks and burns more than the
// predicted rate. Filled once at load; every field keeps the class its arithmetic gives.
struct CachexiaCase {
    Subject<double> subject;
    double measuredbmr = 0; // MJ/day by respirometer, two decimals
    double oxygen = 0;      // L per hour, one decimal
    double deficit = 0;     // kJ/day now, whole
    float weightlost = 0;   // kg over four weeks, hundredths
    float totaldeficit = 0; // kJ over four weeks, whole
    float dailydeficit = 0; // kJ/day over four weeks, whole
    double glucose = 0;     // g/day that covers deficit, whole
    double volume = 0;      // mL of 5% solution that carries glucose, whole
};

// Ages 60 to 79, bmitarget a double from 16 up to 18.5.
inline const SubjectParameters<double> cachexiaSubjectParameters{20, 60, 2.5, 16};

// The values the case floors, before their floor, by its own arithmetic: what a student's own
// working comes to, and what an answer is marked against.
float muscleEnergy(float weightlost);              // kJ that the muscle lost yielded
float dayShare(float totaldeficit);                // the same, a day of the four weeks
double deficitNow(double measuredbmr, double bmr); // kJ/day now
double glucoseFor(double deficit);                 // g of glucose that yield deficit
double solutionFor(double glucose);                // mL of 5% solution that carry glucose

// Takes exactly six draws: the four of the subject, the measurement addend, the weight lost.
CachexiaCase drawCachexiaCase(DrawSource& source);
