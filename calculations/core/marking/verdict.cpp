/*
 * Marks one typed answer against a result and words the verdict the student sees. mark first takes
 * the text apart into sign, number and unit, and returns a "Cannot read" as soon as a part fails.
 * It then tries each reading of the number in the unit written or asked for, and after that in the
 * other readable units, against the careful values first and the values worked from the student's
 * own earlier answers second. The value returned beside a readable verdict is in the unit asked
 * for.
 */
#include "marking/verdict.h"

#include "marking/acceptedranges.h"
#include "marking/typedanswer.h"
#include "marking/units.h"

#include <utility>

namespace marking
{

namespace
{

// The number a "Cannot read" gives as a pattern, unless it is a right answer here.
std::string patternNumber(const ExpectedResult& expected, bool comma = false)
{
    // The pattern changes to 12.5 where 30.1 would be accepted, so that the message does not give
    // the answer away.
    const bool taken = acceptedWithout(30.1, expected);
    return taken ? (comma ? "12,5" : "12.5") : (comma ? "30,1" : "30.1");
}

// The text passed in continues the sentence after "Cannot read ".
Verdict cannotRead(Verdict::Unreadable why, std::string text)
{
    return {.kind = Verdict::Kind::CannotRead,
            .text = "Cannot read " + std::move(text),
            .unreadable = why};
}

std::string shown(Unit unit)
{
    return spelling(unit).shown;
}

// A right verdict's line, from what it is made of.
std::string rightText(const Verdict& v)
{
    // Needs rightIn, and asked as well when no unit was written: "Right, but in MJ, not kJ" where
    // the student wrote kJ, "Right, but in MJ: the question asks for kJ" where they wrote none.
    if (v.kind == Verdict::Kind::RightBut)
        return "Right, but in " + shown(*v.rightIn) +
               (v.written ? ", not " + shown(*v.written)
                          : ": the question asks for " + shown(*v.asked));
    std::string text = "Right";
    if (v.rightIn)
        text += ", read as " + shown(*v.rightIn);
    if (!v.followedFrom.empty())
        text += ", from your " + std::string(v.followedFrom.size() == 1 ? "answer" : "answers") +
                " to " + questionList(v.followedFrom);
    return text;
}

// The text is made from the other fields, so these must be set before the call; a later change to
// them would not show in the line.
Verdict worded(Verdict v)
{
    v.text = rightText(v);
    return v;
}

} // namespace

std::string questionList(const std::vector<int>& steps)
{
    std::string out = steps.size() == 1 ? "question " : "questions ";
    std::size_t i = 0;
    for (const int k : steps) {
        // Gives "question 3", "questions 2 and 4" or "questions 1, 2 and 4".
        out += (i == 0 ? "" : i + 1 == steps.size() ? " and " : ", ") + std::to_string(k);
        ++i;
    }
    return out;
}

Marked mark(std::string_view answer, const ExpectedResult& expected, const ResultValues& known,
            const EarlierAnswers* answers, DecimalMark decimalMark)
{
    std::string_view given = trimmed(answer);
    if (given.empty())
        return {cannotRead(Verdict::Unreadable::EmptyBox,
                           "an empty box: write a number such as " + patternNumber(expected)),
                std::nullopt};
    // A full stop ends a sentence, not a number.
    if (given.ends_with('.'))
        given = trimmed(given.substr(0, given.size() - 1));
    bool negative = false;
    const std::size_t sign = signLength(given, negative);
    // The number must follow the sign directly: for "- 5" the length is 0, as a number cannot
    // begin with a blank. A lone full stop also ends up here, with nothing left to measure.
    const std::size_t length = numberLength(given.substr(sign));
    const auto notANumber = [&] {
        return Marked{cannotRead(Verdict::Unreadable::NotANumber,
                                 "this as a number: write one such as " + patternNumber(expected) +
                                     " or " + patternNumber(expected, true) +
                                     ", without thousands separators"),
                      std::nullopt};
    };
    if (length == 0)
        return notANumber();
    const std::string_view after = trimmed(given.substr(sign + length));
    const std::string rest = unitWritten(after);

    // Stays empty when nothing follows the number, or only words that unitWritten drops, as in
    // "2.4 a week".
    std::optional<Unit> unit;
    if (!rest.empty()) {
        // The capital is looked for in the text as typed, because rest is already lower case. It
        // lets "Cal" be read as a kilocalorie where "cal" is not.
        unit = writtenUnit(rest, after.starts_with('C'), expected);
        if (!unit && !looksLikeAUnit(rest))
            return notANumber();
        if (!unit && expected.units.empty())
            return {cannotRead(Verdict::Unreadable::AfterTheNumber,
                               "what follows the number: write the number alone, such as " +
                                   patternNumber(expected)),
                    std::nullopt};
        if (!unit)
            return {cannotRead(Verdict::Unreadable::Unit, "the unit: write " +
                                                              unitChoice(expected.units) +
                                                              " after the number, or no unit"),
                    std::nullopt};
    }

    std::vector<double> values;
    // The sign was left out of the text given to readings, so it is put back on each value here.
    // The decimal reading stays first.
    for (const std::string& reading : readings(given.substr(sign, length), decimalMark))
        if (const std::optional<double> v = decimalValue(reading))
            values.push_back(negative ? -*v : *v);
    if (values.empty())
        return notANumber();

    const std::vector<Candidate>& careful = known.careful;
    // Worked out only where no careful value agrees, as most right answers do.
    std::optional<std::vector<Candidate>> followed;
    WorkedOut worked;
    // A result without units has no front() to convert to, so its numbers pass unchanged.
    const auto inUnit = [&](double v, Unit u) {
        return expected.units.empty() ? v : inAskedUnit(v, u, expected);
    };
    const std::optional<Unit> asked =
        expected.units.empty() ? std::nullopt : std::optional(expected.units.front());
    // Careful values come first, so an answer that is right on its own is not reported as
    // following from earlier ones. The followed values are worked out at most once and kept for
    // the remaining readings and units. Without earlier answers that list is empty.
    const auto rightFrom = [&](double x) -> std::optional<Verdict> {
        if (agreeing(x, careful, expected))
            return Verdict{.kind = Verdict::Kind::Right, .asked = asked};
        if (!followed)
            followed = answers ? candidatesOf(known, answers, worked) : std::vector<Candidate>{};
        if (const Candidate* c = agreeing(x, *followed, expected))
            return Verdict{.kind = Verdict::Kind::Right,
                           .followThrough = true,
                           .asked = asked,
                           .followedFrom = c->from.list()};
        return std::nullopt;
    };
    const auto rightBut = [&](Unit in, std::optional<Unit> written) {
        return worded(Verdict{
            .kind = Verdict::Kind::RightBut, .rightIn = in, .written = written, .asked = asked});
    };

    // The reading that is right wins: "7,280" is 7280 kJ before it is 7.28 MJ.
    const Unit read = expected.units.empty() ? Unit::KJ : unit.value_or(expected.units.front());
    // All readings are tried in this unit before any other unit is. With 7280 kJ expected, "7,280"
    // fails as 7.28 and agrees as 7280, so the megajoules are never reached.
    for (const double v : values) {
        if (std::optional<Verdict> right = rightFrom(inUnit(v, read))) {
            // A unit can be readable and still not be one the result takes, such as kcal where the
            // question names kJ; the number is right, but the line says which unit was asked for.
            if (unit && isSlip(*unit, expected))
                return {rightBut(*unit, std::nullopt), inUnit(v, read)};
            return {worded(*right), inUnit(v, read)};
        }
    }
    // The number may be right in a unit the student did not write: 8.4 for 8400 kJ agrees as MJ,
    // if the result takes MJ. A different written unit, or one named by the question, makes this a
    // "Right, but"; otherwise it is plainly right.
    for (const double v : values) {
        for (const Unit other : readableUnits(expected)) {
            std::optional<Verdict> right =
                other == read ? std::nullopt : rightFrom(inUnit(v, other));
            if (!right)
                continue;
            if (unit)
                return {rightBut(other, unit), inUnit(v, other)};
            if (expected.unitNamed)
                return {rightBut(other, std::nullopt), inUnit(v, other)};
            // Its line names the unit it was read in, and the questions where it follows through
            // from them.
            right->rightIn = other;
            return {worded(*right), inUnit(v, other)};
        }
    }
    // No reading agreed, so the first one stands for the answer; values is known not to be empty
    // by now.
    return {{.kind = Verdict::Kind::NotRight,
             .text = "Not right: try again, or see the worked answer",
             .asked = asked},
            inUnit(values.front(), read)};
}

} // namespace marking

using namespace marking;

// The result's values are built anew at each call and live until mark returns, which is long
// enough because the verdict keeps copies and no pointers into them.
Verdict markAnswer(std::string_view answer, const ExpectedResult& expected)
{
    return mark(answer, expected, *resultValues(expected), nullptr).verdict;
}

// As above, but an answer that agrees with a value worked from earlierAnswers is also right. The
// map is only read during the call.
Verdict markAnswer(std::string_view answer, const ExpectedResult& expected,
                   const EarlierAnswers& earlierAnswers)
{
    return mark(answer, expected, *resultValues(expected), &earlierAnswers).verdict;
}
