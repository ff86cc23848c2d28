/*
 * Adapts the generic grid to the two extra columns Oracle selects carry: ROWNUM is hidden, and
 * ROWID is drawn on request. One flag decides ROWID's visibility at each redraw, and each draw
 * also brings the table window's menu item in line with the dataset.
 */
#include "grid/SQLDatasetView_oracle.h"

#include "grid/GridCallbackView.h"
#include "grid/SQLDataset.h"
#include "grid/view/GridCommands.h"

void SQLDatasetView_oracle::ShowHideRowID()
{
    m_showRowID = !m_showRowID;
    RedrawDBGrid();
}

bool SQLDatasetView_oracle::shouldDrawField(const SQLDatasetField &field) const
{
    // The flag alone decides here; the base class is not asked about ROWID.
    if (field.composedName == OracleExtraColumn_ROWID)
        return m_showRowID;
    return field.composedName != OracleExtraColumn_ROWNUM && SQLDatasetView::shouldDrawField(field);
}

void SQLDatasetView_oracle::DrawDBGrid()
{
    SQLDatasetView::DrawDBGrid();
    if (!m_tableview)
        return;
    if (dataset() && dataset()->fieldNamed(OracleExtraColumn_ROWID))
        m_tableview->insertShowHideRowIDItem();
    else
        m_tableview->removeShowHideRowIDItem();
}

// Whether each row's full large value is present: sorted large columns are fetched in full.
void SQLDatasetView_oracle::initializeFetchedBlobValue()
{
    SQLDatasetView::initializeFetchedBlobValue();
    if (!dataset())
        return;
    const int64_t rows = numberOfRows();
    // Tracking is keyed by composedName, while the sort is matched by name().
    for (const DatasetFieldRef &f : dataset()->fieldsInOrder())
        if (f->typeIsBLOB() || f->typeIsOracleCLOB())
            largeValues().trackFetchedValues(f->composedName, rows,
                                             GridCommands::isSortField(*this, f->name()));
}
