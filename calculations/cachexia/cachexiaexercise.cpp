#include "cachexiaexercise.h"
#include "cachexiascript.h"

Exercise cachexiaExercise()
{
    WindowLayout layout;
    layout.captionPrefix = "Cancer cachexia calculation: ";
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
    return {"cachexia", makeScript<CachexiaScript>, layout};
}
