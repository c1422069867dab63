/*
 * Holds the window measurements of two programs in twips and turns rectangles into pixels.
 * slimming() and cachexia() fill in fixed positions, from which seeAnswer() and hideAnswer() work
 * out the button places of a given step.
 */
#include "windowlayout.h"

// Each value is divided separately, and integer division drops any fraction towards zero.
QRect TwipRect::pixels() const
{
    return {left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
            height / twipsPerPixel};
}

// Steps count from 1. With slimming()'s numbers, step 3 has its See button at 1560 + 960 * 2 =
// 3480 and its Hide button at 2040 + 960 * 2 = 3960.
TwipRect WindowLayout::seeAnswer(int k) const
{
    return {buttonLeft, firstSeeTop + stepPitch * (k - 1), buttonWidth, buttonHeight};
}

TwipRect WindowLayout::hideAnswer(int k) const
{
    return {buttonLeft, firstHideTop + stepPitch * (k - 1), buttonWidth, buttonHeight};
}

WindowLayout WindowLayout::slimming()
{
    WindowLayout layout;
    layout.captionPrefix = QStringLiteral("Slimming calculation: ");
    layout.picture1 = {0, 0, 12375, 8895};
    layout.picture3 = {120, 8880, 12375, 2415};
    layout.picture2 = {12720, 120, 2415, 1455};
    layout.shape1 = {0, -120, 15360, 11520};
    layout.buttonLeft = 12960;
    layout.buttonWidth = 1815;
    layout.buttonHeight = 375;
    layout.firstSeeTop = 1560;
    layout.firstHideTop = 2040;
    layout.stepPitch = 960;
    layout.end = {12960, 10200, 1815, 495};
    return layout;
}

WindowLayout WindowLayout::cachexia()
{
    WindowLayout layout;
    layout.captionPrefix = QStringLiteral("Cancer cachexia calculation: ");
    layout.picture1 = {120, 120, 12375, 8895};
    layout.picture3 = {120, 9000, 12375, 2415};
    layout.picture2 = {12720, 120, 2415, 1455};
    layout.shape1 = {0, 0, 15360, 11520};
    layout.buttonLeft = 13080;
    layout.buttonWidth = 1815;
    layout.buttonHeight = 495;
    layout.firstSeeTop = 1800;
    layout.firstHideTop = 2400;
    layout.stepPitch = 1200;
    layout.end = {13080, 10440, 1815, 495};
    return layout;
}
