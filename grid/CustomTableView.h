#pragma once

// The grid's table view, its model over the dataset's rows and its cell delegate. The model asks the
// grid controller for every value (nothing is copied per row at load); the delegate draws the grey
// marks and hands typed text to the controller; the selection only moves when the controller allows.

#include "grid/SQLDataset.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

class SQLDatasetView;

// One grid column made for a field (shown or not).
struct CustomTableColumn
{
    enum class Cell { Text, Image, TextAndButton, Combo };
    QString identifier; // the field's composed name
    DatasetFieldRef field;
    QString title;
    int order = 0; // 1-based header order, counting fields that are not drawn
    int width = 100;
    int sortType = 0; // 0 none, 1 ascending, 2 descending
    Cell cell = Cell::Text;
    bool numberFormatter = false;
    bool fileFormatter = false;
    bool shown = true;
};

// What a cell shows: the value and the mark drawn instead of it (0: the value itself).
struct CellValue
{
    QVariant value;
    int valueType = 0; // 1 [Null], 2 [BLOB], 3 [RAW], 4 [TEXT], 5 [CLOB], 6 [LONG]
};
QString CellMarkText(int valueType);

class SQLDatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { ValueTypeRole = Qt::UserRole + 1 };
    explicit SQLDatasetTableModel(SQLDatasetView *grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Columns and rows changed wholesale (a new dataset or a redraw) or rows were appended by a load.
    void reloadData();
    void rowsAppended(int rowCount);
    const CustomTableColumn *columnAt(int column) const;

private:
    SQLDatasetView *m_grid;
    int m_rows = 0;
};

class CustomTableCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CustomTableCell(SQLDatasetView *grid, QObject *parent = nullptr);
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    SQLDatasetView *m_grid;
};

class CustomTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CustomTableView(SQLDatasetView *grid, QWidget *parent = nullptr);

    // The selected columns in column order, else the column of the edited cell; empty when neither.
    QList<int> getSelectedTableColumns() const;
    int editedColumn() const { return state() == EditingState ? currentIndex().column() : -1; }
    void abortEditing();
    // Stores what the open cell editor holds and closes it.
    void commitEditing();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // A click on another row while a row is edited saves it first; the click takes effect afterwards.
    void mousePressEvent(QMouseEvent *event) override;

private:
    SQLDatasetView *m_grid;
};
