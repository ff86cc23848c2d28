#pragma once

// The program's split view: a divider thickness and colour of its own, a switch that makes the
// whole view ignore the mouse, and pane changes (add, remove, replace, collapse, reveal) with a
// short animation. Collapsed state changes at once; the animation only moves the pane sizes.
// A removed or collapsed pane keeps its size, so adding or revealing it brings it back as it was.

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSplitter>
#include <functional>

class QVariantAnimation;

// Edges of the platform rectangle: 0 left, 1 top, 2 right, 3 bottom.
enum SplitEdge { SplitEdgeMinX = 0, SplitEdgeMinY = 1, SplitEdgeMaxX = 2, SplitEdgeMaxY = 3 };

// Sizes along the axis of a pane added to a one-pane split of length L with divider T: the new
// pane gets at most L - T, the existing one the rest.
struct AddedPaneSizes
{
    int newPane = 0;
    int existingPane = 0;
};
AddedPaneSizes AddPaneSizes(int length, int divider, int newPaneSize);

class MySplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit MySplitView(QWidget *parent = nullptr);
    explicit MySplitView(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Panes side by side (a divider between left and right).
    bool isVertical() const { return orientation() == Qt::Horizontal; }

    // NO: the view and everything inside it ignore the mouse, and no divider cursor shows.
    bool isSplitEnabled() const { return m_isEnabled; }
    void setSplitEnabled(bool enabled);
    quint64 myBorderMask() const { return m_myBorderMask; }
    void setMyBorderMask(quint64 mask);
    bool drawsGradient() const { return m_drawsGradient; }
    void setDrawsGradient(bool draws);
    bool drawsIndicator() const { return m_drawsIndicator; }
    void setDrawsIndicator(bool draws) { m_drawsIndicator = draws; }
    double dividerThickness() const { return m_dividerThickness; }
    virtual void setDividerThickness(double thickness);
    // The set colour, or the platform's divider colour when none is set.
    QColor dividerColor() const;
    void setDividerColor(const QColor &color);

    void addSubview(QWidget *view, int edge, bool animate, bool allowsResize = true);
    void removeSubview(QWidget *view, bool animate, bool allowsResize = true);
    void replaceSubview(QWidget *oldView, QWidget *newView, bool animate);
    virtual void collapseSubview(QWidget *view, bool animate);
    virtual void revealSubview(QWidget *view, bool animate);
    bool isSubviewCollapsed(QWidget *view) const;
    // The size a collapsed or removed pane keeps, else its current size along the axis.
    int keptSize(QWidget *view) const;
    // The size a collapsed pane comes back with (a pane hidden before it was ever laid out has none).
    void rememberSize(QWidget *view, int size) { m_keptSizes.insert(view, size); }

    // Moves the pane sizes from their current values to the end sizes over the duration (seconds),
    // then runs done. A running animation is finished first.
    void performAnimations(const QList<int> &endSizes, double seconds, std::function<void()> done = {});
    bool isAnimating() const { return m_isAnimating; }
    // Ends a running animation at once (its end sizes and completion apply).
    void finishAnimation();

    virtual void drawDividerInRect(QPainter &painter, const QRect &rect);

    // Where a dragged handle (its index) may go for the position the mouse proposes; none: anywhere
    // the platform allows.
    using PositionConstraint = std::function<int(int handle, int proposed)>;
    const PositionConstraint &positionConstraint() const { return m_positionConstraint; }
    void setPositionConstraint(PositionConstraint constraint)
    {
        m_positionConstraint = std::move(constraint);
    }

signals:
    void animationFinished();

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;
    int axisLength() const;
    int axisSize(QWidget *view) const;
    QSet<QWidget *> m_collapsed;

private:
    void applyMouseTransparency(QWidget *root, bool transparent);

    bool m_isEnabled = true;
    quint64 m_myBorderMask = 0;
    bool m_drawsGradient = true;
    bool m_drawsIndicator = true;
    double m_dividerThickness = 8.0;
    QColor m_dividerColor;
    bool m_isAnimating = false;
    QPointer<QVariantAnimation> m_animation;
    std::function<void()> m_animationDone;
    QList<int> m_animationEnd;
    QHash<QWidget *, int> m_keptSizes;
    PositionConstraint m_positionConstraint;
};
