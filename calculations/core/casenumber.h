#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every program, sheet and page names a case by a whole number up to this one.
inline constexpr std::uint32_t largestCaseNumber = 999999;

// What a case number is, in the words that every refusal of one uses, whatever it says before:
// "a whole number from 0 to 999999".
std::string caseNumberRule();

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

// Cases first to last, both included: a class set of sheets, or one case when first == last.
struct CaseRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    std::uint32_t count() const { return last - first + 1; }
    bool operator==(const CaseRange&) const = default;
};

// A class is well under this; the limit keeps a typing slip from printing a million sheets.
inline constexpr std::uint32_t mostCasesInRange = 1000;

// "N" or "A-B", whole numbers from 0 to largestCaseNumber with A <= B, at most mostCasesInRange
// cases. Throws std::invalid_argument saying what was wrong and what is expected.
CaseRange parseCaseRange(std::string_view text);
