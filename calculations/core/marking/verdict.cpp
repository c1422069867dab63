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
    const bool taken = acceptedWithout(30.1, expected);
    return taken ? (comma ? "12,5" : "12.5") : (comma ? "30,1" : "30.1");
}

Verdict cannotRead(std::string text)
{
    return {Verdict::Kind::CannotRead, "Cannot read " + std::move(text)};
}

} // namespace

std::string questionList(const std::set<int>& steps)
{
    std::string out = steps.size() == 1 ? "question " : "questions ";
    std::size_t i = 0;
    for (const int k : steps) {
        out += (i == 0 ? "" : i + 1 == steps.size() ? " and " : ", ") + std::to_string(k);
        ++i;
    }
    return out;
}

std::string questionList(Questions steps)
{
    return questionList(steps.set());
}

Marked mark(std::string_view answer, const ExpectedResult& expected, const ResultValues& known,
            const EarlierAnswers* answers, DecimalMark decimalMark)
{
    std::string_view given = trimmed(answer);
    if (given.empty())
        return {cannotRead("an empty box: write a number such as " + patternNumber(expected)),
                std::nullopt};
    // A full stop ends a sentence, not a number.
    if (given.ends_with('.'))
        given = trimmed(given.substr(0, given.size() - 1));
    bool negative = false;
    const std::size_t sign = signLength(given, negative);
    const std::size_t length = numberLength(given.substr(sign));
    const auto notANumber = [&] {
        return Marked{cannotRead("this as a number: write one such as " + patternNumber(expected) +
                                 " or " + patternNumber(expected, true) +
                                 ", without thousands separators"),
                      std::nullopt};
    };
    if (length == 0)
        return notANumber();
    const std::string_view after = trimmed(given.substr(sign + length));
    const std::string rest = unitWritten(after);

    std::optional<Unit> unit;
    if (!rest.empty()) {
        unit = writtenUnit(rest, after.starts_with('C'), expected);
        if (!unit && !looksLikeAUnit(rest))
            return notANumber();
        if (!unit && expected.units.empty())
            return {cannotRead("what follows the number: write the number alone, such as " +
                               patternNumber(expected)),
                    std::nullopt};
        if (!unit)
            return {cannotRead("the unit: write " + unitChoice(expected.units) +
                               " after the number, or no unit"),
                    std::nullopt};
    }

    std::vector<double> values;
    for (const std::string& reading : readings(given.substr(sign, length), decimalMark))
        if (const std::optional<double> v = decimalValue(reading))
            values.push_back(negative ? -*v : *v);
    if (values.empty())
        return notANumber();

    const std::vector<Candidate>& careful = known.careful;
    // Worked out only where no careful value agrees, as most right answers do.
    std::optional<std::vector<Candidate>> followed;
    WorkedOut worked;
    const auto inUnit = [&](double v, Unit u) {
        return expected.units.empty() ? v : inAskedUnit(v, u, expected);
    };
    const auto rightFrom = [&](double x) -> std::optional<Verdict> {
        if (agreeing(x, careful, expected))
            return Verdict{Verdict::Kind::Right, "Right"};
        if (!followed)
            followed = answers ? candidatesOf(known, answers, worked) : std::vector<Candidate>{};
        if (const Candidate* c = agreeing(x, *followed, expected))
            return Verdict{Verdict::Kind::Right,
                           "Right, from your " +
                               std::string(c->from.size() == 1 ? "answer" : "answers") + " to " +
                               questionList(c->from),
                           true};
        return std::nullopt;
    };

    // The reading that is right wins: "7,280" is 7280 kJ before it is 7.28 MJ.
    const Unit read = expected.units.empty() ? Unit::KJ : unit.value_or(expected.units.front());
    const auto asksFor = [&] {
        return ": the question asks for " + std::string(spelling(expected.units.front()).shown);
    };
    for (const double v : values) {
        if (std::optional<Verdict> right = rightFrom(inUnit(v, read))) {
            if (unit && isSlip(*unit, expected))
                return {{Verdict::Kind::RightBut,
                         "Right, but in " + std::string(spelling(*unit).shown) + asksFor()},
                        inUnit(v, read)};
            return {*right, inUnit(v, read)};
        }
    }
    for (const double v : values) {
        for (const Unit other : readableUnits(expected)) {
            const std::optional<Verdict> right =
                other == read ? std::nullopt : rightFrom(inUnit(v, other));
            if (!right)
                continue;
            const std::string in = spelling(other).shown;
            if (unit)
                return {{Verdict::Kind::RightBut,
                         "Right, but in " + in + ", not " + spelling(*unit).shown},
                        inUnit(v, other)};
            if (expected.unitNamed)
                return {{Verdict::Kind::RightBut, "Right, but in " + in + asksFor()},
                        inUnit(v, other)};
            // "Right" or "Right, from your answer to question 3", the unit put in after its word.
            const std::size_t word = std::string_view("Right").size();
            return {{Verdict::Kind::Right, "Right, read as " + in + right->text.substr(word)},
                    inUnit(v, other)};
        }
    }
    return {{Verdict::Kind::NotRight, "Not right: try again, or see the worked answer"},
            inUnit(values.front(), read)};
}

} // namespace marking

using namespace marking;

Verdict markAnswer(std::string_view answer, const ExpectedResult& expected)
{
    return mark(answer, expected, *resultValues(expected), nullptr).verdict;
}

Verdict markAnswer(std::string_view answer, const ExpectedResult& expected,
                   const EarlierAnswers& earlierAnswers)
{
    return mark(answer, expected, *resultValues(expected), &earlierAnswers).verdict;
}
