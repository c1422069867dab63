#pragma once

#include "marking/expectedresult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How units are written and read: their spellings, the words a student may put after one, and
// the factors between a family's units.
namespace marking
{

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

const UnitSpelling& spelling(Unit unit);
bool isEnergy(Unit unit);
// The units a student's number may be in: the result's own, and for energy the kilocalorie.
std::vector<Unit> readableUnits(const ExpectedResult& expected);
// A unit that a right number is still told of: one the result does not take, where the question
// names the unit it asks for.
bool isSlip(Unit unit, const ExpectedResult& expected);
std::string unitShown(Unit unit, Per per);
// "kJ or MJ"; the first is the one asked for.
std::string unitChoice(const std::vector<Unit>& units);
// The unit a student wrote, without blanks and without the words that may follow it.
std::string unitWritten(std::string_view rest);
// unit as unitWritten gives it; capital: the student wrote it with a capital first.
std::optional<Unit> writtenUnit(const std::string& unit, bool capital,
                                const ExpectedResult& expected);
// What follows the number is a try at a unit, not the rest of an exponent, a fraction or a sum:
// letters, with a slash, a power (2 or 3, after m, ^ or -) or a full stop among them.
bool looksLikeAUnit(const std::string& rest);
// x in the unit the question asks for, x being given in unit.
double inAskedUnit(double x, Unit unit, const ExpectedResult& expected);

} // namespace marking
