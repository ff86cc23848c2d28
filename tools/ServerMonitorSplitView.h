#pragma once

// The monitor's outline | grid split: a 1-point divider whose grab area reaches one point into each
// pane, and resizes that keep the outline's width and give the rest to the grid.

#include <QSplitter>

struct MonitorPaneWidths
{
    int outline = 0;
    int grid = 0;
    bool operator==(const MonitorPaneWidths &) const = default;
};

// The pane widths after the split grows or shrinks to newTotal: the outline keeps its width, the
// grid takes the rest; a collapsed pane stays collapsed; an outline wider than the new room is
// narrowed to it and the grid collapses.
MonitorPaneWidths ResizedMonitorPanes(MonitorPaneWidths old, int newTotal, int divider);

class ServerMonitorSplitView : public QSplitter
{
    Q_OBJECT
public:
    static constexpr int kDividerThickness = 1;
    // The grab area's extra width on each side of the divider.
    static constexpr int kGrabMargin = 1;

    explicit ServerMonitorSplitView(QWidget *parent = nullptr);

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;
};
