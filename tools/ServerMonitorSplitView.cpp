/*
 * Keeps the outline's width steady while the split is resized and draws a thin divider inside a
 * wider handle. resizeEvent() lets QSplitter lay out first, then replaces its result with the
 * widths ResizedMonitorPanes() works out from the sizes before the event.
 */
#include "tools/ServerMonitorSplitView.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

MonitorPaneWidths ResizedMonitorPanes(MonitorPaneWidths old, int newTotal, int divider)
{
    // With a handle of 3, panes {200, 397} resized to 800 have room 797 and become {200, 597}.
    // Resized to 150, the room is 147 and they become {147, 0}; from then on the grid counts as
    // collapsed.
    const int room = std::max(0, newTotal - divider);
    if (old.outline + old.grid <= 0)
        return {std::min(old.outline, room), std::max(0, room - old.outline)};
    if (old.grid == 0) // the grid was collapsed: the outline takes everything
        return {room, 0};
    if (old.outline == 0)
        return {0, room};
    if (old.outline > room)
        return {room, 0};
    return {old.outline, room - old.outline};
}

namespace {

// Painted as a one-point line in the middle of a handle that is wider by the grab margins.
class MonitorSplitHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int x = ServerMonitorSplitView::kGrabMargin;
        painter.fillRect(QRect(x, 0, ServerMonitorSplitView::kDividerThickness, height()),
                         palette().color(QPalette::Mid));
    }
};

} // namespace

ServerMonitorSplitView::ServerMonitorSplitView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    // 1 + 2 * 1 makes a handle 3 wide, and paintEvent() fills only its middle column.
    setHandleWidth(kDividerThickness + 2 * kGrabMargin);
    setChildrenCollapsible(true);
}

QSplitterHandle *ServerMonitorSplitView::createHandle()
{
    return new MonitorSplitHandle(orientation(), this);
}

void ServerMonitorSplitView::resizeEvent(QResizeEvent *event)
{
    // Read before the base class runs, since its layout changes the sizes.
    const QList<int> before = sizes();
    QSplitter::resizeEvent(event);
    // The first layout has no earlier width to keep, and the calculation needs exactly two panes.
    if (before.size() != 2 || event->oldSize().width() <= 0 || event->oldSize() == event->size())
        return;
    const MonitorPaneWidths panes =
        ResizedMonitorPanes({before[0], before[1]}, event->size().width(), handleWidth());
    setSizes({panes.outline, panes.grid});
}
