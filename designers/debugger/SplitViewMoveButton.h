#pragma once

// The debugger window's corner button: dragging it moves the divider of one split view left and
// right and the divider of another up and down, at once.

#include <QPointer>
#include <QSplitter>
#include <QWidget>

// The two pane sizes after a drag by delta along a split of the given total size, the first pane
// kept at least at the minimum and the second at 0 or more.
struct SplitPaneSizes
{
    int first = 0, second = 0;
    bool operator==(const SplitPaneSizes &) const = default;
};
SplitPaneSizes DraggedPaneSizes(SplitPaneSizes sizes, int total, int delta, int minimum);

class SplitViewMoveButton : public QWidget
{
    Q_OBJECT
public:
    // The smallest left pane of the horizontal split and upper pane of the vertical one.
    static constexpr int kMinimumWidth = 160;
    static constexpr int kMinimumHeight = 100;

    SplitViewMoveButton(QSplitter *horizontalSplitView, QSplitter *verticalSplitView,
                        QWidget *parent = nullptr);
    QSplitter *horizontalSplitView() const { return m_horizontalSplitView; }
    QSplitter *verticalSplitView() const { return m_verticalSplitView; }
    // Keeps the button in the lower right corner of its parent.
    void placeInCorner();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void drag(QSplitter *split, int delta, int minimum);

    QPointer<QSplitter> m_horizontalSplitView, m_verticalSplitView;
    QPoint m_last;
    bool m_dragging = false;
};
