/*
 * Pure functions for tab widths, scrolling, edge shadows and the drag threshold; they keep no
 * state, so results depend on the arguments alone.
 */
#include "ui/tabstrip/TBXTabStripGeometry.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

double TabStripCellWidth(double availableWidth, int cellCount, double optimumWidth, double minimumWidth)
{
    if (cellCount <= 0 || cellCount * optimumWidth <= availableWidth)
        return optimumWidth;
    // With 1000 available, 5 cells get 200 each; 8 would get 125, so they are held at 170 and
    // overflow to 1360.
    const double share = std::floor(static_cast<float>(availableWidth) / static_cast<float>(cellCount));
    return share < minimumWidth ? minimumWidth : share;
}

std::optional<TabStripScroll> TabStripScrollToCell(const QRectF &cell, const QRectF &visible)
{
    if (visible.x() - cell.x() > 0)
        return TabStripScroll{cell.x(), visible.x() - cell.x()};
    // A cell spanning 300 to 500 in a view of 0 to 400 gives 100.
    const double beyond = cell.x() + cell.width() - (visible.x() + visible.width());
    if (beyond > 0)
        return TabStripScroll{visible.x() + beyond, beyond};
    return std::nullopt;
}

double TabStripScrollIncrement(double distance)
{
    return std::max(distance / 10.0, 10.0);
}

double TabStripScrollStep(double x, double target, double increment)
{
    return target > x ? std::min(target, x + increment) : std::max(target, x - increment);
}

double TabStripEdgeShadowAlpha(double hiddenWidth, double cellMinWidth)
{
    if (hiddenWidth <= 0)
        return 0;
    // Fades in linearly: 85 hidden of 170 gives 0.4.
    return hiddenWidth < cellMinWidth ? 0.8 * (hiddenWidth / cellMinWidth) : 0.8;
}

bool TabStripDragThresholdReached(const QPointF &pressPoint, const QPointF &point)
{
    return QLineF(pressPoint, point).length() >= 10.0;
}
