#include "stepscript.h"

#include <stdexcept>
#include <string>

void requireStep(int k, int last, const char* lines)
{
    if (k < 1 || k > last)
        throw std::out_of_range(std::string("no ") + lines + " " + std::to_string(k) +
                                ": there are " + std::to_string(last < 0 ? 0 : last));
}

void requireCounts(int drawCount, std::size_t steps)
{
    if (drawCount < 1 || steps == 0)
        throw std::invalid_argument(
            "an exercise takes at least one draw and has a step; this has " +
            std::to_string(drawCount) + " and " + std::to_string(steps));
}

void requireStepShape(std::size_t k, std::size_t steps, bool hasAnswer, bool hasNextQuestion)
{
    const std::string step = "step " + std::to_string(k) + " of " + std::to_string(steps);
    if (!hasAnswer)
        throw std::invalid_argument(step + " has no answer");
    if (hasNextQuestion != (k < steps))
        throw std::invalid_argument(
            step + (k < steps ? " has no next question" : " is the last and has a next question"));
}
