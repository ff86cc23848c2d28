#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridRules.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "platform/Alert.h"
#include "platform/Localized.h"

#include "access/SQLConnection.h"

#include <QMessageBox>
#include <QWidget>

void SQLDatasetView::BeforeOpenQuery()
{
    UpdateState(kGridBusy);
    setProcessing(true);
    if (m_dataset && m_dataset->connection())
        m_encoding = m_dataset->connection()->encoding();
    if (m_outlets.dbgrid) {
        m_outlets.dbgrid->abortEditing();
        m_outlets.dbgrid->clearSelection();
    }
    NotifyEditorToEndEditing(); // the pane's row goes with the old rows
    if (m_dataset)
        m_dataset->removeAllFields();
    m_allTableColumns.clear();
    m_shownColumns.clear();
    m_rows.removeAllRows();
    m_arriving.reset();
    // Their rows are gone from the grid; a save's own reload reads the same rows again.
    if (m_saver.state().columnAfterReload < 0)
        m_saver.state().sentUncommitted.clear();
    setProcessing(false);
    setStatusString(LocalizedStatusText({QStringLiteral("recordsfetched"), {0}}));
    setProcessing(true);
    if (m_outlets.model)
        m_outlets.model->reloadData();
    m_pager.RefreshPageTextField();
    m_dataSource.rearmFirstEditWarning();
}

void SQLDatasetView::rowsDidArrive(SQLDataset *dataset)
{
    if (m_outlets.model && dataset == m_dataset.get())
        m_arriving.arrived();
}

void SQLDatasetView::showArrivedRows()
{
    if (m_outlets.model && m_dataset)
        m_outlets.model->rowsAppended(static_cast<int>(std::min<int64_t>(numberOfRows(), INT_MAX)));
}

void SQLDatasetView::AfterOpenQuery(bool endProcessing)
{
    // A form drawn while the rows came selected its first row; the model's reset must not drop it, or
    // what is typed into the form would belong to no row. A form drawn before any row came (a reload)
    // shows the first row as well.
    int64_t formRow = m_isGridView ? -1 : selectedRow();
    if (!m_isGridView && formRow < 0 && numberOfRows() > 0)
        formRow = 0;
    m_arriving.reset();
    if (m_outlets.model)
        m_outlets.model->reloadData();
    if (formRow >= 0 && formRow < numberOfRows() && m_outlets.dbgrid && m_outlets.model)
        m_outlets.dbgrid->selectionModel()->setCurrentIndex(
            m_outlets.model->index(static_cast<int>(formRow), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    UpdateState(kGridBrowse);
    NotifyEditorToEndEditing(); // the rows are new
    ResetFields();
    m_rows.kept().storedRow.clear();
    m_rows.kept().setRowIndex = -1;
    m_pager.RefreshPageTextField();
    if (endProcessing)
        setProcessing(false);
    // New rows: a shown find bar searches them again.
    if (m_finder.searchBarController() && m_finder.searchBarController()->isShown() &&
        m_finder.searchBarController()->FindDataFlag()) {
        m_finder.searchBarController()->ParentFind(0);
        m_finder.searchBarController()->updateFindNumber(findNumber(true));
    }
    if (QWidget *window = callbackViewWindow())
        window->update();
    if (m_pickers.state().applyFilterType == 1 && m_filterManager) {
        m_pickers.state().applyFilterType = 0;
        m_filterManager->reapplyFilter();
    }
    m_saver.reloadEnded();
}

void SQLDatasetView::Refresh()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    m_dataSource.getDefaultColumnWidth();
    if (m_sqlExecuter)
        m_sqlExecuter->OpenQueryThread();
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->setFocus();
}

void SQLDatasetView::showSaveError(const QString &message)
{
    if (m_callbackView && m_callbackView->showsQueryErrors())
        m_callbackView->showQueryError(message);
    else
        showQueryError(message);
}

void SQLDatasetView::showQueryError(const QString &message)
{
    QWidget *window = callbackViewWindow();
    if (!window)
        return;
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), QString(), message,
                         QMessageBox::NoButton, window);
    box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->open();
}
