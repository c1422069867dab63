#include "slimmingexercise.h"
#include "slimmingscript.h"

Exercise slimmingExercise()
{
    WindowLayout layout;
    layout.captionPrefix = "Slimming calculation: ";
    layout.questionPane = {0, 0, 12375, 8895};
    layout.answerPane = {120, 8880, 12375, 2415};
    layout.picture = {12720, 120, 2415, 1455};
    layout.backdrop = {0, -120, 15360, 11520};
    layout.buttonLeft = 12960;
    layout.buttonWidth = 1815;
    layout.buttonHeight = 375;
    layout.firstSeeTop = 1560;
    layout.firstHideTop = 2040;
    layout.stepPitch = 960;
    layout.end = {12960, 10200, 1815, 495};
    return {"slimming", makeScript<SlimmingScript>, layout};
}
