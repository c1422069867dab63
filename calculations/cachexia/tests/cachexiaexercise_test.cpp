/*
 * Checks the name, the caption and the window places that cachexiaExercise sets, without drawing a
 * case.
 */
#include "cachexiaexercise.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(CachexiaExercise, NamesItsProgramAndCaption)
{
    const Exercise exercise = cachexiaExercise();
    EXPECT_EQ(exercise.name, "cachexia");
    EXPECT_EQ(exercise.layout.captionPrefix, "Cancer cachexia calculation: ");
}

// The window's table of places, in twips.
TEST(CachexiaExercise, LayoutPutsEachControlInItsPlace)
{
    const WindowLayout layout = cachexiaExercise().layout;
    EXPECT_EQ(layout.questionPane, (TwipRect{120, 120, 12375, 8895}));
    EXPECT_EQ(layout.answerPane, (TwipRect{120, 9000, 12375, 2415}));
    EXPECT_EQ(layout.picture, (TwipRect{12720, 120, 2415, 1455}));
    EXPECT_EQ(layout.backdrop, (TwipRect{0, 0, 15360, 11520}));
    EXPECT_EQ(layout.end, (TwipRect{13080, 10440, 1815, 495}));

    // The tops are written out, not computed, so they check the layout's own arithmetic from first
    // top and pitch: the third pair is 1800 + 2 x 1200 = 4200 and 2400 + 2400 = 4800.
    const std::vector<int> seeTops{1800, 3000, 4200, 5400, 6600, 7800};
    const std::vector<int> hideTops{2400, 3600, 4800, 6000, 7200, 8400};
    for (int k = 1; k <= 6; ++k) {
        // k counts from 1 as the steps do, while the vectors count from 0.
        EXPECT_EQ(layout.seeAnswer(k), (TwipRect{13080, seeTops[k - 1], 1815, 495})) << k;
        EXPECT_EQ(layout.hideAnswer(k), (TwipRect{13080, hideTops[k - 1], 1815, 495})) << k;
    }
    // cachexiaExercise doesn't set these two, so this pins the defaults of WindowLayout.
    EXPECT_EQ(layout.restoredClientWidth, 4680);
    EXPECT_EQ(layout.restoredClientHeight, 3090);
}

} // namespace
