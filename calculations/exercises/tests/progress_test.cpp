#include "casenumber.h"
#include "draws.h"
#include "exercises.h"
#include "progress.h"
#include "stepsequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// A learning platform keeps at most 4096 characters of a student's progress. The longest any
// case can write: every box of every question checked, its first readable check and its latest
// each as long as a box takes and as long as it can be written, every step pressed and the case
// ended. The longest is of letters of three bytes (an euro sign is one character in a box, three
// bytes, four characters of base64); a percent sign, escaped or packed, and a letter beyond the
// Basic Multilingual Plane (two characters in a box), take less.
TEST(ExerciseRegistry, theLongestProgressOfEachExerciseFitsWhatAPlatformKeeps)
{
    const std::string euro = "\xe2\x82\xac";
    const std::string beyond = "\xf0\x9d\x91\xa5"; // U+1D465, an italic x
    std::string euros;
    std::string beyonds;
    for (std::size_t i = 0; i < answerLengthLimit; ++i)
        euros += euro;
    for (std::size_t i = 0; i < answerLengthLimit / 2; ++i)
        beyonds += beyond;
    for (const Exercise& exercise : exercises()) {
        std::size_t longest = 0;
        for (const std::string& worst : {euros, std::string(answerLengthLimit, '%'), beyonds}) {
            StepProgress progress;
            const std::vector<int> boxes = answerBoxCountsOf(exercise);
            progress.presses = 2 * static_cast<int>(boxes.size()) - 1;
            progress.ended = true;
            for (int count : boxes)
                progress.boxes.emplace_back(static_cast<std::size_t>(count),
                                            KeptBox{KeptCheck{worst, Verdict::Kind::NotRight},
                                                    KeptCheck{worst, Verdict::Kind::Right}});
            const std::string text = progressText(exercise.name, largestCaseNumber, progress);
            longest = std::max(longest, text.size());
            const std::optional<SavedProgress> read = readProgress(text, exercise.name);
            ASSERT_TRUE(read) << exercise.name;
            EXPECT_EQ(read->progress, progress) << exercise.name << ": whole";
        }
        EXPECT_LE(longest, progressLengthLimit) << exercise.name;
        if (std::string_view(exercise.name) == "slimming") {
            EXPECT_EQ(longest, 3925u) << "as the limit's comment works it out";
        }
    }
}

// An answer of more than forty bytes, right, checked, kept and taken again on a reload: the same
// answer in its box and the same verdict, and its first check still its first.
TEST(ExerciseRegistry, aLongAnswerComesBackWholeWithItsVerdict)
{
    const Exercise& slimming = *findExercise("slimming");
    const std::string answer = "2.0 kilograms of weight lost over the week";
    ASSERT_EQ(answer.size(), 42u);
    // The first case whose question 3 loses 2.0 kg in a week.
    const auto atQuestion3 = [&](std::uint32_t n) {
        auto steps = std::make_unique<StepSequence>(slimming.makeScript(caseSource(n)));
        steps->start();
        for (StepControl c :
             {seeAnswerButton(1), hideAnswerButton(1), seeAnswerButton(2), hideAnswerButton(2)})
            steps->press(c);
        return steps;
    };
    std::uint32_t caseNumber = 0;
    while (atQuestion3(caseNumber)->checks().result(3, 1).shown != "2")
        ASSERT_LT(++caseNumber, 1000u);
    const std::unique_ptr<StepSequence> before = atQuestion3(caseNumber);
    ASSERT_EQ(before->check(3, {answer})->verdicts.at(0).kind, Verdict::Kind::Right);
    const std::string kept = progressText(slimming.name, caseNumber, before->progress());

    StepSequence after(slimming.makeScript(caseSource(caseNumber)));
    after.start();
    const std::optional<SavedProgress> read = readProgress(kept, slimming.name);
    ASSERT_TRUE(read);
    const std::optional<RestoredSteps> restored = after.restore(read->progress);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->question, 3);
    EXPECT_EQ(restored->answers, std::vector<std::string>{answer});
    ASSERT_TRUE(restored->outcome);
    EXPECT_EQ(restored->outcome->verdicts.at(0).kind, Verdict::Kind::Right);
    EXPECT_EQ(after.score(), (CaseScore{1, 8}));
}

} // namespace
