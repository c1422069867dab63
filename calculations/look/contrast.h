#pragma once

#include <QColor>

// Contrast as WCAG 2 measures it: relative luminances of the two colours, sRGB-linearised, each
// plus 0.05, the lighter over the darker. 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// The panes are white whatever the desktop's theme, so a theme's colour is only of use where it
// reads on white: kept where it reaches the ratio, black otherwise (a dark theme's near-white
// text, a pale grey). WCAG 2 asks 4.5 : 1 of body text and 3 : 1 of other marks.
QColor readableOnWhite(const QColor& colour, double minimumRatio = 4.5);
