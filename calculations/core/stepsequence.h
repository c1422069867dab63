#pragma once

#include "exercisescript.h"
#include "marking/casechecks.h"
#include "progress.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A control that the steps show, hide or hand the focus to. Step buttons carry their step.
struct StepControl {
    // AnswerBox: question k's first answer box, where the focus goes while See k is not shown.
    enum class Kind { SeeAnswer, HideAnswer, AnswerPane, End, NewCase, AnswerBox };

    Kind kind = Kind::SeeAnswer;
    int step = 0;

    bool operator==(const StepControl&) const = default;
};

StepControl seeAnswerButton(int k);
StepControl hideAnswerButton(int k);
StepControl answerBox(int k);
inline constexpr StepControl answerPane{StepControl::Kind::AnswerPane, 0};
inline constexpr StepControl endButton{StepControl::Kind::End, 0};
// Offered where the program cannot close itself (a page in a browser tab): a fresh case.
inline constexpr StepControl newCaseButton{StepControl::Kind::NewCase, 0};

enum class StepPane { Questions, Answer };

// What the start of a case or one press does. A face carries it out in this order: clear the
// answer pane, show the controls in shown, move the focus, hide the controls in hidden, print the
// lines into their pane, and tell a screen reader the announcement. The focus moves before
// anything is hidden, so that it never falls to whatever a toolkit would pick next.
struct StepChange {
    bool clearAnswer = false;
    std::vector<StepControl> shown;
    std::vector<StepControl> hidden;
    // At the start, where the focus begins; after a press, where it goes if the pressed control
    // held it (the focus is the student's, and stays wherever else they put it).
    std::optional<StepControl> focus;
    StepPane pane = StepPane::Questions;
    PrintLines lines;
    // The new lines as plain text, one a line, to be spoken without moving the focus.
    std::string announcement;
    // What a student's progress shows anew that the announcement has not said, to be spoken after
    // it: "Question 7: Seen without a check."; empty where nothing changed or the announcement
    // says it.
    std::string progressNote;
    // On a See button's press, where its question was checked: what the student answered last
    // and was told, a line a box ("Your answer: 2.4 kg (Not right)"), to be shown read only
    // above the worked answer, so that the student can set one beside the other.
    PrintLines ownAnswer;
    // After the last answer, where any answer was checked: the line that says how the checks
    // went, printed into the question pane after lines (and spoken after them).
    PrintLines checkSummary;
};

// What a check of the boxes of the question on screen gives: one verdict a box, in the boxes'
// order, and the verdicts' lines as a screen reader is to hear them.
// Where worked answers wait for a check, the controls the check brings (See k once every box of
// question k has a readable check), and where the focus goes from the box it is in: nowhere, so
// that the student can try again or go on by Tab.
struct CheckOutcome {
    std::vector<Verdict> verdicts;
    std::vector<StepControl> shown;
    std::optional<StepControl> focus;
    std::string announcement;
    // What the verdicts do not say of the progress, to be spoken after them: "Score so far: 3 of
    // 8" where the check changed the score; empty otherwise.
    std::string progressNote;
};

// A question's latest check: the answers as its boxes held them, and what they were told. A face
// keeps it in view, read only, beside the worked answer once that is seen.
struct LatestCheck {
    std::vector<std::string> answers;
    CheckOutcome outcome;
};

// When a question's worked answer may be seen, as the teacher sets it: at any time, or only once
// the student has checked an answer of their own to every box of the question (one that could
// be read, whatever its verdict).
enum class AnswersPolicy { AnyTime, AfterCheck };

// The setting's text as a teacher writes it: "any-time" or "after-check".
std::string answersSettingText(AnswersPolicy policy);
// nullopt for any other text.
std::optional<AnswersPolicy> answersPolicyFrom(std::string_view text);
// Why text is no setting of the worked answers, in a teacher's words; empty where it is one.
std::string answersSettingProblem(std::string_view text);

// What a restore took again: the changes of the presses, in order, for a face to carry out as it
// does a press's; and where the question on screen had been checked, its latest answers, which
// its boxes show again, with their verdicts.
struct RestoredSteps {
    std::vector<StepChange> changes;
    int question = 0;
    std::vector<std::string> answers;
    std::optional<CheckOutcome> outcome;
};

// What a case scores, as the line that ends it counts: the questions right at the first check, out
// of every question the exercise asks.
struct CaseScore {
    int right = 0;
    int questions = 0;

    // As a whole percent, a half rounded up (7 of 8 is 88), which is what a learning platform
    // grades.
    int percent() const;

    bool operator==(const CaseScore&) const = default;
};

// A question's state as a student's progress shows it: "Right at the first check".
std::string questionStateText(QuestionState state);
// The same for question k: "Question 7: Seen without a check".
std::string questionStateLine(int k, QuestionState state);

// The step sequence of an exercise, shared by every face it has: the desktop window and the page.
// Which step button is shown is the whole record of progress; a press on a control that is not
// shown changes nothing, so the steps are taken in order and each only once. Where worked
// answers wait for a check, See k is the step reached but shows only once question k is
// checked: until then its boxes and Check are the way on.
class StepSequence
{
public:
    explicit StepSequence(std::unique_ptr<ExerciseScript> script);

    int stepCount() const { return stepCount_; }
    const ExerciseScript& script() const { return *script_; }

    // Taken only before the start: a case keeps the one it was opened with.
    void setAnswersPolicy(AnswersPolicy policy);
    AnswersPolicy answersPolicy() const { return policy_; }

    // Draws the case and gives its opening; once, before any press.
    StepChange start();
    // A press on a See or Hide button. A control that is not shown, or that is not a step
    // button, gives an empty change.
    StepChange press(StepControl control);
    // Ends the case where the program cannot end itself: every step button and end go, a line
    // says the case is finished, and a new case is offered. Empty before the start and once the
    // case is finished.
    StepChange finish();

    // A case is complete once every question has been checked (some answer to it read) or its
    // worked answer seen, or once the student ended it: from then on its score is what a
    // learning platform records.
    bool complete() const;
    // The questions neither checked nor seen yet, in order.
    std::vector<int> questionsLeft() const;
    // What a face asks before an end would leave questions unanswered: "End the case now?
    // Questions 6 to 8 are still to answer."; empty where the case is complete.
    std::string endQuestion() const;
    CaseScore score() const;
    // "Score so far: 3 of 8": the questions right at the first check, out of all.
    std::string scoreLine() const;
    // Question k's state (k from 1), and every question's in order. A face shows them beside the
    // questions; they come back with the checks that a restore takes again.
    QuestionState questionState(int k) const;
    std::vector<QuestionState> questionStates() const;

    // How many answer boxes question k has (one, or one a result where it asks for more).
    int answerBoxCount(int k) const;
    // Question k's boxes take answers while its See button is shown: once its worked answer has
    // been seen, a first attempt stays a first attempt.
    bool takesAnswers(int k) const;
    // Marks answers (one a box of question k, in order; an empty one is marked as the student
    // left it). nullopt while question k takes no answers, or with the wrong number of answers.
    std::optional<CheckOutcome> check(int k, const std::vector<std::string>& answers);
    const CaseChecks& checks() const { return *checks_; }
    // Question k's latest check, which a restore takes again; nullopt where it was never checked.
    const std::optional<LatestCheck>& latestCheck(int k) const;

    // Every press and check so far, for a face to keep where the student may come back.
    const StepProgress& progress() const { return progress_; }
    // The step button pressed last, which a learning platform shows as the place reached.
    std::optional<StepControl> lastStepPressed() const;
    // Takes kept progress again on a sequence just started: its checks through the same marking,
    // question by question, so that each box's first readable check is its first again, then
    // its presses. nullopt, with nothing taken, where the progress does not fit this case: more
    // presses than the steps have, checks of a question the presses never reached, or boxes that
    // the question does not have.
    std::optional<RestoredSteps> restore(const StepProgress& kept);

    bool isShown(StepControl control) const;
    // Every control shown now: the step buttons, the answer pane, end and new case.
    std::vector<StepControl> shownControls() const;

private:
    StepChange see(int k, QuestionState before);
    StepChange hide(int k);
    // Whether See k may show while question k is on screen, under the policy.
    bool seeAllowed(int k) const;
    // The control the focus goes to as question k comes: its See button, or its first box while
    // the button waits for a check.
    StepControl questionFocus(int k) const;
    // check() but for the See button a check brings.
    std::optional<CheckOutcome> markBoxes(int k, const std::vector<std::string>& answers);

    std::unique_ptr<ExerciseScript> script_;
    int stepCount_;
    // Made when the case is drawn, since what each question asks for is the case's own.
    std::optional<CaseChecks> checks_;
    bool started_ = false;
    bool finished_ = false;
    bool answerShown_ = false;
    // Where worked answers wait for a check, stepButton_ is See k while question k is on screen,
    // shown or not yet.
    AnswersPolicy policy_ = AnswersPolicy::AnyTime;
    // A restore takes again presses made under any setting: an answer seen stays seen.
    bool restoring_ = false;
    // The one step button shown, if any: after the last answer there is none.
    std::optional<StepControl> stepButton_;
    StepProgress progress_;
    // Whether each box's first readable check was right only from the student's own earlier
    // answer, as progress_.boxes: the kept verdict does not say, and a restore marks it again.
    std::vector<std::vector<bool>> firstFollowedThrough_;
    std::vector<std::optional<LatestCheck>> latestChecks_;
};
