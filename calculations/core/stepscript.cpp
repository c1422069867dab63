#include "stepscript.h"

#include <stdexcept>
#include <string>

void requireStep(int k, int last, const char* lines)
{
    if (k < 1 || k > last)
        throw std::out_of_range(std::string("no ") + lines + " " + std::to_string(k) +
                                ": there are " + std::to_string(last < 0 ? 0 : last));
}

void requireWholeSteps(std::size_t steps, std::span<const StepParts> parts)
{
    if (steps == 0)
        throw std::invalid_argument("an exercise has at least one step; this has none");
    for (std::size_t k = 1; k <= parts.size(); ++k) {
        const StepParts& p = parts[k - 1];
        const char* missing = !p.question   ? "question"
                              : !p.answer   ? "answer"
                              : !p.expected ? "expected results"
                                            : nullptr;
        if (missing)
            throw std::invalid_argument("step " + std::to_string(k) + " of " +
                                        std::to_string(steps) + " has no " + missing);
    }
}
