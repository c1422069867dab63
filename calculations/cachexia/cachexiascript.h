#pragma once

#include "cachexiacase.h"
#include "exercisescript.h"

#include <memory>

// The cancer-cachexia exercise: from body mass index to the volume of 5% glucose solution that
// would restore energy balance, in six steps.
class CachexiaScript final : public ExerciseScript
{
public:
    explicit CachexiaScript(std::unique_ptr<DrawSource> source);

    int stepCount() const override { return 6; }
    PrintLines openingLines() const override;
    PrintLines answerLines(int k) const override;
    PrintLines nextQuestionLines(int k) const override;

    const CachexiaCase& cachexiaCase() const { return case_; }

protected:
    void makeCase(DrawSource& source) override;

private:
    CachexiaCase case_;
};
