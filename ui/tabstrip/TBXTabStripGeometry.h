#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>

// The strip's arithmetic, kept apart from the widgets so each rule can be checked on its own.
// Lengths are device-independent pixels.

// The common width of resizable cells: the optimum while all fit, else an equal share of the
// available width (floored in single precision), never below the minimum.
double TabStripCellWidth(double availableWidth, int cellCount, double optimumWidth = 230,
                         double minimumWidth = 170);

// Where the visible area must start so that cell becomes fully visible, and how far it moves; none
// when the cell is already fully visible.
struct TabStripScroll
{
    double target;
    double distance;
};
std::optional<TabStripScroll> TabStripScrollToCell(const QRectF &cell, const QRectF &visible);

// Points moved per scroll step: a tenth of the distance, at least 10.
double TabStripScrollIncrement(double distance);

// One step from x toward target by increment, never past it.
double TabStripScrollStep(double x, double target, double increment);

// Alpha of the edge shadow for the width hidden behind that edge.
double TabStripEdgeShadowAlpha(double hiddenWidth, double cellMinWidth = 170);

// A drag starts once the pointer is 10 points (straight-line distance) from the press.
bool TabStripDragThresholdReached(const QPointF &pressPoint, const QPointF &point);
