#pragma once

// Draws the connection tree's rows: the end of a row's text that the model marks (the owner of a
// project another user shares) in light grey after the rest.

#include <QStyledItemDelegate>

class ConnectionTreeItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
