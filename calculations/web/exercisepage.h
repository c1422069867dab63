#pragma once

#include "exercise.h"
#include "printhead.h"
#include "stepsequence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The exercise whose page this is: each page's module holds its own exercise alone (made for
// each from pageexercise.cpp.in).
const Exercise& pageExercise();

// A control of the page by its name: the step buttons and end by the window's names ("seeanswer3",
// "end"), the answer pane as "answerpane", and "newcase" for the button that only a page has.
std::string controlName(StepControl control);
// nullopt for a name that is no step control.
std::optional<StepControl> controlNamed(const std::string& name);

// A run of text as the page sets it: from x, in pixels of the window's 13-pixel face, which the
// page scales to the face it shows. gap holds the blanks that the line's plain text has between
// this run and the next (or the line's end), so that the document's text reads, and copies, as
// casesheet prints the line.
struct PageRun {
    int x = 0;
    std::string text;
    std::string gap;
};

// One printed line; no runs for a blank line.
using PageLine = std::vector<PageRun>;

// A step change with its lines set out, and the line that says how the checks went.
struct PageChange {
    StepChange change;
    std::vector<PageLine> lines;
    std::vector<PageLine> summary;
    std::vector<PageLine> ownAnswer;
};

// A restore's changes set out, and the question whose boxes show their latest answers again.
struct PageRestored {
    std::vector<PageChange> changes;
    RestoredSteps steps;
};

// One exercise worked in a page: the step sequence that the desktop window also runs, and the
// print head that places each line's runs, so that column stops land where the window's do.
class ExercisePage
{
public:
    // A case that the page's address names, or one from the clock, with its worked answers
    // shown as the address or the platform sets them.
    ExercisePage(const Exercise& exercise, std::optional<std::uint32_t> caseNumber,
                 PrintMetrics metrics, AnswersPolicy answers = AnswersPolicy::AnyTime);

    const WindowLayout& layout() const { return exercise_.layout; }
    int stepCount() const { return steps_.stepCount(); }
    // "Slimming calculation: case 48213", once started.
    std::string caption() const;

    PageChange start();
    PageChange press(StepControl control);
    PageChange finish();
    std::vector<StepControl> shownControls() const { return steps_.shownControls(); }

    // The answer boxes of the question on screen, as the step sequence keeps them.
    int answerBoxCount(int k) const { return steps_.answerBoxCount(k); }
    bool takesAnswers(int k) const { return steps_.takesAnswers(k); }
    std::optional<CheckOutcome> check(int k, const std::vector<std::string>& answers)
    {
        return steps_.check(k, answers);
    }
    const CaseChecks& checks() const { return steps_.checks(); }
    // Whether the case is complete, what it scores and what is left, as the steps say.
    const StepSequence& steps() const { return steps_; }

    // The progress as the tab or the platform keeps it, and the place a platform shows.
    std::string progressText(std::uint32_t caseNumber) const;
    // Whether the progress has moved since it was last kept, or since the start or the restore
    // when it never was: where it has not, the tab and the platform already hold it.
    bool progressChanged() const { return !(steps_.progress() == kept_); }
    void progressKept() { kept_ = steps_.progress(); }
    std::optional<StepControl> lastStepPressed() const { return steps_.lastStepPressed(); }
    // Kept progress taken again right after the start; nullopt where it is not this case's.
    std::optional<PageRestored> restore(std::uint32_t caseNumber, const std::string& text);

private:
    PageChange setOut(StepChange change) const;
    std::vector<PageLine> setOut(const PrintLines& lines) const;

    const Exercise& exercise_;
    StepSequence steps_;
    PrintMetrics metrics_;
    StepProgress kept_;
};
