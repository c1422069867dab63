#pragma once

// What an exercise author writes of a question: the results it asks for, their units, and the
// numbers each is worked out from.

#include <memory>
#include <string>
#include <vector>

// The units a student may give a result in. Each family (energy, mass, volume) has two units a
// factor of 1000 apart, which is the slip that marking names rather than calls wrong. Energy
// has the kilocalorie (4.184 kJ) besides, which nutrition students and food labels use as much
// as the kilojoule: every energy result reads it, and names it as a slip where the question
// names its unit.
enum class Unit { KJ, MJ, G, Kg, ML, L, KgPerM2, Kcal };

// What a result is for, which a unit may be written with ("kJ/day", "kg/week"). Only a rate a day
// is shown with it; a week's loss and a kilogram's yield are amounts, and the questions ask for
// them in kg and MJ.
enum class Per { None, Day, Week, Kg };

struct ExpectedResult;

// Where a number that a result is worked out from comes from: a case datum, or the result of an
// earlier question, which the student may have answered in a box of their own.
struct Input {
    // A datum as the question prints it (what a student works with) and as the worked answer
    // computes with it; the two differ where the print cuts digits.
    double shown = 0;
    double exact = 0;
    // An earlier result: its question (from 1) and box (from 1), and what it is; question 0 for
    // a number on the way that no box asks for.
    int step = 0;
    int box = 1;
    std::shared_ptr<const ExpectedResult> result{};
};

// A datum printed by numberText: the printed decimal, read back, beside the value itself.
Input datum(float value);
Input datum(double value);
// Box box (from 1) of the results of question step; results made for it are moved, not copied.
Input earlier(int step, int box, const std::vector<ExpectedResult>& results);
Input earlier(int step, int box, std::vector<ExpectedResult>&& results);
// A number that a worked answer reaches on the way and shows, which no box asks for: worked out
// as a result is, from the data and earlier results, but never the student's own.
Input onTheWay(const ExpectedResult& value);
Input onTheWay(ExpectedResult&& value);

// One way to work a result out: the question's own arithmetic over its inputs, in the units the
// inputs' questions ask for. A question that fairly admits two answers has two workings.
struct Working {
    double (*formula)(const std::vector<double>& inputs) = nullptr;
    std::vector<Input> inputs{};
};

// One result that a question asks for, as its worked answer works it out.
struct ExpectedResult {
    // What the result is, where a question asks for more than one ("total energy deficit");
    // empty where it asks for one.
    std::string name{};
    // In units.front(), by the case's own arithmetic up to where the worked answer truncates.
    double exact = 0;
    // The worked answer's number, as it prints it: "2.4" where 2.4827 is exact.
    std::string shown{};
    // The first is the unit the question asks for, in which a number without a unit is read;
    // the others are accepted when written. None for a ratio such as a PAL.
    std::vector<Unit> units{};
    Per per = Per::None;
    // How a student may work it out besides; each is evaluated over every combination of its
    // inputs' values: the data as printed, the data exactly, and an earlier result's own values.
    std::vector<Working> workings{};
    // The decimals the worked answer's number is made to, where its print may drop noughts at
    // the end (0.30 prints as 0.3, 18.0 as 18); -1 where it is as many as shown prints.
    int decimals = -1;
    // The question's words name the unit ("in MJ /day"). Where they name none ("What was her
    // overall energy deficit"), a number without a unit is right in any unit of the result, and
    // its verdict says which it was read in where that is not the first, the worked answer's.
    bool unitNamed = true;
};

// A number as a worked answer shows it, without the blanks that numberText puts around it.
std::string shownText(float value);
std::string shownText(double value);
