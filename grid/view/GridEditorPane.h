#pragma once

// The grid's side of the cell value pane (owned by the window that made it; kinds 0 image, 1 text,
// 2 hex): which cell the pane shows, and what it hears of the grid: an edit typed or set in the grid
// or the form, the focus on a cell (value, field, column, row and the range to select), the edited
// cell left, an edit abandoned. Without a pane nothing happens.

#include "grid/SQLDataset.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

class QWidget;
class SQLDatasetView;
class TaskGeneration;
struct CustomTableColumn;

class GridEditorPane
{
public:
    explicit GridEditorPane(SQLDatasetView &view) : m_view(view) {}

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

    SQLDatasetView &m_view;
    std::shared_ptr<TaskGeneration> m_wholeValueRuns;
};
