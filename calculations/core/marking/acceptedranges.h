#pragma once

#include "marking/expectedresult.h"
#include "marking/reachedvalues.h"
#include "printlist.h"

#include <string>
#include <vector>

// The answers marked right without follow-through, as a teacher reads them: "2.35 to 2.55 kg",
// or "408 to 424 or 441 to 459 kJ/day" where they fall in two ranges. Each end is given to one
// decimal more than the worked answer's number, rounded outwards, so every right answer lies in
// the ranges; with more where it would otherwise be a number at the worked answer's own digits
// that is not right ("29.99", not "30"), so that no answer a student types at those digits reads
// as right on paper and not on the screen.
std::string acceptedRange(const ExpectedResult& expected);

// Under a worked answer in a teacher's key: "Accepted: 2.35 to 2.55 kg", one line a result, each
// named where the question asks for more than one; then a line for the follow-through that
// marking allows from earlier answers.
PrintLines acceptedLines(const std::vector<ExpectedResult>& results);

namespace marking
{

// The accepted ranges without follow-through, in order, those that meet made one.
std::vector<Bounds> acceptedBounds(const ExpectedResult& expected);
bool acceptedWithout(double x, const ExpectedResult& expected);

} // namespace marking
