#pragma once

// The listener of a dataset: the grid that shows its rows.

class SQLDataset;

// Who shows a dataset's rows: the dataset owns them and tells its listener, it never draws.
class SQLDatasetListener
{
public:
    virtual ~SQLDatasetListener() = default;
    // The rows or columns were set anew; the listener draws them again.
    virtual void datasetDidChange(SQLDataset &dataset) = 0;
    // A query result's listener has the dataset check which columns can be edited.
    virtual bool validatesFieldsEditable() const = 0;
};
