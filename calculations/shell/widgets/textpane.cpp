/*
 * Keeps printed text in two forms, positioned runs in head_ for painting and plain text in text_
 * for screen readers. printLine() and clear() change both together, then ask for a repaint and
 * announce the change; paintEvent() draws from what head_ holds.
 */
#include "textpane.h"
#include "focusframe.h"
#include "textpaneaccessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

TextPane::TextPane(QWidget* parent) : QWidget(parent)
{
    TextPaneAccessible::installFactory();
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}

void TextPane::printLine(const PrintList& line)
{
    const QFontMetrics fm = fontMetrics();
    // Positions are fixed with the font in force at printing time; a later font change does not
    // move runs already made.
    const PrintMetrics metrics{
        fm.averageCharWidth(), fm.lineSpacing(),
        [&fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); }};
    head_.printLine(line, metrics);
    text_ += QString::fromStdString(plainText(line)) + QLatin1Char('\n');
    update();
    announceTextChange();
}

void TextPane::clear()
{
    head_.clear();
    text_.clear();
    update();
    announceTextChange();
}

void TextPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (hasFocus())
        paintFocusFrame(painter, *this);
    painter.setPen(palette().color(QPalette::WindowText));
    // run.y is the top of the line, while drawText() expects the baseline, hence the ascent.
    const int ascent = fontMetrics().ascent();
    for (const TextRun& run : head_.runs())
        painter.drawText(run.x, run.y + ascent, QString::fromStdString(run.text));
}

void TextPane::announceTextChange()
{
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
