#pragma once

#include "draws.h"
#include "subject.h"

// Mr or Ms XL: a subject with a body mass index of 30 to 40 and the quantities of the eight
// questions, in the order in which they are made. Filled once at load, never changed.
struct SlimmingCase {
    Subject<float> subject;
    float pal = 0;           // physical activity level, one decimal
    double tee = 0;          // total energy expenditure, MJ/day, one decimal
    double oxygen = 0;       // oxygen consumption, L/hour, two decimals
    double starvedloss = 0;  // kg lost in a week of complete starvation, one decimal
    double intake = 0;       // reduced food intake, whole MJ/day
    double dietloss = 0;     // kg lost in a week on the reduced intake, one decimal
    float par = 0;           // physical activity ratio of jogging, one decimal
    float pardiff = 0;       // par - pal
    double joggingextra = 0; // extra MJ/day of two hours' jogging, two decimals
    double joggingweek = 0;  // the same per week
    double joggingloss = 0;  // kg lost in a week from jogging, two decimals
};

// Ages 25 to 64, bmitarget a single from 30 to 40.
inline const SubjectParameters<float> slimmingSubjectParameters{40, 25, 10, 30};

// Takes exactly six draws: the four of the subject, then pal, then par.
SlimmingCase drawSlimmingCase(DrawSource& source);
