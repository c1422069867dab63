#include "stepsequence.h"

#include <algorithm>

#include <utility>

namespace
{

std::string spoken(const PrintLines& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i > 0 ? "\n" : "") + plainText(lines[i]);
    return out;
}

StepChange printing(StepPane pane, PrintLines lines)
{
    StepChange change;
    change.pane = pane;
    change.announcement = spoken(lines);
    change.lines = std::move(lines);
    return change;
}

} // namespace

StepControl seeAnswerButton(int k)
{
    return {StepControl::Kind::SeeAnswer, k};
}

StepControl hideAnswerButton(int k)
{
    return {StepControl::Kind::HideAnswer, k};
}

StepSequence::StepSequence(std::unique_ptr<ExerciseScript> script)
    : script_(std::move(script)), stepCount_(script_->stepCount()), stepButton_(seeAnswerButton(1))
{
}

StepChange StepSequence::start()
{
    if (started_)
        return {};
    started_ = true;
    script_->drawCase();
    checks_.emplace(caseChecks(*script_));
    StepChange change = printing(StepPane::Questions, script_->openingLines());
    change.focus = seeAnswerButton(1);
    return change;
}

StepChange StepSequence::press(StepControl control)
{
    if (!started_ || finished_ || !stepButton_ || control != *stepButton_)
        return {};
    return control.kind == StepControl::Kind::SeeAnswer ? see(control.step) : hide(control.step);
}

StepChange StepSequence::see(int k)
{
    StepChange change = printing(StepPane::Answer, script_->answerLines(k));
    change.clearAnswer = true;
    if (!answerShown_) {
        answerShown_ = true;
        change.shown.push_back(answerPane);
    }
    if (k < stepCount_) {
        stepButton_ = hideAnswerButton(k);
        change.shown.push_back(*stepButton_);
        change.focus = stepButton_;
    } else {
        // Nothing follows the last answer: the focus rests on the pane that holds it, where a
        // screen reader reads it and a further Space or Return presses nothing, rather than on
        // end, which it would press.
        stepButton_.reset();
        change.focus = answerPane;
    }
    change.hidden.push_back(seeAnswerButton(k));
    checks_->answerSeen(k);
    if (k == stepCount_) {
        if (const std::string summary = checks_->summary(); !summary.empty()) {
            change.checkSummary = {{}, {columnStop(5), text(summary)}};
            change.announcement += "\n" + summary;
        }
    }
    return change;
}

StepChange StepSequence::hide(int k)
{
    StepChange change = printing(StepPane::Questions, script_->nextQuestionLines(k));
    change.clearAnswer = true;
    stepButton_ = seeAnswerButton(k + 1);
    change.shown.push_back(*stepButton_);
    change.focus = stepButton_;
    change.hidden.push_back(hideAnswerButton(k));
    return change;
}

StepChange StepSequence::finish()
{
    if (!started_ || finished_)
        return {};
    finished_ = true;
    PrintLines lines{{}, {columnStop(5), text("This case is finished.")}};
    // A case ended before its last answer has not said yet how the checks went.
    if (const std::string summary = checks_->summary(); stepButton_ && !summary.empty())
        lines.push_back({columnStop(5), text(summary)});
    StepChange change = printing(StepPane::Questions, std::move(lines));
    change.shown.push_back(newCaseButton);
    if (stepButton_)
        change.hidden.push_back(*stepButton_);
    change.hidden.push_back(endButton);
    stepButton_.reset();
    change.focus = newCaseButton;
    return change;
}

int StepSequence::answerBoxCount(int k) const
{
    return checks_ ? checks_->resultCount(k) : 0;
}

bool StepSequence::takesAnswers(int k) const
{
    return started_ && !finished_ && stepButton_ == seeAnswerButton(k) && checks_->takesAnswers(k);
}

std::optional<CheckOutcome> StepSequence::check(int k, const std::vector<std::string>& answers)
{
    if (!takesAnswers(k) || answers.empty() ||
        static_cast<int>(answers.size()) != checks_->resultCount(k))
        return std::nullopt;
    const auto blank = [](const std::string& a) {
        return a.find_first_not_of(" \t\n\r\v\f") == std::string::npos;
    };
    // A box left empty beside one that was filled is still to come, not a wrong try.
    const bool someFilled = !std::all_of(answers.begin(), answers.end(), blank);
    CheckOutcome outcome;
    for (int box = 1; box <= checks_->resultCount(k); ++box) {
        const std::string& answer = answers[box - 1];
        outcome.verdicts.push_back(someFilled && blank(answer)
                                       ? Verdict{Verdict::Kind::Unanswered, "Still to be answered"}
                                       : *checks_->check(k, box, answer));
        // Where a question asks for more than one result, a listener cannot see which box a
        // verdict sits under, so it is named.
        const std::string& name = checks_->result(k, box).name;
        outcome.announcement += (box > 1 ? "\n" : "") +
                                (checks_->resultCount(k) > 1 ? name + ": " : std::string()) +
                                outcome.verdicts.back().text;
    }
    return outcome;
}

bool StepSequence::isShown(StepControl control) const
{
    switch (control.kind) {
    case StepControl::Kind::SeeAnswer:
    case StepControl::Kind::HideAnswer:
        return stepButton_ == control;
    case StepControl::Kind::AnswerPane:
        return answerShown_;
    case StepControl::Kind::End:
        return !finished_;
    case StepControl::Kind::NewCase:
        return finished_;
    }
    return false;
}

std::vector<StepControl> StepSequence::shownControls() const
{
    std::vector<StepControl> shown;
    if (stepButton_)
        shown.push_back(*stepButton_);
    for (StepControl c : {answerPane, endButton, newCaseButton})
        if (isShown(c))
            shown.push_back(c);
    return shown;
}
