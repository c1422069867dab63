#pragma once

#include <cstddef>
#include <string_view>

namespace casesheet
{

// The columns that a terminal gives valid UTF-8 text, such as a student's name: two for each
// East Asian wide or full-width character, none for a combining mark, one for any other.
std::size_t terminalColumns(std::string_view text);

} // namespace casesheet
