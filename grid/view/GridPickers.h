#pragma once

// The value pickers of one grid's cells and form controls: the date and time picker, the set member
// picker, the server-file picker and the foreign-key pickers. A picker opens over its cell (grid) or
// control (form), edits the selected row and puts the grid in its edit state; one picker is open at
// a time. It sees its grid through GridPickerHost only. Main thread only.

#include "grid/view/GridPickerState.h"
#include "platform/Task.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class CustomTableView;
class DatetimePicker;
class Editor;
class FileObject;
class FileSelection;
class GridCallbackView;
class QDateTime;
class QObject;
class QWidget;
class RecordValueSelectionController;
class SQLDataset;
class SQLDatasetTableModel;
class SQLDatasetView;
class SQLExecuter;
struct CustomTableColumn;

// What the pickers ask of their grid; the grid (SQLDatasetView) implements it.
class GridPickerHost
{
public:
    // The grid the picker windows edit and call back, and the context of the directory read.
    virtual SQLDatasetView *pickerGrid() = 0;
    virtual QObject *gridObject() = 0;
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    // Kept alive, with the dataset, while the directory read runs.
    virtual const std::shared_ptr<SQLExecuter> &sqlExecuter() const = 0;
    virtual GridCallbackView *callbackView() const = 0;
    virtual int resultViewType() const = 0;
    virtual bool isOracle() const = 0;
    virtual bool isGridView() const = 0;
    virtual int state() const = 0;
    virtual void UpdateState(int state) = 0;
    virtual void setProcessing(bool busy) = 0;
    virtual void showQueryError(const QString &message) = 0;
    // The grid, its columns and rows, and the form's controls (one a shown column).
    virtual CustomTableView *dbgrid() const = 0;
    virtual SQLDatasetTableModel *tableModel() const = 0;
    virtual const QList<CustomTableColumn> &allTableColumns() const = 0;
    virtual const QList<int> &shownColumns() const = 0;
    virtual CustomTableColumn *tableColumnAt(int shownColumn) = 0;
    virtual const QList<QWidget *> &formControls() const = 0;
    virtual int64_t numberOfRows() const = 0;
    virtual int64_t selectedRow() const = 0;
    virtual QVariantMap getRowAtIndex(int64_t row) = 0;
    // Writing a picked value into a row, and showing it in the form and the value pane.
    virtual void setObjectValue(const QVariant &value, int shownColumn, int64_t row) = 0;
    virtual void putIntoCurrentRow(const QString &identifier, const QVariant &value, int64_t row) = 0;
    virtual void updateForm() = 0;
    virtual Editor *editor() const = 0;
    virtual void NotifyEditorToChangeWithData(const QVariant &value) = 0;

protected:
    ~GridPickerHost() = default;
};

class GridPickers
{
public:
    explicit GridPickers(GridPickerHost &view);
    ~GridPickers();

    GridPickerState &state() { return m_state; }
    const GridPickerState &state() const { return m_state; }

    void setDatetime(int shownColumn, int64_t row);
    void datetimePickerSetDatetimeValue(DatetimePicker *picker, const QDateTime &date);
    void datetimePickerWillClose(DatetimePicker *picker);
    // The set member picker of a set column's cell, and what it hands back.
    void setSelection(int shownColumn, int64_t row);
    void setSelectionChose(int shownColumn, int64_t row, const QString &value);
    // Foreign-key value pickers, one per valid key settings dictionary, found by a native column.
    void setForeignKeySettings(const QVariantList &settingsList);
    RecordValueSelectionController *foreignKeyPickerForColumn(const QString &identifier) const;
    void chooseForeignValue(int shownColumn, int64_t row);
    // Tells the grid's owner a picker's changed key settings.
    void foreignKeySettingsChanged(RecordValueSelectionController *picker);
    // Writes picked values (by column identifier) into the selected row.
    void setForeignKeyValues(const QVariantMap &byColumn);
    void setFile(int shownColumn, int64_t row);
    void fileSelectionChose(FileSelection *picker, const FileObject &file);
    void removeFilePane();
    // A form control's button: the picker of its column's kind.
    void formButtonClicked(int shownColumn);
    // The server's directory objects, as read before the first file picker opened.
    const QStringList &directoryOptions() const;
    // Where a picker opens: the form control, else the grid cell, in the coordinates of anchorView.
    QRect pickerCellRect(int shownColumn, int64_t row, QWidget **anchorView) const;

private:
    void selectCell(int shownColumn, int64_t row);
    void pickerDidWrite();
    void openFilePicker(int shownColumn, int64_t row);

    GridPickerHost &m_view;
    GridPickerState m_state;
    TaskGeneration m_directoryRuns;
};
