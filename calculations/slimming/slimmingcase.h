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

// The weekly losses before the case truncates them, by its own arithmetic: what a student's own
// working comes to, and what an answer is marked against.
double starvedTenths(double tee);             // tenths of a kg, a week of complete starvation
double dietTenths(double tee, double intake); // tenths of a kg, a week on the reduced intake
double adiposeLoss(double weekDeficit);       // kg of adipose tissue that a week's MJ deficit burns

// The values that answers 3, 4 and 8 show beyond the record, worked out when those answers are
// built. Each is a double, made one operation at a time.
struct SlimmingWeekFigures {
    double starvedweek = 0;  // tee x 7: MJ a week of complete starvation
    double dietdeficit = 0;  // tee - intake: MJ a day on the reduced intake
    double dietweek = 0;     // 7 x dietdeficit
    double lagerdeficit = 0; // joggingextra - 0.69: MJ a day left after the pint of lager
    double lagerweek = 0;    // 7 x lagerdeficit
    double lagerloss = 0;    // kg lost in a week from lagerweek, truncated to two decimals
};

SlimmingWeekFigures weekFigures(const SlimmingCase& c);
