#include "windowlayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// A sound layout of three steps, which each row below breaks in one way.
WindowLayout threeSteps()
{
    WindowLayout layout;
    layout.captionPrefix = "Example calculation: ";
    layout.questionPane = {120, 120, 12375, 8895};
    layout.answerPane = {120, 9000, 12375, 2415};
    layout.picture = {12720, 120, 2415, 1455};
    layout.backdrop = {0, 0, 15360, 11520};
    layout.buttonLeft = 13080;
    layout.buttonWidth = 1815;
    layout.buttonHeight = 495;
    layout.firstSeeTop = 1800;
    layout.firstHideTop = 2400;
    layout.stepPitch = 1200;
    layout.end = {13080, 10440, 1815, 495};
    layout.answerLeft = 12540;
    layout.answerWidth = 2775;
    layout.answerBoxWidth = 1575;
    layout.checkWidth = 1140;
    layout.answerGap = 60;
    layout.answerLabelHeight = 225;
    layout.answerBoxHeight = 345;
    layout.verdictGap = 45;
    layout.verdictHeight = 900;
    return layout;
}

// One box at the first question, two at the second, none at the third.
const std::vector<int> boxes{1, 2, 0};

struct BadLayoutRow {
    const char* name;
    std::function<void(WindowLayout&)> spoil;
    std::vector<std::string> problems;
    // How many boxes each question has; the step column's rows take none.
    std::vector<int> answerBoxes{};
};

void PrintTo(const BadLayoutRow& row, std::ostream* os)
{
    *os << row.name;
}

class BadLayout : public testing::TestWithParam<BadLayoutRow>
{
};

TEST_P(BadLayout, IsNamedByControlFieldAndRule)
{
    WindowLayout layout = threeSteps();
    GetParam().spoil(layout);
    EXPECT_EQ(layoutProblems(layout, 3, GetParam().answerBoxes), GetParam().problems);
}

// The caption and the title that a list of the exercises shows are one text.
TEST(Caption, IsTheTitleThenTheCase)
{
    const WindowLayout layout = threeSteps();
    EXPECT_EQ(caseCaption(layout.captionPrefix, "case 7"), "Example calculation: case 7");
    EXPECT_EQ(exerciseTitle(layout), "Example calculation");
}

// Step k's answer controls hang under its See button, box under box, with Check at the right of
// the last box: in pixels as the window places them.
TEST(AnswerControls, StackUnderTheirSeeButton)
{
    const WindowLayout layout = threeSteps();
    auto px = [](const TwipRect& r) {
        return std::vector<int>{r.left / 15, r.top / 15, r.width / 15, r.height / 15};
    };
    // See answer 2: 872, 200, 121 x 33.
    EXPECT_EQ(px(layout.answerLabel(2, 1, 2)), (std::vector<int>{836, 237, 185, 15}));
    EXPECT_EQ(px(layout.answerBox(2, 1, 2)), (std::vector<int>{836, 252, 105, 23}));
    EXPECT_EQ(px(layout.verdict(2, 1, 2)), (std::vector<int>{836, 278, 185, 60}));
    EXPECT_EQ(px(layout.answerLabel(2, 2, 2)), (std::vector<int>{836, 342, 185, 15}));
    EXPECT_EQ(px(layout.answerBox(2, 2, 2)), (std::vector<int>{836, 357, 105, 23}));
    EXPECT_EQ(px(layout.checkButton(2, 2)), (std::vector<int>{945, 357, 76, 23}));
    EXPECT_EQ(px(layout.verdict(2, 2, 2)), (std::vector<int>{836, 383, 185, 60}));
}

// Where under its See button a step's answer controls would reach end, they stand above it, the
// same gap away; and for a finger every button and box is 44 pixels tall, the boxes under a See
// button of that height.
TEST(AnswerControls, StandAboveTheirSeeButtonWhereEndLiesCloseUnderIt)
{
    WindowLayout layout = threeSteps();
    auto px = [](const TwipRect& r) {
        return std::vector<int>{r.left / 15, r.top / 15, r.width / 15, r.height / 15};
    };
    // See answer 3: 872, 280, 121 x 33; a box of 101 px from 60 twips under it reaches 418.
    layout.end.top = 6270; // 418 px
    EXPECT_EQ(px(layout.answerLabel(3, 1, 1)), (std::vector<int>{836, 317, 185, 15}));
    layout.end.top = 6255;
    EXPECT_EQ(px(layout.answerLabel(3, 1, 1)), (std::vector<int>{836, 175, 185, 15}));
    EXPECT_EQ(px(layout.answerBox(3, 1, 1)), (std::vector<int>{836, 190, 105, 23}));
    EXPECT_EQ(px(layout.verdict(3, 1, 1)), (std::vector<int>{836, 216, 185, 60}));
    EXPECT_EQ(px(layout.checkButton(3, 1)), (std::vector<int>{945, 190, 76, 23}));

    const WindowLayout touch = threeSteps().forTouch();
    EXPECT_EQ(px(touch.answerBox(2, 2, 2)), (std::vector<int>{836, 389, 105, 44}));
    EXPECT_EQ(px(touch.checkButton(2, 2)), (std::vector<int>{945, 389, 76, 44}));
    EXPECT_EQ(px(touch.verdict(2, 2, 2)), (std::vector<int>{836, 436, 185, 60}));
}

// The progress button lies on end's row, left of it, inside the answer pane and as wide as the
// answers; it opens upwards from that row, flush with the column's right edge: a line a
// question, a blank and the score, within a frame.
TEST(Progress, LiesBesideEndAndOpensOverTheColumn)
{
    WindowLayout layout = threeSteps();
    auto px = [](const TwipRect& r) {
        return std::vector<int>{r.left / 15, r.top / 15, r.width / 15, r.height / 15};
    };
    // The answer pane ends at 833 px, end begins at 872 and spans 696 to 729: 4 px inside the
    // pane's edge, 4 px under end's top, and so ending 20 px above the 749 of a 1024 x 768
    // screen's window.
    EXPECT_EQ(px(layout.progressButton()), (std::vector<int>{644, 700, 185, 25}));
    // The answer controls reach furthest, to 1021 px; 5 lines of 15 px and 4 px above and below,
    // ending at end's top.
    EXPECT_EQ(px(layout.progressList(3)), (std::vector<int>{757, 613, 264, 83}));
    EXPECT_EQ(px(layout.progressLines(3)), (std::vector<int>{758, 617, 262, 75}));
    EXPECT_EQ(px(layout.progressList(8)), (std::vector<int>{757, 538, 264, 158}));
    // Where the picture reaches further, end lies higher and the pane ends short of it, all
    // three follow.
    layout.picture.width = 2610;
    layout.end.top = 9990;
    layout.answerPane.width = 11775;
    EXPECT_EQ(px(layout.progressButton()), (std::vector<int>{604, 670, 185, 25}));
    EXPECT_EQ(px(layout.progressList(3)), (std::vector<int>{758, 583, 264, 83}));
    // And where end begins inside the pane, the button keeps the same gap from end.
    layout.answerPane.width = 13500;
    EXPECT_EQ(px(layout.progressButton()), (std::vector<int>{683, 670, 185, 25}));
    // A finger's layout is the page's, which shows the progress in a panel of its own.
    EXPECT_EQ(threeSteps().forTouch().progressHeight, 0);
    EXPECT_EQ(layoutProblems(threeSteps().forTouch(), 3, boxes), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadLayout,
    testing::Values(BadLayoutRow{"sound", [](WindowLayout&) {}, {}},
                    BadLayoutRow{"noCaption",
                                 [](WindowLayout& l) { l.captionPrefix.clear(); },
                                 {"captionPrefix is empty: the caption would name no exercise"}},
                    BadLayoutRow{"captionWithoutSeparator",
                                 [](WindowLayout& l) { l.captionPrefix = "Example"; },
                                 {"captionPrefix \"Example\" is not a title and \": \""}},
                    BadLayoutRow{"captionWithoutTitle",
                                 [](WindowLayout& l) { l.captionPrefix = ": "; },
                                 {"captionPrefix \": \" is not a title and \": \""}},
                    BadLayoutRow{"offPixel",
                                 [](WindowLayout& l) { l.picture.left = 12721; },
                                 {"picture left 12721 is not a multiple of 15 twips (one pixel)"}},
                    BadLayoutRow{"progressOffPixel",
                                 [](WindowLayout& l) { l.progressLineHeight = 220; },
                                 {"progressList top 9220 is not a multiple of 15 twips (one pixel)",
                                  "progressList height 1220 is not a multiple of 15 twips (one "
                                  "pixel)"}},
                    // Inside the pane it may lie, but not on its edge, where the focus frame
                    // is drawn, nor across it.
                    BadLayoutRow{"progressOnThePanesFrame",
                                 [](WindowLayout& l) { l.progressGap = 0; },
                                 {"progress (top 10500) overlaps answerPane (top 9000)"}},
                    BadLayoutRow{"progressOverEnd",
                                 [](WindowLayout& l) { l.progressGap = -600; },
                                 {"progress (top 10500) overlaps answerPane (top 9000)",
                                  "progress (top 10500) overlaps end (top 10440)"}},
                    BadLayoutRow{"progressLeftOfTheBackdrop",
                                 [](WindowLayout& l) { l.progressGap = 10995; },
                                 {"progress reaches outside the backdrop",
                                  "progress (top 10500) overlaps answerPane (top 9000)"}},

                    BadLayoutRow{"noArea",
                                 [](WindowLayout& l) { l.end.height = 0; },
                                 {"end has no area (1815 x 0)",
                                  // The progress button, level with end's middle, is thrown off
                                  // its pixel too.
                                  "progress top 10253 is not a multiple of 15 twips (one pixel)",
                                  "progressList top 9008 is not a multiple of 15 twips (one "
                                  "pixel)"}},
                    BadLayoutRow{"offBackdrop",
                                 [](WindowLayout& l) { l.answerPane.height = 2535; },
                                 {"answerPane reaches outside the backdrop"}},
                    // The pitch shrinks so far that a Hide button lands below the next See button.
                    BadLayoutRow{"outOfOrder",
                                 [](WindowLayout& l) { l.stepPitch = 495; },
                                 {"hideAnswer 1 (top 2400) is not above seeAnswer 2 (top 2295)",
                                  "hideAnswer 2 (top 2895) is not above seeAnswer 3 (top 2790)"}},
                    // In order, but the last Hide button reaches down over end.
                    BadLayoutRow{"hideOverEnd",
                                 [](WindowLayout& l) { l.end.top = 5100; },
                                 {"hideAnswer 3 (top 4800) overlaps end (top 5100)"}},
                    BadLayoutRow{"endAboveLastHide",
                                 [](WindowLayout& l) { l.end.top = 4800; },
                                 {"hideAnswer 3 (top 4800) is not above end (top 4800)",
                                  "hideAnswer 3 (top 4800) overlaps end (top 4800)"}},
                    BadLayoutRow{"buttonOverPane",
                                 [](WindowLayout& l) { l.buttonLeft = 12480; },
                                 {"seeAnswer 1 (top 1800) overlaps questionPane (top 120)",
                                  "hideAnswer 1 (top 2400) overlaps questionPane (top 120)",
                                  "seeAnswer 2 (top 3000) overlaps questionPane (top 120)",
                                  "hideAnswer 2 (top 3600) overlaps questionPane (top 120)",
                                  "seeAnswer 3 (top 4200) overlaps questionPane (top 120)",
                                  "hideAnswer 3 (top 4800) overlaps questionPane (top 120)"}},
                    // The answer controls may lie over later steps' buttons, hidden while they
                    // show, but not over what shows with them, nor over each other.
                    BadLayoutRow{"soundWithAnswers", [](WindowLayout&) {}, {}, boxes},
                    BadLayoutRow{"answerOverSeeButton",
                                 [](WindowLayout& l) { l.answerGap = -60; },
                                 {"answerLabel 1 (top 2235) overlaps seeAnswer 1 (top 1800)",
                                  "answerLabel 2a (top 3435) overlaps seeAnswer 2 (top 3000)",
                                  "verdict 2a (top 4050) overlaps answerLabel 2b (top 4890)"},
                                 boxes},
                    BadLayoutRow{"checkOverBox",
                                 [](WindowLayout& l) { l.checkWidth = 1260; },
                                 {"answerBox 1 (top 2580) overlaps check 1 (top 2580)",
                                  "answerBox 2b (top 5355) overlaps check 2 (top 5355)"},
                                 boxes},
                    // Under See 2 the boxes would reach end, and above it they meet the
                    // picture and leave the backdrop.
                    BadLayoutRow{"noRoomUnderOrAboveTheSeeButton",
                                 [](WindowLayout& l) { l.end.top = 6600; },
                                 {"answerLabel 2a reaches outside the backdrop",
                                  "answerBox 2a (top 75) overlaps picture (top 120)",
                                  "verdict 2a (top 465) overlaps picture (top 120)",
                                  "answerLabel 2b (top 1425) overlaps picture (top 120)"},
                                 boxes}),
    [](const testing::TestParamInfo<BadLayoutRow>& info) { return std::string(info.param.name); });

} // namespace
