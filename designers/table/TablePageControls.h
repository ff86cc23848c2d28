#pragma once

// What the table designer's setting pages do alike with their controls: the parallel check box
// and its degree, and an editable list refilled under the text typed in it.

#include <QStringList>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The degree the parallel check box and its text give: 0 off, -1 on without a degree, else the
// text's leading integer.
int64_t ParallelDegreeOf(const QCheckBox *box, const QLineEdit *text);
// The controls for a degree as loaded, where 1 is no parallelism.
void ShowParallelDegree(QCheckBox *box, QLineEdit *text, int64_t degree);
// Replaces the items of an editable combo box, keeping its text.
void RefillKeepingText(QComboBox *combo, const QStringList &items);
// The beep of a refused edit or command, counted so that a refusal can be told from nothing.
void RefusedBeep();
int RefusedBeepCount();

// A grid's text cell that reports each change typed, before the edit is committed.
class TypedTextCell : public QStyledItemDelegate
{
public:
    TypedTextCell(std::function<void()> typed, QObject *parent)
        : QStyledItemDelegate(parent), m_typed(std::move(typed))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    std::function<void()> m_typed;
};
