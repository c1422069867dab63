#pragma once

#include <QScrollArea>

// A scroll area that keeps its view where it is when the keyboard focus moves to a control that
// is already in sight, even in part. QScrollArea would scroll it fully into view with a margin of
// 50 pixels, and in a maximised window, a few pixels short of the layout, that cuts the top of the
// question pane's first line. A control wholly out of sight is still brought into view.
class SteadyScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit SteadyScrollArea(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};
