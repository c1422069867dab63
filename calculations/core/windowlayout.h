#pragma once

#include <string>
#include <vector>

// A rectangle in twips (1/1440 inch), measured from the top-left corner of the client area.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TwipRect&) const = default;
};

inline constexpr int twipsPerPixel = 15;

// Where an exercise window puts its controls, and the prefix of its caption. Nothing in it moves
// or scales with the window.
struct WindowLayout {
    std::string captionPrefix;
    TwipRect questionPane;
    TwipRect answerPane;
    TwipRect picture;
    // White, under everything else.
    TwipRect backdrop;
    // The step buttons form one column: step k's See button, just below it its Hide button,
    // then step k + 1 one pitch lower.
    int buttonLeft = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    int firstSeeTop = 0;
    int firstHideTop = 0;
    int stepPitch = 0;
    TwipRect end;
    int restoredClientWidth = 4680;
    int restoredClientHeight = 3090;

    TwipRect seeAnswer(int k) const;
    TwipRect hideAnswer(int k) const;
};

// What is wrong with a layout of the given number of steps, each problem naming the control, the
// field and the rule it breaks, e.g. "hideAnswer 3 (top 4005) overlaps end (top 4200)". Empty
// for a sound layout: every control on whole pixels, with an area, on the backdrop; the step
// column in order above end; and no button covering end or a pane, which show beside it.
std::vector<std::string> layoutProblems(const WindowLayout& layout, int steps);
