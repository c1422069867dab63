#pragma once

#include "exercisescript.h"

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// One step of an exercise: the lines that lead up to and ask its question, its worked answer,
// and the results the question asks for, which a student's answer is marked against. Step 1's
// question ends the opening; step k's question is what the question pane gains when answer k - 1
// is hidden.
template <typename Case> struct Step {
    PrintLines (*question)(const Case&, const Language&);
    PrintLines (*answer)(const Case&, const Language&);
    std::vector<ExpectedResult> (*expected)(const Case&);
};

// Which parts a step of a table has.
struct StepParts {
    bool question = false;
    bool answer = false;
    bool expected = false;
};

// An exercise's lines as plain data: how its case is drawn, the case statement that opens the
// question pane, and its steps in order. How many draws a case takes is whatever drawCase takes.
template <typename Case> struct StepTable {
    Case (*drawCase)(DrawSource&);
    PrintLines (*statement)(const Case&, const Language&);
    std::span<const Step<Case>> steps;
};

// Throws std::out_of_range unless 1 <= k <= last; lines names what was asked for.
void requireStep(int k, int last, const char* lines);
// Throws std::invalid_argument unless there is a step and every step has all its parts.
void requireWholeSteps(std::size_t steps, std::span<const StepParts> parts);

// The script of any exercise given as a table, its lines in one language: every exercise runs
// through this one class, so the step numbering and its refusals are written once.
template <typename Case> class StepScript final : public ExerciseScript
{
public:
    StepScript(const StepTable<Case>& table, std::unique_ptr<DrawSource> source,
               const Language& language = english)
        : ExerciseScript(std::move(source)), table_(table), language_(language)
    {
        std::vector<StepParts> present;
        for (const Step<Case>& s : table.steps)
            present.push_back({s.question != nullptr, s.answer != nullptr, s.expected != nullptr});
        requireWholeSteps(table.steps.size(), present);
    }

    int stepCount() const override { return static_cast<int>(table_.steps.size()); }

    PrintLines openingLines() const override
    {
        PrintLines lines = table_.statement(case_, language_);
        const PrintLines first = step(1).question(case_, language_);
        lines.insert(lines.end(), first.begin(), first.end());
        return lines;
    }

    PrintLines answerLines(int k) const override
    {
        requireStep(k, stepCount(), "answer");
        return step(k).answer(case_, language_);
    }

    PrintLines nextQuestionLines(int k) const override
    {
        requireStep(k, stepCount() - 1, "next question");
        return step(k + 1).question(case_, language_);
    }

    std::vector<ExpectedResult> expectedResults(int k) const override
    {
        requireStep(k, stepCount(), "question");
        return step(k).expected(case_);
    }

    // The record the lines are built from; meaningful once the case is drawn.
    const Case& drawnCase() const { return case_; }

protected:
    void makeCase(DrawSource& source) override { case_ = table_.drawCase(source); }

private:
    const Step<Case>& step(int k) const { return table_.steps[static_cast<std::size_t>(k - 1)]; }

    StepTable<Case> table_;
    Language language_;
    Case case_{};
};

// What an exercise's entry holds to make its scripts: the table is constant, so the maker keeps
// only a pointer to it.
template <typename Case> ScriptMaker scriptMaker(const StepTable<Case>& table)
{
    return ScriptMaker([&table](std::unique_ptr<DrawSource> source,
                                const Language& language) -> std::unique_ptr<ExerciseScript> {
        return std::make_unique<StepScript<Case>>(table, std::move(source), language);
    });
}
