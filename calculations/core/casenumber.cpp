#include "casenumber.h"

#include <charconv>

CaseNumberReading readCaseNumber(std::string_view text)
{
    using Fault = CaseNumberReading::Fault;
    // from_chars alone would stop quietly at the first non-digit.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return {0, Fault::notWhole};
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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
