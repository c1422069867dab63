#pragma once

#include "marking/expectedresult.h"
#include "marking/reachedvalues.h"
#include "marking/typedanswer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A verdict on one answer: what it is made of, and its line to the student, worded from that.
struct Verdict {
    // Unanswered: a box left empty beside one that was filled; no error, and no check.
    enum class Kind { Right, RightBut, NotRight, CannotRead, Unanswered };
    // What of an answer that cannot be read stands in the way: nothing but blanks, no number,
    // something after the number where the result takes no unit, or a unit that is none of the
    // result's.
    enum class Unreadable { EmptyBox, NotANumber, AfterTheNumber, Unit };

    Kind kind = Kind::NotRight;
    // One line that begins with the verdict's word: "Right", "Right, but", "Not right" or
    // "Cannot read"; "Right, from your answer to question 3" where only the student's own earlier
    // answer makes it right; "Right, read as MJ" where a question names no unit and a number
    // without one is right in a unit other than the worked answer's.
    std::string text{};
    // Right only from the student's own earlier answer, which a student's progress names apart.
    bool followThrough = false;
    // The unit the number is right in, where the verdict names it: RightBut's, and Right's where a
    // number without a unit is read in another unit than the worked answer's ("read as MJ").
    std::optional<Unit> rightIn{};
    // RightBut: the unit the student wrote, where the number is right in another ("not kJ").
    std::optional<Unit> written{};
    // The unit the question asks for; none for a result without one, such as a PAL.
    std::optional<Unit> asked{};
    // The questions, in order, whose answers, the student's own, the verdict says it is right
    // from ("from your answers to questions 2 and 5").
    std::vector<int> followedFrom{};
    // CannotRead: why.
    std::optional<Unreadable> unreadable{};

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

// As above, and right also from the student's own earlier answers ("follow-through"), each one
// taken only where it lies within a quarter of a value a careful student reaches there: a slip
// carried forward is marked as the student worked it, a guess such as 0 or 1 is not.
Verdict markAnswer(std::string_view answer, const ExpectedResult& expected,
                   const EarlierAnswers& earlierAnswers);

namespace marking
{

// "question 3", "questions 2 and 5", "questions 2, 5 and 6", of questions in order.
std::string questionList(const std::vector<int>& steps);

// A verdict, and the number the student meant in the unit the question asks for, where it could
// be read: what a later question follows through from.
struct Marked {
    Verdict verdict;
    std::optional<double> value;
};

Marked mark(std::string_view answer, const ExpectedResult& expected, const ResultValues& known,
            const EarlierAnswers* answers, DecimalMark decimalMark = DecimalMark::PointOrComma);

} // namespace marking
