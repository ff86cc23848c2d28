#pragma once

// The grid's table view, its model over the dataset's rows and its cell delegate. The model asks the
// grid controller for every value (nothing is copied per row at load); the delegate draws the grey
// marks and hands typed text to the controller; the selection only moves when the controller allows.

#include "grid/CellMarks.h"
#include "grid/DatasetFieldRef.h"
#include "grid/RecordClipboard.h"

#include "ui/controls/TableCells.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class FormatContext;
class NonFlattenPath;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMimeData;
class SQLDatasetView;

// The position just after the first / last "\n" of a text; -1 when it has none.
qsizetype FirstNewLineCharacterOfString(const QString &text);
qsizetype LastNewLineCharacterOfString(const QString &text);

// Draws an image cell: a pending change on grey 0.4, NULL as "[Null]", else the picture the bytes
// make, shrunk to fit and centred.
void DrawCustomTableImageCell(QPainter *painter, const QRect &rect, const QByteArray &bytes,
                              const CellLook &look, const QFont &font);

// One grid column made for a field (shown or not).
struct CustomTableColumn : CustomTableColumnMarks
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
// A cell paints at most this many characters of a text; a longer one shows its beginning and its
// size, and the whole value stays the cell's (editing, the viewers, copying).
constexpr qsizetype kCellTextShownLength = 1000;
// wholeLength: the length of the whole value when text is only its beginning.
QString BoundedCellText(const QString &text, qsizetype wholeLength = -1);

class SQLDatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles { ValueTypeRole = Qt::UserRole + 1, BatchUpdateRole };
    explicit SQLDatasetTableModel(SQLDatasetView *grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Columns and rows changed wholesale (a new dataset or a redraw) or rows were appended by a load.
    void reloadData();
    // The values changed in place: the current cell and the selection stay.
    void refreshValues();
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
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // A foreign-key, server-file or date and time column's cell in the one selected row carries the
    // picker's "…" button.
    bool showsPickerButton(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    bool opensFilePicker(const QModelIndex &index) const;
    bool opensDatetimePicker(const QModelIndex &index) const;
    int pickerButtonWidth() const { return m_buttonCell.buttonWidth(); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // Return in the grid's cell editor: the cell ends at once, then the grid takes the key as its own.
    bool endEditThenGridKey(QLineEdit *line, const QKeyEvent *key) const;

    SQLDatasetView *m_grid;
    TextFieldAndButtonCell m_buttonCell; // the button's size
};

class RowSelectionAuxController;

// The grid's table view: find marks kept in its columns, editing started by a single click on the one
// selected row (unless the preferences ask for a double click), and the row header kept in step.
// Works over the grid controller's model, or, without a controller, over any model.
class CustomTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CustomTableView(SQLDatasetView *grid, QWidget *parent = nullptr);
    using QTableView::edit;

    SQLDatasetView *gridController() const { return m_grid; }
    // The selected columns in column order, else the column of the edited cell; empty when neither.
    QList<int> getSelectedTableColumns() const;
    // The fully selected columns in column order.
    QList<int> selectedTableColumns() const;
    // Rows with a selected cell, ascending.
    QList<int> selectedRowIndexes() const;
    // The one row holding every selected cell; -1 with no selection or cells of several rows.
    int onlySelectedRow() const;
    int editedColumn() const { return state() == EditingState ? currentIndex().column() : -1; }
    // The cell whose editor closed last (a click on a picker's button or a menu closes it first).
    QModelIndex lastClosedEditor() const { return m_lastClosedEditor; }
    void abortEditing();
    // Stores what the open cell editor holds and closes it.
    void commitEditing();

    // The marks of a column (the grid's column record, or one the view keeps).
    CustomTableColumnMarks *columnMarks(int column);
    // Find marks; out-of-range indexes throw std::invalid_argument.
    void highlightRange(const CellRange &range, int column, int row);
    void unhighlightLastRange();
    void highlightCellAtColumn(int column, int row);
    void unhighlightAllCells();
    int lastHighlightRow() const { return m_lastHighlightedRow; }
    int lastHighlightColumn() const { return m_lastHighlightedColumn; }
    CellRange lastHighlightRange() const { return m_lastHighlightRange; }

    bool isTriggerEditingBySingleClick() const { return m_triggerEditingBySingleClick; }
    void setTriggerEditingBySingleClick(bool on);
    int preEditedRow() const { return m_preEditedRow; }
    int preEditedCol() const { return m_preEditedCol; }
    // The row the row header marks as edited: a single-click edit's row from its first text change.
    int editingRow() const { return m_editingRow; }
    void setRowSelectionAuxController(RowSelectionAuxController *controller) { m_rowHeader = controller; }
    RowSelectionAuxController *rowSelectionAuxController() const { return m_rowHeader; }
    // The height of every row, passed on to the row header so that its marks stay beside their rows.
    void setRowHeight(int height);

    // The header drawn highlighted: the column being edited, or the one a title search matched; -1 none.
    int highlightedTableColumn() const { return m_highlightedColumn; }
    void setHighlightedTableColumn(int column);
    void HighlightHeaderCell();
    void UnhighlightHeaderCell();

    // Context menus: the delegate's menu for the selected row when it gives one, else the table's
    // menu for the clicked cell (an invalid index from the row header). The caller owns the menu.
    using MenuForRow = std::function<QMenu *(CustomTableView *view, int row)>;
    using TableMenu = std::function<QMenu *(const QModelIndex &clicked)>;
    void setMenuForRow(MenuForRow delegate) { m_menuForRow = std::move(delegate); }
    void setTableMenu(TableMenu menu) { m_tableMenu = std::move(menu); }
    QMenu *menuForEvent(const QModelIndex &clicked);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // A click on another row while a row is edited saves it first; the click takes effect afterwards.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // The picker buttons follow the selected row: both rows are drawn again.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

    // Opens the editor of a cell, its text selected or the caret at its end.
    void editCell(const QModelIndex &index, bool selectText);

    SQLDatasetView *m_grid;

private:
    void redisplayCell(int column, int row);
    void setEditingRow(int row);
    void checkHighlightIndexes(int column, int row, const char *reason) const;

    QList<CustomTableColumnMarks> m_ownMarks;
    RowSelectionAuxController *m_rowHeader = nullptr; // holds the view: outlives it
    QPersistentModelIndex m_lastClosedEditor;
    int m_preEditedRow = -1;
    int m_editingRow = -1;
    int m_preEditedCol = -1;
    int m_lastHighlightedRow = -1;
    int m_lastHighlightedColumn = -1;
    CellRange m_lastHighlightRange;
    QModelIndex pickerButtonAt(const QPoint &point) const;
    QPersistentModelIndex m_pressedPickerButton;
    int m_pressedRow = -1;
    int m_pressedColumn = -1;
    bool m_triggerEditingBySingleClick = true;
    int m_highlightedColumn = -1;
    MenuForRow m_menuForRow;
    TableMenu m_tableMenu;
};

// The private clipboard type of copied records (grid/RecordClipboard.h gives its form).
extern const QString ColorTableViewCopyType;

// The statement that turns one row into another in the table (rows are column name to value; an
// empty map is no row): INSERT, UPDATE or DELETE; empty for none to none. The grid's hidden columns
// never take part.
QString GetQueryToChangeRow(const QVariantMap &from, const QVariantMap &to, const NonFlattenPath &table,
                            const QString &whereOfFrom, const FormatContext *connection);

// The field limit typed with the digit keys: -1 none. Answers the new limit; *beep when it overflowed.
qint64 FieldLimitAfterDigit(qint64 limit, int digit, bool *beep);

// The grid's row stripes in a view's viewport, row for row with the view's rows (the grid's own rows
// and the row header beside them).
void PaintRowStripes(QTableView *view, int style, const QRect &clip);

// The data grid's table view: striped rows, vertical lines only, the keys that save, cancel and
// delete rows, the field limit, copy, cut and paste of whole records.
class ColorTableView : public CustomTableView
{
    Q_OBJECT
public:
    explicit ColorTableView(SQLDatasetView *grid, QWidget *parent = nullptr);

    // Row colours: 1 the three-row style, other values the two-row style.
    static QColor RowBackgroundColor(int style, int row);
    int gridBgStyle() const { return m_iGridBgStyle; }
    void setGridBgStyle(int style) { m_iGridBgStyle = style; }
    bool isReadOnly() const { return m_isReadOnly; }
    void setReadOnly(bool readOnly) { m_isReadOnly = readOnly; }
    qint64 fieldLimit() const { return m_iLimitNumFields; }
    void resetFieldLimit() { m_iLimitNumFields = -1; }

    QList<int> recordRowEnumerator() const;
    QList<int> recordTableColumnEnumerator() const;
    QString recordValues() const;
    QByteArray recordData() const;

public slots:
    // Slots: the window's Edit menu (and its shortcuts) calls them on the focused grid by name.
    void copy();
    void cut();
    void paste();

public:
    // Records as pending changes of the grid (see ColorTableView+Paste.cpp).
    void setRecordValues(const QString &text);
    void setRecordData(const QByteArray &data);
    void pasteRecords(const QList<QVariantList> &records, bool fromRecordData);

    void reloadData();

    using CustomTableView::edit;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void cancelAndDeselect();
    void pasteFromClipboard(const QMimeData *mime);
    void setStatusText(const QString &text);

    qint64 m_iLimitNumFields = -1;
    int m_iGridBgStyle = 0;
    int m_idxLastEditedColumn = 0;
    bool m_isReadOnly = false;
};

// The header of a grid: a small sort pull-down at the right end of the unsorted column under the
// mouse; its menu sorts ascending, descending or removes the sorting, while the grid is browsing.
class CustomTableHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit CustomTableHeaderView(SQLDatasetView *grid, QWidget *parent = nullptr);

    static constexpr int kSortButtonWidth = 12;
    static constexpr int kSortButtonInset = 15;
    // The pull-down of a section in viewport coordinates: header x + width − 15, 12 wide.
    QRect sortFrame(int logicalIndex) const;
    int hoveredSection() const { return m_hovered; }
    bool showsSortFor(int logicalIndex) const;
    QMenu *sortMenu() const { return m_menu; }
    int sortMenuSection() const { return m_menuSection; }
    // The chosen item: 1 ascending, 2 descending, 3 remove.
    void sortCol(int item);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    bool isSorted(int logicalIndex) const;

    SQLDatasetView *m_grid;
    QMenu *m_menu = nullptr;
    int m_hovered = -1;
    int m_menuSection = -1;
};
