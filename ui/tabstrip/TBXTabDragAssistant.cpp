/*
 * Runs one drag at a time as a small state machine: the start records the cell and its strip,
 * pointer movement puts a placeholder into the target strip's own cell list, and the drop turns
 * the placeholder's index into a reorder or a transfer between tab views. finish() clears the
 * dragged cell, which is what isDragging() tests, so the end call that follows a completed drop
 * returns at once. Cells and strips are held in QPointer, so one destroyed in mid-drag reads as
 * null.
 */
#include "ui/tabstrip/TBXTabDragAssistant.h"

#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabBarControlDelegate.h"
#include "ui/tabstrip/TBXTabCell.h"

#include <QCursor>
#include <QDrag>
#include <QMimeData>

TBXTabDragAssistant *TBXTabDragAssistant::sharedDragAssistant()
{
    static TBXTabDragAssistant *assistant = new TBXTabDragAssistant;
    return assistant;
}

void TBXTabDragAssistant::startDraggingCell(TBXTabCell *cell, TBXTabBarControl *strip, bool runPlatformDrag)
{
    // A cell without an item, such as a placeholder, can't be dragged, and a running drag is never
    // replaced by a second one.
    if (isDragging() || !cell || !cell->representedObject())
        return;
    m_draggedCell = cell;
    m_sourceTabBar = strip;
    m_destinationTabBar = nullptr;
    // finish() leaves this flag alone, so it has to be reset here or an earlier drop would hide a
    // later drag that ends outside the strips.
    m_dropped = false;
    m_identifier = QByteArray::number(m_nextIdentifier++);
    if (!runPlatformDrag)
        return;

    KRVTabViewItem *item = cell->representedObject();
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(TBXTabBarControl::kDraggedTabType), m_identifier);
    // Not parented to the strip: a drop may close the strip's window while the drag still runs.
    QDrag drag(this);
    drag.setMimeData(mime);
    QPixmap image;
    if (strip->delegate())
        image = strip->delegate()->tabViewDragImageForTabViewItem(strip->tabView(), item);
    if (!image.isNull())
        drag.setPixmap(image);
    // exec() blocks in its own event loop until the platform drag is over, so a drop is handled
    // before the next line runs.
    drag.exec(Qt::MoveAction);
    draggedImageEndedAt(QCursor::pos());
}

void TBXTabDragAssistant::placePlaceholder(TBXTabBarControl *strip, const QPointF &point)
{
    if (m_placeholder && m_placeholder->controlView() != strip)
        removePlaceholder();
    QList<TBXTabCell *> &cells = strip->mutableCells();
    if (!m_placeholder) {
        m_placeholder = new TBXTabCell(nullptr, nullptr);
        m_placeholder->isPlaceholder = true;
        // The parent link is how removePlaceholder() finds the strip, since the cell itself is
        // built with a null one. It also makes the placeholder die with the strip.
        m_placeholder->setParent(strip);
        cells.append(m_placeholder);
    }
    cells.removeOne(m_placeholder);
    // The placeholder goes before the first cell whose middle lies right of the pointer.
    int index = int(cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        // Cells 100 wide at 0, 100 and 200 have middles 50, 150 and 250: a pointer at 120 gives
        // index 1, and one at 260 leaves the index at the end. Zero-width cells are passed over.
        if (cells[i]->frame.center().x() > point.x() && cells[i]->frame.width() > 0) {
            index = i;
            break;
        }
    }
    cells.insert(index, m_placeholder);
    double x = 0;
    const double width = cells.isEmpty() ? 0 : strip->cellOptimumWidth();
    for (TBXTabCell *cell : cells) {
        // The gap is as wide as the dragged cell, or the optimum width if that cell is gone. A
        // cell that isn't resizable keeps its position but still advances x.
        if (cell == m_placeholder)
            cell->frame = QRectF(x, 0, m_draggedCell ? m_draggedCell->frame.width() : width,
                                 strip->availableCellHeight());
        else if (cell->isResizable)
            cell->frame.moveLeft(x);
        x += cell->frame.width();
    }
    strip->update();
}

void TBXTabDragAssistant::removePlaceholder()
{
    if (!m_placeholder)
        return;
    if (TBXTabBarControl *strip = qobject_cast<TBXTabBarControl *>(m_placeholder->parent())) {
        strip->mutableCells().removeOne(m_placeholder);
        strip->updateTabBar();
    }
    // Deleting the cell also nulls the QPointer, so a repeated call returns early.
    delete m_placeholder.data();
}

void TBXTabDragAssistant::draggingEnteredTabBar(TBXTabBarControl *strip, const QPointF &point)
{
    m_destinationTabBar = strip;
    placePlaceholder(strip, point);
}

void TBXTabDragAssistant::draggingUpdatedInTabBar(TBXTabBarControl *strip, const QPointF &point)
{
    m_destinationTabBar = strip;
    placePlaceholder(strip, point);
}

void TBXTabDragAssistant::draggingExitedTabBar(TBXTabBarControl *strip)
{
    if (m_destinationTabBar == strip)
        m_destinationTabBar = nullptr;
    removePlaceholder();
}

void TBXTabDragAssistant::performDragOperation(TBXTabBarControl *strip)
{
    if (!isDragging() || !m_sourceTabBar)
        return;
    KRVTabViewItem *item = m_draggedCell->representedObject();
    TabControlTabView *source = m_sourceTabBar->tabView();
    TabControlTabView *destination = strip->tabView();
    // Read the index before the placeholder is taken out; without a placeholder the tab goes to
    // the end.
    int index = m_placeholder ? int(strip->cells().indexOf(m_placeholder)) : int(strip->cells().size());
    if (m_placeholder) {
        strip->mutableCells().removeOne(m_placeholder);
        delete m_placeholder.data();
    }
    m_dropped = true;
    if (!item || !source || !destination)
        return finish();

    if (strip == m_sourceTabBar) {
        // Within one strip only the strip order changes.
        QList<TBXTabCell *> &cells = strip->mutableCells();
        const int from = int(cells.indexOf(m_draggedCell));
        if (from >= 0) {
            cells.removeAt(from);
            // The index still counts the dragged cell, so taking that cell from further left
            // shifts the target by one. Dragging A in A B C D to just before D gives index 3,
            // inserts at 2 and yields B C A D.
            cells.insert(qBound(0, from < index ? index - 1 : index, int(cells.size())), m_draggedCell);
        }
        strip->updateTabBar();
        return finish();
    }

    TBXTabBarControl *sourceStrip = m_sourceTabBar;
    if (TBXTabBarControlDelegate *delegate = sourceStrip->delegate())
        delegate->tabViewWillDropTabViewItemToTabView(source, item, destination);
    source->removeTabViewItem(item);
    destination->addTabViewItem(item);
    // The destination strip made a cell for the item at its end: move it to the drop place.
    QList<TBXTabCell *> &cells = strip->mutableCells();
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i]->representedObject() == item) {
            TBXTabCell *cell = cells.takeAt(i);
            // No shift is needed here, because the new cell comes from the end, behind the drop
            // place.
            cells.insert(qBound(0, index, int(cells.size())), cell);
            break;
        }
    }
    strip->updateTabBar();
    if (TBXTabBarControlDelegate *delegate = sourceStrip->delegate()) {
        delegate->tabViewDidDropTabViewItemToTabView(source, item, destination);
        if (source->numberOfTabViewItems() == 0)
            delegate->tabViewCloseWindowForLastTabViewItem(source);
    }
    finish();
}

void TBXTabDragAssistant::draggedImageEndedAt(const QPoint &screenPoint)
{
    if (!isDragging())
        return;
    removePlaceholder();
    if (!m_dropped && m_sourceTabBar && m_draggedCell && m_draggedCell->representedObject()) {
        TBXTabBarControl *strip = m_sourceTabBar;
        KRVTabViewItem *item = m_draggedCell->representedObject();
        // The strip and item are copied first because finish() clears the members; the delegate
        // then runs with the drag already over.
        finish();
        if (strip->delegate())
            strip->delegate()->tabViewDidDropTabViewItemAtPoint(strip->tabView(), item, screenPoint);
        return;
    }
    finish();
}

void TBXTabDragAssistant::finish()
{
    m_draggedCell = nullptr;
    m_sourceTabBar = nullptr;
    m_destinationTabBar = nullptr;
    m_placeholder = nullptr;
    m_identifier.clear();
}
