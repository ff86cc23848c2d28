/*
 * Fills the exposed rectangle with the palette's Base colour, then runs QWidget's own painting.
 */
#include "query/window/LightGrayBackgroundView.h"

#include <QPaintEvent>
#include <QPainter>

void LightGrayBackgroundView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    QWidget::paintEvent(event);
}
