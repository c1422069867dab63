#pragma once

#include "draws.h"
#include "subject.h"

// A walker, in three steps and five draws. Filled once at load, never changed.
struct ExampleCase {
    Subject<float> subject;
    float hours = 0;      // hours of walking a day, whole: 2 to 4
    double walkextra = 0; // extra MJ/day of the walking at a PAR of 3, two decimals
    double walkloss = 0;  // kg lost in a week from the walking, two decimals
};

// Ages 20 to 59, bmitarget a single from 25 to 30.
inline const SubjectParameters<float> exampleSubjectParameters{40, 20, 5, 25};

// The values the case truncates, before their floor, by its own arithmetic: what a student's own
// working comes to, and what an answer is marked against. Named for the exercise, since every
// exercise is linked into one list.
double exampleWalkExtra(double bmr, float hours); // MJ/day
double exampleWalkLoss(double walkextra);         // kg in a week

// The four draws of the subject, then hours.
ExampleCase drawExampleCase(DrawSource& source);
