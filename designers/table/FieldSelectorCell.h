#pragma once

// The field selector cell of the table designer's grids: the field list as text with a "…"
// button at its right edge that opens the field-selection sheet under the cell. The text is never
// edited in place; the sheet writes it back through the grid's model.

#include "designers/table/FieldSelectionPgOptions.h"
#include "designers/table/FieldSelectionRules.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

class FieldSelectionController;
class QAbstractItemView;
class TAdmObject;

class FieldSelectorCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // What the cell asks its page about a row.
    struct Rows
    {
        std::function<std::shared_ptr<TAdmObject>(int row)> objectDef;
        std::function<bool(int row)> hasButton;     // no: a read-only text (the dummy cell)
        std::function<bool(int row)> buttonEnabled; // a trigger's button only fires on UPDATE
        std::function<FieldSelectionContext(int row)> context;
        std::function<QStringList()> source;
        std::function<QStringList(int row)> referenceFields;
        std::function<QString()> tableToRefer;
        // PostgreSQL's schemas, collations, operators and operator classes (PgListsForTable).
        std::function<FieldSelectionPgLists()> pgLists;
        // Tells the designer a sheet opened or closed over its grids.
        std::function<void(bool open)> windowOpened;
    };
    FieldSelectorCell(QAbstractItemView *grid, int cellType, Rows rows);
    ~FieldSelectorCell() override;

    QAbstractItemView *parentView() const { return m_parentView; }
    int fscType() const { return m_fscType; }
    FieldSelectionController *pane() const { return m_pane; }
    // YES opens the sheet with a control per row (a PostgreSQL index column only).
    bool useViewBase() const { return _useViewBase; }
    void setUseViewBase(bool use) { _useViewBase = use; }
    // Opens the sheet for the row of index (shown again when it is open).
    void doSelectFields(const QModelIndex &index);
    // The sheet's text for the row it was opened at, as a value typed into the grid.
    void setCustomValue(const QString &text);
    void removePane();
    // The button's rectangle in a cell's rectangle.
    QRect buttonRect(const QRect &cell) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QPointer<QAbstractItemView> m_parentView;
    int m_fscType;
    Rows m_rows;
    QPointer<FieldSelectionController> m_pane;
    QPersistentModelIndex m_target;
    bool _useViewBase = false;
};
