#include "designers/debugger/SplitViewMoveButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>

SplitPaneSizes DraggedPaneSizes(SplitPaneSizes sizes, int total, int delta, int minimum)
{
    if ((sizes.first >= minimum && delta > 0) || (sizes.second >= 0 && delta < 0)) {
        sizes.first += delta;
        sizes.second -= delta;
    }
    if (sizes.first < minimum)
        sizes = {minimum, total - minimum};
    if (sizes.second < 0)
        sizes = {total, 0};
    return sizes;
}

SplitViewMoveButton::SplitViewMoveButton(QSplitter *horizontalSplitView, QSplitter *verticalSplitView,
                                         QWidget *parent)
    : QWidget(parent), m_horizontalSplitView(horizontalSplitView), m_verticalSplitView(verticalSplitView)
{
    setObjectName(QStringLiteral("splitViewMoveButton"));
    setFixedSize(15, 15);
    setCursor(Qt::SizeAllCursor);
    if (parent)
        parent->installEventFilter(this);
    placeInCorner();
}

void SplitViewMoveButton::placeInCorner()
{
    if (QWidget *pane = parentWidget()) {
        move(pane->width() - 15, pane->height() - 17);
        raise();
    }
}

bool SplitViewMoveButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeInCorner();
    return QWidget::eventFilter(watched, event);
}

void SplitViewMoveButton::paintEvent(QPaintEvent *)
{
    // A grip of three diagonal lines.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1.2));
    for (int offset : {4, 8, 12})
        painter.drawLine(QPointF(width() - 1, offset), QPointF(offset, height() - 1));
}

void SplitViewMoveButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_last = event->globalPosition().toPoint();
}

void SplitViewMoveButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPoint at = event->globalPosition().toPoint();
    const QPoint delta = at - m_last;
    m_last = at;
    drag(m_horizontalSplitView, delta.x(), kMinimumWidth);
    drag(m_verticalSplitView, delta.y(), kMinimumHeight);
}

void SplitViewMoveButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void SplitViewMoveButton::drag(QSplitter *split, int delta, int minimum)
{
    if (!split || delta == 0)
        return;
    QList<int> sizes = split->sizes();
    if (sizes.size() < 2)
        return;
    // The divider between the first pane and the next.
    const SplitPaneSizes next = DraggedPaneSizes({sizes[0], sizes[1]}, sizes[0] + sizes[1], delta, minimum);
    sizes[0] = next.first;
    sizes[1] = next.second;
    split->setSizes(sizes);
}
