// The grid's paging commands, answered by its pager (view/GridPager.h).
#include "grid/SQLDatasetView.h"

void SQLDatasetViewPaging::setPage(int64_t page)
{
    m_view.pager().setPage(page);
}

void SQLDatasetViewPaging::setRpp(int64_t rpp)
{
    m_view.pager().setRpp(rpp);
}

int64_t SQLDatasetViewPaging::GetPageCount()
{
    return m_view.pager().GetPageCount();
}

int64_t SQLDatasetViewPaging::GetPageCountUsingConnection(SQLConnection *connection)
{
    return m_view.pager().GetPageCountUsingConnection(connection);
}

QString SQLDatasetViewPaging::pageCountStatement() const
{
    return m_view.pager().pageCountStatement();
}

void SQLDatasetViewPaging::FirstPage()
{
    m_view.pager().FirstPage();
}

void SQLDatasetViewPaging::PreviousPage()
{
    m_view.pager().PreviousPage();
}

void SQLDatasetViewPaging::NextPage()
{
    m_view.pager().NextPage();
}

void SQLDatasetViewPaging::LastPage()
{
    m_view.pager().LastPage();
}

void SQLDatasetViewPaging::LimitRecordButton()
{
    m_view.pager().LimitRecordButton();
}

void SQLDatasetViewPaging::UpdateValuesOfLimitRecordsUI()
{
    m_view.pager().UpdateValuesOfLimitRecordsUI();
}

void SQLDatasetViewPaging::RefreshPageTextField()
{
    m_view.pager().RefreshPageTextField();
}

void SQLDatasetViewPaging::jumpToPage(int64_t page)
{
    m_view.pager().jumpToPage(page);
}

void SQLDatasetViewPaging::OnLimitRecordChange(QObject *sender)
{
    m_view.pager().OnLimitRecordChange(sender);
}
