/*
 * Turns what a step sequence prints into runs of text that a page can place. Starting, pressing
 * and finishing each take a StepChange from steps_ and pass it through setOut, which places the
 * lines, the check summary and the own answer with the same metrics. Restoring does this for a
 * list of changes. kept_ holds the progress as it stood when last marked kept, so a later
 * comparison shows whether anything has moved.
 */
#include "exercisepage.h"

#include <utility>

std::string controlName(StepControl control)
{
    switch (control.kind) {
    case StepControl::Kind::SeeAnswer:
        return "seeanswer" + std::to_string(control.step);
    case StepControl::Kind::HideAnswer:
        return "hideanswer" + std::to_string(control.step);
    case StepControl::Kind::AnswerPane:
        return "answerpane";
    case StepControl::Kind::End:
        return "end";
    case StepControl::Kind::NewCase:
        return "newcase";
    case StepControl::Kind::AnswerBox:
        // As the page names the box.
        return "answer" + std::to_string(control.step) + "-1";
    }
    // Reached only by a kind with no case above; the name is then empty.
    return {};
}

std::optional<StepControl> controlNamed(const std::string& name)
{
    for (const auto& [prefix, make] : {std::pair{std::string("seeanswer"), &seeAnswerButton},
                                       std::pair{std::string("hideanswer"), &hideAnswerButton}}) {
        // At least one digit and at most three, so std::stoi cannot overflow or throw.
        // "seeanswer12" gives step 12, while "seeanswer" and "seeanswer1234" fall through to
        // nullopt. The step is not compared with the exercise's step count here.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.size() - prefix.size() <= 3 &&
            name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            return make(std::stoi(name.substr(prefix.size())));
    }
    for (StepControl control : {answerPane, endButton, newCaseButton})
        if (name == controlName(control))
            return control;
    return std::nullopt;
}

// The exercise is held by reference, so it must outlive the page.
ExercisePage::ExercisePage(const Exercise& exercise, std::optional<std::uint32_t> caseNumber,
                           PrintMetrics metrics, AnswersPolicy answers)
    : exercise_(exercise), steps_(exercise.makeScript(caseSource(caseNumber))),
      metrics_(std::move(metrics))
{
    steps_.setAnswersPolicy(answers);
}

std::string ExercisePage::caption() const
{
    return caseCaption(exercise_.layout.captionPrefix, steps_.script().caseName());
}

PageChange ExercisePage::start()
{
    PageChange change = setOut(steps_.start());
    progressKept();
    return change;
}

PageChange ExercisePage::press(StepControl control)
{
    return setOut(steps_.press(control));
}

PageChange ExercisePage::finish()
{
    return setOut(steps_.finish());
}

std::string ExercisePage::progressText(std::uint32_t caseNumber) const
{
    // The :: is needed: inside the class the bare name finds this one-argument member instead.
    return ::progressText(exercise_.name, caseNumber, steps_.progress());
}

std::optional<PageRestored> ExercisePage::restore(std::uint32_t caseNumber, const std::string& text)
{
    std::optional<SavedProgress> saved = readProgress(text, exercise_.name);
    // Progress saved for another case is refused before the steps are touched.
    if (!saved || saved->caseNumber != caseNumber)
        return std::nullopt;
    std::optional<RestoredSteps> steps = steps_.restore(saved->progress);
    if (!steps)
        return std::nullopt;
    progressKept();
    PageRestored restored;
    for (StepChange& change : steps->changes)
        restored.changes.push_back(setOut(std::move(change)));
    // These changes have been moved from; clearing them leaves restored.steps without hollow
    // entries.
    steps->changes.clear();
    restored.steps = std::move(*steps);
    return restored;
}

PageChange ExercisePage::setOut(StepChange change) const
{
    // The lines are set out before change is moved away on the next statement.
    PageChange out{{}, setOut(change.lines), setOut(change.checkSummary), setOut(change.ownAnswer)};
    out.change = std::move(change);
    return out;
}

std::vector<PageLine> ExercisePage::setOut(const PrintLines& lines) const
{
    std::vector<PageLine> out;
    for (const PrintList& line : lines) {
        // Each line on a head of its own: the page stacks the lines itself, as blocks that a
        // narrow screen may wrap.
        PrintHead head;
        head.printLine(line, metrics_);
        const std::string plain = plainText(line);
        PageLine runs;
        std::size_t end = 0;
        for (const TextRun& run : head.runs()) {
            // Searching from end matches repeated text in order. For "ab  cd" with runs "ab" and
            // "cd", the second is found at 4, so the first gets the two blanks from 2 as its gap.
            // A run that is not found leaves end where it was.
            const std::size_t start = plain.find(run.text, end);
            if (!runs.empty() && start != std::string::npos)
                runs.back().gap = plain.substr(end, start - end);
            runs.push_back({run.x, run.text, {}});
            end = start == std::string::npos ? end : start + run.text.size();
        }
        if (!runs.empty())
            runs.back().gap = plain.substr(end);
        // A blank line is pushed too, without runs, so the count of lines is kept.
        out.push_back(std::move(runs));
    }
    return out;
}
