#include "stepsequence.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

// Three steps whose lines say what they are, so a walk reads as the student's road.
class ThreeSteps final : public ExerciseScript
{
public:
    ThreeSteps() : ExerciseScript(std::make_unique<FixedDraws>(std::vector<float>{})) {}

    int stepCount() const override { return 3; }
    PrintLines openingLines() const override { return {{text("opening")}}; }
    PrintLines answerLines(int k) const override
    {
        return {{text("answer " + std::to_string(k))}, {columnStop(5), text("more")}};
    }
    PrintLines nextQuestionLines(int k) const override
    {
        if (k < 1 || k >= 3)
            throw std::out_of_range("no such next question");
        return {{}, {text("question " + std::to_string(k + 1))}};
    }

protected:
    void makeCase(DrawSource&) override {}
};

// The same steps asking for results: question 1 for a mass, question 2 for two energies, and
// question 3 for none, or where lastAsks for an energy too.
class CheckedSteps final : public ExerciseScript
{
public:
    explicit CheckedSteps(bool lastAsks = false)
        : ExerciseScript(std::make_unique<FixedDraws>(std::vector<float>{})), lastAsks_(lastAsks)
    {
    }

    int stepCount() const override { return steps_.stepCount(); }
    PrintLines openingLines() const override { return steps_.openingLines(); }
    PrintLines answerLines(int k) const override { return steps_.answerLines(k); }
    PrintLines nextQuestionLines(int k) const override { return steps_.nextQuestionLines(k); }
    std::vector<ExpectedResult> expectedResults(int k) const override
    {
        if (k == 1)
            return {{"", 2.4827, "2.4", {Unit::Kg}, Per::Week}};
        if (k == 2)
            return {{"total energy deficit", 509, "509", {Unit::KJ, Unit::MJ}},
                    {"deficit per day", 72.7, "72.7", {Unit::KJ, Unit::MJ}, Per::Day}};
        if (lastAsks_)
            return {{"", 100, "100", {Unit::KJ}}};
        return {};
    }

protected:
    void makeCase(DrawSource&) override {}

private:
    ThreeSteps steps_;
    bool lastAsks_;
};

std::string name(StepControl c)
{
    switch (c.kind) {
    case StepControl::Kind::SeeAnswer:
        return "see" + std::to_string(c.step);
    case StepControl::Kind::HideAnswer:
        return "hide" + std::to_string(c.step);
    case StepControl::Kind::AnswerPane:
        return "answerpane";
    case StepControl::Kind::End:
        return "end";
    case StepControl::Kind::NewCase:
        return "newcase";
    case StepControl::Kind::AnswerBox:
        return "box" + std::to_string(c.step);
    }
    return "?";
}

std::string names(const std::vector<StepControl>& controls)
{
    std::string out;
    for (StepControl c : controls)
        out += (out.empty() ? "" : " ") + name(c);
    return out;
}

// One change as a face would carry it out, step by step.
std::string described(const StepChange& change)
{
    std::string out;
    if (change.clearAnswer)
        out += "clear answer; ";
    if (!change.shown.empty())
        out += "show " + names(change.shown) + "; ";
    if (change.focus)
        out += "focus " + name(*change.focus) + "; ";
    if (!change.hidden.empty())
        out += "hide " + names(change.hidden) + "; ";
    if (!change.lines.empty())
        out += std::string(change.pane == StepPane::Answer ? "answer" : "questions") +
               " += " + std::to_string(change.lines.size()) + " lines; ";
    if (!change.announcement.empty())
        out += "say [" + change.announcement + "]";
    return out;
}

TEST(StepSequence, walksTheStepsInOrderAndSaysWhatEachPressDoes)
{
    StepSequence steps(std::make_unique<ThreeSteps>());
    EXPECT_EQ(names(steps.shownControls()), "see1 end") << "before the start";

    std::string walk = described(steps.start()) + "\n";
    for (StepControl c : {seeAnswerButton(1), hideAnswerButton(1), seeAnswerButton(2),
                          hideAnswerButton(2), seeAnswerButton(3)}) {
        walk += name(c) + ": " + described(steps.press(c)) + "\n";
        walk += "  shown: " + names(steps.shownControls()) + "\n";
    }
    EXPECT_EQ(walk, "focus see1; questions += 1 lines; say [opening]\n"
                    "see1: clear answer; show answerpane hide1; focus hide1; hide see1; "
                    "answer += 2 lines; say [answer 1\n    more]\n"
                    "  shown: hide1 answerpane end\n"
                    "hide1: clear answer; show see2; focus see2; hide hide1; "
                    "questions += 2 lines; say [\nquestion 2]\n"
                    "  shown: see2 answerpane end\n"
                    "see2: clear answer; show hide2; focus hide2; hide see2; answer += 2 lines; "
                    "say [answer 2\n    more]\n"
                    "  shown: hide2 answerpane end\n"
                    "hide2: clear answer; show see3; focus see3; hide hide2; "
                    "questions += 2 lines; say [\nquestion 3]\n"
                    "  shown: see3 answerpane end\n"
                    "see3: clear answer; focus answerpane; hide see3; answer += 2 lines; "
                    "say [answer 3\n    more]\n"
                    "  shown: answerpane end\n");
    EXPECT_EQ(steps.press(hideAnswerButton(3)).lines.size(), 0u)
        << "the last Hide button is never shown";
}

TEST(StepSequence, aPressOnAControlNotShownChangesNothing)
{
    StepSequence steps(std::make_unique<ThreeSteps>());
    EXPECT_EQ(described(steps.press(seeAnswerButton(1))), "") << "before the start";
    steps.start();
    for (StepControl c : {seeAnswerButton(2), hideAnswerButton(1), answerPane, endButton,
                          newCaseButton, seeAnswerButton(0), seeAnswerButton(4)})
        EXPECT_EQ(described(steps.press(c)), "") << name(c);
    steps.press(seeAnswerButton(1));
    EXPECT_EQ(described(steps.press(seeAnswerButton(1))), "") << "a See step is taken once";
    EXPECT_EQ(described(steps.start()), "") << "the case is drawn once";
    EXPECT_EQ(names(steps.shownControls()), "hide1 answerpane end");
}

TEST(StepSequence, finishingTakesTheStepsAwayAndOffersANewCase)
{
    StepSequence steps(std::make_unique<ThreeSteps>());
    EXPECT_EQ(described(steps.finish()), "") << "nothing to finish before the start";
    steps.start();
    steps.press(seeAnswerButton(1));
    EXPECT_EQ(described(steps.finish()),
              "show newcase; focus newcase; hide hide1 end; questions += 2 lines; "
              "say [\n    This case is finished.]");
    EXPECT_EQ(names(steps.shownControls()), "answerpane newcase");
    EXPECT_EQ(described(steps.press(hideAnswerButton(1))), "");
    EXPECT_EQ(described(steps.finish()), "") << "finished once";
}

TEST(StepSequence, checksTheQuestionOnScreenUntilItsAnswerIsSeenAndSaysHowTheChecksWent)
{
    StepSequence steps(std::make_unique<CheckedSteps>());
    EXPECT_FALSE(steps.check(1, {"2.4"})) << "before the start";
    steps.start();
    EXPECT_EQ(steps.answerBoxCount(1), 1);
    EXPECT_EQ(steps.answerBoxCount(2), 2);
    EXPECT_EQ(steps.answerBoxCount(3), 0);
    EXPECT_FALSE(steps.check(2, {"509", "72.7"})) << "question 2 is not on screen yet";
    EXPECT_FALSE(steps.check(1, {})) << "one answer a box";

    const std::optional<CheckOutcome> wrong = steps.check(1, {"3"});
    ASSERT_TRUE(wrong);
    ASSERT_EQ(wrong->verdicts.size(), 1u);
    EXPECT_EQ(wrong->verdicts[0].kind, Verdict::Kind::NotRight);
    EXPECT_EQ(wrong->announcement, wrong->verdicts[0].text);
    EXPECT_EQ(steps.check(1, {"2,4"})->verdicts[0].kind, Verdict::Kind::Right)
        << "a student may try again";
    steps.press(seeAnswerButton(1));
    EXPECT_FALSE(steps.takesAnswers(1));
    EXPECT_FALSE(steps.check(1, {"2.4"})) << "a first attempt stays a first attempt";

    steps.press(hideAnswerButton(1));
    // A box left empty beside a filled one is still to come: no error, and no first check.
    const std::optional<CheckOutcome> half = steps.check(2, {" ", "72.7"});
    ASSERT_TRUE(half);
    EXPECT_EQ(half->verdicts[0], (Verdict{Verdict::Kind::Unanswered, "Still to be answered"}));
    EXPECT_EQ(half->verdicts[1].kind, Verdict::Kind::Right);
    EXPECT_EQ(steps.check(2, {"\u00a0\u202f", "72.7"})->verdicts[0].kind, Verdict::Kind::Unanswered)
        << "no-break spaces are blanks too";
    EXPECT_EQ(steps.check(2, {"", ""})->verdicts[0].kind, Verdict::Kind::CannotRead)
        << "a check with every box empty says how to write an answer";
    const std::optional<CheckOutcome> two = steps.check(2, {"0.509", "72.7 kJ"});
    ASSERT_TRUE(two);
    ASSERT_EQ(two->verdicts.size(), 2u);
    EXPECT_EQ(two->verdicts[0].kind, Verdict::Kind::RightBut);
    EXPECT_EQ(two->verdicts[1].kind, Verdict::Kind::Right);
    EXPECT_EQ(two->announcement, "total energy deficit: " + two->verdicts[0].text +
                                     "\ndeficit per day: " + two->verdicts[1].text)
        << "a listener is told which box each verdict is for";
    const StepChange seen = steps.press(seeAnswerButton(2));
    ASSERT_EQ(seen.ownAnswer.size(), 2u) << "each box named, as the announcement names them";
    EXPECT_EQ(plainText(seen.ownAnswer[0]), "    Your answer for the total energy deficit: 0.509 "
                                            "(" +
                                                two->verdicts[0].text + ")");
    EXPECT_EQ(plainText(seen.ownAnswer[1]),
              "    Your answer for the deficit per day: 72.7 kJ (Right)");
    steps.press(hideAnswerButton(2));
    EXPECT_FALSE(steps.check(3, {})) << "a question that asks for no result has no box";

    const StepChange last = steps.press(seeAnswerButton(3));
    // Question 1 wrong at its first check; question 2's boxes right, the first in the other unit,
    // each at its first readable check; question 3, with no box, seen.
    const std::string summary =
        "Right at the first check: 2. Not right: 1. Seen without a check: 3.";
    EXPECT_EQ(steps.checks().summary(), summary);
    ASSERT_EQ(last.checkSummary.size(), 4u);
    EXPECT_EQ(plainText(last.checkSummary[0]), "");
    EXPECT_EQ(plainText(last.checkSummary[1]), "    Right at the first check: 2.");
    EXPECT_EQ(plainText(last.checkSummary[2]), "    Not right: 1.");
    EXPECT_EQ(plainText(last.checkSummary[3]), "    Seen without a check: 3.");
    EXPECT_EQ(last.announcement, "answer 3\n    more\n" + summary);
    EXPECT_EQ(steps.finish().announcement, "\n    This case is finished.")
        << "the summary is given once";
}

TEST(StepSequence, aCaseEndedEarlySaysHowTheChecksWentAndOneNeverCheckedSaysNothingNew)
{
    StepSequence checked(std::make_unique<CheckedSteps>());
    checked.start();
    checked.check(1, {"2.4"});
    EXPECT_EQ(checked.finish().announcement, "\n    This case is finished.\n    Right at the first "
                                             "check: 1.\n    Not answered: 2 and 3.");

    StepSequence unchecked(std::make_unique<CheckedSteps>());
    unchecked.start();
    for (StepControl c :
         {seeAnswerButton(1), hideAnswerButton(1), seeAnswerButton(2), hideAnswerButton(2)})
        unchecked.press(c);
    const StepChange last = unchecked.press(seeAnswerButton(3));
    EXPECT_TRUE(last.checkSummary.empty());
    EXPECT_EQ(last.announcement, "answer 3\n    more");
}

// The student's road through CheckedSteps: question 1 wrong, then right; question 2 left empty
// and unreadable, then half right, then right; kept, and taken again on a fresh sequence.
TEST(StepSequence, aRestoreTakesEveryCheckAndPressAgainAndEachFirstCheckStaysFinal)
{
    StepSequence before(std::make_unique<CheckedSteps>());
    before.start();
    before.check(1, {"3"});
    before.check(1, {"2,4"});
    std::vector<std::string> walked{described(before.press(seeAnswerButton(1))),
                                    described(before.press(hideAnswerButton(1)))};
    before.check(2, {"", "oops"});
    before.check(2, {"600", "72.7"});
    before.check(2, {"509", "72.7"});
    EXPECT_EQ(progressText("ex", 7, before.progress()), "2|ex|7|2|1:N3;R2%2C4|2:N600;R509,R72.7");

    StepSequence after(std::make_unique<CheckedSteps>());
    after.start();
    const std::optional<RestoredSteps> restored = after.restore(before.progress());
    ASSERT_TRUE(restored);
    std::vector<std::string> retaken;
    for (const StepChange& change : restored->changes)
        retaken.push_back(described(change));
    EXPECT_EQ(retaken, walked);
    EXPECT_EQ(after.progress(), before.progress());
    EXPECT_EQ(restored->question, 2);
    EXPECT_EQ(restored->answers, (std::vector<std::string>{"509", "72.7"}));
    ASSERT_TRUE(restored->outcome);
    EXPECT_EQ(restored->outcome->verdicts[0].kind, Verdict::Kind::Right);
    EXPECT_EQ(after.checks().checkedCount(), 2);
    EXPECT_EQ(after.checks().rightFirstTimeCount(), 0) << "both were wrong at the first reading";
    after.check(2, {"509", "72.7"});
    EXPECT_EQ(after.checks().rightFirstTimeCount(), 0) << "a first check is final";
    EXPECT_FALSE(after.restore(before.progress())) << "once, on a fresh sequence";

    StepSequence ended(std::make_unique<CheckedSteps>());
    ended.start();
    StepProgress all{5, true, {}};
    EXPECT_FALSE(ended.complete());
    ASSERT_TRUE(ended.restore(all));
    EXPECT_TRUE(ended.isShown(newCaseButton));
    EXPECT_TRUE(ended.complete()) << "a case ended in an earlier sitting is complete in this one";
    EXPECT_EQ(ended.progress().presses, 5);
}

// Five questions asking for an energy each, the second worked from the first, so that a slip
// there can be followed through.
class FiveEnergies final : public ExerciseScript
{
public:
    FiveEnergies() : ExerciseScript(std::make_unique<FixedDraws>(std::vector<float>{})) {}

    int stepCount() const override { return 5; }
    PrintLines openingLines() const override { return {{text("opening")}}; }
    PrintLines answerLines(int k) const override { return {{text("answer " + std::to_string(k))}}; }
    PrintLines nextQuestionLines(int k) const override
    {
        return {{text("question " + std::to_string(k + 1))}};
    }
    std::vector<ExpectedResult> expectedResults(int k) const override
    {
        const ExpectedResult first{"", 1000, "1000", {Unit::KJ, Unit::MJ}};
        if (k == 1)
            return {first};
        if (k == 2)
            return {{"",
                     2000,
                     "2000",
                     {Unit::KJ, Unit::MJ},
                     Per::None,
                     {{[](const std::vector<double>& in) { return 2 * in[0]; },
                       {earlier(1, 1, {first})}}}}};
        const double exact = k == 3 ? 300 : k == 4 ? 50 : 7;
        return {{"", exact, std::to_string(static_cast<int>(exact)), {Unit::KJ, Unit::MJ}}};
    }

protected:
    void makeCase(DrawSource&) override {}
};

// A question's state as one letter: T to do, R right at the first check, F right from the
// student's own answer, U right but in another unit, N not right, C could not be read, S seen
// without a check.
std::string letters(const StepSequence& steps)
{
    std::string out;
    for (QuestionState state : steps.questionStates())
        out += "TRFUNCS"[static_cast<int>(state)];
    return out;
}

// A student's road through FiveEnergies, press by press, with the state of each question and the
// score after it, worked out by hand; half way the tab is closed and the progress taken again.
TEST(StepSequence, aStudentsProgressFollowsEachCheckAndRevealAndComesBackOnAResume)
{
    const struct {
        const char* action; // "check K ANSWER", "see K", "hide K" or "resume"
        const char* states;
        int right;
        const char* note;
        // At a See button: the student's own answer as it stays above the worked one.
        const char* own = "";
    } walk[] = {
        {"check 1 1100", "NTTTT", 0, ""}, // 10 % off: not right, but near enough to follow
        {"check 1 1050", "NTTTT", 0, ""}, // still 5 % off
        {"see 1", "NTTTT", 0, "", "    Your answer: 1050 (Not right)"},
        {"hide 1", "NTTTT", 0, ""},
        {"check 2 2100", "NFTTT", 1, "Score so far: 1 of 5"}, // twice the student's 1050
        {"see 2", "NFTTT", 1, "", "    Your answer: 2100 (Right, from your answer to question 1)"},
        {"hide 2", "NFTTT", 1, ""},
        {"check 3 abc", "NFCTT", 1, ""},
        {"resume", "NFCTT", 1, ""},
        {"see 3", "NFSTT", 1, "Question 3: Seen without a check.",
         "    Your answer: abc (Could not be read)"},
        {"hide 3", "NFSTT", 1, ""},
        {"check 4 0.05", "NFSUT", 2, "Score so far: 2 of 5"}, // 50 kJ written as MJ
        {"check 4 50", "NFSUT", 2, ""}, // right now, but the first check counts
        {"see 4", "NFSUT", 2, "", "    Your answer: 50 (Right)"},
        {"hide 4", "NFSUT", 2, ""},
        {"check 5 7", "NFSUR", 3, "Score so far: 3 of 5"},
        {"check 5 9", "NFSUR", 3, ""},
        {"see 5", "NFSUR", 3, "", "    Your answer: 9 (Not right)"}, // the summary says it all
    };
    auto steps = std::make_unique<StepSequence>(std::make_unique<FiveEnergies>());
    steps->start();
    EXPECT_EQ(letters(*steps), "TTTTT");
    EXPECT_EQ(steps->scoreLine(), "Score so far: 0 of 5");
    StepChange last;
    for (const auto& row : walk) {
        std::istringstream in(row.action);
        std::string verb, answer;
        int k = 0;
        in >> verb >> k >> answer;
        std::string note;
        if (verb == "check") {
            const std::optional<CheckOutcome> outcome = steps->check(k, {answer});
            ASSERT_TRUE(outcome) << row.action;
            note = outcome->progressNote;
        } else if (verb == "resume") {
            auto resumed = std::make_unique<StepSequence>(std::make_unique<FiveEnergies>());
            resumed->start();
            ASSERT_TRUE(resumed->restore(steps->progress()));
            steps = std::move(resumed);
        } else {
            last = steps->press(verb == "see" ? seeAnswerButton(k) : hideAnswerButton(k));
            ASSERT_FALSE(last.lines.empty()) << row.action;
            note = last.progressNote;
            std::string own;
            for (const PrintList& line : last.ownAnswer)
                own += (own.empty() ? "" : "\n") + plainText(line);
            EXPECT_EQ(own, row.own) << row.action;
        }
        EXPECT_EQ(letters(*steps), row.states) << row.action;
        EXPECT_EQ(steps->score(), (CaseScore{row.right, 5})) << row.action;
        EXPECT_EQ(note, row.note) << row.action;
    }
    EXPECT_EQ(steps->scoreLine(), "Score so far: 3 of 5");
    // What each question was told last stays, for a face to show beside its worked answer, and
    // the resume took it again.
    ASSERT_TRUE(steps->latestCheck(1));
    EXPECT_EQ(steps->latestCheck(1)->answers, std::vector<std::string>{"1050"});
    EXPECT_EQ(steps->latestCheck(1)->outcome.verdicts[0].kind, Verdict::Kind::NotRight);
    ASSERT_TRUE(steps->latestCheck(3));
    EXPECT_EQ(steps->latestCheck(3)->outcome.verdicts[0].kind, Verdict::Kind::CannotRead);
    EXPECT_EQ(steps->latestCheck(4)->answers, std::vector<std::string>{"50"});
    EXPECT_EQ(steps->checks().summary(),
              "Right at the first check: 2, 4 and 5. Not right: 1. Seen without a check: 3.");
    EXPECT_EQ(last.announcement, "answer 5\n" + steps->checks().summary());
    EXPECT_EQ(questionStateText(QuestionState::RightFromOwnAnswer), "Right from your own answer");
}

// What a student has done, as the platform is told: each row a road through CheckedSteps, where
// "ask3" makes question 3 ask for a result too.
TEST(StepSequence, aCaseIsCompleteOnceEachQuestionIsCheckedOrSeenOrItIsEnded)
{
    const std::string see12 = "see1 hide1 see2 hide2";
    const struct {
        const char* name;
        std::string road;
        bool complete;
        std::string endQuestion;
        CaseScore score;
    } rows[] = {
        {"the opening",
         "",
         false,
         "End the case now? Questions 1 to 3 are still to answer.",
         {0, 3}},
        {"question 1 unreadable",
         "check1:abc",
         false,
         "End the case now? Questions 1 to 3 are still to answer.",
         {0, 3}},
        {"question 1 right",
         "check1:2.4",
         false,
         "End the case now? Questions 2 and 3 are still to answer.",
         {1, 3}},
        {"question 1 seen unchecked",
         "see1",
         false,
         "End the case now? Questions 2 and 3 are still to answer.",
         {0, 3}},
        {"question 2 half answered",
         "check1:3 see1 hide1 check2:,72.7",
         false,
         "End the case now? Question 3 is still to answer.",
         {0, 3}},
        {"every answer seen, none checked", see12 + " see3", true, "", {0, 3}},
        {"ended at the opening", "end", true, "", {0, 3}},
        {"ended after question 1 right", "check1:2.4 end", true, "", {1, 3}},
        {"question 3 has no box, so only its answer completes the case",
         "check1:2.4 see1 hide1 check2:509,72.7 see2 hide2",
         false,
         "End the case now? Question 3 is still to answer.",
         {2, 3}},
        {"every question checked right, the last answer unseen",
         "ask3 check1:2.4 see1 hide1 check2:509,72.7 see2 hide2 check3:100",
         true,
         "",
         {3, 3}},
        {"every question checked, the last wrong, then right",
         "ask3 check1:2.4 see1 hide1 check2:509,72.7 see2 hide2 check3:5 check3:100",
         true,
         "",
         {2, 3}},
    };
    for (const auto& row : rows) {
        std::istringstream road(row.road);
        std::vector<std::string> moves{std::istream_iterator<std::string>(road), {}};
        const bool ask3 = !moves.empty() && moves.front() == "ask3";
        StepSequence steps(std::make_unique<CheckedSteps>(ask3));
        EXPECT_FALSE(steps.complete()) << "before the start";
        steps.start();
        for (const std::string& move : moves) {
            if (move == "end") {
                steps.finish();
            } else if (move.starts_with("check")) {
                const int k = move[5] - '0';
                std::vector<std::string> answers;
                std::istringstream typed(move.substr(7));
                for (std::string a; std::getline(typed, a, ',');)
                    answers.push_back(a);
                answers.resize(static_cast<std::size_t>(steps.answerBoxCount(k)));
                ASSERT_TRUE(steps.check(k, answers)) << row.name << ": " << move;
            } else if (move != "ask3") {
                const int k = move.back() - '0';
                steps.press(move.starts_with("see") ? seeAnswerButton(k) : hideAnswerButton(k));
            }
        }
        EXPECT_EQ(steps.complete(), row.complete) << row.name;
        EXPECT_EQ(steps.endQuestion(), row.endQuestion) << row.name;
        EXPECT_EQ(steps.score(), row.score) << row.name;
    }
}

TEST(StepSequence, aScoreIsAWholePercentHalvesUp)
{
    const struct {
        CaseScore score;
        int percent;
    } rows[] = {{{7, 8}, 88}, {{1, 8}, 13},  {{1, 6}, 17}, {{2, 3}, 67},
                {{1, 3}, 33}, {{8, 8}, 100}, {{0, 8}, 0},  {{0, 0}, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(row.score.percent(), row.percent)
            << row.score.right << " of " << row.score.questions;
}

TEST(StepSequence, aRestoreRefusesProgressThatDoesNotFitTheCaseAndTakesNothing)
{
    const KeptBox right{KeptCheck{"2.4", Verdict::Kind::Right},
                        KeptCheck{"2.4", Verdict::Kind::Right}};
    const KeptBox unread{std::nullopt, KeptCheck{"x", Verdict::Kind::CannotRead}};
    const struct {
        const char* name;
        StepProgress kept;
    } rows[] = {
        {"more presses than the steps", {6, false, {}}},
        {"fewer than none", {-1, false, {}}},
        {"question 2 checked before its See button showed", {1, false, {{}, {right, right}}}},
        {"a box question 1 does not have", {0, false, {{right, right}}}},
        {"question 3 has no box", {4, false, {{}, {}, {right}}}},
        {"more questions than the steps", {5, false, {{}, {}, {}, {}}}},
        {"a readable latest without a first",
         {0, false, {{KeptBox{std::nullopt, KeptCheck{"2.4", Verdict::Kind::Right}}}}}},
        {"an unreadable first", {0, false, {{KeptBox{unread.latest, unread.latest}}}}},
    };
    for (const auto& row : rows) {
        StepSequence steps(std::make_unique<CheckedSteps>());
        steps.start();
        EXPECT_FALSE(steps.restore(row.kept)) << row.name;
        EXPECT_EQ(steps.progress().presses, 0) << row.name;
        EXPECT_TRUE(steps.takesAnswers(1)) << row.name;
        EXPECT_FALSE(steps.checks().checked(1)) << row.name;
    }
    StepSequence fits(std::make_unique<CheckedSteps>());
    fits.start();
    EXPECT_TRUE(fits.restore({2, false, {{unread}, {right, unread}}})) << "the rows' neighbour";

    StepSequence pressed(std::make_unique<CheckedSteps>());
    pressed.start();
    pressed.press(seeAnswerButton(1));
    EXPECT_FALSE(pressed.restore({0, false, {}})) << "after a press";
}

// Where worked answers wait for the student's own check, the road through CheckedSteps: See 1
// only once question 1 was read at a check, See 2 once both its boxes were, and See 3 at once,
// since question 3 has no box.
TEST(StepSequence, afterCheckShowsEachSeeButtonOnceEveryBoxOfItsQuestionWasReadAtACheck)
{
    StepSequence steps(std::make_unique<CheckedSteps>());
    steps.setAnswersPolicy(AnswersPolicy::AfterCheck);
    EXPECT_EQ(names(steps.shownControls()), "end") << "before the start";
    std::string walk = described(steps.start()) + "\n";
    const auto check = [&](int k, std::vector<std::string> answers) {
        const std::optional<CheckOutcome> outcome = steps.check(k, answers);
        walk += "check" + std::to_string(k) + ":";
        for (const std::string& a : answers)
            walk += " [" + a + "]";
        if (!outcome) {
            walk += " refused\n";
            return;
        }
        walk += " show [" + names(outcome->shown) + "]" +
                (outcome->focus ? " focus " + name(*outcome->focus) : "") + "; shown " +
                names(steps.shownControls()) + "\n";
    };
    const auto press = [&](StepControl c) {
        walk += name(c) + ": " + described(steps.press(c)) + "\n";
    };
    press(seeAnswerButton(1));
    check(1, {"abc"});
    check(1, {"3"});
    check(1, {"2.4"});
    press(seeAnswerButton(1));
    press(hideAnswerButton(1));
    press(seeAnswerButton(2));
    check(2, {"509", ""});
    check(2, {"", "72.7"});
    press(seeAnswerButton(2));
    press(hideAnswerButton(2));
    EXPECT_EQ(walk, "focus box1; questions += 1 lines; say [opening]\n"
                    "see1: \n"
                    "check1: [abc] show []; shown end\n"
                    "check1: [3] show [see1]; shown see1 end\n"
                    "check1: [2.4] show []; shown see1 end\n"
                    "see1: clear answer; show answerpane hide1; focus hide1; hide see1; "
                    "answer += 2 lines; say [answer 1\n    more]\n"
                    "hide1: clear answer; focus box2; hide hide1; questions += 2 lines; "
                    "say [\nquestion 2]\n"
                    "see2: \n"
                    "check2: [509] [] show []; shown answerpane end\n"
                    "check2: [] [72.7] show [see2]; shown see2 answerpane end\n"
                    "see2: clear answer; show hide2; focus hide2; hide see2; answer += 2 lines; "
                    "say [answer 2\n    more]\n"
                    "hide2: clear answer; show see3; focus see3; hide hide2; "
                    "questions += 2 lines; say [\nquestion 3]\n");
    EXPECT_TRUE(steps.isShown(answerBox(1)) == false && steps.isShown(seeAnswerButton(3)));

    StepSequence anyTime(std::make_unique<CheckedSteps>());
    EXPECT_EQ(described(anyTime.start()), "focus see1; questions += 1 lines; say [opening]");
    EXPECT_TRUE(anyTime.check(1, {"3"})->shown.empty()) << "See 1 was there already";
    anyTime.setAnswersPolicy(AnswersPolicy::AfterCheck);
    EXPECT_EQ(anyTime.answersPolicy(), AnswersPolicy::AnyTime) << "a case keeps its setting";
}

// Kept progress taken again where worked answers wait for a check: presses are taken as they
// were made (an answer seen in an earlier sitting stays seen), and the question on screen shows
// its See button only where its checks would.
TEST(StepSequence, aRestoreUnderAfterCheckShowsSeeOnlyWhereTheKeptChecksOpenIt)
{
    const KeptBox wrong{KeptCheck{"3", Verdict::Kind::NotRight},
                        KeptCheck{"3", Verdict::Kind::NotRight}};
    const KeptBox unread{std::nullopt, KeptCheck{"x", Verdict::Kind::CannotRead}};
    const KeptBox half{KeptCheck{"509", Verdict::Kind::Right},
                       KeptCheck{"509", Verdict::Kind::Right}};
    const struct {
        const char* name;
        AnswersPolicy policy;
        StepProgress kept;
        std::string shown;
        std::string outcomeShows;
        std::string lastFocus;
    } rows[] = {
        {"question 1 read",
         AnswersPolicy::AfterCheck,
         {0, false, {{wrong}}},
         "see1 end",
         "see1",
         ""},
        {"question 1 read, at any time",
         AnswersPolicy::AnyTime,
         {0, false, {{wrong}}},
         "see1 end",
         "",
         ""},
        {"question 1 unreadable", AnswersPolicy::AfterCheck, {0, false, {{unread}}}, "end", "", ""},
        {"answer 1 seen unchecked in a sitting at any time",
         AnswersPolicy::AfterCheck,
         {1, false, {}},
         "hide1 answerpane end",
         "",
         "hide1"},
        {"on to question 2, unchecked",
         AnswersPolicy::AfterCheck,
         {2, false, {}},
         "answerpane end",
         "",
         "box2"},
        {"question 2, one box of two read",
         AnswersPolicy::AfterCheck,
         {2, false, {{}, {half, unread}}},
         "answerpane end",
         "",
         "box2"},
        {"question 2, both read",
         AnswersPolicy::AfterCheck,
         {2, false, {{}, {half, half}}},
         "see2 answerpane end",
         "see2",
         "box2"},
    };
    for (const auto& row : rows) {
        StepSequence steps(std::make_unique<CheckedSteps>());
        steps.setAnswersPolicy(row.policy);
        steps.start();
        const std::optional<RestoredSteps> restored = steps.restore(row.kept);
        ASSERT_TRUE(restored) << row.name;
        EXPECT_EQ(steps.progress().presses, row.kept.presses) << row.name;
        EXPECT_EQ(names(steps.shownControls()), row.shown) << row.name;
        EXPECT_EQ(restored->outcome ? names(restored->outcome->shown) : "", row.outcomeShows)
            << row.name;
        const std::optional<StepControl> focus =
            restored->changes.empty() ? std::nullopt : restored->changes.back().focus;
        EXPECT_EQ(focus ? name(*focus) : "", row.lastFocus) << row.name;
    }
}

TEST(StepSequence, theWorkedAnswersSettingIsReadAsATeacherWritesIt)
{
    const struct {
        const char* text;
        std::optional<AnswersPolicy> policy;
    } rows[] = {{"any-time", AnswersPolicy::AnyTime}, {"after-check", AnswersPolicy::AfterCheck},
                {"After-check", std::nullopt},        {"after_check", std::nullopt},
                {" after-check", std::nullopt},       {"", std::nullopt}};
    for (const auto& row : rows) {
        EXPECT_EQ(answersPolicyFrom(row.text), row.policy) << row.text;
        EXPECT_EQ(answersSettingProblem(row.text).empty(), row.policy.has_value()) << row.text;
    }
    EXPECT_EQ(answersSettingProblem("never"),
              "worked answers are shown \"any-time\" or \"after-check\" (after the student's own "
              "check), not \"never\"");
    EXPECT_EQ(answersSettingText(AnswersPolicy::AfterCheck), "after-check");
}

} // namespace
