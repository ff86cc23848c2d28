// The grid's paging commands, answered by its pager (view/GridPager.h).
#include "grid/SQLDatasetView.h"

void SQLDatasetView::setPage(int64_t page)
{
    m_pager.setPage(page);
}

void SQLDatasetView::setRpp(int64_t rpp)
{
    m_pager.setRpp(rpp);
}

int64_t SQLDatasetView::GetPageCount()
{
    return m_pager.GetPageCount();
}

int64_t SQLDatasetView::GetPageCountUsingConnection(SQLConnection *connection)
{
    return m_pager.GetPageCountUsingConnection(connection);
}

QString SQLDatasetView::pageCountStatement() const
{
    return m_pager.pageCountStatement();
}

void SQLDatasetView::FirstPage()
{
    m_pager.FirstPage();
}

void SQLDatasetView::PreviousPage()
{
    m_pager.PreviousPage();
}

void SQLDatasetView::NextPage()
{
    m_pager.NextPage();
}

void SQLDatasetView::LastPage()
{
    m_pager.LastPage();
}

void SQLDatasetView::LimitRecordButton()
{
    m_pager.LimitRecordButton();
}

void SQLDatasetView::UpdateValuesOfLimitRecordsUI()
{
    m_pager.UpdateValuesOfLimitRecordsUI();
}

void SQLDatasetView::RefreshPageTextField()
{
    m_pager.RefreshPageTextField();
}

void SQLDatasetView::jumpToPage(int64_t page)
{
    m_pager.jumpToPage(page);
}

void SQLDatasetView::OnLimitRecordChange(QObject *sender)
{
    m_pager.OnLimitRecordChange(sender);
}
