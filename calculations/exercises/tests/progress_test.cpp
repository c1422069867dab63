#include "casenumber.h"
#include "exercises.h"
#include "progress.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A learning platform keeps at most 4096 characters of a student's progress. The longest any
// case can write: every box of every question checked, its first readable check and its latest
// each as long as is kept and escaped byte for byte, every step pressed and the case ended.
TEST(ExerciseRegistry, theLongestProgressOfEachExerciseFitsWhatAPlatformKeeps)
{
    const std::string worst(keptAnswerLength, '%');
    for (const Exercise& exercise : exercises()) {
        StepProgress progress;
        const std::vector<int> boxes = answerBoxCountsOf(exercise);
        progress.presses = 2 * static_cast<int>(boxes.size()) - 1;
        progress.ended = true;
        for (int count : boxes)
            progress.boxes.emplace_back(static_cast<std::size_t>(count),
                                        KeptBox{KeptCheck{worst, Verdict::Kind::NotRight},
                                                KeptCheck{worst, Verdict::Kind::Right}});
        const std::string text = progressText(exercise.name, largestCaseNumber, progress);
        EXPECT_LE(text.size(), 4096u) << exercise.name;
        EXPECT_TRUE(readProgress(text, exercise.name)) << exercise.name;
    }
}

} // namespace
