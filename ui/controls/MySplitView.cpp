/*
 * Extends the Qt splitter with pane changes that can be animated, and with a handle that paints
 * the divider and lets a constraint steer drags. Adding, removing, collapsing and revealing first
 * finish a running animation, work out end sizes, and either apply them or pass them to
 * performAnimations, which holds one set of end sizes and one completion until finishAnimation
 * uses them up. Replacing a pane fades its opacity instead and stays outside that mechanism. Sizes
 * of removed and collapsed panes wait in m_keptSizes, keyed by the pane.
 */
#include "ui/controls/MySplitView.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSplitterHandle>
#include <QVariantAnimation>

namespace {

// The handle paints through the split's virtual drawDividerInRect, so a subclass of the split can
// change the divider's look without a handle of its own.
class MySplitHandle : public QSplitterHandle
{
public:
    MySplitHandle(Qt::Orientation orientation, MySplitView *parent)
        : QSplitterHandle(orientation, parent), m_split(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_split->drawDividerInRect(painter, rect());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A thin divider's handle reaches beyond it on both sides: the offset counts from the divider.
        const QMargins around = contentsMargins();
        if (event->button() == Qt::LeftButton)
            m_grabOffset = along(event->position().toPoint()) -
                           (orientation() == Qt::Horizontal ? around.left() : around.top());
        QSplitterHandle::mousePressEvent(event);
    }
    // A live drag goes where the split's constraint lets it; the platform would let a pane below
    // its minimum collapse to nothing.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || !opaqueResize() || !m_split->positionConstraint()) {
            QSplitterHandle::mouseMoveEvent(event);
            return;
        }
        // The proposed position is that of the divider's near edge in the split's coordinates:
        // with the mouse at 305 and a grab 3 into the divider it is 302.
        const int proposed = along(m_split->mapFromGlobal(event->globalPosition().toPoint())) - m_grabOffset;
        moveSplitter(m_split->positionConstraint()(m_split->indexOf(this), proposed));
    }

private:
    int along(const QPoint &point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }

    MySplitView *m_split;
    int m_grabOffset = 0;
};

} // namespace

// With length 300 and divider 8, a wanted 100 gives 100 and 192, and a wanted 400 gives 292 and 0.
// The outer max keeps both at 0 when the divider is longer than the split.
AddedPaneSizes AddPaneSizes(int length, int divider, int newPaneSize)
{
    AddedPaneSizes sizes;
    sizes.newPane = std::max(0, std::min(newPaneSize, length - divider));
    sizes.existingPane = std::max(0, length - divider - sizes.newPane);
    return sizes;
}

MySplitView::MySplitView(QWidget *parent) : MySplitView(Qt::Horizontal, parent) {}

MySplitView::MySplitView(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent)
{
    setHandleWidth(int(m_dividerThickness));
    // setSizes honours a size of 0 only for collapsible panes, and the pane animations below start
    // or end there.
    setChildrenCollapsible(true);
}

void MySplitView::setSplitEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    applyMouseTransparency(this, !enabled);
    for (int i = 0; i < count(); ++i) {
        if (QSplitterHandle *h = handle(i))
            h->setCursor(enabled ? (orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor)
                                 : Qt::ArrowCursor);
    }
}

void MySplitView::applyMouseTransparency(QWidget *root, bool transparent)
{
    root->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    for (QWidget *child : root->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

void MySplitView::setMyBorderMask(quint64 mask)
{
    m_myBorderMask = mask;
    update();
}

void MySplitView::setDrawsGradient(bool draws)
{
    m_drawsGradient = draws;
    update();
}

void MySplitView::setDividerThickness(double thickness)
{
    m_dividerThickness = thickness;
    // The handle takes whole pixels: a thickness of 1.5 is stored and reported as 1.5 but gives a
    // handle of 1.
    setHandleWidth(int(thickness));
}

QColor MySplitView::dividerColor() const
{
    return m_dividerColor.isValid() ? m_dividerColor : palette().color(QPalette::Mid);
}

void MySplitView::setDividerColor(const QColor &color)
{
    m_dividerColor = color;
    for (int i = 0; i < count(); ++i) {
        if (QSplitterHandle *h = handle(i))
            h->update();
    }
}

void MySplitView::drawDividerInRect(QPainter &painter, const QRect &rect)
{
    painter.fillRect(rect, dividerColor());
}

QSplitterHandle *MySplitView::createHandle()
{
    return new MySplitHandle(orientation(), this);
}

void MySplitView::resizeEvent(QResizeEvent *event)
{
    // The platform's own relayout waits while panes move; the animation sets every frame.
    if (m_isAnimating)
        return QWidget::resizeEvent(event);
    QSplitter::resizeEvent(event);
}

int MySplitView::axisLength() const
{
    return orientation() == Qt::Horizontal ? width() : height();
}

int MySplitView::axisSize(QWidget *view) const
{
    const int index = indexOf(view);
    if (index < 0)
        return 0;
    if (isSubviewCollapsed(view))
        return keptSize(view);
    return sizes().value(index);
}

int MySplitView::keptSize(QWidget *view) const
{
    // A stored size counts only while the pane is collapsed or outside the split. For a visible
    // pane a leftover entry is ignored and the live size is returned.
    if (m_keptSizes.contains(view) && (isSubviewCollapsed(view) || indexOf(view) < 0))
        return m_keptSizes.value(view);
    const int index = indexOf(view);
    return index < 0 ? 0 : sizes().value(index);
}

bool MySplitView::isSubviewCollapsed(QWidget *view) const
{
    return indexOf(view) >= 0 && (m_collapsed.contains(view) || view->isHidden());
}

void MySplitView::finishAnimation()
{
    if (!m_animation)
        return;
    QVariantAnimation *animation = m_animation;
    // Cleared before the rest, so a nested call, from the stopping animation or from done, returns
    // at the check above.
    m_animation = nullptr;
    animation->stop();
    // This can run inside the animation's own finished signal, where deleting it directly would
    // destroy the sender.
    animation->deleteLater();
    setSizes(m_animationEnd);
    m_isAnimating = false;
    // The completion is moved out and the animating flag dropped before done runs, because done
    // may call performAnimations, which sets both again.
    std::function<void()> done = std::move(m_animationDone);
    m_animationDone = nullptr;
    if (done)
        done();
    emit animationFinished();
}

void MySplitView::performAnimations(const QList<int> &endSizes, double seconds, std::function<void()> done)
{
    finishAnimation();
    // Read after finishAnimation, so a new animation starts from the end sizes of the one it cut
    // short.
    const QList<int> start = sizes();
    m_animationEnd = endSizes;
    m_animationDone = std::move(done);
    m_isAnimating = true;
    auto *animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(int(seconds * 1000));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, start](const QVariant &value) {
        // The value is already eased. A pane going from 100 to 300 is at 150 when t is 0.25.
        const double t = value.toDouble();
        QList<int> now;
        for (qsizetype i = 0; i < m_animationEnd.size(); ++i)
            now << int(start.value(i) + (m_animationEnd[i] - start.value(i)) * t);
        setSizes(now);
    });
    connect(animation, &QVariantAnimation::finished, this, &MySplitView::finishAnimation);
    animation->start();
}

void MySplitView::addSubview(QWidget *view, int edge, bool animate, bool allowsResize)
{
    const bool near = edge == SplitEdgeMinX || edge == SplitEdgeMinY;
    const bool fits = isVertical() ? (edge == SplitEdgeMinX || edge == SplitEdgeMaxX)
                                   : (edge == SplitEdgeMinY || edge == SplitEdgeMaxY);
    if (count() != 1 || !fits || indexOf(view) >= 0)
        return;
    finishAnimation();
    QWidget *existing = widget(0);
    // Taken before insertWidget, which may resize the view. A size kept from an earlier removal
    // goes before the view's own.
    const int wanted = m_keptSizes.value(view, isVertical() ? view->width() : view->height());
    const AddedPaneSizes end = AddPaneSizes(axisLength(), handleWidth(), wanted);
    existing->show();
    view->show();
    insertWidget(near ? 0 : 1, view);
    refresh();
    m_keptSizes.remove(view);
    const QList<int> endSizes =
        near ? QList<int>{end.newPane, end.existingPane} : QList<int>{end.existingPane, end.newPane};
    if (!animate) {
        setSizes(endSizes);
        return;
    }
    // allowsResize: the pane grows out of the edge; otherwise it slides in at its full size, which
    // for a split's sizes is the same movement.
    (void)allowsResize;
    const int whole = std::max(0, axisLength() - handleWidth());
    // performAnimations takes its start from sizes(), so the new pane is first set to 0. In a
    // split of 300 with divider 8 and a wanted 100 at the right edge, the sizes go from 292 and 0
    // to 192 and 100.
    setSizes(near ? QList<int>{0, whole} : QList<int>{whole, 0});
    performAnimations(endSizes, 0.2);
}

void MySplitView::removeSubview(QWidget *view, bool animate, bool allowsResize)
{
    (void)allowsResize;
    if (count() != 2 || indexOf(view) < 0)
        return;
    finishAnimation();
    const int index = indexOf(view);
    // Size and frame are read now, because an animated removal has shrunk the pane by the time
    // detach runs.
    const int size = sizes().value(index);
    const QSize frame = view->size();
    const auto detach = [this, view, size, frame] {
        view->hide();
        // From here the pane has no parent, so the split no longer deletes it; whoever holds it
        // must add it again or delete it.
        view->setParent(nullptr);
        view->resize(frame);
        m_keptSizes.insert(view, size);
        if (count() == 1)
            widget(0)->show();
    };
    if (!animate) {
        detach();
        return;
    }
    const int whole = std::max(0, axisLength() - handleWidth());
    performAnimations(index == 0 ? QList<int>{0, whole} : QList<int>{whole, 0}, 0.2, detach);
}

void MySplitView::replaceSubview(QWidget *oldView, QWidget *newView, bool animate)
{
    const int index = indexOf(oldView);
    if (!animate) {
        if (index >= 0)
            replaceWidget(index, newView);
        return;
    }
    if (index < 0 || indexOf(newView) >= 0)
        return;
    auto *fadeOut = new QGraphicsOpacityEffect(oldView);
    oldView->setGraphicsEffect(fadeOut);
    auto *out = new QPropertyAnimation(fadeOut, "opacity", this);
    out->setDuration(100);
    out->setStartValue(1.0);
    out->setEndValue(0.0);
    // Either pane may be deleted during the fade, and the old one may change its index, so all of
    // this is checked again when it ends.
    QPointer<QWidget> oldPane(oldView), newPane(newView);
    connect(out, &QPropertyAnimation::finished, this, [this, oldPane, newPane] {
        if (!oldPane || !newPane)
            return;
        const int at = indexOf(oldPane);
        if (at < 0)
            return;
        // The splitter hands the old pane back without a parent and hidden, but not hidden for good: shown
        // here it would be a window of its own; placed again, it shows with its new parent.
        replaceWidget(at, newPane);
        // Drops the effect that now stands at opacity 0; with it the old pane would come back
        // invisible.
        oldPane->setGraphicsEffect(nullptr);
        auto *fadeIn = new QGraphicsOpacityEffect(newPane);
        newPane->setGraphicsEffect(fadeIn);
        auto *in = new QPropertyAnimation(fadeIn, "opacity", this);
        in->setDuration(100);
        in->setStartValue(0.0);
        in->setEndValue(1.0);
        connect(in, &QPropertyAnimation::finished, newPane,
                [newPane] { newPane->setGraphicsEffect(nullptr); });
        in->start(QAbstractAnimation::DeleteWhenStopped);
    });
    out->start(QAbstractAnimation::DeleteWhenStopped);
}

void MySplitView::collapseSubview(QWidget *view, bool animate)
{
    // A pane already collapsed must stop here, or its kept size would be overwritten with the size
    // it has while collapsed.
    if (count() != 2 || indexOf(view) < 0 || isSubviewCollapsed(view))
        return;
    finishAnimation();
    const int index = indexOf(view);
    const QList<int> current = sizes();
    m_keptSizes.insert(view, current.value(index));
    m_collapsed.insert(view);
    QList<int> end = current;
    // From 120 and 172, collapsing the first pane keeps 120 and ends at 0 and 292.
    end[1 - index] = current.value(0) + current.value(1);
    end[index] = 0;
    const auto hide = [this, view, end] {
        view->hide();
        setSizes(end);
    };
    if (animate)
        performAnimations(end, 0.2, hide);
    else
        hide();
}

void MySplitView::revealSubview(QWidget *view, bool animate)
{
    if (count() != 2 || indexOf(view) < 0 || !isSubviewCollapsed(view))
        return;
    finishAnimation();
    const int index = indexOf(view);
    // Must be asked before the mark is removed and the pane shown; after that keptSize returns the
    // live size.
    const int kept = keptSize(view);
    m_collapsed.remove(view);
    view->show();
    refresh(); // the divider comes back before the sizes are set
    const int whole = std::max(0, axisLength() - handleWidth());
    QList<int> end{0, 0};
    // A kept 120 gives 120 and 172 when whole is 292, but 92 and 0 once the split has shrunk to a
    // whole of 92.
    end[index] = std::min(kept, whole);
    end[1 - index] = whole - end[index];
    if (!animate) {
        setSizes(end);
        return;
    }
    QList<int> start{0, 0};
    start[1 - index] = whole;
    setSizes(start);
    performAnimations(end, 0.2);
}
