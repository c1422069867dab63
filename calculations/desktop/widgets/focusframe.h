#pragma once

class QPainter;
class QWidget;

// The mark of keyboard focus on a control that the style does not draw itself: a one-pixel line
// round the control's edge in the theme's highlight colour, or black where that would not show
// on white. A pane paints it before its text: a question number's stem reaches the pane's left
// edge, and the text stays whole on top of the line.
void paintFocusFrame(QPainter& painter, const QWidget& widget);
