#pragma once

#include "ui/tabs/TabControlTabView.h"

#include <QAbstractAnimation>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QMenu;
class KRVTabViewItem;
class TBXKorvaneTabStyle;
class TBXTabBarControlDelegate;
class TBXTabBarScrollControl;
class TBXTabCell;

// The strip of tabs at the top of a tab window: one cell per tab item of its tab view, with fixed
// widths (230 while all fit, else an equal share, never below 170). When the cells are wider than
// the window the strip grows and scrolls inside its scroll container, whose list button opens the
// menu of all tabs grouped by label colour. It hides itself for a single tab when told to.
//
// The strip is its tab view's delegate and passes the tab view's notices on to its own delegate.
// Lengths are device-independent pixels; the strip is 24 high.
class TBXTabBarControl : public QWidget, public TabControlTabViewDelegate
{
    Q_OBJECT
public:
    // The strip makes its scroll container at once; place scrollControl() where the strip goes.
    explicit TBXTabBarControl(QWidget *parent = nullptr);
    ~TBXTabBarControl() override;

    static constexpr const char *kDraggedTabType = "TBXTabBarControlItemPBType";

    TBXTabBarScrollControl *scrollControl() const { return m_scrollView; }
    const QList<TBXTabCell *> &cells() const { return m_cells; }
    QList<TBXTabCell *> &mutableCells() { return m_cells; }
    TBXTabCell *cellAtIndex(int index) const;

    TabControlTabView *tabView() const { return m_tabView; }
    void setTabView(TabControlTabView *tabView);
    TBXTabBarControlDelegate *delegate() const { return m_delegate; }
    void setDelegate(TBXTabBarControlDelegate *delegate) { m_delegate = delegate; }
    TBXKorvaneTabStyle *style() const { return m_style.get(); }
    QString styleName() const;

    bool canCloseOnlyTab() const { return m_canCloseOnlyTab; }
    void setCanCloseOnlyTab(bool value);
    bool allowsDragBetweenWindows() const { return m_allowsDragBetweenWindows; }
    void setAllowsDragBetweenWindows(bool value) { m_allowsDragBetweenWindows = value; }
    bool canHideForSingleTab() const { return m_canHideForSingleTab; }
    void setCanHideForSingleTab(bool value) { m_canHideForSingleTab = value; }
    bool hideForSingleTab() const { return m_hideForSingleTab; }
    void setHideForSingleTab(bool value);
    void setHideForSingleTabDoAnimation(bool value, bool animate);
    qint64 cellMinWidth() const { return m_cellMinWidth; }
    qint64 cellMaxWidth() const { return m_cellMaxWidth; }
    qint64 cellOptimumWidth() const { return m_cellOptimumWidth; }
    void setCellMinWidth(qint64 width);
    void setCellMaxWidth(qint64 width);
    void setCellOptimumWidth(qint64 width);

    // The view under the strip that takes the strip's 24 when it hides.
    QWidget *partnerView() const { return m_partnerView; }
    void setPartnerView(QWidget *view) { m_partnerView = view; }
    bool isTabBarHidden() const { return m_isHidden; }
    bool hideIndicators() const { return m_hideIndicators; }
    void setHideIndicators(bool hide) { m_hideIndicators = hide; }

    double availableCellWidth() const;
    double availableCellHeight() const;
    QRectF genericCellRect() const;
    QList<KRVTabViewItem *> representedTabViewItems() const;
    TBXTabCell *cellForPoint(const QPointF &point, QRectF *cellFrame = nullptr) const;
    TBXTabCell *lastVisibleTab() const;
    int numberOfVisibleTabs() const { return int(m_cells.size()); }
    // The part of the strip the container shows, in strip coordinates.
    QRectF visibleRect() const;

    // Cells follow the tab view.
    void addTabViewItem(KRVTabViewItem *item);
    void removeTabForCell(TBXTabCell *cell);

    // The layout pass (the strip's "update"): widths, close buttons, selection, list menu; with
    // selectedIntoView the selected tab is scrolled into view.
    void updateTabBar(bool selectedIntoView = false);

    // Shows or hides the strip: the container collapses to 0 and the partner view grows by 24. Animated,
    // the strip slides out (or in) over 0.2 s while the partner grows (or shrinks); the state changes at
    // once, the frames at the end.
    void hideTabBar(bool hide, bool animate);
    bool isShowHideAnimating() const { return m_showHide != nullptr; }

    // The menu of all tabs that the list button opens (rebuilt by every layout pass).
    QMenu *scrollListMenu() const;

    // Closing and clicks.
    bool closeTab(KRVTabViewItem *item);
    void closeTabClick(TBXTabCell *cell);
    void tabClick(TBXTabCell *cell);
    void tabNothing();
    void scrollListMenuAction(KRVTabViewItem *item);

    // Scrolling: a cell scrolled into view moves there in steps of a tenth of the distance (at
    // least 10 points) a millisecond apart; stopping jumps to the target.
    void scrollCellToVisible(int index);
    void stopScrollAnimation();
    bool isScrolling() const { return m_scrollTimer.isActive(); }
    double scrollTarget() const { return m_scrollTarget; }
    void leftButtonClick();
    void rightButtonClick();
    // Enables each scroll button exactly when the strip extends beyond that edge.
    void updateScrollButtons();
    // One step of the running scroll.
    void scrollAnimation();

    // Hover areas: which cells lie in view and may be hovered.
    void addTrackingRects();
    void removeTrackingRects();

    // Drag state, read by the drag assistant.
    bool didDrag() const { return m_didDrag; }

    // Tab view notices.
    bool tabViewShouldSelectTabViewItem(KRVTabViewItem *item) override;
    void tabViewWillSelectTabViewItem(KRVTabViewItem *item) override;
    void tabViewDidSelectTabViewItem(KRVTabViewItem *item) override;
    void tabViewDidChangeNumberOfTabViewItems() override;

    QSize sizeHint() const override;

signals:
    // A layout pass ended (tests and the scroll container follow it).
    void tabBarUpdated();
    // A slide of hideTabBar ended: the frames are the end ones.
    void showHideAnimationFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildListMenu(int selectedIndex);
    void updateHover(const QPointF &point);
    bool acceptsDrag(const class QMimeData *mime) const;

    TBXTabBarScrollControl *m_scrollView;
    QList<TBXTabCell *> m_cells;
    QPointer<TabControlTabView> m_tabView;
    std::unique_ptr<TBXKorvaneTabStyle> m_style;
    bool m_canCloseOnlyTab = false;
    bool m_canHideForSingleTab = true;
    bool m_hideForSingleTab = false;
    qint64 m_cellMinWidth = 170;
    qint64 m_cellMaxWidth = 300;
    qint64 m_cellOptimumWidth = 230;
    bool m_isHidden = false;
    QPointer<QAbstractAnimation> m_showHide;
    bool m_changingShowHide = false;
    bool m_hideIndicators = false;
    QPointer<QWidget> m_partnerView;
    bool m_hasMouseDown = false;
    QPointF m_mouseDownPoint;
    bool m_allowsDragBetweenWindows = true;
    bool m_didDrag = false;
    TBXTabBarControlDelegate *m_delegate = nullptr;
    QMenu *m_listMenu = nullptr;
    QTimer m_scrollTimer;
    double m_scrollTarget = 0;
    double m_scrollIncrement = 0;
};
