/*
 * Edits a grid cell with a combo box whose titles are asked for as the editor opens, and writes
 * the chosen or typed text back.
 */
#include "designers/source/ChoiceDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>

ChoiceDelegate::ChoiceDelegate(Choices choices, bool editable, QObject *parent)
    : QStyledItemDelegate(parent), m_choices(std::move(choices)), m_editable(editable)
{
}

QWidget *ChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &index) const
{
    auto *box = new QComboBox(parent);
    box->setEditable(m_editable);
    if (m_choices)
        box->addItems(m_choices(index));
    box->setMaxVisibleItems(10);
    // The list shows whole names, however narrow the cell.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) +
                                 box->view()->verticalScrollBar()->sizeHint().width());
    return box;
}

// A text missing from the choices is kept in an editable box. In a fixed list findText gives -1,
// which is raised to 0: the first choice is shown, and a commit then writes that choice to the
// cell.
void ChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (m_editable)
        box->setCurrentText(text);
    else
        box->setCurrentIndex(std::max(0, int(box->findText(text))));
}

void ChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
}
