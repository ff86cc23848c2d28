#pragma once

// What the export writers (view/GridExportWriters.h) read of a grid; the grid (SQLDatasetView)
// implements it.

#include <cstdint>
#include <memory>

class SQLDataset;

class GridExportHost
{
public:
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    // The encoding the grid reads the dataset's bytes in.
    virtual uint64_t encoding() const = 0;
    virtual int64_t numberOfRows() const = 0;
    // Each call writes the batch the grid holds now: the rows kept from the last one are dropped.
    virtual void removeRowCacheForRow(int64_t row, bool allRowsAfter, bool clearEditingCache) = 0;

protected:
    ~GridExportHost() = default;
};
