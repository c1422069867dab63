#include "windowlayout.h"

TwipRect WindowLayout::seeAnswer(int k) const
{
    return {buttonLeft, firstSeeTop + stepPitch * (k - 1), buttonWidth, buttonHeight};
}

TwipRect WindowLayout::hideAnswer(int k) const
{
    return {buttonLeft, firstHideTop + stepPitch * (k - 1), buttonWidth, buttonHeight};
}
