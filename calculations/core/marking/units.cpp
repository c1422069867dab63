/*
 * Reads the unit a student wrote after a number and converts the number to the unit asked for.
 * unitWritten reduces the text to one lower-case string, writtenUnit matches it against the
 * spellings in unitTable, and looksLikeAUnit tells a failed try at a unit from text that is no
 * unit. The same table supplies the names shown in messages and the scales that inAskedUnit
 * divides and multiplies by. In a result's list of units the first is the one asked for, so its
 * order matters.
 */
#include "marking/units.h"

#include "marking/typedanswer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace marking
{

namespace
{

// Without blanks, because unitWritten joins the words before they are compared: "kJ / kg" arrives
// as "kj/kg". Only the suffixes of the question's own rate are allowed.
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

} // namespace

const std::array<UnitSpelling, 8>& unitTable()
{
    // Scales compare only within a family: energy in kJ, mass in g, volume in mL. A new spelling
    // must be lower case and without blanks, or it can never match.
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

std::vector<Unit> readableUnits(const ExpectedResult& expected)
{
    // The kilocalorie goes last, so that front() is still the unit asked for and the result's own
    // units are tried before it.
    std::vector<Unit> units = expected.units;
    if (!units.empty() && isEnergy(units.front()) &&
        std::find(units.begin(), units.end(), Unit::Kcal) == units.end())
        units.push_back(Unit::Kcal);
    return units;
}

bool isSlip(Unit unit, const ExpectedResult& expected)
{
    return expected.unitNamed &&
           std::find(expected.units.begin(), expected.units.end(), unit) == expected.units.end();
}

std::string unitShown(Unit unit, Per per)
{
    return std::string(spelling(unit).shown) + (per == Per::Day ? "/day" : "");
}

std::string unitChoice(const std::vector<Unit>& units)
{
    std::string out;
    // One unit gives "kJ", two "kJ or MJ", three "kJ, MJ or kcal"; an empty list gives an empty
    // string.
    for (std::size_t i = 0; i < units.size(); ++i)
        out += (i == 0                  ? ""
                : i + 1 == units.size() ? " or "
                                        : ", ") +
               std::string(spelling(units[i]).shown);
    return out;
}

std::string unitWritten(std::string_view rest)
{
    std::vector<std::string> w = words(rest);
    // Each cut starts the search again from the new end: "kg less a week" loses "a week", then
    // "less", and leaves "kg". Cutting "a week" out of "in a week" first would leave "in", which
    // no phrase removes. Words that are all phrases leave an empty string, which mark takes as no
    // unit.
    for (bool cut = true; cut && !w.empty();) {
        cut = false;
        // The longest first: "in a week" before "a week".
        for (std::size_t size = 3; size >= 1 && !cut; --size)
            for (const std::vector<std::string_view>& phrase : ignoredPhrases()) {
                if (phrase.size() != size)
                    continue;
                // The size test must come first, since w.end() - phrase.size() would otherwise
                // point before the start of w.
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

std::optional<Unit> writtenUnit(const std::string& unit, bool capital,
                                const ExpectedResult& expected)
{
    // True for the bare spelling or the spelling with one rate suffix, so "kj/day" matches "kj"
    // where the result is per day. The sizes must add up exactly, so nothing may stand between the
    // two.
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

// The first character must be a letter, which also means rest[i - 1] is never read at i = 0. "e5"
// fails, since a 5 is no power, while "m2" passes.
bool looksLikeAUnit(const std::string& rest)
{
    if (rest.empty() || rest[0] < 'a' || rest[0] > 'z')
        return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        const bool power = (c == '2' || c == '3') &&
                           std::string_view("m^-").find(rest[i - 1]) != std::string_view::npos;
        // ² and ³ are two bytes each in UTF-8, so the second byte is skipped once the pair has
        // matched.
        const bool superscript =
            rest.compare(i, 2, "\u00b2") == 0 || rest.compare(i, 2, "\u00b3") == 0;
        if (superscript)
            ++i;
        else if (!(c >= 'a' && c <= 'z') && c != '/' && c != '^' && c != '.' && c != '-' && !power)
            return false;
    }
    return true;
}

// The result must have at least one unit, and unit must be of the same family, which is not
// checked here.
double inAskedUnit(double x, Unit unit, const ExpectedResult& expected)
{
    const double given = spelling(unit).scale;
    const double asked = spelling(expected.units.front()).scale;
    // The kilocalorie's 4.184 is not whole, so it is multiplied in before the division: 2000 kcal
    // is 8368 kJ, then 8.368 MJ.
    if (given != std::floor(given))
        return (x * given) / asked;
    // Whole factors, so that 2480 g is exactly the kilograms that 2.48 is.
    if (given > asked)
        return x * (given / asked);
    if (given < asked)
        return x / (asked / given);
    return x;
}

} // namespace marking
