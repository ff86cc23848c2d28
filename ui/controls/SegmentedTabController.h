#pragma once

// Binds a segmented control to a tab view whose own tabs are hidden: one segment per page,
// labelled and tool-tipped with the page's label, the selected segment always the shown page,
// and the control fitted to its labels and centred in its parent. The controller stands between
// the tab view and the tab view's earlier delegate and passes every notice on to it, the veto of
// a page change included.

#include "ui/controls/KRVViews.h"

#include <QObject>
#include <QPointer>
#include <QTabBar>

// Where the fitted control goes in a parent W wide: centred, or 9 in and W - 22 wide when it does
// not fit with 22 to spare.
struct SegmentedControlPlacement
{
    int x = 0;
    int width = 0;
    bool operator==(const SegmentedControlPlacement &) const = default;
};
SegmentedControlPlacement PlaceSegmentedControl(int parentWidth, int fittedWidth);

class SegmentedTabController : public QObject, public KRVTabViewDelegate
{
    Q_OBJECT
public:
    SegmentedTabController(KRVTabView *tabView, QTabBar *segmentedControl, QObject *parent = nullptr);
    ~SegmentedTabController() override;

    KRVTabViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRVTabViewDelegate *delegate) { m_delegate = delegate; }

    // Rebuilds the segments from the pages.
    void synchronize();
    // Re-marks the selected segment from the tab view.
    void synchronizeSelection();
    // Refits the control and places it in its parent.
    void segmentedViewFrameDidChange();

    bool tabViewShouldSelectTabViewItem(KRVTabView *tabView, int index) override;
    void tabViewWillSelectTabViewItem(KRVTabView *tabView, int index) override;
    void tabViewDidSelectTabViewItem(KRVTabView *tabView, int index) override;
    void tabViewDidChangeNumberOfTabViewItems(KRVTabView *tabView) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void segmentedControlChanged(int index);
    void markSelected(int index);

    QPointer<KRVTabView> m_tabView;
    QPointer<QTabBar> m_segmentedControl;
    KRVTabViewDelegate *m_delegate = nullptr;
};
