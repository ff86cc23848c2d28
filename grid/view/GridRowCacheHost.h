#pragma once

// What the row cache (view/GridRowCache.h) asks of its grid; the grid (SQLDatasetView) implements it.

#include <cstdint>
#include <memory>

class CustomTableView;
class SQLDataset;
class SQLDatasetTableModel;

class GridRowCacheHost
{
public:
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    // The encoding the grid reads the dataset's bytes in, and 1 while primitive values are edited.
    virtual uint64_t encoding() const = 0;
    virtual int editMode() const = 0;
    virtual CustomTableView *dbgrid() const = 0;
    virtual SQLDatasetTableModel *tableModel() const = 0;
    virtual int state() const = 0;
    virtual void beep() const = 0;
    // The edited or new row is saved before the selection moves; the save may still run after.
    virtual void Post() = 0;
    virtual bool isThreadRunning() const = 0;
    // All rows go: the dataset is retired, and which large values were read whole is forgotten.
    virtual void retireDataset() = 0;
    virtual void forgetFetchedValues() = 0;
    // The form's record buttons.
    virtual void setRecordButtonsEnabled(bool first, bool previous, bool next, bool last) = 0;

protected:
    ~GridRowCacheHost() = default;
};
