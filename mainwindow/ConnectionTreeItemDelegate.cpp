/*
 * Paints a marked row in two passes: the style draws the whole item with the suffix cut off its
 * text, then the suffix is painted in light grey from the point where the shortened text ends.
 * Rows without a matching suffix go to the base delegate unchanged.
 */
#include "mainwindow/ConnectionTreeItemDelegate.h"

#include "mainwindow/ConnectionTreeModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void ConnectionTreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const QString suffix = index.data(ConnectionTreeGreySuffixRole).toString();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (suffix.isEmpty() || !opt.text.endsWith(suffix)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row as usual with the text before the suffix, then the suffix where that text ends.
    opt.text.chop(suffix.size());
    const QString head = opt.text;
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // Styles inset an item's text by this margin inside its text rectangle, so without it the
    // suffix would overlap the head. With a rectangle starting at 20, a margin of 3 and a head 50
    // wide, the suffix starts at 73.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const int left = textRect.left() + margin + opt.fontMetrics.horizontalAdvance(head);
    const QRect rest(left, textRect.top(), textRect.right() - left, textRect.height());
    if (rest.width() <= 0)
        return;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(QColor(Qt::lightGray));
    painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(suffix, Qt::ElideRight, rest.width()));
    painter->restore();
}
