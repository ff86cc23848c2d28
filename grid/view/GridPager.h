#pragma once

// The paging of one grid's rows: the page and the records per page its executer loads, the page
// count the server gives, moving between pages, and the paging and record-limit bars. It reloads
// and redraws through the grid, which it sees through GridPagerHost only.

#include "platform/Task.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class CustomTableView;
class GridCallbackView;
class MySQLDatasetFilterManager;
class QCheckBox;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
class SQLConnection;
class SQLDataset;
class SQLExecuter;

// What the pager asks of its grid; the grid (SQLDatasetView) implements it.
class GridPagerHost
{
public:
    // The grid as the context of the page count's run; its address is the sender of the status notice.
    virtual QObject *gridObject() = 0;
    virtual const std::shared_ptr<SQLExecuter> &sqlExecuter() const = 0;
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    virtual MySQLDatasetFilterManager *filterManager() const = 0;
    virtual GridCallbackView *callbackView() const = 0;
    virtual QWidget *callbackViewWindow() const = 0;
    virtual bool isTableView() const = 0;
    virtual int state() const = 0;
    virtual void UpdateState(int state) = 0;
    virtual void setProcessing(bool busy) = 0;
    virtual void setStatusString(const QString &text) = 0;
    virtual void showQueryError(const QString &message) = 0;
    virtual void beep() const = 0;
    virtual void Refresh() = 0;
    virtual int64_t numberOfRows() const = 0;
    virtual int64_t selectedRow() const = 0;
    // The grid and its paging and record-limit bars.
    virtual CustomTableView *dbgrid() const = 0;
    virtual QWidget *vwPage() const = 0;
    virtual QWidget *vwLimit() const = 0;
    virtual QLineEdit *pagesettingfield() const = 0;
    virtual QLabel *pagetextfield() const = 0;
    virtual QCheckBox *chkLimitRecords() const = 0;
    virtual QLineEdit *txtRecordsPerPage() const = 0;

protected:
    ~GridPagerHost() = default;
};

class GridPager
{
public:
    explicit GridPager(GridPagerHost &view) : m_view(view) {}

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
    // The page the grid shows and the statement that loaded it.
    struct PageShown
    {
        int64_t page = -1;
        QString sent, shown;
    };
    // Sets the page and loads it; the page before stays when the load fails.
    void moveTo(int64_t page);
    void goBackTo(const PageShown &shown);
    // The statement built again for the current page; false (an error told) when it cannot be sent.
    bool rebuild();
    bool hasCountableTable(SQLConnection *connection) const;

    GridPagerHost &m_view;

    int64_t m_page = -1;
    int64_t m_rpp = -1;
    bool m_counting = false;
    TaskGeneration m_countRuns;
};
