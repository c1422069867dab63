#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Every program, sheet and page names a case by a whole number up to this one.
inline constexpr std::uint32_t largestCaseNumber = 999999;

// A case number as a person typed it: digits only, leading zeros allowed ("007" is case 7).
// Anything else, a sign, a blank or a decimal point included, is not a whole number; the
// programs, casesheet and the pages tell the two faults apart in what they say.
struct CaseNumberReading {
    enum class Fault { none, notWhole, outOfRange };
    std::uint32_t number = 0;
    Fault fault = Fault::none;
};
CaseNumberReading readCaseNumber(std::string_view text);

// The case text names, or nothing when it names none.
std::optional<std::uint32_t> caseNumberFrom(std::string_view text);
