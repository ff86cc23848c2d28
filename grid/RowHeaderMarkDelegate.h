#pragma once

// Paints a row header's mark whole inside its strip: the mark is sized to the row and, when the
// strip is narrower than that, to the strip, and its ink is centred in the cell. A mark the font has
// no glyph for is drawn with a stand-in the font has.

#include <QStyledItemDelegate>

// The text drawn for a mark in that font: the mark itself when the font has it, else the first of its
// stand-ins the font has (the edit mark is missing from common fonts and would draw as an empty box).
QString RowHeaderDrawnMark(const QString &mark, const QFont &font);

class RowHeaderMarkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
