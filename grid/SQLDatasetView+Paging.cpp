// The grid's paging commands, answered by its pager (view/GridPager.h).
#include "grid/SQLDatasetView.h"

void SQLDatasetViewPaging::setPage(int64_t page)
{
    m_view.m_pager.setPage(page);
}

void SQLDatasetViewPaging::setRpp(int64_t rpp)
{
    m_view.m_pager.setRpp(rpp);
}

int64_t SQLDatasetViewPaging::GetPageCount()
{
    return m_view.m_pager.GetPageCount();
}

int64_t SQLDatasetViewPaging::GetPageCountUsingConnection(SQLConnection *connection)
{
    return m_view.m_pager.GetPageCountUsingConnection(connection);
}

QString SQLDatasetViewPaging::pageCountStatement() const
{
    return m_view.m_pager.pageCountStatement();
}

void SQLDatasetViewPaging::FirstPage()
{
    m_view.m_pager.FirstPage();
}

void SQLDatasetViewPaging::PreviousPage()
{
    m_view.m_pager.PreviousPage();
}

void SQLDatasetViewPaging::NextPage()
{
    m_view.m_pager.NextPage();
}

void SQLDatasetViewPaging::LastPage()
{
    m_view.m_pager.LastPage();
}

void SQLDatasetViewPaging::LimitRecordButton()
{
    m_view.m_pager.LimitRecordButton();
}

void SQLDatasetViewPaging::UpdateValuesOfLimitRecordsUI()
{
    m_view.m_pager.UpdateValuesOfLimitRecordsUI();
}

void SQLDatasetViewPaging::RefreshPageTextField()
{
    m_view.m_pager.RefreshPageTextField();
}

void SQLDatasetViewPaging::jumpToPage(int64_t page)
{
    m_view.m_pager.jumpToPage(page);
}

void SQLDatasetViewPaging::OnLimitRecordChange(QObject *sender)
{
    m_view.m_pager.OnLimitRecordChange(sender);
}
