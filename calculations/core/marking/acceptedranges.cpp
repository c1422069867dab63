#include "marking/acceptedranges.h"

#include "marking/reachedvalues.h"
#include "marking/units.h"
#include "marking/verdict.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace marking
{

std::vector<Bounds> acceptedBounds(const ExpectedResult& expected)
{
    std::vector<Bounds> ranges;
    const std::shared_ptr<const ResultValues> known = resultValues(expected);
    for (const Candidate& c : known->careful)
        ranges.push_back(band(c.value, expected));
    std::sort(ranges.begin(), ranges.end(),
              [](const Bounds& a, const Bounds& b) { return a.low < b.low; });
    std::vector<Bounds> merged;
    for (const Bounds& b : ranges) {
        if (!merged.empty() && merged.back().hold(b.low))
            merged.back().high = std::max(merged.back().high, b.high);
        else
            merged.push_back(b);
    }
    return merged;
}

bool acceptedWithout(double x, const ExpectedResult& expected)
{
    const std::vector<Bounds> ranges = acceptedBounds(expected);
    return std::any_of(ranges.begin(), ranges.end(), [&](const Bounds& b) { return b.hold(x); });
}

} // namespace marking

using namespace marking;

namespace
{

// A range's ends are given to the digit at which it is at least this many steps wide, so that a
// narrow range does not read as one number.
constexpr int fewestSteps = 4;
// Nor to more decimals than this, where a double's digits run out for the numbers of a case.
constexpr int mostDecimals = 12;
// A value worked out in binary lies within this share of a step of the decimal it stands for.
constexpr double digitSlack = 1e-9;

// x, an end of a range, to the given decimals, rounded outwards.
double outwards(double x, int decimals, bool lowEnd)
{
    const double scale = std::pow(10.0, decimals);
    double steps = std::round(x * scale);
    const double slack = std::fabs(x) * edgeSlack;
    if (lowEnd && steps / scale > x + slack)
        steps -= 1;
    if (!lowEnd && steps / scale < x - slack)
        steps += 1;
    return steps / scale;
}

// x has no digit after the given decimals: 30.0 at none, 0.70 at one.
bool atDigits(double x, int decimals)
{
    const double steps = x * std::pow(10.0, decimals);
    return std::fabs(steps - std::round(steps)) <= digitSlack * std::max(1.0, std::fabs(steps));
}

} // namespace

std::string acceptedRange(const ExpectedResult& expected)
{
    const int shown = shownDecimals(expected);
    std::string out;
    for (const Bounds& b : acceptedBounds(expected)) {
        // A range only a few steps wide at these digits is given with more.
        double low = 0;
        double high = 0;
        int decimals = shown + 1;
        for (; decimals <= mostDecimals; ++decimals) {
            low = outwards(b.low, decimals, true);
            high = outwards(b.high, decimals, false);
            if ((high - low) * std::pow(10.0, decimals) >= fewestSteps)
                break;
        }
        // An end rounded out to a number of the shown digits, as 29.988 to 30.0, reads as the
        // answer 30, which a teacher would take from the key and marking refuses; more digits
        // keep it off that number.
        const auto offTheShownDigits = [&](double end, double x, bool lowEnd) {
            for (int more = decimals + 1;
                 more <= mostDecimals && !b.hold(end) && atDigits(end, shown); ++more)
                end = outwards(x, more, lowEnd);
            return end;
        };
        low = offTheShownDigits(low, b.low, true);
        high = offTheShownDigits(high, b.high, false);
        out += (out.empty() ? "" : " or ") + shownText(low) + " to " + shownText(high);
    }
    if (!expected.units.empty())
        out += " " + unitShown(expected.units.front(), expected.per);
    return out;
}

PrintLines acceptedLines(const std::vector<ExpectedResult>& results)
{
    PrintLines lines;
    for (const ExpectedResult& r : results) {
        const bool named = results.size() > 1 && !r.name.empty();
        lines.push_back({columnStop(5), text((named ? "Accepted for the " + r.name + ": "
                                                    : std::string("Accepted: ")) +
                                             acceptedRange(r))});
        std::set<int> from;
        followedFrom(r, from);
        if (!from.empty())
            lines.push_back({columnStop(5),
                             text("Accepted also" + (named ? " for the " + r.name : std::string()) +
                                  ": follow-through from the student's " +
                                  (from.size() == 1 ? "answer" : "answers") + " to " +
                                  questionList({from.begin(), from.end()}))});
    }
    return lines;
}
