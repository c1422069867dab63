#include "marking.h"

#include "floatchars.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

namespace
{

// numberText's number without the blank before and after it; a minus sign stays.
std::string withoutBlanks(const std::string& shown)
{
    const std::size_t first = shown.front() == ' ' ? 1 : 0;
    return shown.substr(first, shown.size() - 1 - first);
}

struct UnitSpelling {
    Unit unit;
    const char* shown;
    // How many of the family's smaller unit one of this makes.
    double scale;
    // Lower case, without blanks, as a student's unit is compared.
    std::vector<std::string_view> written;
    // The same, read only where the student wrote a capital first: a food label's "Cal" is a
    // kilocalorie, and "cal" a thousandth of one.
    std::vector<std::string_view> capitalised{};
};

const std::array<UnitSpelling, 8>& unitTable()
{
    static const std::array<UnitSpelling, 8> table{{
        {Unit::KJ, "kJ", 1, {"kj", "kilojoule", "kilojoules"}},
        {Unit::MJ, "MJ", 1000, {"mj", "megajoule", "megajoules"}},
        {Unit::G, "g", 1, {"g", "gm", "gms", "gram", "grams"}},
        {Unit::Kg, "kg", 1000, {"kg", "kgs", "kilo", "kilos", "kilogram", "kilograms"}},
        {Unit::ML, "mL", 1, {"ml", "mls", "cc", "cm3", "cm\u00b3", "millilitre", "millilitres"}},
        {Unit::L, "L", 1000, {"l", "litre", "litres", "liter", "liters"}},
        {Unit::KgPerM2,
         "kg/m2",
         1,
         {"kg/m2", "kg/m^2", "kg/m\u00b2", "kgm-2", "kgm^-2", "kg.m-2", "kg/sq.m"}},
        {Unit::Kcal,
         "kcal",
         4.184,
         {"kcal", "kcals", "kilocalorie", "kilocalories"},
         {"cal", "cals", "calorie", "calories"}},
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

bool isEnergy(Unit unit)
{
    return unit == Unit::KJ || unit == Unit::MJ || unit == Unit::Kcal;
}

// The units a student's number may be in: the result's own, and for energy the kilocalorie.
std::vector<Unit> readableUnits(const ExpectedResult& expected)
{
    std::vector<Unit> units = expected.units;
    if (!units.empty() && isEnergy(units.front()) &&
        std::find(units.begin(), units.end(), Unit::Kcal) == units.end())
        units.push_back(Unit::Kcal);
    return units;
}

// A unit that a right number is still told of: one the result does not take, where the question
// names the unit it asks for.
bool isSlip(Unit unit, const ExpectedResult& expected)
{
    return expected.unitNamed &&
           std::find(expected.units.begin(), expected.units.end(), unit) == expected.units.end();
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

// The blanks a student's box may hold around the answer, before its unit and between groups of
// thousands: those of a keyboard, and the no-break spaces (plain, narrow and thin) that phones,
// word processors and spreadsheets put in.
bool isBlankAt(std::string_view s, std::size_t i, std::size_t& width)
{
    const char c = s[i];
    width = 1;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        return true;
    for (const std::string_view wide : {"\u00a0", "\u202f", "\u2009"}) {
        if (s.compare(i, wide.size(), wide) == 0) {
            width = wide.size();
            return true;
        }
    }
    return false;
}

std::string_view trimmed(std::string_view s)
{
    std::size_t width = 0;
    while (!s.empty() && isBlankAt(s, 0, width))
        s.remove_prefix(width);
    while (!s.empty()) {
        bool cut = false;
        // A wide blank is two or three bytes, ending the text.
        for (std::size_t back = 1; back <= 3 && back <= s.size() && !cut; ++back)
            if (isBlankAt(s, s.size() - back, width) && width == back) {
                s.remove_suffix(back);
                cut = true;
            }
        if (!cut)
            break;
    }
    return s;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The words of s, lower case: "MJ / day" gives "mj", "/", "day".
std::vector<std::string> words(std::string_view s)
{
    std::vector<std::string> out;
    std::string word;
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size(); i += width) {
        if (isBlankAt(s, i, width)) {
            if (!word.empty())
                out.push_back(std::move(word));
            word.clear();
            continue;
        }
        word += lower(s[i]);
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

// What students write after a unit that says nothing the question has not said: "0.16 kg less a
// week", "2.4 kg in a week". Taken off the end, one phrase at a time.
const std::vector<std::vector<std::string_view>>& ignoredPhrases()
{
    static const std::vector<std::vector<std::string_view>> phrases{
        {"a", "week"},
        {"per", "week"},
        {"each", "week"},
        {"every", "week"},
        {"in", "a", "week"},
        {"in", "one", "week"},
        {"over", "the", "week"},
        {"over", "a", "week"},
        {"weekly"},
        {"a", "day"},
        {"per", "day"},
        {"each", "day"},
        {"every", "day"},
        {"daily"},
        {"less"},
        {"more"},
        {"lost"},
        {"loss"},
        {"of", "weight"},
        {"of", "glucose"},
        {"of", "solution"},
    };
    return phrases;
}

// The unit a student wrote, without blanks and without the words that may follow it.
std::string unitWritten(std::string_view rest)
{
    std::vector<std::string> w = words(rest);
    for (bool cut = true; cut && !w.empty();) {
        cut = false;
        // The longest first: "in a week" before "a week".
        for (std::size_t size = 3; size >= 1 && !cut; --size)
            for (const std::vector<std::string_view>& phrase : ignoredPhrases()) {
                if (phrase.size() != size)
                    continue;
                if (phrase.size() > w.size() ||
                    !std::equal(phrase.begin(), phrase.end(), w.end() - phrase.size()))
                    continue;
                w.resize(w.size() - phrase.size());
                cut = true;
                break;
            }
    }
    std::string out;
    for (const std::string& word : w)
        out += word;
    return out;
}

// unit as unitWritten gives it; capital: the student wrote it with a capital first.
std::optional<Unit> writtenUnit(const std::string& unit, bool capital,
                                const ExpectedResult& expected)
{
    const auto spelt = [&](std::string_view base) {
        if (unit == base)
            return true;
        for (const std::string_view per : perSuffixes(expected.per))
            if (unit.size() == base.size() + per.size() && unit.starts_with(base) &&
                unit.ends_with(per))
                return true;
        return false;
    };
    for (const Unit u : readableUnits(expected)) {
        const UnitSpelling& s = spelling(u);
        if (std::any_of(s.written.begin(), s.written.end(), spelt) ||
            (capital && std::any_of(s.capitalised.begin(), s.capitalised.end(), spelt)))
            return u;
    }
    return std::nullopt;
}

// What follows the number is a try at a unit, not the rest of an exponent, a fraction or a sum:
// letters, with a slash, a power (2 or 3, after m, ^ or -) or a full stop among them.
bool looksLikeAUnit(const std::string& rest)
{
    if (rest.empty() || rest[0] < 'a' || rest[0] > 'z')
        return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        const bool power = (c == '2' || c == '3') &&
                           std::string_view("m^-").find(rest[i - 1]) != std::string_view::npos;
        const bool superscript =
            rest.compare(i, 2, "\u00b2") == 0 || rest.compare(i, 2, "\u00b3") == 0;
        if (superscript)
            ++i;
        else if (!(c >= 'a' && c <= 'z') && c != '/' && c != '^' && c != '.' && c != '-' && !power)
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

int shownDecimals(const ExpectedResult& expected)
{
    if (expected.decimals >= 0)
        return expected.decimals;
    const std::size_t point = expected.shown.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(expected.shown.size() - point - 1);
}

// Half a unit of the worked answer's last digit: a student who rounds the value to that digit,
// as the worked answer shows its numbers, is right.
double halfUnit(const ExpectedResult& expected)
{
    return 0.5 * std::pow(10.0, -shownDecimals(expected));
}

struct Bounds {
    double low = 0;
    double high = 0;

    // The student's number comes from decimal digits, and the values and their bands from binary
    // arithmetic; neither should decide a number typed at the edge.
    bool hold(double x) const
    {
        constexpr double slack = 1e-12;
        return x >= low - std::fabs(low) * slack && x <= high + std::fabs(high) * slack;
    }
};

// Questions, as the bits of one whole number, question k the bit k - 1: what a value is worked
// from is gathered at every step of every working, where a set would be made and copied.
class Questions
{
public:
    Questions() = default;
    // Question k alone; k from 1 to 64.
    explicit Questions(int k)
    {
        if (k < 1 || k > 64)
            throw std::invalid_argument("no more than 64 questions are followed through");
        bits_ = std::uint64_t(1) << (k - 1);
    }

    Questions with(Questions other) const { return Questions(bits_ | other.bits_); }
    bool empty() const { return bits_ == 0; }
    std::size_t size() const { return static_cast<std::size_t>(std::popcount(bits_)); }
    // The latest question; none when empty.
    int last() const { return std::bit_width(bits_); }
    std::set<int> set() const
    {
        std::set<int> out;
        for (int k = 1; k <= 64; ++k)
            if ((bits_ >> (k - 1)) & 1)
                out.insert(k);
        return out;
    }

private:
    explicit Questions(std::uint64_t bits) : bits_(bits) {}

    std::uint64_t bits_ = 0;
};

// A value a careful student may reach, and the questions whose answers, the student's own, it was
// worked from: none for the data and the worked answers.
struct Candidate {
    double value = 0;
    Questions from{};
};

} // namespace

// A result's values that no answer changes, worked out once for a case rather than at every
// check, with those of each earlier result and number on the way that it is worked from.
struct ResultValues {
    // An Input, with its earlier result's own values in place of the result.
    struct In {
        double shown = 0;
        double exact = 0;
        int step = 0;
        int box = 1;
        std::shared_ptr<const ResultValues> result{};
    };
    struct Way {
        double (*formula)(const std::vector<double>& inputs) = nullptr;
        std::vector<In> inputs{};
    };

    double shown = 0; // the worked answer's number, read
    double exact = 0;
    std::vector<Way> workings{};
    // The boxes (question, box) whose answers it may follow through from, on any way to it.
    std::vector<std::pair<int, int>> earlierBoxes{};
    // The values a careful student reaches, without the student's own answers; settled.
    std::vector<Candidate> careful{};
};

namespace
{

// The values of each result reached at one check, with the student's answers as they are then.
using WorkedOut = std::map<const ResultValues*, std::vector<Candidate>>;

const std::vector<Candidate>& candidatesOf(const ResultValues& r, const EarlierAnswers* answers,
                                           WorkedOut& worked);

// An earlier answer far from every value a careful student reaches there is a guess or another
// calculation, not a slip to carry forward.
constexpr double plausibleShare = 0.25;

bool plausible(double answer, const std::vector<Candidate>& values)
{
    return std::isfinite(answer) &&
           std::any_of(values.begin(), values.end(), [&](const Candidate& c) {
               return std::fabs(answer - c.value) <= plausibleShare * std::fabs(c.value);
           });
}

std::vector<Candidate> inputValues(const ResultValues::In& in, const EarlierAnswers* answers,
                                   WorkedOut& worked)
{
    if (!in.result)
        return {{in.shown, {}}, {in.exact, {}}};
    std::vector<Candidate> values = candidatesOf(*in.result, answers, worked);
    if (answers && in.step > 0) {
        const auto own = answers->find({in.step, in.box});
        if (own != answers->end() && plausible(own->second, values))
            values.push_back({own->second, Questions(in.step)});
    }
    return values;
}

// One value for each value of the first input, times each of the second, and so on.
void evaluate(const ResultValues::Way& w, const std::vector<std::vector<Candidate>>& values,
              std::vector<double>& picked, Questions from, std::vector<Candidate>& out)
{
    const std::size_t i = picked.size();
    if (i == values.size()) {
        const double v = w.formula(picked);
        if (std::isfinite(v))
            out.push_back({v, from});
        return;
    }
    for (const Candidate& c : values[i]) {
        picked.push_back(c.value);
        evaluate(w, values, picked, from.with(c.from), out);
        picked.pop_back();
    }
}

// Which of two ways to a value to name: the one with fewer of the student's own answers behind
// it, else the one from the later question, which the student worked from last.
bool namedBefore(const Candidate& a, const Candidate& b)
{
    if (a.from.size() != b.from.size())
        return a.from.size() < b.from.size();
    return !a.from.empty() && a.from.last() > b.from.last();
}

// Sorted by value, each value once, with the way to it that a verdict names.
void settle(std::vector<Candidate>& values)
{
    std::sort(values.begin(), values.end(), [](const Candidate& a, const Candidate& b) {
        return a.value != b.value ? a.value < b.value : namedBefore(a, b);
    });
    values.erase(
        std::unique(values.begin(), values.end(),
                    [](const Candidate& a, const Candidate& b) { return a.value == b.value; }),
        values.end());
}

std::vector<Candidate> workedOut(const ResultValues& r, const EarlierAnswers* answers,
                                 WorkedOut& worked)
{
    std::vector<Candidate> out{{r.shown, {}}, {r.exact, {}}};
    for (const ResultValues::Way& w : r.workings) {
        std::vector<std::vector<Candidate>> values;
        for (const ResultValues::In& in : w.inputs)
            values.push_back(inputValues(in, answers, worked));
        std::vector<double> picked;
        evaluate(w, values, picked, {}, out);
    }
    settle(out);
    return out;
}

// Where none of the student's answers is one the result may follow through from, its values are
// the careful ones alone. A result that several ways take is worked out once.
const std::vector<Candidate>& candidatesOf(const ResultValues& r, const EarlierAnswers* answers,
                                           WorkedOut& worked)
{
    const bool followsAny = answers && std::any_of(r.earlierBoxes.begin(), r.earlierBoxes.end(),
                                                   [&](const std::pair<int, int>& box) {
                                                       return answers->contains(box);
                                                   });
    if (!followsAny)
        return r.careful;
    const auto [at, fresh] = worked.try_emplace(&r);
    if (fresh)
        at->second = workedOut(r, answers, worked);
    return at->second;
}

// The same bits: a value of 0 and one of -0 may work out apart.
bool sameNumber(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two results that give the same values whatever the student answers: the same number shown,
// the same exact value, and the same ways to it over the same inputs. An exercise works an
// earlier result out again for each later one that takes it; this finds it the same.
bool sameValues(const ExpectedResult& a, const ExpectedResult& b)
{
    if (&a == &b)
        return true;
    if (a.shown != b.shown || !sameNumber(a.exact, b.exact) ||
        a.workings.size() != b.workings.size())
        return false;
    for (std::size_t i = 0; i < a.workings.size(); ++i) {
        const Working& wa = a.workings[i];
        const Working& wb = b.workings[i];
        if (wa.formula != wb.formula || wa.inputs.size() != wb.inputs.size())
            return false;
        for (std::size_t j = 0; j < wa.inputs.size(); ++j) {
            const Input& ia = wa.inputs[j];
            const Input& ib = wb.inputs[j];
            if (!sameNumber(ia.shown, ib.shown) || !sameNumber(ia.exact, ib.exact) ||
                ia.step != ib.step || ia.box != ib.box || !ia.result != !ib.result ||
                (ia.result && !sameValues(*ia.result, *ib.result)))
                return false;
        }
    }
    return true;
}

// The values built so far for a case, so that each is built once: by the address of a result
// that several ways take, and by the box of each question already built, whose result a later
// one's earlier input is a copy of.
struct BuiltValues {
    std::map<const ExpectedResult*, std::shared_ptr<const ResultValues>> byAddress;
    std::map<std::pair<int, int>,
             std::pair<const ExpectedResult*, std::shared_ptr<const ResultValues>>>
        byBox;
};

std::shared_ptr<const ResultValues> resultValues(const ExpectedResult& r, BuiltValues& built);

std::shared_ptr<const ResultValues> inputValues(const Input& in, BuiltValues& built)
{
    std::shared_ptr<const ResultValues>& known = built.byAddress[in.result.get()];
    if (known)
        return known;
    const auto box = built.byBox.find({in.step, in.box});
    if (in.step > 0 && box != built.byBox.end() && sameValues(*in.result, *box->second.first))
        known = box->second.second;
    else
        known = resultValues(*in.result, built);
    return known;
}

std::shared_ptr<const ResultValues> resultValues(const ExpectedResult& r, BuiltValues& built)
{
    auto values = std::make_shared<ResultValues>();
    values->shown = shownValue(r);
    values->exact = r.exact;
    for (const Working& w : r.workings) {
        ResultValues::Way way{w.formula, {}};
        for (const Input& in : w.inputs) {
            ResultValues::In input{in.shown, in.exact, in.step, in.box, nullptr};
            if (in.result) {
                const std::shared_ptr<const ResultValues> known = inputValues(in, built);
                input.result = known;
                if (in.step > 0)
                    values->earlierBoxes.push_back({in.step, in.box});
                values->earlierBoxes.insert(values->earlierBoxes.end(), known->earlierBoxes.begin(),
                                            known->earlierBoxes.end());
            }
            way.inputs.push_back(std::move(input));
        }
        values->workings.push_back(std::move(way));
    }
    WorkedOut none;
    values->careful = workedOut(*values, nullptr, none);
    return values;
}

std::shared_ptr<const ResultValues> resultValues(const ExpectedResult& r)
{
    BuiltValues built;
    return resultValues(r, built);
}

Bounds band(double v, double halfUnit)
{
    const double width = std::max(0.02 * std::fabs(v), halfUnit);
    return {v - width, v + width};
}

Bounds band(double v, const ExpectedResult& expected)
{
    return band(v, halfUnit(expected));
}

// The candidate that x agrees with, the one with the fewest of the student's answers behind it.
const Candidate* agreeing(double x, const std::vector<Candidate>& values,
                          const ExpectedResult& expected)
{
    const Candidate* best = nullptr;
    const double half = halfUnit(expected);
    for (const Candidate& c : values)
        if (band(c.value, half).hold(x) && (!best || namedBefore(c, *best)))
            best = &c;
    return best;
}

// The accepted ranges without follow-through, in order, those that meet made one.
std::vector<Bounds> acceptedBounds(const ExpectedResult& expected)
{
    std::vector<Bounds> ranges;
    const std::shared_ptr<const ResultValues> known = resultValues(expected);
    for (const Candidate& c : known->careful)
        ranges.push_back(band(c.value, expected));
    std::sort(ranges.begin(), ranges.end(),
              [](const Bounds& a, const Bounds& b) { return a.low < b.low; });
    std::vector<Bounds> merged;
    for (const Bounds& b : ranges) {
        if (!merged.empty() && merged.back().hold(b.low))
            merged.back().high = std::max(merged.back().high, b.high);
        else
            merged.push_back(b);
    }
    return merged;
}

bool acceptedWithout(double x, const ExpectedResult& expected)
{
    const std::vector<Bounds> ranges = acceptedBounds(expected);
    return std::any_of(ranges.begin(), ranges.end(), [&](const Bounds& b) { return b.hold(x); });
}

// x in the unit the question asks for, x being given in unit.
double inAskedUnit(double x, Unit unit, const ExpectedResult& expected)
{
    const double given = spelling(unit).scale;
    const double asked = spelling(expected.units.front()).scale;
    if (given != std::floor(given))
        return (x * given) / asked;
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
    const bool taken = acceptedWithout(30.1, expected);
    return taken ? (comma ? "12,5" : "12.5") : (comma ? "30,1" : "30.1");
}

Verdict cannotRead(std::string text)
{
    return {Verdict::Kind::CannotRead, "Cannot read " + std::move(text)};
}

// "question 3", "questions 2 and 5", "questions 2, 5 and 6".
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

// The sign a student may put before a number: a hyphen, the minus sign or a plus.
std::size_t signLength(std::string_view s, bool& negative)
{
    negative = false;
    if (s.starts_with('+'))
        return 1;
    if (s.starts_with('-')) {
        negative = true;
        return 1;
    }
    if (s.starts_with("\u2212")) {
        negative = true;
        return 3;
    }
    return 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number as a student may write it: digits, points, commas and blanks between digits. Returns
// how long it is.
std::size_t numberLength(std::string_view s)
{
    std::size_t i = 0;
    std::size_t width = 0;
    bool digits = false;
    while (i < s.size()) {
        if (isDigit(s[i])) {
            digits = true;
            ++i;
        } else if ((s[i] == '.' || s[i] == ',') && i + 1 < s.size() && isDigit(s[i + 1])) {
            ++i;
        } else if (digits && isBlankAt(s, i, width) && i + width < s.size() &&
                   isDigit(s[i + width])) {
            i += width;
        } else {
            break;
        }
    }
    return digits ? i : 0;
}

// Groups of thousands after the first group, which has one to three digits and does not begin
// with a nought.
bool groupedInThousands(const std::vector<std::string>& groups)
{
    if (groups.empty() || groups[0].empty() || groups[0].size() > 3 || groups[0][0] == '0')
        return false;
    return std::all_of(groups.begin() + 1, groups.end(),
                       [](const std::string& g) { return g.size() == 3; });
}

std::vector<std::string> split(std::string_view s, char mark)
{
    std::vector<std::string> parts(1);
    for (const char c : s) {
        if (c == mark)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += p;
    return out;
}

// The readings of a number as typed, each as a plain decimal, the decimal reading first: "7,280"
// is 7.28 or 7280, "1.234,5" only 1234.5, "7 280" only 7280. None where no reading fits. Where
// the comma is the decimal mark, "7,280" is 7.28 alone and "1,234.5" nothing.
std::vector<std::string> readings(std::string_view typed, DecimalMark decimalMark)
{
    const bool commaDecimal = decimalMark == DecimalMark::Comma;
    // Blanks only ever group thousands.
    std::string digits;
    std::vector<std::string> blankGroups(1);
    std::size_t width = 0;
    for (std::size_t i = 0; i < typed.size(); i += width) {
        if (isBlankAt(typed, i, width)) {
            blankGroups.emplace_back();
            continue;
        }
        width = 1;
        digits += typed[i];
        blankGroups.back() += typed[i];
    }
    const bool blanks = blankGroups.size() > 1;
    if (blanks) {
        // The groups after the first blank end at the decimal mark, if any.
        std::vector<std::string> whole = blankGroups;
        std::string& last = whole.back();
        const std::size_t mark = last.find_first_of(".,");
        if (mark != std::string::npos)
            last.resize(mark);
        for (std::size_t i = 0; i + 1 < whole.size(); ++i)
            if (whole[i].find_first_of(".,") != std::string::npos)
                return {};
        if (!groupedInThousands(whole))
            return {};
    }

    const std::size_t points = std::count(digits.begin(), digits.end(), '.');
    const std::size_t commas = std::count(digits.begin(), digits.end(), ',');
    if (points + commas == 0)
        return {digits};
    if (points > 0 && commas > 0) {
        // The last mark is the decimal one, the other kind groups thousands before it.
        const std::size_t last = digits.find_last_of(".,");
        const char decimal = digits[last];
        const char grouping = decimal == '.' ? ',' : '.';
        if (blanks || std::count(digits.begin(), digits.end(), decimal) != 1 ||
            (commaDecimal && decimal != ','))
            return {};
        const std::vector<std::string> groups = split(digits.substr(0, last), grouping);
        if (!groupedInThousands(groups))
            return {};
        return {joined(groups) + "." + digits.substr(last + 1)};
    }
    const char mark = points > 0 ? '.' : ',';
    const std::vector<std::string> groups = split(digits, mark);
    std::vector<std::string> out;
    if (groups.size() == 2) {
        out.push_back(groups[0] + "." + groups[1]);
        if (blanks || (commaDecimal && mark == ','))
            return out;
    }
    if (commaDecimal && mark == ',')
        return out;
    if (!blanks && groupedInThousands(groups))
        out.push_back(joined(groups));
    return out;
}

// A verdict, and the number the student meant in the unit the question asks for, where it could
// be read: what a later question follows through from.
struct Marked {
    Verdict verdict;
    std::optional<double> value;
};

Marked mark(std::string_view answer, const ExpectedResult& expected, const ResultValues& known,
            const EarlierAnswers* answers, DecimalMark decimalMark = DecimalMark::PointOrComma)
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

// The questions whose answers a result may follow through from, through numbers on the way.
void followedFrom(const ExpectedResult& r, std::set<int>& steps)
{
    for (const Working& w : r.workings)
        for (const Input& in : w.inputs) {
            if (in.result && in.step > 0)
                steps.insert(in.step);
            else if (in.result)
                followedFrom(*in.result, steps);
        }
}

// x, an end of a range, to the given decimals, rounded outwards.
double outwards(double x, int decimals, bool lowEnd)
{
    const double scale = std::pow(10.0, decimals);
    double steps = std::round(x * scale);
    const double slack = std::fabs(x) * 1e-12;
    if (lowEnd && steps / scale > x + slack)
        steps -= 1;
    if (!lowEnd && steps / scale < x - slack)
        steps += 1;
    return steps / scale;
}

// x has no digit after the given decimals: 30.0 at none, 0.70 at one.
bool atDigits(double x, int decimals)
{
    const double steps = x * std::pow(10.0, decimals);
    return std::fabs(steps - std::round(steps)) <= 1e-9 * std::max(1.0, std::fabs(steps));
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

Input datum(float value)
{
    // A single stands for the decimal it prints where that decimal rounds to it, as 1.82 to
    // 1.82f: the digits that widening adds (1.8200000524...) are not the case's.
    const double printed = *decimalValue(shownText(value));
    return {.shown = printed, .exact = static_cast<float>(printed) == value ? printed : value};
}

Input datum(double value)
{
    return {.shown = *decimalValue(shownText(value)), .exact = value};
}

Input earlier(int step, int box, const std::vector<ExpectedResult>& results)
{
    return {.step = step,
            .box = box,
            .result = std::make_shared<const ExpectedResult>(
                results.at(static_cast<std::size_t>(box - 1)))};
}

Input earlier(int step, int box, std::vector<ExpectedResult>&& results)
{
    return {.step = step,
            .box = box,
            .result = std::make_shared<const ExpectedResult>(
                std::move(results.at(static_cast<std::size_t>(box - 1))))};
}

Input onTheWay(const ExpectedResult& value)
{
    return {.step = 0, .result = std::make_shared<const ExpectedResult>(value)};
}

Input onTheWay(ExpectedResult&& value)
{
    return {.step = 0, .result = std::make_shared<const ExpectedResult>(std::move(value))};
}

Verdict markAnswer(std::string_view answer, const ExpectedResult& expected)
{
    return mark(answer, expected, *resultValues(expected), nullptr).verdict;
}

Verdict markAnswer(std::string_view answer, const ExpectedResult& expected,
                   const EarlierAnswers& earlierAnswers)
{
    return mark(answer, expected, *resultValues(expected), &earlierAnswers).verdict;
}

std::string acceptedRange(const ExpectedResult& expected)
{
    const int shown = shownDecimals(expected);
    std::string out;
    for (const Bounds& b : acceptedBounds(expected)) {
        // A range only a few steps wide at these digits is given with more.
        double low = 0;
        double high = 0;
        int decimals = shown + 1;
        for (; decimals <= 12; ++decimals) {
            low = outwards(b.low, decimals, true);
            high = outwards(b.high, decimals, false);
            if ((high - low) * std::pow(10.0, decimals) >= 4)
                break;
        }
        // An end rounded out to a number of the shown digits, as 29.988 to 30.0, reads as the
        // answer 30, which a teacher would take from the key and marking refuses; more digits
        // keep it off that number.
        const auto offTheShownDigits = [&](double end, double x, bool lowEnd) {
            for (int more = decimals + 1; more <= 12 && !b.hold(end) && atDigits(end, shown);
                 ++more)
                end = outwards(x, more, lowEnd);
            return end;
        };
        low = offTheShownDigits(low, b.low, true);
        high = offTheShownDigits(high, b.high, false);
        out += (out.empty() ? "" : " or ") + shownText(low) + " to " + shownText(high);
    }
    if (!expected.units.empty())
        out += " " + unitShown(expected.units.front(), expected.per);
    return out;
}

PrintLines acceptedLines(const std::vector<ExpectedResult>& results)
{
    PrintLines lines;
    for (const ExpectedResult& r : results) {
        const bool named = results.size() > 1 && !r.name.empty();
        lines.push_back({columnStop(5), text((named ? "Accepted for the " + r.name + ": "
                                                    : std::string("Accepted: ")) +
                                             acceptedRange(r))});
        std::set<int> from;
        followedFrom(r, from);
        if (!from.empty())
            lines.push_back(
                {columnStop(5),
                 text("Accepted also" + (named ? " for the " + r.name : std::string()) +
                      ": follow-through from the student's " +
                      (from.size() == 1 ? "answer" : "answers") + " to " + questionList(from))});
    }
    return lines;
}

CaseChecks::CaseChecks(std::vector<std::vector<ExpectedResult>> results)
{
    for (std::vector<ExpectedResult>& step : results) {
        Step s;
        for (ExpectedResult& r : step)
            s.boxes.push_back({std::move(r), nullptr, std::nullopt});
        steps_.push_back(std::move(s));
    }
    // Question by question, so that a later result finds the earlier ones it takes built. A
    // worked answer's number that is no number shows here, not at a check.
    BuiltValues built;
    for (std::size_t k = 0; k < steps_.size(); ++k)
        for (std::size_t b = 0; b < steps_[k].boxes.size(); ++b) {
            Box& box = steps_[k].boxes[b];
            box.known = resultValues(box.expected, built);
            built.byBox[{static_cast<int>(k) + 1, static_cast<int>(b) + 1}] = {&box.expected,
                                                                               box.known};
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

std::optional<Verdict> CaseChecks::check(int k, int box, std::string_view answer,
                                         DecimalMark decimalMark)
{
    const ExpectedResult& expected = result(k, box);
    if (!takesAnswers(k))
        return std::nullopt;
    Box& checked = step(k).boxes[static_cast<std::size_t>(box - 1)];
    Marked marked = mark(answer, expected, *checked.known, &latest_, decimalMark);
    const Verdict::Kind kind = marked.verdict.kind;
    if (!checked.firstRight && kind != Verdict::Kind::CannotRead &&
        kind != Verdict::Kind::Unanswered)
        checked.firstRight = kind == Verdict::Kind::Right || kind == Verdict::Kind::RightBut;
    if (marked.value)
        latest_[{k, box}] = *marked.value;
    return marked.verdict;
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

std::vector<std::string> CaseChecks::summarySentences() const
{
    if (checkedCount() == 0)
        return {};
    // Every question named, as a student counts them: "1, 2, 3, 5, 6 and 8".
    const auto named = [](const std::vector<int>& questions) {
        std::string out;
        for (std::size_t i = 0; i < questions.size(); ++i)
            out += (i == 0                      ? ""
                    : i + 1 == questions.size() ? " and "
                                                : ", ") +
                   std::to_string(questions[i]);
        return out;
    };
    std::vector<int> right, notRight, seen, left;
    for (int k = 1; k <= stepCount(); ++k) {
        if (rightFirstTime(k))
            right.push_back(k);
        else if (checked(k))
            notRight.push_back(k);
        else if (step(k).answerSeen)
            seen.push_back(k);
        else
            left.push_back(k);
    }
    std::vector<std::string> sentences;
    for (const auto& [heading, questions] :
         {std::pair{"Right at the first check: ", &right}, std::pair{"Not right: ", &notRight},
          std::pair{"Seen without a check: ", &seen}, std::pair{"Not answered: ", &left}})
        if (!questions->empty())
            sentences.push_back(heading + named(*questions) + ".");
    return sentences;
}

std::string CaseChecks::summary() const
{
    std::string line;
    for (const std::string& sentence : summarySentences())
        line += (line.empty() ? "" : " ") + sentence;
    return line;
}
