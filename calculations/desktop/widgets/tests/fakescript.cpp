#include "fakescript.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace
{

PrintList question(int k)
{
    return {text(std::to_string(k) + ")"), columnStop(5),
            text("Question " + std::to_string(k) + " of the fake case?")};
}

} // namespace

FakeScript::FakeScript(int steps)
    : ExerciseScript(std::make_unique<FixedDraws>(std::vector<float>{0.5f}, "fake case 7")),
      steps_(steps)
{
}

void FakeScript::makeCase(DrawSource& source)
{
    weight_ = 60 + 40 * source.draw();
    drawn_ = true;
}

void FakeScript::requireCase() const
{
    if (!drawn_)
        throw std::logic_error("lines asked for before the case was drawn");
}

PrintLines FakeScript::openingLines() const
{
    requireCase();
    return {{columnStop(5), text("A person of"), number(weight_), text("kg.")}, {}, question(1)};
}

PrintLines FakeScript::answerLines(int k) const
{
    requireCase();
    PrintLines lines{{columnStop(5), text("Answer"), number(static_cast<double>(k)),
                      text("is worked out here.")}};
    if (k % 2 == 1) {
        lines.push_back({columnStop(10), text("A long answer has an indented second line")});
        lines.push_back({columnStop(5), text("and a third.")});
    }
    return lines;
}

PrintLines FakeScript::nextQuestionLines(int k) const
{
    requireCase();
    return {{},
            {columnStop(5), text("Context after answer " + std::to_string(k) + ".")},
            question(k + 1)};
}
