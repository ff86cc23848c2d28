#pragma once

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class TBXTabBarControl;
class TBXTabCell;

// Carries a dragged tab within a strip, between strips and out of a window. The platform drag holds
// only an in-process id under "TBXTabBarControlItemPBType"; the assistant keeps the dragged cell,
// shows a placeholder cell where the tab would land, and on the drop moves the tab (or reports a drop
// outside every strip to the source strip's delegate). Each step is a plain call, so the steps can
// run without a platform drag.
class TBXTabDragAssistant : public QObject
{
    Q_OBJECT
public:
    static TBXTabDragAssistant *sharedDragAssistant();

    bool isDragging() const { return m_draggedCell != nullptr; }
    TBXTabCell *draggedCell() const { return m_draggedCell; }
    TBXTabBarControl *sourceTabBar() const { return m_sourceTabBar; }
    TBXTabBarControl *destinationTabBar() const { return m_destinationTabBar; }
    // The id the current drag carries (empty when none).
    QByteArray dragIdentifier() const { return m_identifier; }

    // Starts dragging cell out of strip; with runPlatformDrag the platform drag runs until the drop
    // and then the drag ends (draggedImageEndedAt).
    void startDraggingCell(TBXTabCell *cell, TBXTabBarControl *strip, bool runPlatformDrag = true);
    void draggingEnteredTabBar(TBXTabBarControl *strip, const QPointF &point);
    void draggingUpdatedInTabBar(TBXTabBarControl *strip, const QPointF &point);
    void draggingExitedTabBar(TBXTabBarControl *strip);
    // The drop on a strip: the tab moves to the placeholder's place.
    void performDragOperation(TBXTabBarControl *strip);
    // The end of the drag; a drag that no strip took opens the tab in a window at screenPoint.
    void draggedImageEndedAt(const QPoint &screenPoint);

private:
    TBXTabDragAssistant() = default;
    void placePlaceholder(TBXTabBarControl *strip, const QPointF &point);
    void removePlaceholder();
    void finish();

    QPointer<TBXTabCell> m_draggedCell;
    QPointer<TBXTabBarControl> m_sourceTabBar;
    QPointer<TBXTabBarControl> m_destinationTabBar;
    QPointer<TBXTabCell> m_placeholder;
    QByteArray m_identifier;
    quint64 m_nextIdentifier = 1;
    bool m_dropped = false;
};
