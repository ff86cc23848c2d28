#pragma once

// What the table designer's setting pages do alike with their controls: the parallel check box
// and its degree, and an editable list refilled under the text typed in it.

#include <QSplitter>
#include <QStringList>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QPushButton;
class QWidget;
class QComboBox;
class QLineEdit;

// The degree the parallel check box and its text give: 0 off, -1 on without a degree, else the
// text's leading integer.
int64_t ParallelDegreeOf(const QCheckBox *box, const QLineEdit *text);
// Lets the text take digits only, so that what it shows is the number the statement takes.
void AcceptDigitsOnly(QLineEdit *text);
// The controls for a degree as loaded, where 1 is no parallelism.
void ShowParallelDegree(QCheckBox *box, QLineEdit *text, int64_t degree);
// Replaces the items of an editable combo box, keeping its text.
void RefillKeepingText(QComboBox *combo, const QStringList &items);
// A command button of a page, added to its row of buttons; it is never the default button.
QPushButton *AddPageButton(QWidget *page, QBoxLayout *row, const QString &name, const char *labelKey);
// The beep of a refused edit or command, counted so that a refusal can be told from nothing.
void RefusedBeep();
int RefusedBeepCount();

// The split of a page's grid and its pane: the divider moves no further down than the limit the
// designer gives (0.65 of its page area's height), whatever the split proposes.
class PageSplitter : public QSplitter
{
public:
    explicit PageSplitter(QWidget *parent);
    void setMaxPosition(std::function<int()> maxPosition) { m_maxPosition = std::move(maxPosition); }
    // Moves the divider as a drag does, within the limit.
    void dragDivider(int position) { limitedMove(position); }

private:
    void limitedMove(int position);
    std::function<int()> m_maxPosition;
};

// A grid's text cell that reports each change typed, before the edit is committed.
class TypedTextCell : public QStyledItemDelegate
{
public:
    TypedTextCell(std::function<void()> typed, QObject *parent)
        : QStyledItemDelegate(parent), m_typed([typed = std::move(typed)](const QString &) {
              if (typed)
                  typed();
          })
    {
    }
    // Told the cell's whole text at each change.
    TypedTextCell(std::function<void(const QString &)> typed, QObject *parent)
        : QStyledItemDelegate(parent), m_typed(std::move(typed))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    std::function<void(const QString &)> m_typed;
};

// A combo cell whose items are read when it opens; the value is the item's position (byPosition)
// or its text, editable or chosen from the list.
class ListCell : public QStyledItemDelegate
{
public:
    ListCell(std::function<QStringList()> items, bool editable, bool byPosition, const char *name,
             QObject *parent)
        : QStyledItemDelegate(parent), m_items(std::move(items)), m_editable(editable),
          m_byPosition(byPosition), m_name(name)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    std::function<QStringList()> m_items;
    bool m_editable, m_byPosition;
    const char *m_name;
};
