#include "focusframe.h"
#include "windowlook.h"

#include <QPainter>
#include <QWidget>

void paintFocusFrame(QPainter& painter, const QWidget& widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(windowlook::focusFrameInk(widget.palette().color(QPalette::Highlight)), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
    painter.restore();
}
