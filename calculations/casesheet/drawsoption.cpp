#include "drawsoption.h"

#include "floatchars.h"
#include "quoting.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace casesheet
{

namespace
{

// from_chars says only that a number lies beyond float's range, not at which end; strtof, which
// draws were first read with, made a tiny one 0 and a huge one infinity. Every such number lies far
// from 1, so the place of its leading digit and its exponent settle it.
bool belowOne(std::string_view number, bool hex)
{
    const std::size_t mark = number.find_first_of(hex ? "pP" : "eE");
    const std::string_view mantissa = number.substr(0, mark);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = mantissa.find_first_of(hex ? "123456789abcdefABCDEF" : "123456789");
    if (lead == std::string_view::npos)
        return true;
    // 0 for the units digit, -1 for the first after the point.
    const long long place = lead < point ? static_cast<long long>(point - lead) - 1
                                         : -static_cast<long long>(lead - point);
    long long exponent = 0;
    if (mark != std::string_view::npos) {
        std::string_view digits = number.substr(mark + 1);
        if (digits.front() == '+')
            digits.remove_prefix(1);
        constexpr long long huge = std::numeric_limits<long long>::max() / 8;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        // An exponent this long outweighs any mantissa that fits on a command line.
        if (error != std::errc() || exponent > huge || exponent < -huge)
            return digits.front() == '-';
    }
    return (hex ? 4 * place : place) + exponent < 0;
}

float parseDraw(const std::string& token, std::size_t index)
{
    const std::string which = "draw " + std::to_string(index) + " " + quotedArgument(token);
    const std::string expected =
        "; expected a decimal or hexadecimal number from 0 up to, not including, 1";
    const auto notANumber = [&] {
        return std::invalid_argument(which + " is not a number" + expected);
    };

    // The forms strtof reads, though not its leading blanks, and without its locale's decimal
    // point: a sign, then a decimal number, "0x" and a hexadecimal one, "inf" or "nan". from_chars
    // takes neither the plus sign nor the "0x" itself.
    std::string_view rest = token;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
        rest.remove_prefix(1);
    const bool hex = rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    if (hex)
        rest.remove_prefix(2);
    if (rest.empty() || rest.front() == '+' || rest.front() == '-' ||
        (hex && rest.front() != '.' && !std::isxdigit(static_cast<unsigned char>(rest.front()))))
        throw notANumber();

    float draw = 0.0f;
    const char* const last = rest.data() + rest.size();
    const auto [end, error] = floatchars::from_chars(
        rest.data(), last, draw, hex ? std::chars_format::hex : std::chars_format::general);
    if (error == std::errc::invalid_argument || end != last || std::isnan(draw))
        throw notANumber();
    if (error == std::errc::result_out_of_range)
        draw = belowOne(rest, hex) ? 0.0f : std::numeric_limits<float>::infinity();
    if (negative)
        draw = -draw;
    if (!(draw >= 0.0f && draw < 1.0f))
        throw std::invalid_argument(which + " is out of range" + expected);
    return draw == 0.0f ? 0.0f : draw; // no negative zero
}

} // namespace

std::vector<float> parseDraws(const std::string& value, int drawCount)
{
    std::vector<std::string> tokens;
    if (!value.empty()) {
        std::size_t start = 0;
        for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos;
             start = comma + 1)
            tokens.push_back(value.substr(start, comma - start));
        tokens.push_back(value.substr(start));
    }
    if (tokens.size() != static_cast<std::size_t>(drawCount))
        throw std::invalid_argument("--draws takes " + std::to_string(drawCount) +
                                    " draws separated by commas, got " +
                                    std::to_string(tokens.size()));
    std::vector<float> draws;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        draws.push_back(parseDraw(tokens[i], i + 1));
    return draws;
}

} // namespace casesheet
