#pragma once

#include "exercisescript.h"

// Drives a window without any exercise's arithmetic. Its lines have the shapes the exercises
// use (question numbers, column stops, numbers, blank lines) and name their step, and answers
// alternate between long and short so that a leftover line would show.
class FakeScript final : public ExerciseScript
{
public:
    explicit FakeScript(int steps);

    int stepCount() const override { return steps_; }
    // Throw std::logic_error until the case is drawn.
    PrintLines openingLines() const override;
    PrintLines answerLines(int k) const override;
    PrintLines nextQuestionLines(int k) const override;

protected:
    void makeCase(DrawSource& source) override;

private:
    void requireCase() const;

    int steps_;
    bool drawn_ = false;
    float weight_ = 0;
};
