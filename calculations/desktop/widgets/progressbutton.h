#pragma once

#include <QToolButton>

// The button beside a window's end button that shows the score so far and opens the whole progress
// over the step column: pressed in while it is open, its arrow pointing the way it will go. A
// screen reader hears a button that expands and collapses, not a check box, as a page's disclosure
// is heard.
class ProgressButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ProgressButton(QWidget* parent = nullptr);
};
