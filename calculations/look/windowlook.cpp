#include "windowlook.h"
#include "contrast.h"
#include "inks.h"

namespace windowlook
{

QFont font()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    // Every text shown is ASCII, which the face holds whole: no need to ask fontconfig for
    // faces to borrow characters from.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QColor paper()
{
    return QColor::fromString(inks::paper);
}

QColor answerInk()
{
    // Not pure red, which gives only 4 : 1 on the white paper: text asks 4.5 : 1 (WCAG 2 AA),
    // and this red gives 5.7 : 1. The page and the PDF key use the same red.
    return QColor::fromString(inks::answer);
}

QColor questionInk(const QColor& themeText)
{
    // Body text: WCAG 2 asks 4.5 : 1. Where the theme's does not give it, the page's ink.
    return contrastRatio(themeText, paper()) >= 4.5 ? themeText
                                                    : QColor::fromString(inks::question);
}

QColor focusFrameInk(const QColor& themeHighlight)
{
    // A mark rather than text: WCAG 2 asks 3 : 1.
    return readableOnWhite(themeHighlight, 3);
}

} // namespace windowlook
