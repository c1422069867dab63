#pragma once

#include <QColor>
#include <QFont>

// How every exercise window looks, in one place: its face, its paper and its inks. casesheet's
// PDF copies the window's page, so it asks here too.
namespace windowlook
{

// "MS Sans Serif" at 9.75 point, bold: 13 pixels at 96 dots per inch. Given in pixels so that
// high-DPI scaling, not the screen's dots per inch, decides how large it is drawn. Where the face
// is missing, the substitutes of installFontSubstitutes() stand in.
QFont font();

// The window, both panes and the backdrop under everything.
QColor paper();
// The answer pane's text: a red that reads on the paper.
QColor answerInk();
// The question pane's text: the theme's window-text colour where it reads on the white paper.
QColor questionInk(const QColor& themeText);
// The line round a focused pane or picture: the theme's highlight, where it shows on white.
QColor focusFrameInk(const QColor& themeHighlight);

} // namespace windowlook
