#pragma once

// A grid cell edited with a pop-up of choices, or with a combo box that also takes a typed text;
// the choices may differ from row to row and are asked for each time the cell is edited.

#include <QStyledItemDelegate>
#include <functional>

class ChoiceDelegate : public QStyledItemDelegate
{
public:
    using Choices = std::function<QStringList(const QModelIndex &index)>;
    ChoiceDelegate(Choices choices, bool editable, QObject *parent);
    void setChoices(Choices choices) { m_choices = std::move(choices); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    Choices m_choices;
    bool m_editable;
};
