#pragma once

#include "exercisescript.h"

#include <cstddef>
#include <memory>
#include <span>
#include <utility>

// One step of an exercise: its worked answer, and the lines that follow it in the question pane
// (context and the next question). The last step has no next question.
template <typename Case> struct Step {
    PrintLines (*answer)(const Case&);
    PrintLines (*nextQuestion)(const Case&);
};

// An exercise as plain data: the draws its case takes, how the case is made from them, its
// opening lines and its steps in order.
template <typename Case> struct ExerciseDescription {
    int drawCount;
    Case (*drawCase)(DrawSource&);
    PrintLines (*opening)(const Case&);
    std::span<const Step<Case>> steps;
};

// Throws std::out_of_range unless 1 <= k <= last; lines names what was asked for.
void requireStep(int k, int last, const char* lines);
// Throws std::invalid_argument unless a case takes a draw and there is a step.
void requireCounts(int drawCount, std::size_t steps);
// Throws std::invalid_argument unless the step has an answer, and a next question exactly when
// it is not the last one.
void requireStepShape(std::size_t k, std::size_t steps, bool hasAnswer, bool hasNextQuestion);

// The script of any exercise described as above: both exercises run through this one class, so
// the step numbering and its refusals are written once.
template <typename Case> class StepScript : public ExerciseScript
{
public:
    StepScript(const ExerciseDescription<Case>& exercise, std::unique_ptr<DrawSource> source)
        : ExerciseScript(std::move(source)), exercise_(exercise)
    {
        requireCounts(exercise.drawCount, exercise.steps.size());
        for (std::size_t k = 1; k <= exercise.steps.size(); ++k) {
            const Step<Case>& s = exercise.steps[k - 1];
            requireStepShape(k, exercise.steps.size(), s.answer != nullptr,
                             s.nextQuestion != nullptr);
        }
    }

    int drawCount() const override { return exercise_.drawCount; }
    int stepCount() const override { return static_cast<int>(exercise_.steps.size()); }
    PrintLines openingLines() const override { return exercise_.opening(case_); }

    PrintLines answerLines(int k) const override
    {
        requireStep(k, stepCount(), "answer");
        return step(k).answer(case_);
    }

    PrintLines nextQuestionLines(int k) const override
    {
        requireStep(k, stepCount() - 1, "next question");
        return step(k).nextQuestion(case_);
    }

    // The record the lines are built from; meaningful once the case is drawn.
    const Case& drawnCase() const { return case_; }

protected:
    void makeCase(DrawSource& source) override { case_ = exercise_.drawCase(source); }

private:
    const Step<Case>& step(int k) const { return exercise_.steps[static_cast<std::size_t>(k - 1)]; }

    ExerciseDescription<Case> exercise_;
    Case case_{};
};
