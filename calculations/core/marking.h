#pragma once

#include "printlist.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

struct Verdict {
    // Unanswered: a box left empty beside one that was filled; no error, and no check.
    enum class Kind { Right, RightBut, NotRight, CannotRead, Unanswered };

    Kind kind = Kind::NotRight;
    // One line that begins with the verdict's word: "Right", "Right, but", "Not right" or
    // "Cannot read"; "Right, from your answer to question 3" where only the student's own earlier
    // answer makes it right; "Right, read as MJ" where a question names no unit and a number
    // without one is right in a unit other than the worked answer's.
    std::string text;
    // Right only from the student's own earlier answer, which a student's progress names apart.
    bool followThrough = false;

    bool operator==(const Verdict&) const = default;
};

// The student's answer to one result. Read: blanks around it, a sign (also U+2212), digits with a
// decimal point or comma, or grouped in thousands by a point, comma or blank (where that reads two
// ways, the reading that is right, else the decimal one), a unit of the result in a common
// spelling or none, a few words such as "a week" or "less", and a full stop. Nothing else (no
// exponent, fraction or sum).
//
// Right where it agrees with a value a careful student reaches: the worked answer's number, the
// exact value, or a working over the data as printed, the data exactly and the earlier results'
// values. Agrees: within 2 % of the value, or within half a unit of the worked answer's last shown
// digit, whichever is wider. An energy in kcal is compared as the kJ it makes, with the same band;
// where the question names its unit, it is right but for its unit ("Right, but in kcal: the
// question asks for MJ"), as a number in the result's other unit without a unit written is.
Verdict markAnswer(std::string_view answer, const ExpectedResult& expected);

// How the file an answer comes from writes numbers. Where it is a spreadsheet that uses the
// decimal comma (saved with semicolons or tabs, as in most of Europe), a comma is only ever the
// decimal mark: "7,280" is 7.28, never 7280.
enum class DecimalMark { PointOrComma, Comma };

// The student's latest readable answers to earlier boxes, (question, box) to the value in the
// unit that box's question asks for.
using EarlierAnswers = std::map<std::pair<int, int>, double>;

// As above, and right also from the student's own earlier answers ("follow-through"), each one
// taken only where it lies within a quarter of a value a careful student reaches there: a slip
// carried forward is marked as the student worked it, a guess such as 0 or 1 is not.
Verdict markAnswer(std::string_view answer, const ExpectedResult& expected,
                   const EarlierAnswers& earlierAnswers);

// The answers marked right without follow-through, as a teacher reads them: "2.35 to 2.55 kg",
// or "408 to 424 or 441 to 459 kJ/day" where they fall in two ranges. Each end is given to one
// decimal more than the worked answer's number, rounded outwards, so every right answer lies in
// the ranges; with more where it would otherwise be a number at the worked answer's own digits
// that is not right ("29.99", not "30"), so that no answer a student types at those digits reads
// as right on paper and not on the screen.
std::string acceptedRange(const ExpectedResult& expected);

// Under a worked answer in a teacher's key: "Accepted: 2.35 to 2.55 kg", one line a result, each
// named where the question asks for more than one; then a line for the follow-through that
// marking allows from earlier answers.
PrintLines acceptedLines(const std::vector<ExpectedResult>& results);

// What marking works out once of a result, whatever the answer; marking.cpp's own.
struct ResultValues;

// What a student checked in one case, question by question. Only the first answer to each box
// that could be read counts for the score; the student may try again until the worked answer is
// seen, and from then on the question's boxes take no more answers.
class CaseChecks
{
public:
    // results[k - 1]: what question k asks for.
    explicit CaseChecks(std::vector<std::vector<ExpectedResult>> results);

    int stepCount() const { return static_cast<int>(steps_.size()); }
    // How many boxes question k has. The step and box numbers below must be in range; they throw
    // std::out_of_range otherwise.
    int resultCount(int k) const;
    const ExpectedResult& result(int k, int box) const;

    bool takesAnswers(int k) const;
    // Marks answer against box (from 1) of question k, with follow-through from the latest
    // readable answers to earlier boxes. Nothing once answer k has been seen.
    std::optional<Verdict> check(int k, int box, std::string_view answer,
                                 DecimalMark decimalMark = DecimalMark::PointOrComma);
    // Closes question k's boxes.
    void answerSeen(int k);

    // Some answer to question k was read before its worked answer was seen.
    bool checked(int k) const;
    // Every box of question k was right (or right but for its unit) at its first reading.
    bool rightFirstTime(int k) const;
    int checkedCount() const;
    int rightFirstTimeCount() const;

    // The line that ends a case, naming the questions: "Right at the first check: 1, 2, 3, 5, 6
    // and 8. Not right: 4. Seen without a check: 7.", a sentence a kind of question, in that order,
    // then "Not answered" for those a case ended early left; a kind without questions is left
    // out. Right at the first check is what the score counts, in another unit or from the
    // student's own earlier answer too. Empty when nothing was checked, so that a student who
    // never typed an answer meets the case as it was.
    std::string summary() const;
    // The same, a sentence each, for a face that prints them a line each.
    std::vector<std::string> summarySentences() const;

private:
    struct Box {
        ExpectedResult expected;
        std::shared_ptr<const ResultValues> known;
        std::optional<bool> firstRight;
    };
    struct Step {
        std::vector<Box> boxes;
        bool answerSeen = false;
    };

    Step& step(int k);
    const Step& step(int k) const;

    std::vector<Step> steps_;
    // The latest answer to each box that could be read, for follow-through at later boxes.
    EarlierAnswers latest_;
};
