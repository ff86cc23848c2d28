#pragma once

// The value pickers of a grid's cells: the open one, the foreign-key pickers, and the server's
// directory objects the server-file picker offers (asked once per grid).

#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;
class RecordValueSelectionController;

struct GridPickerState
{
    bool controlWindowOpened = false;
    // 1 while a filter re-apply waits for the running load to end.
    int applyFilterType = 0;
    std::vector<std::unique_ptr<RecordValueSelectionController>> foreignKeyPickers;
    bool directoryOptionsFetched = false;
    bool directoriesLoading = false; // the read before the first file picker is on its way
    QStringList directoryOptions;
    QPointer<QWidget> openPicker;
    // The cell whose editor was open when the foreign-key picker opened (-1: none): the picker's
    // window takes the keyboard and so closes that editor; a choice opens it again.
    int foreignKeyEditedRow = -1;
    int foreignKeyEditedColumn = -1;
};
