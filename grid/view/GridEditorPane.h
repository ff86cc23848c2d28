#pragma once

// The grid's side of the cell value pane (owned by the window that made it; kinds 0 image, 1 text,
// 2 hex): which cell the pane shows, and what it hears of the grid: an edit typed or set in the grid
// or the form, the focus on a cell (value, field, column, row and the range to select), the edited
// cell left, an edit abandoned. Without a pane nothing happens. It sees its grid through
// GridEditorPaneHost only: the pane, the grid's views and current row, and the value reads.

#include "grid/DatasetFieldRef.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class CustomTableView;
class Editor;
class QWidget;
class SQLDatasetTableModel;
class TaskGeneration;
struct CustomTableColumn;

// What the value pane asks of its grid; the grid (SQLDatasetView) implements it.
class GridEditorPaneHost
{
public:
    virtual Editor *editor() const = 0;
    virtual CustomTableView *dbgrid() const = 0;
    virtual SQLDatasetTableModel *tableModel() const = 0;
    virtual bool isGridView() const = 0;
    virtual bool previewBFile() const = 0;
    virtual int64_t selectedRow() const = 0;
    // The record of a shown column; null when out of range.
    virtual CustomTableColumn *tableColumnAt(int shownColumn) = 0;
    virtual QVariantMap getRowAtIndex(int64_t row) = 0;
    // The form control with the focus, and the shown column of a form control (-1 for none).
    virtual QWidget *searchFormControlFromFirstResponder() const = 0;
    virtual int searchTableColumnFromControl(const QWidget *control) const = 0;
    // The whole value read from the server: later, or a server file's contents at once.
    virtual void RetrieveValueFromDBAtRow(int64_t row, const SQLDatasetField &field, bool later) = 0;
    virtual QVariant RetrieveBFLIEValueFromDBAtRow(int64_t row, const SQLDatasetField &field) = 0;

protected:
    ~GridEditorPaneHost() = default;
};

class GridEditorPane
{
public:
    explicit GridEditorPane(GridEditorPaneHost &view) : m_view(view) {}

    void ToggleEditor(int kind);
    int editorState() const;
    void NotifyEditorToChangeWithData(const QVariant &value);
    void NotifyEditorToRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                                       const QString &columnIdentifier, int64_t row, qint64 start,
                                       qint64 length);
    void NotifyEditorToEndEditing();
    void NotifyEditorToCancelEditing();
    // The pane follows the focused form control to the form's new row.
    void refreshEditorAfterRowDidChangeInFormView();
    // The pane shows the cell of the grid's current index, or of a form control.
    void refreshEditorForCurrentCell();
    void refreshEditorForFormControl(QWidget *control);

    // The runs reading whole values for the pane: a newer cell makes an older read's answer stale.
    TaskGeneration &wholeValueRuns();

private:
    // The value the pane shows: a text held only by its beginning is read whole first, and shows once
    // it arrives (the pane stays empty meanwhile, so its beginning is never edited as the value).
    QVariant paneValue(int64_t row, const CustomTableColumn &column);

    GridEditorPaneHost &m_view;

    std::shared_ptr<TaskGeneration> m_wholeValueRuns;
};
