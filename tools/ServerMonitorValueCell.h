#pragma once

// A parameter's value cell on the monitor's variables page: the value, and at the cell's right end a
// small button that asks for a new value. A click on the button is told; the rest of the cell selects
// as any other.

#include <QModelIndex>
#include <QStyledItemDelegate>
#include <functional>

class ServerMonitorValueCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // hasButton answers which cells carry the button.
    ServerMonitorValueCell(std::function<bool(const QModelIndex &)> hasButton, QObject *parent = nullptr);

    // Where the button of a cell drawn in cell stands.
    static QRect buttonRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void valueButtonClicked(const QModelIndex &index);

private:
    std::function<bool(const QModelIndex &)> m_hasButton;
    QPersistentModelIndex m_pressed; // the cell whose button the mouse went down on
};
