#pragma once

#include "printlist.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The units a student may give a result in. Each family (energy, mass, volume) has two units a
// factor of 1000 apart, which is the slip that marking names rather than calls wrong.
enum class Unit { KJ, MJ, G, Kg, ML, L, KgPerM2 };

// What a result is for, which a unit may be written with ("kJ/day", "kg/week"). Only a rate a day
// is shown with it; a week's loss and a kilogram's yield are amounts, and the questions ask for
// them in kg and MJ.
enum class Per { None, Day, Week, Kg };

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
};

// A number as a worked answer shows it, without the blanks that numberText puts around it.
std::string shownText(float value);
std::string shownText(double value);

struct Verdict {
    enum class Kind { Right, RightBut, NotRight, CannotRead };

    Kind kind = Kind::NotRight;
    // One line that begins with the verdict's word: "Right", "Right, but", "Not right" or
    // "Cannot read".
    std::string text;

    bool operator==(const Verdict&) const = default;
};

// The student's answer to one result. Read: blanks around it, a decimal point or comma, no
// thousands separators, then a unit of the result or none, with or without a blank before it;
// nothing else (no exponent, fraction or sum). Right: from the worked answer's number, or 2 %
// below the exact value where that is lower, up to 2 % above the exact value, or the shown number
// where that is higher; so a student who truncates as the worked answer does, keeps more digits
// or rounds is right.
Verdict markAnswer(std::string_view answer, const ExpectedResult& expected);

// The answers marked right as a teacher reads them: "2.4 to 2.53 kg". An end that is not the
// worked answer's number is given to one decimal more, cut inwards, so both ends are right.
std::string acceptedRange(const ExpectedResult& expected);

// Under a worked answer in a teacher's key: "Accepted: 2.4 to 2.53 kg", one line a result, each
// named where the question asks for more than one.
PrintLines acceptedLines(const std::vector<ExpectedResult>& results);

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
    // Marks answer against box (from 1) of question k. Nothing once answer k has been seen.
    std::optional<Verdict> check(int k, int box, std::string_view answer);
    // Closes question k's boxes.
    void answerSeen(int k);

    // Some answer to question k was read before its worked answer was seen.
    bool checked(int k) const;
    // Every box of question k was right (or right but for its unit) at its first reading.
    bool rightFirstTime(int k) const;
    int checkedCount() const;
    int rightFirstTimeCount() const;

    // The line that ends a case: how many questions the student checked answers to, and how many
    // were right at the first check. Empty when nothing was checked, so that a student who never
    // typed an answer meets the case as it was.
    std::string summary() const;

private:
    struct Box {
        ExpectedResult expected;
        std::optional<bool> firstRight;
    };
    struct Step {
        std::vector<Box> boxes;
        bool answerSeen = false;
    };

    Step& step(int k);
    const Step& step(int k) const;

    std::vector<Step> steps_;
};
