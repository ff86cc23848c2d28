/*
 * Draws a small button at the right end of the cells m_hasButton accepts and reports a click on it
 * through valueButtonClicked(). paint() and editorEvent() both take the button's place from
 * buttonRect(), so the area that reacts is the one drawn. m_pressed carries the pressed cell from
 * the press to the release and to painting.
 */
#include "tools/ServerMonitorValueCell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

ServerMonitorValueCell::ServerMonitorValueCell(std::function<bool(const QModelIndex &)> hasButton,
                                               QObject *parent)
    : QStyledItemDelegate(parent), m_hasButton(std::move(hasButton))
{
}

QRect ServerMonitorValueCell::buttonRect(const QRect &cell)
{
    // A cell 22 high gets a button of 20 with one point free above and below. The minimum of 8
    // applies to cells lower than 10; in a cell 6 high the button reaches one point past each
    // edge.
    const int side = std::max(cell.height() - 2, 8);
    return {cell.right() - side, cell.top() + (cell.height() - side) / 2, side, side};
}

void ServerMonitorValueCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    if (!m_hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect button = buttonRect(option.rect);
    QStyleOptionViewItem text = option;
    // The base delegate lays the text out in the narrowed cell, so a long value ends before the
    // button.
    text.rect.setRight(button.left() - 2);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton look;
    look.rect = button;
    look.text = QStringLiteral("\u2026");
    look.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (m_pressed == index)
        look.state |= QStyle::State_Sunken;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &look, painter, option.widget);
}

bool ServerMonitorValueCell::editorEvent(QEvent *event, QAbstractItemModel *model,
                                         const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto type = event->type();
    // A double click must pass this test: Qt sends it in place of the second press, and without it
    // the second of two quick clicks would be lost.
    if (!m_hasButton(index) || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
                                type != QEvent::MouseButtonDblClick))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const bool onButton =
        mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint());
    if (type == QEvent::MouseButtonRelease) {
        // Worked out before m_pressed is cleared on the next line. Pressing one cell's button and
        // releasing over another's is no click. A model reset in between makes the persistent
        // index invalid, so that is no click either.
        const bool clicked = onButton && m_pressed == index;
        m_pressed = QPersistentModelIndex();
        if (clicked)
            emit valueButtonClicked(index);
        return clicked;
    }
    if (!onButton)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    m_pressed = index;
    // Reports the press as handled, so the base delegate does not see it.
    return true;
}
