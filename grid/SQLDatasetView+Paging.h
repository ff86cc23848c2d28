#pragma once

// The grid's paging commands and the limit-records controls, over its pager (view/GridPager.h).
// SQLDatasetView derives from it.

#include "grid/GridTypes.h"

#include <QString>
#include <cstdint>

class QObject;
class SQLConnection;
class SQLDatasetView;

class SQLDatasetViewPaging
{
public:
    explicit SQLDatasetViewPaging(SQLDatasetView &view) : m_view(view) {}

    void setPage(int64_t page);
    void setRpp(int64_t rpp);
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

private:
    SQLDatasetView &m_view;
};
