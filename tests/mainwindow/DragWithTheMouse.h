#pragma once

// A drag in an item view as the user makes it: pressed on a row, moved past the drag distance (the view
// starts its drag there), then entered, moved over and dropped onto the other row.

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

// Answers whether the view took the drop.
inline bool DragWithTheMouse(QAbstractItemView *view, const QModelIndex &from, const QModelIndex &onto)
{
    QWidget *viewport = view->viewport();
    view->doItemsLayout();
    const QPoint at = view->visualRect(from).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    // The first move makes the press a drag, the next one past the drag distance starts it.
    const QPoint away = at + QPoint(0, QApplication::startDragDistance() + 4);
    QTest::mouseMove(viewport, at + QPoint(0, 1));
    QTest::mouseMove(viewport, away);
    QMimeData carried;
    const QDrag *drag = view->findChild<QDrag *>();
    EXPECT_TRUE(drag && drag->mimeData()) << "the move began a drag";
    if (drag && drag->mimeData()) {
        for (const QString &format : drag->mimeData()->formats())
            carried.setData(format, drag->mimeData()->data(format));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, away);
    const QPoint to = view->visualRect(onto).center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(to, offered, &carried, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent over(to, offered, &carried, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &over);
    EXPECT_TRUE(over.isAccepted()) << "the row offers the drop";
    QDropEvent drop(QPointF(to), offered, &carried, Qt::NoButton, {});
    drop.setDropAction(over.dropAction());
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}
