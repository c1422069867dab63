#pragma once

#include "exercisescript.h"
#include "slimmingcase.h"

#include <memory>

// The weight-reduction exercise: case statement, eight questions and their worked answers.
class SlimmingScript final : public ExerciseScript
{
public:
    explicit SlimmingScript(std::unique_ptr<DrawSource> source);

    int stepCount() const override;
    PrintLines openingLines() const override;
    PrintLines answerLines(int k) const override;
    PrintLines nextQuestionLines(int k) const override;

    const SlimmingCase& slimmingCase() const { return case_; }

protected:
    void makeCase(DrawSource& source) override;

private:
    SlimmingCase case_;
};
