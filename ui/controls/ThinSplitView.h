#pragma once

// Specialisations of MySplitView: a 5-point divider with a grip line, one with no divider, and the
// main window's three-pane split that collapses and reveals its first or last pane while keeping
// the middle pane at a minimum width.

#include "ui/controls/MySplitView.h"

#include <QLineF>

// The 20-point grip line in the middle of a divider rectangle.
QLineF ThinSplitGripLine(const QRectF &divider, bool panesSideBySide);

class ThinSplitView : public MySplitView
{
    Q_OBJECT
public:
    explicit ThinSplitView(QWidget *parent = nullptr);
    void drawDividerInRect(QPainter &painter, const QRect &rect) override;
};

class DividernessSplitView : public ThinSplitView
{
    Q_OBJECT
public:
    explicit DividernessSplitView(QWidget *parent = nullptr);
};

// Widths of the three panes; a collapsed pane keeps the width it had.
struct ThreePaneWidths
{
    double first = 0, middle = 0, last = 0;
    bool firstCollapsed = false, lastCollapsed = false;
    bool operator==(const ThreePaneWidths &) const = default;
};

// The end widths of collapsing or revealing the first (pane 0) or last (pane 2) pane; minMiddle is
// the middle pane's minimum width when revealing. A first pane narrower than 0.1 is made 0.1 wide.
ThreePaneWidths CollapseThreePane(ThreePaneWidths widths, int pane);
ThreePaneWidths RevealThreePane(ThreePaneWidths widths, int pane, double minMiddle);

class AdditionalRectOfDividerSplitView : public ThinSplitView
{
    Q_OBJECT
public:
    explicit AdditionalRectOfDividerSplitView(QWidget *parent = nullptr);

    double rightSplitViewMinWidth() const { return m_rightSplitViewMinWidth; }
    void setRightSplitViewMinWidth(double width) { m_rightSplitViewMinWidth = width; }

    void collapseSubview(QWidget *view, bool animate) override;
    void uncollapseSubview(QWidget *view, bool animate);
    void revealSubview(QWidget *view, bool animate) override { uncollapseSubview(view, animate); }

    // The three widths as they stand (collapsed panes with their kept widths).
    ThreePaneWidths paneWidths() const;

private:
    void applyWidths(const ThreePaneWidths &widths, bool animate, QWidget *hideAtEnd);

    double m_rightSplitViewMinWidth = 0;
};
