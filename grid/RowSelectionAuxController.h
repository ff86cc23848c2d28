#pragma once

// The row header: a narrow column beside a grid with one mark per row (the current row, the other
// selected rows, the row being edited, rows with pending changes). Its selection and vertical scroll
// follow the grid's and the other way round; a click puts the keyboard focus back on the grid. It never
// takes the focus itself. Main thread only.

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QTableView>
#include <QWidget>

class QTimer;
class CustomTableView;
class RowSelectionAuxController;
class SQLDatasetView;

// The mark of a row: selected (the grid's current row among several, or the one selected row) "‣",
// the edited one of a single selection "ꀤ", the other selected rows "•"; an unselected row with
// pending changes "+"; otherwise nothing.
QString RowHeaderMark(int row, const QList<int> &selectedRows, int currentRow, const QSet<int> &editingRows,
                      const QSet<int> &pendingRows);
// The rows shown as edited: the row typed into in the table, and the grid's edited row while one of
// its fields is marked edited (-1: none). Both count, also when they differ.
QSet<int> RowHeaderEditingRows(int tableEditingRow, int gridEditingRow, bool fieldEdited);

// The row header table: one column of marks, as many rows as the grid.
class RSAuxTableView : public QTableView
{
    Q_OBJECT
public:
    RSAuxTableView(CustomTableView *dataTable, RowSelectionAuxController *controller, QWidget *parent);
    CustomTableView *dataTableView() const { return m_dataTableView; }
    RowSelectionAuxController *rowSelectionAuxController() const { return m_rsaController; }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    // The grid table's menu (no clicked cell).
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Beside a striped grid the header's rows carry the same stripes.
    void paintEvent(QPaintEvent *event) override;

private:
    CustomTableView *m_dataTableView;
    RowSelectionAuxController *m_rsaController;
};

class RowSelectionAuxController : public QWidget
{
    Q_OBJECT
public:
    // Takes the grid table's place in its parent's layout or splitter and holds it beside the header.
    RowSelectionAuxController(CustomTableView *dataTable, SQLDatasetView *grid);

    static constexpr int kShownWidth = 18;
    static constexpr int kAnimationTickMs = 50;

    RSAuxTableView *rowHeader() const { return m_rsaTable; }
    CustomTableView *dataTable() const { return m_dataTable; }
    int rowHeaderWidth() const { return m_rsaWidth; }
    bool isHiden() const { return m_isHiden; }
    void toggleRowSelectionAux();
    void animatedShowHide();
    bool isAnimating() const;
    void tile();
    // The header's rows follow the grid's row height (CustomTableView::setRowHeight).
    void setRowHeight(int height);
    // The mark of a row now.
    QString markForRow(int row) const;
    void scTablePressed();
    // The grid's answer whether its selection may move.
    bool selectionShouldChange() const;

private:
    void gridSelectionChanged();
    void headerSelectionChanged();

    CustomTableView *m_dataTable;
    SQLDatasetView *m_grid;
    RSAuxTableView *m_rsaTable = nullptr;
    QWidget *m_corner = nullptr;
    QWidget *m_top = nullptr;
    QTimer *m_showHideTimer = nullptr;
    int m_rsaWidth = kShownWidth;
    bool m_isHiden = true;
    // Both sides pass a selection change on once; these stop it coming back.
    bool m_rowSelectionSynLock = false;
    bool m_scrollSynLock = false;
};
