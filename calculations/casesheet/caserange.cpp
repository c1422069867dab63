#include "caserange.h"
#include "quoting.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace
{

const std::string expectedNumber =
    "expected a whole number from 0 to " + std::to_string(largestCaseNumber);

// Digits only: from_chars alone would take a leading minus for a signed type and stops quietly
// at the first non-digit.
bool isDigits(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::uint32_t caseNumber(std::string_view digits)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range || value > largestCaseNumber)
        throw std::invalid_argument("case number " + escapedArgument(digits) +
                                    " is out of range; " + expectedNumber);
    return value;
}

} // namespace

CaseRange parseCaseRange(std::string_view text)
{
    const std::size_t dash = text.find('-');
    const std::string_view first = text.substr(0, dash);
    const std::string_view last = dash == std::string_view::npos ? first : text.substr(dash + 1);
    if (!isDigits(first) || !isDigits(last))
        throw std::invalid_argument("case number " + quotedArgument(text) +
                                    " is not a whole number or a range A-B; expected N or A-B, "
                                    "whole numbers from 0 to " +
                                    std::to_string(largestCaseNumber));
    const CaseRange range{caseNumber(first), caseNumber(last)};
    if (range.first > range.last)
        throw std::invalid_argument("case range " + escapedArgument(text) +
                                    " runs backwards; expected A-B with A <= B");
    if (range.count() > mostCasesInRange)
        throw std::invalid_argument("case range " + escapedArgument(text) + " holds " +
                                    std::to_string(range.count()) + " cases; at most " +
                                    std::to_string(mostCasesInRange));
    return range;
}
