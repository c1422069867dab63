#pragma once

#include <string>
#include <vector>

namespace casesheet
{

// The value of --draws: drawCount numbers separated by commas, each decimal or C hexadecimal in
// the forms strtof reads, whatever the locale, taken as the nearest float, which must lie from 0
// up to, not including, 1. Throws std::invalid_argument with the refusal's message.
std::vector<float> parseDraws(const std::string& value, int drawCount);

} // namespace casesheet
