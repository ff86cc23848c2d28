#pragma once

// The paging of one grid's rows: the page and the records per page its executer loads, the page
// count the server gives, moving between pages, and the paging and record-limit bars. It reloads
// and redraws through the grid.

#include "platform/Task.h"

#include <QString>
#include <cstdint>
#include <functional>

class QObject;
class SQLConnection;
class SQLDatasetView;

class GridPager
{
public:
    explicit GridPager(SQLDatasetView &view) : m_view(view) {}

    int64_t page() const { return m_page; }
    int64_t rpp() const { return m_rpp; }
    // The page and its size as the executer keeps them (-1 for none), not told back to it.
    void adoptPaging(int64_t page, int64_t rpp)
    {
        m_page = page;
        m_rpp = rpp;
    }
    void setPage(int64_t page);
    void setRpp(int64_t rpp);
    // Counts on the calling thread.
    int64_t GetPageCount();
    int64_t GetPageCountUsingConnection(SQLConnection *connection);
    QString pageCountStatement() const;
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void jumpToPage(int64_t page);
    void LimitRecordButton();
    void OnLimitRecordChange(QObject *sender);
    void UpdateValuesOfLimitRecordsUI();
    void RefreshPageTextField();
    // The statement built again for the current page and the rows loaded.
    // Answers whether the load started (no error building the SELECT, the server connected).
    bool rebuildAndLoad();
    // A page count is on its way (Next Page, Last Page, the table window's export).
    bool isCounting() const { return m_counting; }
    // The count on the connection's worker, the grid busy meanwhile; then takes it on the main thread.
    // A failed count is told once and then does not run.
    void withPageCount(std::function<void(int64_t)> then);

private:
    bool hasCountableTable(SQLConnection *connection) const;

    SQLDatasetView &m_view;
    int64_t m_page = -1;
    int64_t m_rpp = -1;
    bool m_counting = false;
    TaskGeneration m_countRuns;
};
