#include "stepsequence.h"

#include "answerbox.h"
#include "quoting.h"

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

// "1, 2 and 5", "6 to 8", "1, 3 and 6 to 8": a run of three or more as its ends.
std::string listed(const std::vector<int>& questions)
{
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < questions.size();) {
        std::size_t j = i;
        while (j + 1 < questions.size() && questions[j + 1] == questions[j] + 1)
            ++j;
        if (j >= i + 2) {
            parts.push_back(std::to_string(questions[i]) + " to " + std::to_string(questions[j]));
        } else {
            for (std::size_t q = i; q <= j; ++q)
                parts.push_back(std::to_string(questions[q]));
        }
        i = j + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return out;
}

} // namespace

std::string questionStateText(QuestionState state)
{
    switch (state) {
    case QuestionState::ToDo:
        return "To do";
    case QuestionState::RightFirst:
        return "Right at the first check";
    case QuestionState::RightFromOwnAnswer:
        return "Right from your own answer";
    case QuestionState::RightInAnotherUnit:
        return "Right but in another unit";
    case QuestionState::NotRight:
        return "Not right";
    case QuestionState::CannotRead:
        return "Could not be read";
    case QuestionState::SeenWithoutCheck:
        return "Seen without a check";
    }
    return {};
}

std::string questionStateLine(int k, QuestionState state)
{
    return "Question " + std::to_string(k) + ": " + questionStateText(state);
}

int CaseScore::percent() const
{
    return questions > 0 ? (200 * right + questions) / (2 * questions) : 0;
}

StepControl seeAnswerButton(int k)
{
    return {StepControl::Kind::SeeAnswer, k};
}

StepControl hideAnswerButton(int k)
{
    return {StepControl::Kind::HideAnswer, k};
}

StepControl answerBox(int k)
{
    return {StepControl::Kind::AnswerBox, k};
}

std::string answersSettingText(AnswersPolicy policy)
{
    return policy == AnswersPolicy::AfterCheck ? "after-check" : "any-time";
}

std::optional<AnswersPolicy> answersPolicyFrom(std::string_view text)
{
    for (AnswersPolicy policy : {AnswersPolicy::AnyTime, AnswersPolicy::AfterCheck})
        if (text == answersSettingText(policy))
            return policy;
    return std::nullopt;
}

std::string answersSettingProblem(std::string_view text)
{
    if (answersPolicyFrom(text))
        return {};
    return "worked answers are shown \"any-time\" or \"after-check\" (after the student's own "
           "check), not \"" +
           escapedArgument(text) + "\"";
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
    for (int k = 1; k <= stepCount_; ++k) {
        progress_.boxes.emplace_back(static_cast<std::size_t>(checks_->resultCount(k)));
        firstFollowedThrough_.emplace_back(static_cast<std::size_t>(checks_->resultCount(k)));
    }
    latestChecks_.resize(static_cast<std::size_t>(stepCount_));
    StepChange change = printing(StepPane::Questions, script_->openingLines());
    // Before the start no question's boxes are known, so a See button that waits for a check
    // is not shown; one whose question has no box comes now.
    if (policy_ != AnswersPolicy::AnyTime && seeAllowed(1))
        change.shown.push_back(seeAnswerButton(1));
    change.focus = questionFocus(1);
    return change;
}

StepChange StepSequence::press(StepControl control)
{
    if (!started_ || finished_ || !stepButton_ || control != *stepButton_ ||
        (!restoring_ && !isShown(control)))
        return {};
    // What the student's progress says of the question before its worked answer is seen.
    const QuestionState before = questionState(control.step);
    ++progress_.presses;
    return control.kind == StepControl::Kind::SeeAnswer ? see(control.step, before)
                                                        : hide(control.step);
}

StepChange StepSequence::see(int k, QuestionState before)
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
    if (const std::optional<LatestCheck>& latest = latestCheck(k)) {
        for (int box = 1; box <= checks_->resultCount(k); ++box) {
            const std::string& answer = latest->answers[static_cast<std::size_t>(box - 1)];
            const Verdict& verdict = latest->outcome.verdicts[static_cast<std::size_t>(box - 1)];
            if (verdict.kind == Verdict::Kind::Unanswered ||
                answer.find_first_not_of(" \t") == std::string::npos)
                continue;
            const std::string& name = checks_->result(k, box).name;
            // What the verdict told at the check, less its advice, which the worked answer
            // now gives.
            const std::string told = verdict.kind == Verdict::Kind::NotRight ? "Not right"
                                     : verdict.kind == Verdict::Kind::CannotRead
                                         ? "Could not be read"
                                         : verdict.text;
            const std::size_t from = answer.find_first_not_of(" \t");
            const std::size_t to = answer.find_last_not_of(" \t");
            const std::string typed =
                from == std::string::npos ? std::string() : answer.substr(from, to - from + 1);
            change.ownAnswer.push_back(
                {columnStop(5),
                 text((checks_->resultCount(k) > 1 && !name.empty() ? "Your answer for the " + name
                                                                    : std::string("Your answer")) +
                      ": " + typed + " (" + told + ")")});
        }
    }
    const std::vector<std::string> summary =
        k == stepCount_ ? checks_->summarySentences() : std::vector<std::string>{};
    if (!summary.empty()) {
        change.checkSummary.push_back({});
        for (const std::string& sentence : summary)
            change.checkSummary.push_back({columnStop(5), text(sentence)});
        change.announcement += "\n" + checks_->summary();
    } else if (const QuestionState now = questionState(k); now != before) {
        change.progressNote = questionStateLine(k, now) + ".";
    }
    return change;
}

StepChange StepSequence::hide(int k)
{
    StepChange change = printing(StepPane::Questions, script_->nextQuestionLines(k));
    change.clearAnswer = true;
    stepButton_ = seeAnswerButton(k + 1);
    if (seeAllowed(k + 1))
        change.shown.push_back(*stepButton_);
    change.focus = questionFocus(k + 1);
    change.hidden.push_back(hideAnswerButton(k));
    return change;
}

void StepSequence::setAnswersPolicy(AnswersPolicy policy)
{
    if (!started_)
        policy_ = policy;
}

bool StepSequence::seeAllowed(int k) const
{
    if (policy_ == AnswersPolicy::AnyTime)
        return true;
    if (!started_ || k < 1 || k > stepCount_)
        return false;
    // A box's first check is kept once it could be read, whatever its verdict.
    const std::vector<KeptBox>& boxes = progress_.boxes[static_cast<std::size_t>(k - 1)];
    return std::all_of(boxes.begin(), boxes.end(),
                       [](const KeptBox& box) { return box.first.has_value(); });
}

StepControl StepSequence::questionFocus(int k) const
{
    return seeAllowed(k) ? seeAnswerButton(k) : answerBox(k);
}

StepChange StepSequence::finish()
{
    if (!started_ || finished_)
        return {};
    finished_ = true;
    progress_.ended = true;
    PrintLines lines{{}, {columnStop(5), text("This case is finished.")}};
    // A case ended before its last answer has not said yet how the checks went.
    if (stepButton_)
        for (const std::string& sentence : checks_->summarySentences())
            lines.push_back({columnStop(5), text(sentence)});
    StepChange change = printing(StepPane::Questions, std::move(lines));
    change.shown.push_back(newCaseButton);
    if (stepButton_)
        change.hidden.push_back(*stepButton_);
    change.hidden.push_back(endButton);
    stepButton_.reset();
    change.focus = newCaseButton;
    return change;
}

bool StepSequence::complete() const
{
    return started_ && (finished_ || questionsLeft().empty());
}

std::vector<int> StepSequence::questionsLeft() const
{
    std::vector<int> left;
    if (!started_)
        return left;
    for (int k = 1; k <= stepCount_; ++k) {
        // Answer k has been seen from the press of See answer k, the 2k - 1st.
        const bool seen = progress_.presses >= 2 * k - 1;
        if (!seen && !checks_->checked(k))
            left.push_back(k);
    }
    return left;
}

std::string StepSequence::scoreLine() const
{
    const CaseScore s = score();
    return "Score so far: " + std::to_string(s.right) + " of " + std::to_string(s.questions);
}

QuestionState StepSequence::questionState(int k) const
{
    if (!started_ || k < 1 || k > stepCount_)
        return QuestionState::ToDo;
    const std::vector<KeptBox>& boxes = progress_.boxes[static_cast<std::size_t>(k - 1)];
    const std::vector<bool>& followed = firstFollowedThrough_[static_cast<std::size_t>(k - 1)];
    const auto firstIs = [&](Verdict::Kind kind) {
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const KeptBox& b) { return b.first && b.first->verdict == kind; });
    };
    const bool allRight =
        !boxes.empty() && std::all_of(boxes.begin(), boxes.end(), [](const KeptBox& b) {
            return b.first && (b.first->verdict == Verdict::Kind::Right ||
                               b.first->verdict == Verdict::Kind::RightBut);
        });
    if (allRight) {
        if (firstIs(Verdict::Kind::RightBut))
            return QuestionState::RightInAnotherUnit;
        if (std::find(followed.begin(), followed.end(), true) != followed.end())
            return QuestionState::RightFromOwnAnswer;
        return QuestionState::RightFirst;
    }
    const bool checked = std::any_of(boxes.begin(), boxes.end(),
                                     [](const KeptBox& b) { return b.first.has_value(); });
    // Answer k has been seen from the press of See answer k, the 2k - 1st; a question seen with a
    // box never read counts as not right, as the score counts it.
    const bool seen = progress_.presses >= 2 * k - 1;
    if (firstIs(Verdict::Kind::NotRight) || (checked && seen))
        return QuestionState::NotRight;
    if (seen)
        return QuestionState::SeenWithoutCheck;
    if (std::any_of(boxes.begin(), boxes.end(), [](const KeptBox& b) {
            return b.latest && b.latest->verdict == Verdict::Kind::CannotRead;
        }))
        return QuestionState::CannotRead;
    return QuestionState::ToDo;
}

std::vector<QuestionState> StepSequence::questionStates() const
{
    std::vector<QuestionState> states;
    for (int k = 1; k <= stepCount_; ++k)
        states.push_back(questionState(k));
    return states;
}

std::string StepSequence::endQuestion() const
{
    if (!started_ || complete())
        return {};
    const std::vector<int> left = questionsLeft();
    return "End the case now? " +
           (left.size() == 1 ? "Question " + listed(left) + " is"
                             : "Questions " + listed(left) + " are") +
           " still to answer.";
}

CaseScore StepSequence::score() const
{
    return {checks_ ? checks_->rightFirstTimeCount() : 0, stepCount_};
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
    const bool seeWasAllowed = seeAllowed(k);
    std::optional<CheckOutcome> outcome = markBoxes(k, answers);
    if (outcome && !seeWasAllowed && seeAllowed(k))
        outcome->shown.push_back(seeAnswerButton(k));
    return outcome;
}

std::optional<CheckOutcome> StepSequence::markBoxes(int k, const std::vector<std::string>& answers)
{
    if (!takesAnswers(k) || answers.empty() ||
        static_cast<int>(answers.size()) != checks_->resultCount(k))
        return std::nullopt;
    const auto blank = [](const std::string& a) { return isEmptyBox(a); };
    // A box left empty beside one that was filled is still to come, not a wrong try.
    const bool someFilled = !std::all_of(answers.begin(), answers.end(), blank);
    const CaseScore before = score();
    CheckOutcome outcome;
    for (int box = 1; box <= checks_->resultCount(k); ++box) {
        const std::string& answer = answers[box - 1];
        if (someFilled && blank(answer)) {
            outcome.verdicts.push_back({Verdict::Kind::Unanswered, "Still to be answered"});
        } else {
            outcome.verdicts.push_back(*checks_->check(k, box, answer));
            const auto k0 = static_cast<std::size_t>(k - 1);
            const auto box0 = static_cast<std::size_t>(box - 1);
            KeptBox& kept = progress_.boxes[k0][box0];
            const bool firstBefore = kept.first.has_value();
            keepCheck(kept, answer, outcome.verdicts.back().kind);
            if (!firstBefore && kept.first)
                firstFollowedThrough_[k0][box0] = outcome.verdicts.back().followThrough;
        }
        // Where a question asks for more than one result, a listener cannot see which box a
        // verdict sits under, so it is named.
        const std::string& name = checks_->result(k, box).name;
        outcome.announcement += (box > 1 ? "\n" : "") +
                                (checks_->resultCount(k) > 1 ? name + ": " : std::string()) +
                                outcome.verdicts.back().text;
    }
    // The verdicts say how the question went; what they do not say is the score it makes.
    if (score() != before)
        outcome.progressNote = scoreLine();
    latestChecks_[static_cast<std::size_t>(k - 1)] = LatestCheck{answers, outcome};
    return outcome;
}

const std::optional<LatestCheck>& StepSequence::latestCheck(int k) const
{
    static const std::optional<LatestCheck> none;
    if (k < 1 || k > static_cast<int>(latestChecks_.size()))
        return none;
    return latestChecks_[static_cast<std::size_t>(k - 1)];
}

std::optional<RestoredSteps> StepSequence::restore(const StepProgress& kept)
{
    bool untouched = progress_.presses == 0 && !progress_.ended;
    for (const std::vector<KeptBox>& boxes : progress_.boxes)
        for (const KeptBox& box : boxes)
            untouched = untouched && !box.latest;
    if (!started_ || !untouched || kept.presses < 0 || kept.presses > 2 * stepCount_ - 1 ||
        kept.boxes.size() > static_cast<std::size_t>(stepCount_))
        return std::nullopt;
    const auto checkedAt = [&](int k) {
        if (k > static_cast<int>(kept.boxes.size()))
            return false;
        const std::vector<KeptBox>& boxes = kept.boxes[static_cast<std::size_t>(k - 1)];
        return std::any_of(boxes.begin(), boxes.end(),
                           [](const KeptBox& b) { return b.latest.has_value(); });
    };
    for (int k = 1; k <= static_cast<int>(kept.boxes.size()); ++k) {
        if (!checkedAt(k))
            continue;
        // Question k's boxes take answers from the press that shows See answer k.
        if (kept.presses < 2 * (k - 1) || kept.boxes[static_cast<std::size_t>(k - 1)].size() !=
                                              static_cast<std::size_t>(checks_->resultCount(k)))
            return std::nullopt;
        for (const KeptBox& box : kept.boxes[static_cast<std::size_t>(k - 1)]) {
            const bool readable = box.latest && box.latest->verdict != Verdict::Kind::CannotRead;
            if ((box.first && !box.latest) || (readable && !box.first) ||
                (box.first && box.first->verdict == Verdict::Kind::CannotRead))
                return std::nullopt;
        }
    }

    RestoredSteps restored;
    // Presses kept under another setting, or before it, are taken as they were made.
    restoring_ = true;
    for (int k = 1; k <= stepCount_; ++k) {
        if (checkedAt(k)) {
            const std::vector<KeptBox>& boxes = kept.boxes[static_cast<std::size_t>(k - 1)];
            std::vector<std::string> first;
            std::vector<std::string> latest;
            for (const KeptBox& box : boxes) {
                latest.push_back(box.latest ? box.latest->answer : std::string());
                first.push_back(box.first ? box.first->answer : latest.back());
            }
            if (first != latest)
                check(k, first);
            restored.outcome = check(k, latest);
            restored.question = k;
            restored.answers = latest;
        }
        if (kept.presses >= 2 * k - 1)
            restored.changes.push_back(press(seeAnswerButton(k)));
        if (kept.presses >= 2 * k)
            restored.changes.push_back(press(hideAnswerButton(k)));
    }
    restoring_ = false;
    if (kept.ended)
        restored.changes.push_back(finish());
    // Only the question still open shows its answers again.
    if (restored.question > 0 && !takesAnswers(restored.question)) {
        restored.question = 0;
        restored.answers.clear();
        restored.outcome.reset();
    }
    // Its See button, where it waited for a check, comes with its checks, whichever of them
    // brought it.
    if (restored.outcome) {
        restored.outcome->shown.clear();
        if (policy_ != AnswersPolicy::AnyTime && isShown(seeAnswerButton(restored.question)))
            restored.outcome->shown.push_back(seeAnswerButton(restored.question));
    }
    return restored;
}

std::optional<StepControl> StepSequence::lastStepPressed() const
{
    if (progress_.presses == 0)
        return std::nullopt;
    const int k = (progress_.presses + 1) / 2;
    return progress_.presses % 2 == 1 ? seeAnswerButton(k) : hideAnswerButton(k);
}

bool StepSequence::isShown(StepControl control) const
{
    switch (control.kind) {
    case StepControl::Kind::SeeAnswer:
        return stepButton_ == control && seeAllowed(control.step);
    case StepControl::Kind::HideAnswer:
        return stepButton_ == control;
    case StepControl::Kind::AnswerPane:
        return answerShown_;
    case StepControl::Kind::End:
        return !finished_;
    case StepControl::Kind::NewCase:
        return finished_;
    case StepControl::Kind::AnswerBox:
        return stepButton_ == seeAnswerButton(control.step) && takesAnswers(control.step);
    }
    return false;
}

std::vector<StepControl> StepSequence::shownControls() const
{
    std::vector<StepControl> shown;
    if (stepButton_ && isShown(*stepButton_))
        shown.push_back(*stepButton_);
    for (StepControl c : {answerPane, endButton, newCaseButton})
        if (isShown(c))
            shown.push_back(c);
    return shown;
}
