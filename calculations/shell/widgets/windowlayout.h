#pragma once

#include <QRect>
#include <QString>

// A rectangle in twips (1/1440 inch), measured from the top-left corner of the client area.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // In device-independent pixels; every length of a layout is a whole number of them.
    QRect pixels() const;
};

inline constexpr int twipsPerPixel = 15;

// Where an exercise window puts its controls, and the prefix of its caption. Nothing in it moves
// or scales with the window.
struct WindowLayout {
    QString captionPrefix;
    TwipRect picture1;
    TwipRect picture3;
    TwipRect picture2;
    TwipRect shape1;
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

    static WindowLayout slimming();
    static WindowLayout cachexia();
};
