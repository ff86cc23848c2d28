#include "ui/controls/TableCells.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
}

QRect TextFieldButtonRect(const QRect &frame, int buttonWidth)
{
    return QRect(frame.x() + frame.width() - buttonWidth - 3, frame.y(), buttonWidth + 2, frame.height());
}

bool TextFieldButtonHit(const QRect &frame, int buttonWidth, const QPoint &point)
{
    const QRect area(frame.x() + frame.width() - buttonWidth - 3, frame.y(), buttonWidth + 3, frame.height());
    return area.contains(point);
}

QRect TextFieldEditorRect(const QRect &frame, int buttonWidth)
{
    return frame.adjusted(0, 0, -(buttonWidth + 7), 0);
}

QRectF ColorWellFrame(const QRectF &cellFrame)
{
    QRectF frame = cellFrame.adjusted(0.5, 0.5, -0.5, -0.5);
    if (frame.width() > 3 * frame.height()) {
        const double width = 3 * frame.height();
        frame.setX(frame.x() + (cellFrame.width() - width) * 0.5);
        frame.setWidth(width);
    }
    return frame;
}

TextFieldAndButtonCell::TextFieldAndButtonCell(QObject *parent) : QStyledItemDelegate(parent) {}

int TextFieldAndButtonCell::buttonWidth() const
{
    return buttonSize().width();
}

QSize TextFieldAndButtonCell::buttonSize() const
{
    const QFontMetrics metrics(QApplication::font());
    return QSize(metrics.horizontalAdvance(kEllipsis) + 10, metrics.height() + 4);
}

int TextFieldAndButtonCell::selectedRowOfTableView(const QAbstractItemView *table)
{
    if (!table || !table->selectionModel())
        return -1;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

bool TextFieldAndButtonCell::showsButton(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *table = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!table)
        return true;
    return selectedRowOfTableView(table) == index.row();
}

void TextFieldAndButtonCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    if (!showsButton(option, index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int b = buttonWidth();
    QStyleOptionViewItem text = option;
    text.rect = option.rect.adjusted(0, 0, -(b + 3), 0);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = TextFieldButtonRect(option.rect, b);
    button.text = kEllipsis;
    button.state = QStyle::State_Enabled | (m_pressed == index ? QStyle::State_Sunken : QStyle::State_Raised);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

QSize TextFieldAndButtonCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + buttonSize();
}

void TextFieldAndButtonCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &) const
{
    editor->setGeometry(TextFieldEditorRect(option.rect, buttonWidth()));
}

bool TextFieldAndButtonCell::editorEvent(QEvent *event, QAbstractItemModel *model,
                                         const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (press || release) {
        const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
        const bool onButton =
            showsButton(option, index) && TextFieldButtonHit(option.rect, buttonWidth(), point);
        if (press && onButton) {
            m_pressed = index;
            return true;
        }
        if (release && m_pressed.isValid()) {
            const bool clicked = onButton && m_pressed == index;
            m_pressed = QPersistentModelIndex();
            if (clicked)
                emit buttonClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void ImageAndButtonCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    base.features &= ~QStyleOptionViewItem::HasDecoration;
    base.icon = QIcon();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, option.widget);

    const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &base, option.widget);
    QStyleOptionViewItem box = base;
    box.rect = check;
    box.state = box.state & ~QStyle::State_HasFocus;
    switch (base.checkState) {
    case Qt::Unchecked:
        box.state |= QStyle::State_Off;
        break;
    case Qt::PartiallyChecked:
        box.state |= QStyle::State_NoChange;
        break;
    case Qt::Checked:
        box.state |= QStyle::State_On;
        break;
    }
    if (base.features & QStyleOptionViewItem::HasCheckIndicator)
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, option.widget);

    int x = (base.features & QStyleOptionViewItem::HasCheckIndicator ? check.right() : option.rect.x()) + 3;
    if (!icon.isNull()) {
        const QSize size = option.decorationSize;
        const int top = option.rect.y() + int(std::ceil((option.rect.height() - size.height()) * 0.5));
        icon.paint(painter, QRect(QPoint(x, top), size));
        x += size.width() + 3;
    }
    const QRect title(x, option.rect.y(), option.rect.right() - x, option.rect.height());
    painter->drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(base.text, Qt::ElideRight, title.width()));
}

QSize ImageAndButtonCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    const bool hasImage = base.features & QStyleOptionViewItem::HasDecoration;
    base.features &= ~QStyleOptionViewItem::HasDecoration;
    base.icon = QIcon();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &base, QSize(), option.widget);
    size.rwidth() += (hasImage ? option.decorationSize.width() : 0) + 3;
    // The box and the image each keep a point above and below: one as tall as the row loses its
    // bottom edge to the next row.
    if (base.features & QStyleOptionViewItem::HasCheckIndicator)
        size.setHeight(std::max(size.height(),
                                style->pixelMetric(QStyle::PM_IndicatorHeight, &base, option.widget) + 2));
    if (hasImage)
        size.setHeight(std::max(size.height(), option.decorationSize.height() + 2));
    return size;
}

void ColorWellCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const QRectF frame = ColorWellFrame(option.rect);
    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->fillRect(frame.adjusted(2, 2, -2, -2), index.data(Qt::DisplayRole).value<QColor>());
    painter->restore();
}

QList<QRectF> JigsawSubframes(const QRectF &frame, const QList<double> &widths, double separation)
{
    QList<QRectF> frames;
    // The partition starts one separation to the left, so the first sub-cell sits at the frame's x.
    double x = frame.x() - separation;
    double remaining = frame.width() + separation;
    for (const double width : widths) {
        QRectF sub;
        if (remaining >= separation + width) {
            sub = QRectF(x + separation, frame.y(), width, frame.height());
            x += separation + width;
            remaining -= separation + width;
        } else {
            sub = QRectF(x + separation, frame.y(), std::max(remaining - separation, 0.0), frame.height());
            remaining = 0;
        }
        if (sub.width() <= 0)
            break;
        frames << sub;
    }
    return frames;
}

QSizeF JigsawCellSize(const QList<QSizeF> &sizes, double separation)
{
    QSizeF total(0, 0);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        total.rwidth() += sizes[i].width() + (i > 0 ? separation : 0);
        total.rheight() = std::max(total.height(), sizes[i].height());
    }
    return total;
}

QList<QSizeF> JigsawTextFieldsCell::subcellSizes(const QStyleOptionViewItem &option) const
{
    QList<QSizeF> sizes;
    for (const QString &text : m_subcells)
        sizes << QSizeF(option.fontMetrics.horizontalAdvance(text) + 4, option.fontMetrics.height() + 2);
    return sizes;
}

void JigsawTextFieldsCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (m_subcells.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, option.widget);
    QList<double> widths;
    for (const QSizeF &size : subcellSizes(option))
        widths << size.width();
    const QList<QRectF> frames = JigsawSubframes(option.rect, widths, m_fltSeparation);
    for (qsizetype i = 0; i < frames.size(); ++i)
        painter->drawText(frames[i], Qt::AlignVCenter | Qt::AlignHCenter, m_subcells[i]);
}

QSize JigsawTextFieldsCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_subcells.isEmpty())
        return QStyledItemDelegate::sizeHint(option, index);
    return JigsawCellSize(subcellSizes(option), m_fltSeparation).toSize();
}
