#pragma once

// The Oracle grid: the generic one with the hidden ROWID column, shown on request.

#include "grid/SQLDatasetView.h"

class SQLDatasetView_oracle : public SQLDatasetView
{
    Q_OBJECT
public:
    using SQLDatasetView::SQLDatasetView;
    void ShowHideRowID();
    void DrawDBGrid() override;
    bool isShowRowID() const { return m_showRowID; }
    bool shouldDrawField(const SQLDatasetField &field) const override;
    // The table data window whose ROWID menu item follows the dataset.
    void setTableView(GridCallbackView *window) { m_tableview = window; }

protected:
    void initializeFetchedBlobValue() override;

private:
    bool m_showRowID = false;
    GridCallbackView *m_tableview = nullptr;
};
