#pragma once

#include "casenumber.h"

#include <cstdint>
#include <string_view>

// Cases first to last, both included: a class set of sheets, or one case when first == last.
struct CaseRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    std::uint32_t count() const { return last - first + 1; }
    bool operator==(const CaseRange&) const = default;
};

// A class is well under this; the limit keeps a typing slip from printing a million sheets.
constexpr std::uint32_t mostCasesInRange = 1000;

// "N" or "A-B", whole numbers from 0 to largestCaseNumber with A <= B, at most mostCasesInRange
// cases. Throws std::invalid_argument saying what was wrong and what is expected.
CaseRange parseCaseRange(std::string_view text);
