/*
 * Paints the window colour over the exposed area, then a grey outline and a translucent white fill
 * over the content view's place.
 */
#include "transfer/wizard/WizardBackground.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

void WizardBackground::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (!m_contentView)
        return;
    // Geometry is relative to the parent, so it fits this painter directly.
    const QRectF frame = QRectF(m_contentView->geometry()).adjusted(2, 2, -2, -2);
    QPainterPath path;
    path.addRoundedRect(frame, 2, 2);
    painter.setPen(QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1.0f));
    painter.drawPath(path);
    painter.fillPath(path, QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.6f));
}
