/*
 * Checks the name, caption and window measurements that slimmingExercise hands over, by comparing
 * them with values written out here.
 */
#include "slimmingexercise.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(SlimmingExercise, NamesItsProgramAndCaption)
{
    const Exercise exercise = slimmingExercise();
    EXPECT_EQ(exercise.name, "slimming");
    EXPECT_EQ(exercise.layout.captionPrefix, "Slimming calculation: ");
}

// The window's table of places, in twips.
TEST(SlimmingExercise, LayoutPutsEachControlInItsPlace)
{
    const WindowLayout layout = slimmingExercise().layout;
    EXPECT_EQ(layout.questionPane, (TwipRect{0, 0, 12375, 8895}));
    EXPECT_EQ(layout.answerPane, (TwipRect{120, 8880, 12375, 2415}));
    EXPECT_EQ(layout.picture, (TwipRect{12720, 120, 2415, 1455}));
    EXPECT_EQ(layout.backdrop, (TwipRect{0, -120, 15360, 11520}));
    EXPECT_EQ(layout.end, (TwipRect{12960, 10200, 1815, 495}));

    // Written out rather than computed, so that a wrong pitch shows: step 8 must come to 1560 + 7
    // x 960 = 8280 and 2040 + 7 x 960 = 8760.
    const std::vector<int> seeTops{1560, 2520, 3480, 4440, 5400, 6360, 7320, 8280};
    const std::vector<int> hideTops{2040, 3000, 3960, 4920, 5880, 6840, 7800, 8760};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(layout.seeAnswer(k), (TwipRect{12960, seeTops[k - 1], 1815, 375})) << k;
        EXPECT_EQ(layout.hideAnswer(k), (TwipRect{12960, hideTops[k - 1], 1815, 375})) << k;
    }
    // slimmingExercise sets neither size, so these are the defaults of WindowLayout.
    EXPECT_EQ(layout.restoredClientWidth, 4680);
    EXPECT_EQ(layout.restoredClientHeight, 3090);
}

} // namespace
