#pragma once

#include "printhead.h"
#include "printlist.h"

#include <QString>
#include <QWidget>

#include <vector>

// A white, borderless rectangle that text is printed on line by line, in the widget's font and
// its palette's window-text colour. It keeps what it has printed and paints it again whenever
// asked, so the text survives hiding, covering and minimising, and text printed while hidden is
// there when the pane is shown. Nothing wraps or scrolls: what runs past an edge is cut off.
class TextPane : public QWidget
{
    Q_OBJECT

public:
    explicit TextPane(QWidget* parent = nullptr);

    void printLine(const PrintList& line);
    void clear();

    const std::vector<TextRun>& runs() const { return head_.runs(); }
    // What has been printed since the last clear, one line of plain text per printed line.
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void announceTextChange();

    PrintHead head_;
    QString text_;
};
