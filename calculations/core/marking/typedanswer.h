#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the file an answer comes from writes numbers. Where it is a spreadsheet that uses the
// decimal comma (saved with semicolons or tabs, as in most of Europe), a comma is only ever the
// decimal mark: "7,280" is 7.28, never 7280.
enum class DecimalMark { PointOrComma, Comma };

// Reading what a student typed into a box: its blanks, its sign and its number, each reading of
// the number as a plain decimal. What follows the number is the units' to read.
namespace marking
{

// The blanks a student's box may hold around the answer, before its unit and between groups of
// thousands: those that make a box empty (answerbox.h).
bool isBlankAt(std::string_view s, std::size_t i, std::size_t& width);
std::string_view trimmed(std::string_view s);
// The words of s, lower case: "MJ / day" gives "mj", "/", "day".
std::vector<std::string> words(std::string_view s);
std::optional<double> decimalValue(std::string_view text);
// The sign a student may put before a number: a hyphen, the minus sign or a plus.
std::size_t signLength(std::string_view s, bool& negative);
// A number as a student may write it: digits, points, commas and blanks between digits. Returns
// how long it is.
std::size_t numberLength(std::string_view s);
// The readings of a number as typed, each as a plain decimal, the decimal reading first: "7,280"
// is 7.28 or 7280, "1.234,5" only 1234.5, "7 280" only 7280. None where no reading fits. Where
// the comma is the decimal mark, "7,280" is 7.28 alone and "1,234.5" nothing.
std::vector<std::string> readings(std::string_view typed, DecimalMark decimalMark);

} // namespace marking
