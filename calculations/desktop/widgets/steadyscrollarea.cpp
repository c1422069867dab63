#include "steadyscrollarea.h"

SteadyScrollArea::SteadyScrollArea(QWidget* parent) : QScrollArea(parent) {}

bool SteadyScrollArea::focusNextPrevChild(bool next)
{
    // Passed over QScrollArea's own, which scrolls to whatever took the focus.
    if (!QWidget::focusNextPrevChild(next))
        return false;
    QWidget* focus = focusWidget();
    if (focus && viewport()->isAncestorOf(focus)) {
        const QRect inView(focus->mapTo(viewport(), QPoint(0, 0)), focus->size());
        if (!inView.intersects(viewport()->rect()))
            ensureWidgetVisible(focus, 0, 0);
    }
    return true;
}
