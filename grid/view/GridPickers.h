#pragma once

// The value pickers of one grid's cells and form controls: the date and time picker, the set member
// picker, the server-file picker and the foreign-key pickers. A picker opens over its cell (grid) or
// control (form), edits the selected row and puts the grid in its edit state; one picker is open at
// a time. Main thread only.

#include "grid/view/GridPickerState.h"
#include "platform/Task.h"

#include <QRect>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>

class DatetimePicker;
class FileObject;
class FileSelection;
class QDateTime;
class QWidget;
class RecordValueSelectionController;
class SQLDatasetView;

class GridPickers
{
public:
    explicit GridPickers(SQLDatasetView &view);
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

    SQLDatasetView &m_view;
    GridPickerState m_state;
    TaskGeneration m_directoryRuns;
};
