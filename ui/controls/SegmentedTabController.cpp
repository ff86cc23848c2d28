#include "ui/controls/SegmentedTabController.h"

#include <QEvent>
#include <QSignalBlocker>

SegmentedControlPlacement PlaceSegmentedControl(int parentWidth, int fittedWidth)
{
    if (fittedWidth + 22 > parentWidth)
        return {9, parentWidth - 22};
    return {(parentWidth - fittedWidth) / 2, fittedWidth};
}

SegmentedTabController::SegmentedTabController(KRVTabView *tabView, QTabBar *segmentedControl,
                                               QObject *parent)
    : QObject(parent), m_tabView(tabView), m_segmentedControl(segmentedControl),
      m_delegate(tabView->delegate())
{
    tabView->setDelegate(this);
    // Segments are sized to their labels, never stretched; scrolled only when the pane cuts them.
    segmentedControl->setExpanding(false);
    segmentedControl->setUsesScrollButtons(false);
    segmentedControl->setDrawBase(false);
    connect(segmentedControl, &QTabBar::currentChanged, this,
            &SegmentedTabController::segmentedControlChanged);
    if (QWidget *parentView = segmentedControl->parentWidget())
        parentView->installEventFilter(this);
    synchronize();
}

SegmentedTabController::~SegmentedTabController()
{
    if (m_tabView && m_tabView->delegate() == this)
        m_tabView->setDelegate(m_delegate);
    if (m_segmentedControl && m_segmentedControl->parentWidget())
        m_segmentedControl->parentWidget()->removeEventFilter(this);
}

void SegmentedTabController::synchronize()
{
    if (!m_tabView || !m_segmentedControl)
        return;
    const QRect oldFrame = m_segmentedControl->geometry();
    const QSignalBlocker quiet(m_segmentedControl);
    const int pages = m_tabView->numberOfTabViewItems();
    while (m_segmentedControl->count() > pages)
        m_segmentedControl->removeTab(m_segmentedControl->count() - 1);
    while (m_segmentedControl->count() < pages)
        m_segmentedControl->addTab(QString());
    for (int i = 0; i < pages; ++i) {
        m_segmentedControl->setTabText(i, m_tabView->labelAt(i));
        m_segmentedControl->setTabToolTip(i, m_tabView->labelAt(i));
    }
    if (pages > 0)
        m_segmentedControl->setCurrentIndex(m_tabView->currentIndex());
    segmentedViewFrameDidChange();
    if (QWidget *parentView = m_segmentedControl->parentWidget())
        parentView->update(oldFrame);
}

void SegmentedTabController::synchronizeSelection()
{
    if (!m_tabView || !m_segmentedControl)
        return;
    const int pages = m_tabView->numberOfTabViewItems();
    if (pages == 0 || m_segmentedControl->count() != pages)
        return;
    markSelected(m_tabView->currentIndex());
}

void SegmentedTabController::segmentedViewFrameDidChange()
{
    if (!m_segmentedControl)
        return;
    QWidget *parentView = m_segmentedControl->parentWidget();
    const int fitted = m_segmentedControl->sizeHint().width();
    const QRect frame = m_segmentedControl->geometry();
    if (!parentView) {
        m_segmentedControl->resize(fitted, frame.height());
        return;
    }
    const SegmentedControlPlacement place = PlaceSegmentedControl(parentView->width(), fitted);
    // A segment past the cut could not be clicked at all: the bar gets its arrows then.
    m_segmentedControl->setUsesScrollButtons(place.width < fitted);
    m_segmentedControl->setGeometry(place.x, frame.y(), place.width, frame.height());
}

bool SegmentedTabController::tabViewShouldSelectTabViewItem(KRVTabView *tabView, int index)
{
    if (m_delegate && !m_delegate->tabViewShouldSelectTabViewItem(tabView, index)) {
        synchronizeSelection();
        return false;
    }
    return true;
}

void SegmentedTabController::tabViewWillSelectTabViewItem(KRVTabView *tabView, int index)
{
    if (m_delegate)
        m_delegate->tabViewWillSelectTabViewItem(tabView, index);
}

void SegmentedTabController::tabViewDidSelectTabViewItem(KRVTabView *tabView, int index)
{
    if (tabView == m_tabView && index >= 0 && index < tabView->numberOfTabViewItems())
        markSelected(index);
    if (m_delegate)
        m_delegate->tabViewDidSelectTabViewItem(tabView, index);
}

void SegmentedTabController::tabViewDidChangeNumberOfTabViewItems(KRVTabView *tabView)
{
    synchronize();
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems(tabView);
}

bool SegmentedTabController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_segmentedControl && watched == m_segmentedControl->parentWidget() &&
        event->type() == QEvent::Resize)
        segmentedViewFrameDidChange();
    return QObject::eventFilter(watched, event);
}

void SegmentedTabController::segmentedControlChanged(int index)
{
    if (!m_tabView)
        return;
    // A refused page leaves the shown page's segment marked.
    if (!m_tabView->selectTabViewItemAtIndex(index))
        synchronizeSelection();
}

void SegmentedTabController::markSelected(int index)
{
    const QSignalBlocker quiet(m_segmentedControl);
    m_segmentedControl->setCurrentIndex(index);
}
