#include "marking.h"

#include "floatchars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace
{

// numberText's number without the blank before and after it; a minus sign stays.
std::string withoutBlanks(std::string shown)
{
    shown.pop_back();
    if (shown.front() == ' ')
        shown.erase(0, 1);
    return shown;
}

struct UnitSpelling {
    Unit unit;
    const char* shown;
    // How many of the family's smaller unit one of this makes.
    double scale;
    // Lower case, without blanks, as a student's unit is compared.
    std::vector<std::string_view> written;
};

const std::array<UnitSpelling, 7>& unitTable()
{
    static const std::array<UnitSpelling, 7> table{{
        {Unit::KJ, "kJ", 1, {"kj"}},
        {Unit::MJ, "MJ", 1000, {"mj"}},
        {Unit::G, "g", 1, {"g", "gram", "grams"}},
        {Unit::Kg, "kg", 1000, {"kg", "kgs", "kilo", "kilos", "kilogram", "kilograms"}},
        {Unit::ML, "mL", 1, {"ml"}},
        {Unit::L, "L", 1000, {"l", "litre", "litres", "liter", "liters"}},
        {Unit::KgPerM2, "kg/m2", 1, {"kg/m2", "kg/m^2", "kg/m\u00b2"}},
    }};
    return table;
}

const UnitSpelling& spelling(Unit unit)
{
    for (const UnitSpelling& s : unitTable())
        if (s.unit == unit)
            return s;
    throw std::invalid_argument("a unit without a spelling");
}

std::vector<std::string_view> perSuffixes(Per per)
{
    switch (per) {
    case Per::None:
        break;
    case Per::Day:
        return {"/day", "/d", "perday", "aday"};
    case Per::Week:
        return {"/week", "/wk", "perweek", "aweek"};
    case Per::Kg:
        return {"/kg", "perkg"};
    }
    return {};
}

std::string unitShown(Unit unit, Per per)
{
    return std::string(spelling(unit).shown) + (per == Per::Day ? "/day" : "");
}

// "kJ or MJ"; the first is the one asked for.
std::string unitChoice(const std::vector<Unit>& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i)
        out += (i == 0                  ? ""
                : i + 1 == units.size() ? " or "
                                        : ", ") +
               std::string(spelling(units[i]).shown);
    return out;
}

// The blanks a student's box may hold around the answer and before its unit: those of a keyboard,
// and the no-break space that some phones and word processors put in.
bool isBlankAt(std::string_view s, std::size_t i, std::size_t& width)
{
    const char c = s[i];
    width = 1;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        return true;
    if (s.compare(i, 2, "\u00a0") == 0) {
        width = 2;
        return true;
    }
    return false;
}

std::string_view trimmed(std::string_view s)
{
    std::size_t width = 0;
    while (!s.empty() && isBlankAt(s, 0, width))
        s.remove_prefix(width);
    // A no-break space is two bytes, the second of them 0xa0.
    while (!s.empty()) {
        const std::size_t last = s.size() - 1;
        if (isBlankAt(s, last, width))
            s.remove_suffix(1);
        else if (last >= 1 && isBlankAt(s, last - 1, width) && width == 2)
            s.remove_suffix(2);
        else
            break;
    }
    return s;
}

// Lower case, blanks removed: "MJ / day" and "mj/day" are the same unit.
std::string squeezed(std::string_view s)
{
    std::string out;
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size(); i += width) {
        if (isBlankAt(s, i, width))
            continue;
        const char c = s[i];
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::optional<Unit> writtenUnit(const std::string& unit, const ExpectedResult& expected)
{
    for (const Unit u : expected.units) {
        for (const std::string_view base : spelling(u).written) {
            if (unit == base)
                return u;
            for (const std::string_view per : perSuffixes(expected.per))
                if (unit.size() == base.size() + per.size() && unit.starts_with(base) &&
                    unit.ends_with(per))
                    return u;
        }
    }
    return std::nullopt;
}

// What follows the number is a try at a unit, not the rest of an exponent, a fraction or a sum:
// letters, with a slash, a power of two or a full stop among them.
bool looksLikeAUnit(const std::string& rest)
{
    if (rest.empty() || rest[0] < 'a' || rest[0] > 'z')
        return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        const bool squared = c == '2' && (rest[i - 1] == 'm' || rest[i - 1] == '^');
        const bool superscript = rest.compare(i, 2, "\u00b2") == 0;
        if (superscript)
            ++i;
        else if (!(c >= 'a' && c <= 'z') && c != '/' && c != '^' && c != '.' && !squared)
            return false;
    }
    return true;
}

std::optional<double> decimalValue(std::string_view text)
{
    double value = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] =
        floatchars::from_chars(text.data(), last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

double shownValue(const ExpectedResult& expected)
{
    const std::optional<double> shown = decimalValue(expected.shown);
    if (!shown || !std::isfinite(*shown))
        throw std::invalid_argument("the worked answer's number '" + expected.shown +
                                    "' is not a number");
    return *shown;
}

struct Bounds {
    double low = 0;
    double high = 0;

    // The student's number comes from decimal digits, and the exact value and its 2 % from
    // binary arithmetic; neither should decide a number typed at the edge.
    bool hold(double x) const
    {
        constexpr double slack = 1e-12;
        return x >= low - std::fabs(low) * slack && x <= high + std::fabs(high) * slack;
    }
};

Bounds bounds(const ExpectedResult& expected)
{
    const double shown = shownValue(expected);
    const double a = expected.exact * 0.98;
    const double b = expected.exact * 1.02;
    return {std::min({shown, a, b}), std::max({shown, a, b})};
}

// x in the unit the question asks for, x being given in unit.
double inAskedUnit(double x, Unit unit, const ExpectedResult& expected)
{
    const double given = spelling(unit).scale;
    const double asked = spelling(expected.units.front()).scale;
    // Whole factors, so that 2480 g is exactly the kilograms that 2.48 is.
    if (given > asked)
        return x * (given / asked);
    if (given < asked)
        return x / (asked / given);
    return x;
}

// The number a "Cannot read" gives as a pattern, unless it is a right answer here.
std::string patternNumber(const ExpectedResult& expected, bool comma = false)
{
    const bool taken = bounds(expected).hold(30.1);
    return taken ? (comma ? "12,5" : "12.5") : (comma ? "30,1" : "30.1");
}

Verdict cannotRead(std::string text)
{
    return {Verdict::Kind::CannotRead, "Cannot read " + std::move(text)};
}

// A number as a student may write it: a minus sign or none, then digits with at most one decimal
// point or comma among them. Returns how long it is, 0 if the text does not start with one.
std::size_t numberLength(std::string_view s)
{
    std::size_t i = s.starts_with('-') ? 1 : 0;
    int digits = 0;
    int separators = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            ++digits;
        else if (s[i] == '.' || s[i] == ',')
            ++separators;
        else
            break;
    }
    return digits > 0 && separators <= 1 ? i : 0;
}

// x, an end of b, to the given decimals: the nearest such number, or the next one inwards where
// the nearest falls outside b.
std::string endText(double x, int decimals, bool lowEnd, const Bounds& b)
{
    const double scale = std::pow(10.0, decimals);
    double steps = std::round(x * scale);
    if (!b.hold(steps / scale))
        steps += lowEnd ? 1 : -1;
    return shownText(steps / scale);
}

} // namespace

std::string shownText(float value)
{
    return withoutBlanks(numberText(value, Precision::Single));
}

std::string shownText(double value)
{
    return withoutBlanks(numberText(value, Precision::Double));
}

Verdict markAnswer(std::string_view answer, const ExpectedResult& expected)
{
    const std::string_view given = trimmed(answer);
    if (given.empty())
        return cannotRead("an empty box: write a number such as " + patternNumber(expected));
    const std::size_t length = numberLength(given);
    const std::string rest = squeezed(given.substr(length));
    const auto notANumber = [&] {
        return cannotRead("this as a number: write one such as " + patternNumber(expected) +
                          " or " + patternNumber(expected, true) +
                          ", without thousands separators");
    };
    if (length == 0)
        return notANumber();

    std::optional<Unit> unit;
    if (!rest.empty()) {
        unit = writtenUnit(rest, expected);
        if (!unit && !looksLikeAUnit(rest))
            return notANumber();
        if (!unit && expected.units.empty())
            return cannotRead("what follows the number: write the number alone, such as " +
                              patternNumber(expected));
        if (!unit)
            return cannotRead("the unit: write " + unitChoice(expected.units) +
                              " after the number, or no unit");
    }

    std::string number(given.substr(0, length));
    std::replace(number.begin(), number.end(), ',', '.');
    const std::optional<double> value = decimalValue(number);
    if (!value)
        return notANumber();

    const Bounds b = bounds(expected);
    if (expected.units.empty())
        return b.hold(*value) ? Verdict{Verdict::Kind::Right, "Right"}
                              : Verdict{Verdict::Kind::NotRight,
                                        "Not right: try again, or see the worked answer"};
    const Unit read = unit.value_or(expected.units.front());
    if (b.hold(inAskedUnit(*value, read, expected)))
        return {Verdict::Kind::Right, "Right"};
    for (const Unit other : expected.units) {
        if (other == read || !b.hold(inAskedUnit(*value, other, expected)))
            continue;
        const std::string in = spelling(other).shown;
        if (unit)
            return {Verdict::Kind::RightBut,
                    "Right, but in " + in + ", not " + spelling(*unit).shown};
        return {Verdict::Kind::RightBut, "Right, but in " + in + ": the question asks for " +
                                             spelling(expected.units.front()).shown};
    }
    return {Verdict::Kind::NotRight, "Not right: try again, or see the worked answer"};
}

std::string acceptedRange(const ExpectedResult& expected)
{
    const Bounds b = bounds(expected);
    const double shown = shownValue(expected);
    const std::size_t point = expected.shown.find('.');
    int decimals =
        point == std::string::npos ? 1 : static_cast<int>(expected.shown.size() - point - 1) + 1;
    std::string low;
    std::string high;
    // A range only a few steps wide at these digits is given with more.
    for (;; ++decimals) {
        low = b.low == shown ? expected.shown : endText(b.low, decimals, true, b);
        high = b.high == shown ? expected.shown : endText(b.high, decimals, false, b);
        if (decimals >= 12 || *decimalValue(low) < *decimalValue(high))
            break;
    }
    std::string range = low + " to " + high;
    if (!expected.units.empty())
        range += " " + unitShown(expected.units.front(), expected.per);
    return range;
}

PrintLines acceptedLines(const std::vector<ExpectedResult>& results)
{
    PrintLines lines;
    for (const ExpectedResult& r : results) {
        const std::string lead = results.size() == 1 || r.name.empty()
                                     ? "Accepted: "
                                     : "Accepted for the " + r.name + ": ";
        lines.push_back({columnStop(5), text(lead + acceptedRange(r))});
    }
    return lines;
}

CaseChecks::CaseChecks(std::vector<std::vector<ExpectedResult>> results)
{
    for (std::vector<ExpectedResult>& step : results) {
        Step s;
        for (ExpectedResult& r : step) {
            bounds(r); // a worked answer's number that is no number shows here, not at a check
            s.boxes.push_back({std::move(r), std::nullopt});
        }
        steps_.push_back(std::move(s));
    }
}

CaseChecks::Step& CaseChecks::step(int k)
{
    return const_cast<Step&>(std::as_const(*this).step(k));
}

const CaseChecks::Step& CaseChecks::step(int k) const
{
    if (k < 1 || k > stepCount())
        throw std::out_of_range("no question " + std::to_string(k) + ": there are " +
                                std::to_string(stepCount()));
    return steps_[static_cast<std::size_t>(k - 1)];
}

int CaseChecks::resultCount(int k) const
{
    return static_cast<int>(step(k).boxes.size());
}

const ExpectedResult& CaseChecks::result(int k, int box) const
{
    const Step& s = step(k);
    if (box < 1 || box > static_cast<int>(s.boxes.size()))
        throw std::out_of_range("no box " + std::to_string(box) + " at question " +
                                std::to_string(k));
    return s.boxes[static_cast<std::size_t>(box - 1)].expected;
}

bool CaseChecks::takesAnswers(int k) const
{
    return !step(k).answerSeen && !step(k).boxes.empty();
}

std::optional<Verdict> CaseChecks::check(int k, int box, std::string_view answer)
{
    const ExpectedResult& expected = result(k, box);
    if (!takesAnswers(k))
        return std::nullopt;
    Verdict verdict = markAnswer(answer, expected);
    std::optional<bool>& first = step(k).boxes[static_cast<std::size_t>(box - 1)].firstRight;
    if (!first && verdict.kind != Verdict::Kind::CannotRead)
        first = verdict.kind == Verdict::Kind::Right || verdict.kind == Verdict::Kind::RightBut;
    return verdict;
}

void CaseChecks::answerSeen(int k)
{
    step(k).answerSeen = true;
}

bool CaseChecks::checked(int k) const
{
    const std::vector<Box>& boxes = step(k).boxes;
    return std::any_of(boxes.begin(), boxes.end(), [](const Box& b) { return b.firstRight; });
}

bool CaseChecks::rightFirstTime(int k) const
{
    const std::vector<Box>& boxes = step(k).boxes;
    return !boxes.empty() && std::all_of(boxes.begin(), boxes.end(),
                                         [](const Box& b) { return b.firstRight.value_or(false); });
}

int CaseChecks::checkedCount() const
{
    int n = 0;
    for (int k = 1; k <= stepCount(); ++k)
        n += checked(k);
    return n;
}

int CaseChecks::rightFirstTimeCount() const
{
    int n = 0;
    for (int k = 1; k <= stepCount(); ++k)
        n += rightFirstTime(k);
    return n;
}

std::string CaseChecks::summary() const
{
    const int checkedAnswers = checkedCount();
    const int right = rightFirstTimeCount();
    const int questions = stepCount();
    if (checkedAnswers == 0)
        return {};
    const std::string n = std::to_string(checkedAnswers);
    std::string line = "You checked ";
    if (checkedAnswers == questions)
        line += questions == 1 ? "your answer to the question"
                               : "your answers to all " + n + " questions";
    else
        line += (checkedAnswers == 1 ? "your answer to 1" : "your answers to " + n) + " of the " +
                std::to_string(questions) + " questions";
    line += "; ";
    if (checkedAnswers == 1)
        line += right == 1 ? "it was" : "it was not";
    else if (right == 0)
        line += "none was";
    else if (right == checkedAnswers)
        line += checkedAnswers == 2 ? "both were" : "all " + n + " were";
    else
        line += std::to_string(right) + (right == 1 ? " was" : " were");
    return line + " right at the first check.";
}
