#pragma once

#include "catalogue.h"
#include "draws.h"
#include "marking/expectedresult.h"
#include "printlist.h"

// Bmi is the class (float or double) in which bmitarget, and with it weight and bmi, are held.
template <typename Bmi> struct SubjectParameters {
    int agespan; // age = floor(draw * agespan + agemin)
    int agemin;
    double bmispan; // bmitarget = draw * bmispan + bmimin, rounded once to Bmi
    double bmimin;
};

template <typename Bmi> struct Subject {
    float sex = 0;    // 0 a man, 1 a woman: sexOf(sex) chooses the words the texts use for them
    float age = 0;    // whole years
    float height = 0; // whole centimetres
    Bmi bmitarget = 0;
    Bmi weight = 0; // whole kilograms
    Bmi bmi = 0;    // kg/m2, truncated to one decimal
    double bmr = 0; // predicted basal metabolic rate, MJ/day, truncated to two decimals
};

// The height in metres and its square, each a single: the bmi is divided by exactly this square,
// and the first answer of both exercises prints the two.
struct HeightInMetres {
    float metres = 0;
    float squared = 0;
};

HeightInMetres heightInMetres(float height);

// The body mass index before it is truncated to one decimal: weight over the square of the height
// in metres, in the class of the weight.
template <typename Bmi> Bmi bodyMassIndex(Bmi weight, float squaredHeight)
{
    return weight / squaredHeight;
}

// Takes exactly four draws: sex, age, height, bmitarget.
template <typename Bmi>
Subject<Bmi> drawSubject(const SubjectParameters<Bmi>& parameters, DrawSource& source);

extern template Subject<float> drawSubject(const SubjectParameters<float>&, DrawSource&);
extern template Subject<double> drawSubject(const SubjectParameters<double>&, DrawSource&);

// The question every exercise opens with, numbered as given: what the person's body mass index is.
PrintList bmiQuestion(int question, Person person, const Language& language);

// The body mass index worked out from the whole-kilogram weight and the height in metres, as the
// first answer of both exercises shows it.
template <typename Bmi> PrintList bmiWorking(const Subject<Bmi>& subject, const Language& language);

extern template PrintList bmiWorking(const Subject<float>&, const Language&);
extern template PrintList bmiWorking(const Subject<double>&, const Language&);

// What the body mass index question asks for: the index in kg/m2, as the first answer shows it.
template <typename Bmi> std::vector<ExpectedResult> bmiExpected(const Subject<Bmi>& subject);

extern template std::vector<ExpectedResult> bmiExpected(const Subject<float>&);
extern template std::vector<ExpectedResult> bmiExpected(const Subject<double>&);

// Both exercises ask for the basal metabolic rate from a respirometer's oxygen consumption in the
// same words: the lines that lead up to the question, numbered as given, and the worked answer,
// which shows the rate the case holds.
PrintLines respirometerQuestion(int question, Person person, double oxygen,
                                const Language& language);
PrintList respirometerWorking(double oxygen, double rate, const Language& language);
// What the respirometer question asks for: the rate in MJ a day, as the working reckons it from
// the oxygen (20 kJ a litre, 24 hours), against the rate the worked answer shows.
std::vector<ExpectedResult> respirometerExpected(double oxygen, double rate);
