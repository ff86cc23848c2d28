/*
 * Keeps a row of tab cells in step with a tab view and shows it inside a scroll control. The tab
 * view reports its changes through delegate calls, which add or remove cells, and these end in
 * updateTabBar, the one pass that sets frames, selection, indicators, scroll buttons and list
 * menu. Mouse handling works from the frames that pass leaves behind: a press records its point,
 * and the release or a move turns it into a selection, a close or a drag. Scrolling runs on a
 * timer toward one shared target, and a layout pass ends it before measuring.
 */
#include "ui/tabstrip/TBXTabBarControl.h"

#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabstrip/TBXKorvaneTabStyle.h"
#include "ui/tabstrip/TBXProgressIndicator.h"
#include "ui/tabstrip/TBXTabBarControlDelegate.h"
#include "ui/tabstrip/TBXTabBarScrollControl.h"
#include "ui/tabstrip/TBXTabCell.h"
#include "ui/tabstrip/TBXTabDragAssistant.h"
#include "ui/tabstrip/TBXTabStripGeometry.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QWidgetAction>

namespace {
// Frames and scroll positions are doubles, so edges that differ by rounding alone have to count as
// equal.
constexpr double kEdgeTolerance = 0.001;

// Compares horizontal extents only. With 100 to 300 visible, a cell from 100 to 200 lies inside
// and one from 90 to 190 does not.
bool liesInside(const QRectF &frame, const QRectF &visible)
{
    return frame.x() >= visible.x() - kEdgeTolerance &&
           frame.x() + frame.width() <= visible.x() + visible.width() + kEdgeTolerance;
}
} // namespace

// The given parent goes to the scroll control, not to the strip, which is handed to that control
// as its document view.
TBXTabBarControl::TBXTabBarControl(QWidget *parent)
    : QWidget(nullptr), m_scrollView(new TBXTabBarScrollControl(parent)),
      m_style(std::make_unique<TBXKorvaneTabStyle>())
{
    m_scrollView->resize(m_scrollView->width(), 24);
    // The minimum of 0 is what lets hideTabBar collapse the container; 24 is its height while
    // shown.
    m_scrollView->setMinimumHeight(0);
    m_scrollView->setMaximumHeight(24);
    m_scrollView->setDocumentView(this);
    resize(0, 24);
    setAcceptDrops(true);
    setMouseTracking(true);
    // The interval is fixed, so the speed of a scroll is set through m_scrollIncrement, the step
    // of one tick.
    m_scrollTimer.setInterval(1);
    connect(&m_scrollTimer, &QTimer::timeout, this, &TBXTabBarControl::scrollAnimation);
    connect(m_scrollView, &TBXTabBarScrollControl::leftButtonClicked, this,
            &TBXTabBarControl::leftButtonClick);
    connect(m_scrollView, &TBXTabBarScrollControl::rightButtonClicked, this,
            &TBXTabBarControl::rightButtonClick);
}

TBXTabBarControl::~TBXTabBarControl()
{
    // Another delegate may have been set in the meantime, and that one has to stay.
    if (m_tabView && m_tabView->delegate() == this)
        m_tabView->setDelegate(nullptr);
    // Cells dropped by removeTabForCell have already left the list, so none is deleted here a
    // second time.
    qDeleteAll(m_cells);
    m_cells.clear();
    // The menu is created without a parent, so it is deleted by hand.
    delete m_listMenu;
}

// Null outside the range. updateTabBar relies on this through scrollCellToVisible, since it passes
// index 0 even when the strip is empty.
TBXTabCell *TBXTabBarControl::cellAtIndex(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells[index] : nullptr;
}

void TBXTabBarControl::setTabView(TabControlTabView *tabView)
{
    m_tabView = tabView;
    if (tabView)
        tabView->setDelegate(this);
}

QString TBXTabBarControl::styleName() const
{
    return m_style->name();
}

void TBXTabBarControl::setCanCloseOnlyTab(bool value)
{
    m_canCloseOnlyTab = value;
    // The flag affects the close button of a lone cell only, so with more cells there is nothing
    // to lay out.
    if (m_cells.size() == 1)
        updateTabBar();
}

void TBXTabBarControl::setHideForSingleTab(bool value)
{
    setHideForSingleTabDoAnimation(value, true);
}

void TBXTabBarControl::setHideForSingleTabDoAnimation(bool value, bool)
{
    // The wish counts only where hiding is permitted at all. The pass below then weighs it against
    // the number of cells and calls hideTabBar.
    m_hideForSingleTab = m_canHideForSingleTab ? value : false;
    updateTabBar(false);
}

void TBXTabBarControl::setCellMinWidth(qint64 width)
{
    m_cellMinWidth = width;
    updateTabBar();
}

void TBXTabBarControl::setCellMaxWidth(qint64 width)
{
    m_cellMaxWidth = width;
    updateTabBar();
}

void TBXTabBarControl::setCellOptimumWidth(qint64 width)
{
    m_cellOptimumWidth = width;
    updateTabBar();
}

double TBXTabBarControl::availableCellWidth() const
{
    // This is the width of the content area between the scroll buttons' space, not of the strip,
    // which grows wider than this when its cells overflow.
    return m_scrollView->contentView()->width();
}

double TBXTabBarControl::availableCellHeight() const
{
    return std::min(24, height());
}

QRectF TBXTabBarControl::genericCellRect() const
{
    return QRectF(0, 0, availableCellWidth(), availableCellHeight());
}

// Cells without an item are left out, so positions in this list need not match those in m_cells.
QList<KRVTabViewItem *> TBXTabBarControl::representedTabViewItems() const
{
    QList<KRVTabViewItem *> items;
    for (const TBXTabCell *cell : m_cells) {
        if (cell->representedObject())
            items.append(cell->representedObject());
    }
    return items;
}

// cellFrame is written only on a hit. mouseReleaseEvent depends on that: its rectangle stays empty
// when the press was outside the cells.
TBXTabCell *TBXTabBarControl::cellForPoint(const QPointF &point, QRectF *cellFrame) const
{
    for (TBXTabCell *cell : m_cells) {
        if (cell->frame.contains(point)) {
            if (cellFrame)
                *cellFrame = cell->frame;
            return cell;
        }
    }
    return nullptr;
}

TBXTabCell *TBXTabBarControl::lastVisibleTab() const
{
    return m_cells.isEmpty() ? nullptr : m_cells.last();
}

// The part of the strip in view, in the strip's own coordinates. A strip 500 wide, scrolled by 120
// in a content area 300 wide, gives 120 to 420.
QRectF TBXTabBarControl::visibleRect() const
{
    const QWidget *content = m_scrollView->contentView();
    return QRectF(m_scrollView->visibleX(), 0, std::min(content->width(), width()), height());
}

void TBXTabBarControl::addTabViewItem(KRVTabViewItem *item)
{
    // When several items are added in a row, only the one that brings the two counts level starts
    // a layout.
    auto *cell = new TBXTabCell(this, item);
    m_cells.append(cell);
    if (m_tabView && m_cells.size() == m_tabView->numberOfTabViewItems())
        updateTabBar();
}

void TBXTabBarControl::removeTabForCell(TBXTabCell *cell)
{
    // A cell no longer in the list is ignored, so a repeated call does no harm to the count or the
    // layout.
    if (!m_cells.removeOne(cell))
        return;
    cell->unbind();
    // Deletion waits for the event loop, because a click on this very cell may be what led here
    // and its handler still has to return.
    cell->deleteLater();
    updateTabBar(true);
}

// Lays out all cells anew. Callers that pass true for selectedIntoView also get the selected cell
// scrolled into view; the others leave the scroll position to the user.
void TBXTabBarControl::updateTabBar(bool selectedIntoView)
{
    // A running scroll jumps to its target first; otherwise its next tick would head for a
    // position taken from the old frames.
    stopScrollAnimation();
    qsizetype realCells = 0;
    for (const TBXTabCell *cell : std::as_const(m_cells))
        realCells += cell->isPlaceholder ? 0 : 1;
    // While items and cells are being matched up the counts differ, and the pass is left to the
    // call that levels them. Placeholders are not counted, as the tab view has no item for them.
    if (!m_tabView || m_tabView->numberOfTabViewItems() != realCells)
        return;
    // An empty strip counts as a single tab here: with 0 or 1 real cells the strip hides if the
    // option is on.
    hideTabBar(m_hideForSingleTab && realCells <= 1, true);
    removeTrackingRects();

    int selectedIndex = 0;
    // Twice at most: the scroll buttons come or go with the width, which changes the width left.
    for (int pass = 0; pass < 2; ++pass) {
        double fixedWidth = 0;
        int resizable = 0;
        for (const TBXTabCell *cell : std::as_const(m_cells)) {
            if (cell->isResizable)
                ++resizable;
            else
                fixedWidth += cell->frame.width();
        }
        // A fixed cell (the object-list tab) keeps its width, which the others do not share.
        const double width = TabStripCellWidth(availableCellWidth() - fixedWidth, resizable,
                                               double(m_cellOptimumWidth), double(m_cellMinWidth));
        // Example for the widths below: with a common width of 120 and a maximum of 200, a title
        // needing 80 gets 120, one needing 150 gets 150 and one needing 260 gets 200. The common
        // width is a floor, so it wins even over a smaller maximum.
        double x = 0;
        for (int i = 0; i < m_cells.size(); ++i) {
            TBXTabCell *cell = m_cells[i];
            KRVTabViewItem *item = cell->representedObject();
            // A lone tab that may not be closed loses its button without the delegate being asked;
            // closeTab refuses it by the same test.
            if (m_cells.size() == 1 && !m_canCloseOnlyTab)
                cell->closeButtonSuppressed = true;
            else
                cell->closeButtonSuppressed =
                    m_delegate && item && m_delegate->tabViewDisableTabCloseForTabViewItem(m_tabView, item);
            // A title longer than the common width widens its own cell, up to the maximum; beyond
            // that it is cut at its end, the whole title in the cell's tooltip.
            const double cellWidth =
                cell->isResizable
                    ? std::max(width, std::min(m_style->desiredWidthOfTabCell(*cell), double(m_cellMaxWidth)))
                    : cell->frame.width();
            if (cell->isResizable)
                cell->frame = QRectF(x, 0, cellWidth, availableCellHeight());
            cell->state = item && item == m_tabView->selectedTabViewItem();
            if (cell->state)
                selectedIndex = i;
            if (TBXProgressIndicator *indicator = cell->indicator()) {
                const bool show = !cell->isIndicatorHidden() && !m_hideIndicators;
                if (show) {
                    // The style's indicator rectangle does not include the colour swatch, so it is
                    // moved right by the swatch's width.
                    const double swatch = m_style->labelColorRectForTabCell(*cell).width();
                    indicator->setGeometry(
                        m_style->indicatorRectForTabCell(*cell).translated(swatch, 0).toRect());
                    indicator->startAnimation();
                }
                indicator->setVisible(show);
            }
            x += cellWidth;
        }
        // Read before the resize, because tile() can change it by showing or hiding the buttons.
        // If it is the same afterwards, the cells already fit and the second pass is skipped.
        const int contentWidth = m_scrollView->contentView()->width();
        // Rounded up so that the last cell keeps its fraction: cells ending at 410.4 make a strip
        // 411 wide. It is never narrower than the content area, so the background fills that.
        resize(std::max(contentWidth, int(std::ceil(x))), 24);
        m_scrollView->tile();
        if (m_scrollView->contentView()->width() == contentWidth)
            break;
    }
    addTrackingRects();
    // Has to follow the loop, since the target is worked out from the final frames and the final
    // visible width.
    if (selectedIntoView)
        scrollCellToVisible(selectedIndex);
    updateScrollButtons();
    buildListMenu(selectedIndex);
    QWidget::update();
    emit tabBarUpdated();
}

// Moves the container and the partner view together. Only the partner's top edge moves, so it
// takes over or gives back the 24 pixels: at y 24 and 300 high, it becomes y 0 and 324 high when
// the strip hides.
void TBXTabBarControl::hideTabBar(bool hide, bool animate)
{
    // The frames set here resize the strip, whose layout pass asks again: one request at a time.
    if (hide == m_isHidden || m_changingShowHide)
        return;
    const QScopedValueRollback<bool> changing(m_changingShowHide, true);
    // A slide still running ends where it was going before this one starts from there.
    if (m_showHide)
        m_showHide->setCurrentTime(m_showHide->totalDuration());
    // Read after the earlier slide has been brought to its end, so these are settled frames and
    // not some point along the way.
    QRect container = m_scrollView->geometry();
    QRect partner = m_partnerView ? m_partnerView->geometry() : QRect();
    QRect containerFrom = container;
    QRect containerTo;
    if (hide) {
        // A container that is not at its full height has nothing to slide away; the request is
        // dropped and m_isHidden keeps its value.
        if (container.height() != 24)
            return;
        // It slides up out of sight at its full height and collapses once it is gone.
        containerTo = container.translated(0, -24);
        // Two frames are needed: a container at y 50 slides to y 26 still 24 high, and is then set
        // to height 0 at y 26.
        container = containerTo;
        container.setHeight(0);
        partner.setTop(partner.top() - 24);
    } else {
        if (container.height() != 0)
            return;
        // The way back: the collapsed container at y 26 regains its height there and slides down
        // to y 50.
        containerFrom = QRect(container.x(), container.y(), container.width(), 24);
        container.translate(0, 24);
        container.setHeight(24);
        containerTo = container;
        partner.setTop(partner.top() + 24);
    }
    // Without a visible container there is no slide to see, and the final frames are set at once.
    if (animate && m_scrollView->isVisible()) {
        auto *group = new QParallelAnimationGroup(this);
        const auto slide = [group](QWidget *view, const QRect &from, const QRect &to) {
            auto *move = new QPropertyAnimation(view, "geometry", group);
            move->setDuration(200);
            move->setEasingCurve(QEasingCurve::InOutQuad);
            move->setStartValue(from);
            move->setEndValue(to);
        };
        slide(m_scrollView, containerFrom, containerTo);
        if (m_partnerView)
            slide(m_partnerView, m_partnerView->geometry(), partner);
        // Either widget may be deleted during the 200 ms of the slide, so the handler checks both
        // before it touches them.
        QPointer<QWidget> scroll(m_scrollView), partnerView(m_partnerView);
        connect(group, &QAbstractAnimation::finished, this, [this, scroll, partnerView, container, partner] {
            if (scroll)
                scroll->setGeometry(container);
            if (partnerView)
                partnerView->setGeometry(partner);
            m_showHide = nullptr;
            emit showHideAnimationFinished();
        });
        // Set before the slide starts: its frames resize the strip and can lead to another layout
        // pass, which then finds its request already met.
        m_isHidden = hide;
        m_showHide = group;
        group->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_isHidden = hide;
        m_scrollView->setGeometry(container);
        if (m_partnerView)
            m_partnerView->setGeometry(partner);
    }
    // The delegate is told as soon as the change begins. The end of a slide is reported by
    // showHideAnimationFinished, which the direct route does not emit.
    if (m_delegate) {
        if (hide)
            m_delegate->tabViewTabBarDidHide(m_tabView, this);
        else
            m_delegate->tabViewTabBarDidUnhide(m_tabView, this);
    }
}

QMenu *TBXTabBarControl::scrollListMenu() const
{
    return m_listMenu;
}

// Entries without a label colour come first, then each colour's separator followed by its entries.
// Within a group they keep the order of the cells.
void TBXTabBarControl::buildListMenu(int selectedIndex)
{
    if (m_listMenu && m_listMenu->isVisible())
        return; // rebuilt by the next pass once it closes
    if (!m_listMenu) {
        m_listMenu = new QMenu(QStringLiteral("TITLE"));
        m_listMenu->setAttribute(Qt::WA_TranslucentBackground, false);
    }
    // The entries and separators have the menu as their parent, so clear() deletes them too and
    // repeated passes do not pile them up.
    m_listMenu->clear();
    // A transparent icon holds the place for tabs without one, which keeps the titles aligned.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    struct Group
    {
        QColor colour;
        QList<QAction *> entries;
    };
    QList<QAction *> plain;
    // Colour groups ordered by their colour text, so the menu reads the same every time.
    QMap<QString, Group> groups;
    for (int i = 0; i < m_cells.size(); ++i) {
        const TBXTabCell *cell = m_cells[i];
        KRVTabViewItem *item = cell->representedObject();
        if (!item)
            continue;
        // A name's ampersand is shown, not taken as the item's shortcut mark.
        QString title = QString(cell->title()).replace(QLatin1Char('&'), QStringLiteral("&&"));
        // A count of 0 adds nothing. A tab titled "R&D" with a count of 3 becomes "R&&D (3)" and
        // is shown as "R&D (3)".
        if (cell->count > 0)
            title += QStringLiteral(" (%1)").arg(cell->count);
        auto *action = new QAction(title, m_listMenu);
        action->setIcon(cell->hasIcon ? item->icon() : QIcon(blank));
        action->setCheckable(true);
        // selectedIndex is 0 also when no cell is selected, so the cell's own state has to agree
        // before the entry is ticked.
        action->setChecked(i == selectedIndex && cell->state);
        // An open menu is not rebuilt, so its entry can outlive the item; picking such an entry
        // does nothing.
        QPointer<KRVTabViewItem> target(item);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                scrollListMenuAction(target);
        });
        const QColor colour = item->labelColor();
        if (colour.isValid()) {
            Group &group = groups[colorRGBAComponent(colour)];
            group.colour = colour;
            group.entries.append(action);
        } else {
            plain.append(action);
        }
    }
    m_listMenu->addActions(plain);
    for (const Group &group : std::as_const(groups)) {
        auto *separator = new QWidgetAction(m_listMenu);
        separator->setDefaultWidget(new TBXKorvaneSeparatorItemView(group.colour));
        // Disabled so that the swatch row cannot be picked like a tab.
        separator->setEnabled(false);
        m_listMenu->addAction(separator);
        m_listMenu->addActions(group.entries);
    }
    m_scrollView->setScrollListMenu(m_listMenu);
}

// Returns true only if the item was removed. The delegate may refuse first, is then told of the
// coming close, and is told again after the removal.
bool TBXTabBarControl::closeTab(KRVTabViewItem *item)
{
    QPointer<KRVTabViewItem> held(item);
    if (!item || !m_tabView || m_tabView->indexOfTabViewItem(item) < 0)
        return false;
    if (m_cells.size() == 1 && !m_canCloseOnlyTab)
        return false;
    if (m_delegate && !m_delegate->tabViewShouldCloseTabViewItem(m_tabView, item))
        return false;
    if (m_delegate)
        m_delegate->tabViewWillCloseTabViewItem(m_tabView, item);
    // The delegate's will-close call can itself remove or delete the item, so what was checked
    // above has to be checked again.
    if (!held || !m_tabView || m_tabView->indexOfTabViewItem(item) < 0)
        return false;
    // Selection and index are taken before the removal, after which the item has neither in this
    // tab view.
    const bool wasSelected = m_tabView->selectedTabViewItem() == item;
    const int index = m_tabView->indexOfTabViewItem(item);
    QPointer<TabControlTabView> tabView(m_tabView);
    tabView->removeTabViewItem(item);
    // The tab that moves into the gap is selected: closing index 1 of three selects the former
    // index 2. If the closed tab was the last in the row, no choice is made here.
    if (wasSelected && index < tabView->numberOfTabViewItems())
        tabView->selectTabViewItemAtIndex(index);
    if (m_delegate)
        m_delegate->tabViewDidCloseTabViewItem(tabView, item);
    // Deleted once the close chain has returned: callers up the stack may still hold the item.
    if (held)
        held->deleteLater();
    return true;
}

void TBXTabBarControl::closeTabClick(TBXTabCell *cell)
{
    // A successful close can take the cell with it. After a refused one the cell stays, and its
    // button must not remain pressed.
    QPointer<TBXTabCell> guard(cell);
    closeTab(cell->representedObject());
    if (guard)
        guard->closeButtonPressed = false;
}

void TBXTabBarControl::tabClick(TBXTabCell *cell)
{
    if (m_tabView && cell->representedObject())
        m_tabView->selectTabViewItem(cell->representedObject());
    // Runs even if the tab was already selected or the selection was refused, so that the strip is
    // repainted without the pressed look.
    updateTabBar();
}

void TBXTabBarControl::tabNothing()
{
    // A release away from the pressed tab selects nothing, but the strip still has to be
    // repainted.
    updateTabBar();
}

void TBXTabBarControl::scrollListMenuAction(KRVTabViewItem *item)
{
    if (m_tabView)
        m_tabView->selectTabViewItem(item);
}

void TBXTabBarControl::scrollCellToVisible(int index)
{
    TBXTabCell *cell = cellAtIndex(index);
    const QRectF visible = visibleRect();
    if (!cell || visible.isEmpty())
        return;
    if (const std::optional<TabStripScroll> scroll = TabStripScrollToCell(cell->frame, visible)) {
        // A running scroll goes on toward the new target with the new step.
        m_scrollTarget = scroll->target;
        m_scrollIncrement = TabStripScrollIncrement(scroll->distance);
        if (!m_scrollTimer.isActive())
            m_scrollTimer.start();
    }
}

// One tick: moves the view a step toward m_scrollTarget and stops the timer on arrival.
void TBXTabBarControl::scrollAnimation()
{
    if (!m_scrollTimer.isActive())
        return;
    const double x = visibleRect().x();
    if (x == m_scrollTarget) {
        m_scrollTimer.stop();
        updateScrollButtons();
        return;
    }
    const double next = TabStripScrollStep(x, m_scrollTarget, m_scrollIncrement);
    // Which cells are in view changes with the position, so hover marks are dropped before the
    // move and isEnabled is worked out after it.
    removeTrackingRects();
    m_scrollView->scrollToX(next);
    addTrackingRects();
    // A target beyond the strip's end is never reached: stop where the strip ends.
    const double reached = visibleRect().x();
    // With a target of 180 in a strip that can scroll to 150 at most, the tick that starts at 150
    // also ends there, and that stops the timer.
    if (reached == m_scrollTarget || reached == x) {
        m_scrollTimer.stop();
        updateScrollButtons();
    }
}

// Ends a scroll by jumping to its target instead of halting midway, so callers go on from the
// position the user was being taken to.
void TBXTabBarControl::stopScrollAnimation()
{
    if (!m_scrollTimer.isActive())
        return;
    m_scrollTimer.stop();
    removeTrackingRects();
    m_scrollView->scrollToX(m_scrollTarget);
    addTrackingRects();
    updateScrollButtons();
}

void TBXTabBarControl::leftButtonClick()
{
    if (m_cells.isEmpty())
        return;
    const QRectF visible = visibleRect();
    for (int i = 0; i < m_cells.size(); ++i) {
        if (liesInside(m_cells[i]->frame, visible)) {
            // If cell 3 is the first one wholly in view, the target is cell 2. A second click
            // while the view is still moving to cell 2 goes for cell 1.
            int target = i - 1;
            // A click while the last one still moves to the cell before reveals one more.
            if (i >= 2 && m_scrollTimer.isActive() && m_scrollTarget == m_cells[target]->frame.x())
                target = i - 2;
            if (i > 0)
                scrollCellToVisible(target);
            return;
        }
    }
}

void TBXTabBarControl::rightButtonClick()
{
    if (m_cells.isEmpty())
        return;
    const QRectF visible = visibleRect();
    // Searched from the right end for the last cell wholly in view; the one after it is brought
    // in. If that cell is the last of the strip, the click does nothing.
    for (int i = int(m_cells.size()) - 1; i >= 0; --i) {
        if (liesInside(m_cells[i]->frame, visible)) {
            if (i < m_cells.size() - 1)
                scrollCellToVisible(i + 1);
            return;
        }
    }
}

void TBXTabBarControl::updateScrollButtons()
{
    const QRectF visible = visibleRect();
    m_scrollView->setLeftButtonEnabled(visible.x() > kEdgeTolerance);
    // A view 200 wide at x 300 of a strip 500 wide has reached the end, so the right button goes
    // off. The tolerance keeps rounding from leaving it on.
    m_scrollView->setRightButtonEnabled(visible.x() + visible.width() < width() - kEdgeTolerance);
}

// Registers no areas with the system: it marks the cells that are at least partly in view, and
// updateHover considers only those.
void TBXTabBarControl::addTrackingRects()
{
    const QRectF visible = visibleRect();
    for (TBXTabCell *cell : std::as_const(m_cells))
        cell->isEnabled = cell->frame.intersects(visible);
}

// Clears the hover marks alone. isEnabled keeps its old value until addTrackingRects runs, which
// is why the two are called as a pair around a move.
void TBXTabBarControl::removeTrackingRects()
{
    for (TBXTabCell *cell : std::as_const(m_cells)) {
        cell->highlighted = false;
        cell->closeButtonOver = false;
    }
}

void TBXTabBarControl::updateHover(const QPointF &point)
{
    // This runs on each move without the left button, so a repaint is asked for only when a mark
    // has changed.
    bool changed = false;
    for (TBXTabCell *cell : std::as_const(m_cells)) {
        const bool over = cell->isEnabled && cell->frame.contains(point);
        const bool overClose = over && m_style->closeButtonRectForTabCell(*cell).contains(point);
        changed = changed || over != cell->highlighted || overClose != cell->closeButtonOver;
        cell->highlighted = over;
        cell->closeButtonOver = overClose;
    }
    if (changed)
        QWidget::update();
}

void TBXTabBarControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_style->drawTabBar(painter, *this, QRectF(rect()));
}

void TBXTabBarControl::mousePressEvent(QMouseEvent *event)
{
    // A right press neither selects a tab nor counts as the start of a click. Outside the cells
    // the delegate gets a null item.
    if (event->button() == Qt::RightButton) {
        TBXTabCell *cell = cellForPoint(event->position());
        if (m_delegate)
            m_delegate->tabViewDidControlClickOnTabViewItem(
                m_tabView, cell ? cell->representedObject() : nullptr, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_didDrag = false;
    m_hasMouseDown = true;
    // Kept in the strip's coordinates, so it still names the same cell if the strip scrolls under
    // the pointer.
    m_mouseDownPoint = event->position();
    QRectF frame;
    TBXTabCell *cell = cellForPoint(event->position(), &frame);
    if (event->modifiers() & Qt::ControlModifier) {
        if (m_delegate)
            m_delegate->tabViewDidControlClickOnTabViewItem(
                m_tabView, cell ? cell->representedObject() : nullptr, event->globalPosition().toPoint());
        return;
    }
    if (cell) {
        scrollCellToVisible(int(m_cells.indexOf(cell)));
        if (!cell->closeButtonSuppressed &&
            m_style->closeButtonRectForTabCell(*cell).contains(event->position())) {
            // The press only arms the button; the close happens in mouseReleaseEvent if the
            // pointer is still over it.
            cell->closeButtonPressed = true;
        } else {
            cell->closeButtonPressed = false;
            cell->pressed = true;
        }
    }
    QWidget::update();
}

void TBXTabBarControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        updateHover(event->position());
        return;
    }
    if (!m_hasMouseDown || m_cells.isEmpty())
        return;
    stopScrollAnimation();
    // Looked up from the press point, not the current one: the tab that was pressed is dragged,
    // even if the pointer is over its neighbour by now.
    TBXTabCell *cell = cellForPoint(m_mouseDownPoint);
    if (!cell)
        return;
    cell->closeButtonPressed = false;
    cell->pressed = false;
    TBXTabDragAssistant *assistant = TBXTabDragAssistant::sharedDragAssistant();
    if (!TabStripDragThresholdReached(m_mouseDownPoint, event->position()) || m_didDrag ||
        assistant->isDragging())
        return;
    if (m_delegate && !m_delegate->tabViewShouldDragTabViewItem(m_tabView, cell->representedObject()))
        return;
    m_didDrag = true;
    // The press is forgotten before the drag starts, so a release arriving afterwards is not taken
    // for a click.
    m_hasMouseDown = false;
    // The drag runs until the drop, which may move this strip's last tab away and close its window.
    assistant->startDraggingCell(cell, this);
}

void TBXTabBarControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_hasMouseDown)
        return;
    m_hasMouseDown = false;
    TBXTabCell *released = cellForPoint(event->position());
    QRectF downFrame;
    TBXTabCell *pressedCell = cellForPoint(m_mouseDownPoint, &downFrame);
    if (!released)
        return;
    released->pressed = false;
    if (pressedCell && pressedCell->closeButtonPressed &&
        m_style->closeButtonRectForTabCell(*pressedCell).contains(event->position())) {
        closeTabClick(pressedCell);
        // Returns here so that the code below does not go on to select the tab that was just
        // closed.
        return;
    }
    if (pressedCell)
        pressedCell->closeButtonPressed = false;
    // An empty downFrame contains no point, so a press outside the cells never selects the tab it
    // is released on.
    if (downFrame.contains(event->position()))
        tabClick(released);
    else
        tabNothing();
}

void TBXTabBarControl::leaveEvent(QEvent *)
{
    // No more moves arrive once the pointer has left, so nothing else would clear the last hover
    // mark.
    removeTrackingRects();
    QWidget::update();
}

void TBXTabBarControl::contextMenuEvent(QContextMenuEvent *event)
{
    // Right clicks are reported from the press; the keyboard's menu key reports the selected tab.
    if (event->reason() != QContextMenuEvent::Mouse && m_delegate && m_tabView)
        m_delegate->tabViewDidControlClickOnTabViewItem(m_tabView, m_tabView->selectedTabViewItem(),
                                                        event->globalPos());
}

// Asked again on enter, on each move and on the drop. The data has to carry the identifier of the
// drag now running in this process, so data from any other drag is refused.
bool TBXTabBarControl::acceptsDrag(const QMimeData *mime) const
{
    if (!mime || !mime->hasFormat(QString::fromLatin1(kDraggedTabType)))
        return false;
    TBXTabDragAssistant *assistant = TBXTabDragAssistant::sharedDragAssistant();
    if (mime->data(QString::fromLatin1(kDraggedTabType)) != assistant->dragIdentifier() ||
        !assistant->isDragging())
        return false;
    TBXTabBarControl *source = assistant->sourceTabBar();
    // A strip takes its own tabs back in any case; tabs of another strip need
    // m_allowsDragBetweenWindows.
    if (source != this && !m_allowsDragBetweenWindows)
        return false;
    // A strip whose only tab is being dragged refuses it while its own window is fully
    // transparent, since the user cannot see that window as a target.
    if (source == this && m_tabView && m_tabView->numberOfTabViewItems() == 1 &&
        window()->windowOpacity() == 0)
        return false;
    return true;
}

void TBXTabBarControl::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event->mimeData()))
        return event->ignore();
    TBXTabDragAssistant::sharedDragAssistant()->draggingEnteredTabBar(this, event->position());
    // Set explicitly, because the action proposed by the drag need not be a move.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TBXTabBarControl::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event->mimeData()))
        return event->ignore();
    TBXTabDragAssistant::sharedDragAssistant()->draggingUpdatedInTabBar(this, event->position());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TBXTabBarControl::dragLeaveEvent(QDragLeaveEvent *)
{
    TBXTabDragAssistant::sharedDragAssistant()->draggingExitedTabBar(this);
}

void TBXTabBarControl::dropEvent(QDropEvent *event)
{
    if (!acceptsDrag(event->mimeData()))
        return event->ignore();
    TBXTabDragAssistant::sharedDragAssistant()->performDragOperation(this);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

bool TBXTabBarControl::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (TBXTabCell *cell = cellForPoint(help->pos()))
            QToolTip::showText(help->globalPos(), cell->title(), this);
        else
            QToolTip::hideText();
        // Handled whether or not a cell was hit, so the base class does not put up a tooltip of
        // its own; between the cells an old one is taken down.
        return true;
    }
    return QWidget::event(event);
}

bool TBXTabBarControl::tabViewShouldSelectTabViewItem(KRVTabViewItem *item)
{
    // Without a delegate every selection is allowed.
    return !m_delegate || m_delegate->tabViewShouldSelectTabViewItem(m_tabView, item);
}

void TBXTabBarControl::tabViewWillSelectTabViewItem(KRVTabViewItem *item)
{
    if (m_delegate)
        m_delegate->tabViewWillSelectTabViewItem(m_tabView, item);
}

void TBXTabBarControl::tabViewDidSelectTabViewItem(KRVTabViewItem *item)
{
    // The layout comes first, so the delegate finds the cells' states and the list menu already
    // showing the new selection.
    if (!m_cells.isEmpty())
        updateTabBar(true);
    if (m_delegate)
        m_delegate->tabViewDidSelectTabViewItem(m_tabView, item);
}

// Matches cells to items by comparing the two lists, so one call can deal with several additions
// and removals.
void TBXTabBarControl::tabViewDidChangeNumberOfTabViewItems()
{
    if (!m_tabView)
        return;
    const QList<KRVTabViewItem *> items = m_tabView->tabViewItems();
    // A copy, because removeTabForCell takes cells out of m_cells during the loop.
    const QList<TBXTabCell *> cells = m_cells;
    for (TBXTabCell *cell : cells) {
        // Placeholders stand for no item and would look orphaned here, so they are passed over.
        if (!cell->isPlaceholder && !items.contains(cell->representedObject()))
            removeTabForCell(cell);
    }
    // Taken after the removals, so it holds just the items that still have a cell and no item gets
    // a second one.
    const QList<KRVTabViewItem *> shown = representedTabViewItems();
    for (KRVTabViewItem *item : items) {
        if (!shown.contains(item))
            addTabViewItem(item);
    }
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems(m_tabView);
}

QSize TBXTabBarControl::sizeHint() const
{
    return QSize(width(), 24);
}
