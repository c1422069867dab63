/*
 * Turns typed text into case numbers and ranges of them. readCaseNumber alone judges the digits,
 * and the other readers build on its two faults: caseNumberFrom folds both into nothing, while
 * parseCaseRange asks first whether both ends are whole and then whether they are in range, so
 * that each mistake gets its own message.
 */
#include "casenumber.h"
#include "quoting.h"

#include <charconv>
#include <stdexcept>
#include <string>

std::string caseNumberRule()
{
    return "a whole number from 0 to " + std::to_string(largestCaseNumber);
}

CaseNumberReading readCaseNumber(std::string_view text)
{
    using Fault = CaseNumberReading::Fault;
    // from_chars alone would stop quietly at the first non-digit.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return {0, Fault::notWhole};
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "4294967296" overflows 32 bits and leaves value at 0, while "1000000"
    // is read well and is merely too large.
    if (error == std::errc::result_out_of_range || value > largestCaseNumber)
        return {0, Fault::outOfRange};
    return {value, Fault::none};
}

std::optional<std::uint32_t> caseNumberFrom(std::string_view text)
{
    const CaseNumberReading reading = readCaseNumber(text);
    if (reading.fault != CaseNumberReading::Fault::none)
        return std::nullopt;
    return reading.number;
}

namespace
{

const std::string expectedNumber = "expected " + caseNumberRule();

// Call only with text that isWhole accepts; other text would come back as case 0 without a word.
std::uint32_t caseNumber(std::string_view digits)
{
    const CaseNumberReading reading = readCaseNumber(digits);
    if (reading.fault == CaseNumberReading::Fault::outOfRange)
        throw std::invalid_argument("case number " + escapedArgument(digits) +
                                    " is out of range; " + expectedNumber);
    return reading.number;
}

// A number out of range still counts as whole, which leaves caseNumber to refuse it in its own
// words.
bool isWhole(std::string_view text)
{
    return readCaseNumber(text).fault != CaseNumberReading::Fault::notWhole;
}

} // namespace

CaseRange parseCaseRange(std::string_view text)
{
    const std::size_t dash = text.find('-');
    const std::string_view first = text.substr(0, dash);
    // The first dash splits the text, so "3-5-7" leaves "5-7" as its end, which is not whole.
    const std::string_view last = dash == std::string_view::npos ? first : text.substr(dash + 1);
    if (!isWhole(first) || !isWhole(last))
        throw std::invalid_argument("case number " + quotedArgument(text) +
                                    " is not a whole number or a range A-B; a case number is " +
                                    caseNumberRule());
    const CaseRange range{caseNumber(first), caseNumber(last)};
    if (range.first > range.last)
        throw std::invalid_argument("case range " + escapedArgument(text) +
                                    " runs backwards; expected A-B with A <= B");
    // Must follow the test for a backward range, since the unsigned count would wrap. "1-1000"
    // holds 1000 cases and passes; "0-1000" holds 1001.
    if (range.count() > mostCasesInRange)
        throw std::invalid_argument("case range " + escapedArgument(text) + " holds " +
                                    std::to_string(range.count()) + " cases; at most " +
                                    std::to_string(mostCasesInRange));
    return range;
}
