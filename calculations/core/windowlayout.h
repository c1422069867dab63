#pragma once

#include <string>
#include <string_view>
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
    // Beside step k's See button (under it, or above it where end lies close under it), and
    // shown only with it, while its question takes answers: for each box of the question a
    // label, the box and the line for its verdict, one under another; the Check button at the
    // right of the last box. They lie over the places of other steps' buttons, which are hidden
    // while they show. Every exercise shares these places unless its own step column leaves them
    // no room.
    int answerLeft = 12540;
    // Labels and verdicts take the whole width, a box its own; Check the rest, less a gap.
    int answerWidth = 2595;
    int answerBoxWidth = 1485;
    int checkWidth = 1050;
    // Between the See button and the first label, and between one box's verdict and the next
    // box's label.
    int answerGap = 60;
    int answerLabelHeight = 225;
    int answerBoxHeight = 345;
    // Between a box and its verdict.
    int verdictGap = 45;
    // Enough for the longest verdict, wrapped to the width.
    int verdictHeight = 900;
    // The student's progress. No place in the layout is free at all times for a line a
    // question, so it stands on end's row: a button showing the score so far, as wide as the
    // answers, left of end and inside the answer pane (whose lines, which the step column keeps
    // short, never reach so far right), which opens the whole progress (a line a question, a
    // blank and the score, one line being 225 twips, 15 pixels) just above that row, over the
    // step column and flush with its right edge, until it is closed again. Nothing the layout
    // places moves for it, and it keeps within the layout's width. A layout of progressHeight 0
    // places none.
    int progressGap = 60;
    int progressHeight = 375;
    int progressWidth = 3960;
    int progressLineHeight = 225;
    // Between the open progress's frame and its first and last lines.
    int progressPadding = 60;
    int restoredClientWidth = 4680;
    int restoredClientHeight = 3090;

    TwipRect seeAnswer(int k) const;
    TwipRect hideAnswer(int k) const;
    // Box box (from 1) of step k, whose question has boxes boxes: its label above it and its
    // verdict below it; and the step's Check button. They stand under See k, or above it where
    // under it they would reach end (the buttons above See k are hidden while it shows).
    TwipRect answerLabel(int k, int box, int boxes) const;
    TwipRect answerBox(int k, int box, int boxes) const;
    TwipRect verdict(int k, int box, int boxes) const;
    TwipRect checkButton(int k, int boxes) const;
    // The button on end's row; the frame it opens for a case of the given number of questions;
    // and, inside that frame, its lines.
    TwipRect progressButton() const;
    TwipRect progressList(int questions) const;
    TwipRect progressLines(int questions) const;

    // The same window for a finger: every button and answer box at least 44 pixels tall, the
    // least a touch screen's target should be. Only the page lays itself out so, and it shows the
    // progress in a panel of its own, so this layout places none.
    WindowLayout forTouch() const;
};

// What the window, the page and the sheets on a case are headed: the caption prefix, then the
// case's name, "Slimming calculation: case 48213".
std::string caseCaption(const std::string& captionPrefix, const std::string& caseName);

// A caption prefix is the exercise's title and this, "Slimming calculation: ".
inline constexpr std::string_view captionSeparator = ": ";

// The exercise's title alone, as a list of the exercises names it: "Slimming calculation".
std::string exerciseTitle(const WindowLayout& layout);

// What is wrong with a layout of the given number of steps, each problem naming the control, the
// field and the rule it breaks, e.g. "hideAnswer 3 (top 4005) overlaps end (top 4200)". Empty
// for a sound layout: every control on whole pixels, with an area, on the backdrop; the step
// column in order above end; and no button covering end or a pane, which show beside it.
// answerBoxes[k - 1], where given, is how many boxes question k has: a step's answer controls
// show with its See button, end, both panes and the picture, and may cover none of them, nor
// each other. The progress button shows at all times and covers nothing but a pane's inside, clear
// of its frame; what it opens covers what it must, on whole pixels and on the backdrop.
std::vector<std::string> layoutProblems(const WindowLayout& layout, int steps,
                                        const std::vector<int>& answerBoxes = {});
