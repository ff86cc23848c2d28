#include "ui/controls/ThinSplitView.h"

#include <QPainter>

QLineF ThinSplitGripLine(const QRectF &d, bool panesSideBySide)
{
    if (panesSideBySide) {
        const double x = d.x() + (d.width() - 3) * 0.5 + 1.5;
        const double y = d.y() + (d.height() - 20) * 0.5;
        return QLineF(x, y, x, y + 20);
    }
    const double x = d.x() + (d.width() - 20) * 0.5;
    const double y = d.y() + (d.height() - 3) * 0.5 + 1.5;
    return QLineF(x, y, x + 20, y);
}

ThinSplitView::ThinSplitView(QWidget *parent) : MySplitView(parent)
{
    setDividerThickness(5);
}

void ThinSplitView::drawDividerInRect(QPainter &painter, const QRect &rect)
{
    painter.setPen(QPen(QColor(Qt::lightGray), 2));
    painter.drawLine(ThinSplitGripLine(rect, isVertical()));
}

DividernessSplitView::DividernessSplitView(QWidget *parent) : ThinSplitView(parent)
{
    setDividerThickness(0);
}

namespace {

constexpr double kNarrowestFirstPane = double(0.1f);

ThreePaneWidths WithFirstPaneRule(ThreePaneWidths widths)
{
    if (widths.first < kNarrowestFirstPane)
        widths.first = kNarrowestFirstPane;
    return widths;
}

} // namespace

ThreePaneWidths CollapseThreePane(ThreePaneWidths w, int pane)
{
    if (pane == 0 && !w.firstCollapsed) {
        w.middle += w.first;
        w.firstCollapsed = true;
    } else if (pane == 2 && !w.lastCollapsed) {
        w.middle += w.last;
        w.lastCollapsed = true;
    }
    return WithFirstPaneRule(w);
}

ThreePaneWidths RevealThreePane(ThreePaneWidths w, int pane, double m)
{
    if (pane == 0 && w.firstCollapsed) {
        w.middle -= w.first;
        if (m > w.middle && !w.lastCollapsed) {
            const double k = std::min(m - w.middle, w.last - m);
            w.middle += k;
            w.last -= k;
        }
        if (m > w.middle) {
            w.first -= m - w.middle;
            w.middle = m;
        }
        w.firstCollapsed = false;
    } else if (pane == 2 && w.lastCollapsed) {
        w.middle -= w.last;
        if (m > w.middle && !w.firstCollapsed) {
            const double k = std::min(m - w.middle, w.first - m);
            w.first -= k;
            w.middle += k;
        }
        if (m > w.middle) {
            w.last -= m - w.middle;
            w.middle = m;
        }
        w.lastCollapsed = false;
    }
    return WithFirstPaneRule(w);
}

AdditionalRectOfDividerSplitView::AdditionalRectOfDividerSplitView(QWidget *parent) : ThinSplitView(parent)
{
    setDividerThickness(0);
}

ThreePaneWidths AdditionalRectOfDividerSplitView::paneWidths() const
{
    ThreePaneWidths w;
    if (count() != 3)
        return w;
    w.first = keptSize(widget(0));
    w.middle = keptSize(widget(1));
    w.last = keptSize(widget(2));
    w.firstCollapsed = isSubviewCollapsed(widget(0));
    w.lastCollapsed = isSubviewCollapsed(widget(2));
    return w;
}

void AdditionalRectOfDividerSplitView::applyWidths(const ThreePaneWidths &w, bool animate, QWidget *hideAtEnd)
{
    const QList<int> end{w.firstCollapsed ? 0 : int(w.first), int(w.middle),
                         w.lastCollapsed ? 0 : int(w.last)};
    const auto finish = [this, end, hideAtEnd] {
        if (hideAtEnd)
            hideAtEnd->hide();
        setSizes(end);
    };
    if (animate)
        performAnimations(end, 0.2, finish);
    else
        finish();
}

void AdditionalRectOfDividerSplitView::collapseSubview(QWidget *view, bool animate)
{
    const int index = indexOf(view);
    if (count() != 3 || (index != 0 && index != 2) || isSubviewCollapsed(view))
        return;
    finishAnimation();
    const ThreePaneWidths before = paneWidths();
    rememberSize(view, int(index == 0 ? before.first : before.last));
    m_collapsed.insert(view);
    applyWidths(CollapseThreePane(before, index), animate, view);
}

void AdditionalRectOfDividerSplitView::uncollapseSubview(QWidget *view, bool animate)
{
    const int index = indexOf(view);
    if (count() != 3 || (index != 0 && index != 2) || !isSubviewCollapsed(view))
        return;
    finishAnimation();
    const ThreePaneWidths end = RevealThreePane(paneWidths(), index, m_rightSplitViewMinWidth);
    m_collapsed.remove(view);
    QList<int> start = sizes();
    start[index] = 0;
    view->show();
    refresh();
    setSizes(start);
    rememberSize(view, int(index == 0 ? end.first : end.last));
    applyWidths(end, animate, nullptr);
}
