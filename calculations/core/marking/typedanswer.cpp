/*
 * Turns the text of an answer box into plain decimal numbers, working on bytes of UTF-8. The
 * caller trims the text, takes the sign off with signLength, measures the number with
 * numberLength, passes that stretch to readings and each reading to decimalValue. An ambiguous
 * mark is not settled here: readings gives both meanings of "7,280" and the caller tries them in
 * order. Blanks can be more than one byte wide, so the loops step by the width that isBlankAt
 * sets.
 */
#include "marking/typedanswer.h"

#include "answerbox.h"
#include "floatchars.h"

#include <algorithm>
#include <limits>

namespace marking
{

namespace
{

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Groups of thousands after the first group, which has one to three digits and does not begin
// with a nought.
bool groupedInThousands(const std::vector<std::string>& groups)
{
    // A leading nought rules out thousands: "0,280" can only be 0.280, where "7,280" may also be
    // 7280. The tests for empty come first because groups[0][0] needs a character to read.
    if (groups.empty() || groups[0].empty() || groups[0].size() > 3 || groups[0][0] == '0')
        return false;
    return std::all_of(groups.begin() + 1, groups.end(),
                       [](const std::string& g) { return g.size() == 3; });
}

std::vector<std::string> split(std::string_view s, char mark)
{
    // Begins with one part so that back() is valid. A mark at either end leaves an empty part:
    // ".5" gives "" and "5".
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

} // namespace

// On false, width is 1 and not 0, so that a loop stepping by width always moves on.
bool isBlankAt(std::string_view s, std::size_t i, std::size_t& width)
{
    width = blankLength(s, i);
    if (width > 0)
        return true;
    width = 1;
    return false;
}

std::string_view trimmed(std::string_view s)
{
    std::size_t width = 0;
    while (!s.empty() && isBlankAt(s, 0, width))
        s.remove_prefix(width);
    // The end is searched by trying starts one to three bytes back. The width must equal that
    // distance, or the blank found would not reach the end of the text.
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
        // Only ASCII letters change; the bytes of a character such as ² are copied as they are,
        // one at a time.
        word += lower(s[i]);
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

std::optional<double> decimalValue(std::string_view text)
{
    double value = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] =
        floatchars::from_chars(text.data(), last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    // The whole text has to be used up: "12x" parses as 12 but stops before the x, and gives
    // nothing.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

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
        // The minus sign U+2212 is three bytes in UTF-8.
        return 3;
    }
    return 0;
}

// A mark or blank counts only when a digit follows it, so "7 280 kJ" gives 5 and "12," gives 2,
// with the rest left to the caller. A number may begin with a mark, as ".5" does, but not with a
// blank.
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

std::vector<std::string> readings(std::string_view typed, DecimalMark decimalMark)
{
    const bool commaDecimal = decimalMark == DecimalMark::Comma;
    // Blanks only ever group thousands.
    std::string digits;
    // The same characters as digits, but cut at the blanks: "7 280,5" gives digits "7280,5" and
    // groups "7" and "280,5". The last group is then cut to "280" to check the thousands, and the
    // reading is 7280.5.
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
        // Only the last group may hold a mark, so "1,5 280" has no reading.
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
        // "1.234,5" has its last mark at the comma; "1.234" splits into "1" and "234", and the
        // reading is "1234.5".
        const std::vector<std::string> groups = split(digits.substr(0, last), grouping);
        if (!groupedInThousands(groups))
            return {};
        return {joined(groups) + "." + digits.substr(last + 1)};
    }
    const char mark = points > 0 ? '.' : ',';
    const std::vector<std::string> groups = split(digits, mark);
    std::vector<std::string> out;
    // A single mark can be the decimal one; with more, as in "1,234,567", only thousands are left
    // to try.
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

} // namespace marking
