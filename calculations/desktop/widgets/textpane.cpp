#include "textpane.h"
#include "announcement.h"
#include "focusframe.h"
#include "textpaneaccessible.h"
#include "windowlook.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

TextPane::TextPane(QWidget* parent) : QWidget(parent), announcement_(new Announcement(this))
{
    TextPaneAccessible::installFactory();
    QPalette white = palette();
    white.setColor(QPalette::Window, windowlook::paper());
    setPalette(white);
    setAutoFillBackground(true);
}

void TextPane::printLine(const PrintList& line)
{
    const QFontMetrics fm = fontMetrics();
    const PrintMetrics metrics{
        fm.averageCharWidth(), fm.lineSpacing(),
        [&fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); }};
    const QString plain = QString::fromStdString(plainText(line));
    PrintedLine printed{static_cast<int>(text_.size()), static_cast<int>(plain.size()), head_.top(),
                        head_.runs().size(), 0};
    head_.printLine(line, metrics);
    printed.endRun = head_.runs().size();
    lines_.push_back(printed);
    text_ += plain + QLatin1Char('\n');
    update();
    textChanged_ = true;
    scheduleReport();
}

void TextPane::announce(const QString& lines)
{
    unannounced_ += lines;
    scheduleReport();
}

void TextPane::clear()
{
    head_.clear();
    text_.clear();
    lines_.clear();
    update();
    // Lines cleared before they were heard are not worth hearing, and an empty pane is news to
    // nobody.
    unannounced_.clear();
    announcement_->withdraw();
    textChanged_ = true;
    scheduleReport();
}

QRect TextPane::characterBox(int offset) const
{
    for (const PrintedLine& line : lines_) {
        if (offset < line.offset || offset > line.offset + line.length)
            continue;
        const std::vector<int> edges = characterEdges(line);
        const int column = offset - line.offset;
        const int height = fontMetrics().lineSpacing();
        if (column == line.length)
            return QRect(edges.back(), line.top, 0, height);
        return QRect(edges[column], line.top, edges[column + 1] - edges[column], height);
    }
    return {};
}

int TextPane::offsetAt(const QPoint& point) const
{
    const int height = fontMetrics().lineSpacing();
    for (const PrintedLine& line : lines_) {
        if (point.y() < line.top || point.y() >= line.top + height)
            continue;
        const std::vector<int> edges = characterEdges(line);
        for (int column = 0; column < line.length; ++column)
            if (point.x() < edges[column + 1])
                return line.offset + column;
        return line.offset + line.length;
    }
    return -1;
}

std::vector<int> TextPane::characterEdges(const PrintedLine& line) const
{
    // The plain text pads a column stop with blanks where the runs jump to a pixel position, so
    // each run is found in the line's text and the blanks between runs share out the gap.
    const QFontMetrics fm = fontMetrics();
    const QString plain = text_.mid(line.offset, line.length);
    std::vector<int> edges(static_cast<std::size_t>(line.length) + 1, 0);
    int gapStart = 0;
    int gapLeft = 0;
    auto fillGap = [&](int end, int right) {
        const int count = end - gapStart;
        for (int i = 0; i < count; ++i)
            edges[gapStart + i] = gapLeft + (right - gapLeft) * i / count;
    };
    for (std::size_t r = line.firstRun; r < line.endRun; ++r) {
        const TextRun& run = head_.runs()[r];
        const QString runText = QString::fromStdString(run.text);
        const int start = static_cast<int>(plain.indexOf(runText, gapStart));
        if (start < 0)
            break;
        fillGap(start, run.x);
        for (int i = 0; i < runText.size(); ++i)
            edges[start + i] = run.x + fm.horizontalAdvance(runText.left(i));
        gapStart = start + static_cast<int>(runText.size());
        gapLeft = run.x + fm.horizontalAdvance(runText);
    }
    // Blanks after the last run, where a line ends on a column stop, are a column each.
    for (int i = gapStart; i <= line.length; ++i)
        edges[i] = gapLeft + (i - gapStart) * fm.averageCharWidth();
    return edges;
}

void TextPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (hasFocus())
        paintFocusFrame(painter, *this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int ascent = fontMetrics().ascent();
    for (const TextRun& run : head_.runs())
        painter.drawText(run.x, run.y + ascent, QString::fromStdString(run.text));
}

bool TextPane::event(QEvent* event)
{
    // Children hear of their window's activation as WindowActivate, not as ActivationChange.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        scheduleReport();
    return QWidget::event(event);
}

void TextPane::scheduleReport()
{
    // The window prints a step one line at a time; waiting until control returns to the event
    // loop makes the whole step one change and one utterance.
    if (reportScheduled_ || (!textChanged_ && unannounced_.isEmpty()))
        return;
    reportScheduled_ = true;
    QMetaObject::invokeMethod(this, &TextPane::reportToAssistiveTechnology, Qt::QueuedConnection);
}

void TextPane::reportToAssistiveTechnology()
{
    reportScheduled_ = false;
    if (textChanged_) {
        textChanged_ = false;
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    // Lines printed before the window is on screen and active (the opening, printed while the
    // window is built) wait for it: a screen reader passes over news from a window that is not
    // the active one.
    if (unannounced_.isEmpty() || !isVisible() || !isActiveWindow())
        return;
    announcement_->announce(unannounced_.join(QLatin1Char('\n')));
    unannounced_.clear();
}
