#pragma once

#include "draws.h"
#include "language.h"
#include "marking/casechecks.h"
#include "printlist.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What an exercise hands the window: its number of steps and the lines of each step, built from a
// case drawn once at load. The window knows nothing else of the exercise.
class ExerciseScript
{
public:
    explicit ExerciseScript(std::unique_ptr<DrawSource> source);
    virtual ~ExerciseScript();
    ExerciseScript(const ExerciseScript&) = delete;
    ExerciseScript& operator=(const ExerciseScript&) = delete;

    virtual int stepCount() const = 0;
    // Seeds the draw source and makes the whole case; called once, before any lines.
    void drawCase();
    // How to reproduce this case, e.g. "case 48213"; meaningful once the case is drawn.
    std::string caseName() const;

    virtual PrintLines openingLines() const = 0;
    // 1 <= k <= stepCount(); throws std::out_of_range otherwise.
    virtual PrintLines answerLines(int k) const = 0;
    // 1 <= k < stepCount(); throws std::out_of_range otherwise.
    virtual PrintLines nextQuestionLines(int k) const = 0;
    // What question k asks for, as answer k works it out: one result, or one a box where the
    // question asks for more. A script that offers no boxes gives none.
    virtual std::vector<ExpectedResult> expectedResults(int k) const;

protected:
    virtual void makeCase(DrawSource& source) = 0;

private:
    std::unique_ptr<DrawSource> source_;
};

// Makes an exercise's script on a draw source, its lines in a language (English unless the face
// chooses); making it draws nothing.
class ScriptMaker
{
public:
    using Make = std::function<std::unique_ptr<ExerciseScript>(std::unique_ptr<DrawSource>,
                                                               const Language&)>;

    ScriptMaker() = default;
    ScriptMaker(Make make) : make_(std::move(make)) {}

    std::unique_ptr<ExerciseScript> operator()(std::unique_ptr<DrawSource> source,
                                               const Language& language = english) const
    {
        return make_(std::move(source), language);
    }
    explicit operator bool() const { return static_cast<bool>(make_); }

private:
    Make make_;
};

// How many draws a case of the script takes: every one is taken by drawCase, none later. Counted
// by drawing a case, so no count is written down to fall out of step with the drawing.
int drawCountOf(const ScriptMaker& makeScript);

// How many answer boxes each question of the script has (none where it asks for no result), by
// what a drawn case asks for: every case of an exercise asks for the same results.
std::vector<int> answerBoxCountsOf(const ScriptMaker& makeScript);

// A drawn case as a student meets it, step by step, as plain text: "--- opening" and the opening
// lines, then "--- answer k" and "--- next k" with their lines, one print list a line. With
// accepted, each answer's lines end with what acceptedLines says is marked right.
std::string transcript(const ExerciseScript& script, bool accepted = false);

// What a student checks in the drawn case of script, every question's boxes open.
CaseChecks caseChecks(const ExerciseScript& script);
