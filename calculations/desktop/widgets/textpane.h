#pragma once

#include "printhead.h"
#include "printlist.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <vector>

class Announcement;

// A white, borderless rectangle that text is printed on line by line, in the widget's font and
// its palette's window-text colour. It keeps what it has printed and paints it again whenever
// asked, so the text survives hiding, covering and minimising, and text printed while hidden is
// there when the pane is shown. Nothing wraps or scrolls: what runs past an edge is cut off.
//
// What it is told to announce reaches screen readers as one utterance, once the pane is on screen
// in the active window; a clear withdraws what has not been heard.
class TextPane : public QWidget
{
    Q_OBJECT

public:
    explicit TextPane(QWidget* parent = nullptr);

    void printLine(const PrintList& line);
    void clear();
    // New lines to be spoken, one a line, without taking the focus.
    void announce(const QString& lines);

    const std::vector<TextRun>& runs() const { return head_.runs(); }
    // What has been printed since the last clear, one line of plain text per printed line.
    QString text() const { return text_; }

    // Where the character at an offset of text() is drawn, in the pane's coordinates; a line's
    // closing newline is an empty box at the line's end. Null outside the text.
    QRect characterBox(int offset) const;
    // The offset of the character drawn at a point of the pane, the closing newline for a point
    // past a line's end, or -1 where no line is printed.
    int offsetAt(const QPoint& point) const;

    const Announcement* announcement() const { return announcement_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One printed line: where its plain text sits in text_ and its runs in the head's list.
    struct PrintedLine {
        int offset = 0;
        int length = 0;
        int top = 0;
        std::size_t firstRun = 0;
        std::size_t endRun = 0;
    };

    void scheduleReport();
    // Tells assistive technology, once per batch of printing, that the text changed and which
    // lines are new.
    void reportToAssistiveTechnology();
    // Left edges of each character of the line, and the line's right end after them.
    std::vector<int> characterEdges(const PrintedLine& line) const;

    PrintHead head_;
    QString text_;
    std::vector<PrintedLine> lines_;
    Announcement* announcement_;
    QStringList unannounced_;
    bool textChanged_ = false;
    bool reportScheduled_ = false;
};
