#include "grid/view/GridPager.h"
#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridRules.h"

#include "grid/CustomTableView.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/Task.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

void GridPager::setPage(int64_t page)
{
    m_page = page;
    if (m_view.sqlExecuter())
        m_view.sqlExecuter()->setPage(page);
}

void GridPager::setRpp(int64_t rpp)
{
    m_rpp = rpp;
    if (m_view.sqlExecuter())
        m_view.sqlExecuter()->setRpp(rpp);
}

int64_t GridPager::GetPageCount()
{
    if (!m_view.sqlExecuter())
        return 1;
    return GetPageCountUsingConnection(m_view.dataset() ? m_view.dataset()->connection()
                                                        : m_view.sqlExecuter()->connection());
}

// The count leaves ORDER BY out on every server: Oracle refuses an aggregate ordered by a plain column
// (ORA-00979), and the order changes no count.
QString GridPager::pageCountStatement() const
{
    SQLConnection *c = m_view.sqlExecuter()->connection();
    const QString filter = m_view.filterManager() ? m_view.filterManager()->GetWhereString() : QString();
    const QString tail = filter.isEmpty() ? QString("") : QStringLiteral("where%1").arg(filter);
    return QStringLiteral("select count(1) from %1 %2")
        .arg(FormatIdent2(m_view.sqlExecuter()->tablePath(), c), tail);
}

namespace {

struct PageCountAnswer
{
    int64_t pages = 1;
    QString error;
};

// The count's statement on the connection, connecting it first; touches nothing but the connection.
PageCountAnswer CountPages(SQLConnection *connection, const QString &statement, int64_t rpp)
{
    if (!connection->isConnected())
        connection->connect();
    if (!connection->isConnected()) // one page, and why no more could be counted
        return {1, connection->getLastErrorMessage()};
    connection->setAbsentOfBinaryData(true);
    int64_t count = 0;
    QVariantList rows;
    const RowsOutcome outcome = ReadAllRows(*connection, statement, RowForm::Arrays, &rows);
    connection->setAbsentOfBinaryData(false);
    if (outcome.isCut())
        return {PageCountFor(0, rpp), outcome.error()};
    if (!rows.isEmpty())
        count = rows.last().toList().value(0).toLongLong();
    return {PageCountFor(count, rpp), {}};
}

} // namespace

bool GridPager::hasCountableTable(SQLConnection *connection) const
{
    const NonFlattenPath &table = m_view.sqlExecuter()->tablePath();
    return connection && table.numComponents() > 0 && !table.lastPathComponent().isEmpty();
}

int64_t GridPager::GetPageCountUsingConnection(SQLConnection *connection)
{
    if (!hasCountableTable(connection))
        return 1;
    return CountPages(connection, pageCountStatement(), m_rpp).pages;
}

// Next Page and Last Page count on the connection's worker; the grid shows itself busy meanwhile and
// moves once the count is in. A failed count is told and the page stays.
void GridPager::withPageCount(std::function<void(int64_t)> then)
{
    if (!m_view.sqlExecuter())
        return then(1);
    std::shared_ptr<SQLExecuter> executer = m_view.sqlExecuter();
    std::shared_ptr<SQLDataset> dataset = m_view.dataset();
    SQLConnection *connection = dataset ? dataset->connection() : executer->connection();
    if (!hasCountableTable(connection))
        return then(1);
    const int stateBefore = m_view.state();
    m_view.UpdateState(kGridBusy);
    m_view.setProcessing(true);
    m_counting = true;
    RunTask<PageCountAnswer>(
        connection->serialWorker(), m_view.gridObject(), m_countRuns,
        [connection, statement = pageCountStatement(), rpp = m_rpp](const TaskTicket &) {
            return CountPages(connection, statement, rpp);
        },
        [this, stateBefore, then = std::move(then), executer, dataset](PageCountAnswer counted) {
            m_counting = false;
            m_view.setProcessing(false);
            if (m_view.state() == kGridBusy)
                m_view.UpdateState(stateBefore);
            if (!counted.error.isEmpty())
                return m_view.showQueryError(counted.error);
            then(counted.pages);
        });
}

bool GridPager::rebuildAndLoad()
{
    if (!rebuild())
        return false;
    m_view.sqlExecuter()->OpenQueryThread();
    return true;
}

bool GridPager::rebuild()
{
    if (!m_view.sqlExecuter())
        return false;
    m_view.sqlExecuter()->GenQuerySql();
    SQLConnection *c = m_view.sqlExecuter()->connection();
    const QString error = c->getLastErrorMessage();
    if (!error.isEmpty()) {
        std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
            Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(),
            QString(), m_view.callbackViewWindow());
        alert->setAccessoryText(error);
        alert->runModal();
        return false;
    }
    return c->isConnected();
}

void GridPager::FirstPage()
{
    if (m_counting)
        return; // the move asked before goes first
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    if (m_page > 1)
        moveTo(1);
}

void GridPager::PreviousPage()
{
    if (m_counting)
        return; // the move asked before goes first
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    if (m_page > 1)
        moveTo(m_page - 1);
}

void GridPager::NextPage()
{
    if (m_counting)
        return; // the move asked before goes first
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    withPageCount([this](int64_t count) {
        if (m_page < count)
            moveTo(m_page + 1);
    });
}

void GridPager::LastPage()
{
    if (m_counting)
        return; // the move asked before goes first
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    withPageCount([this](int64_t count) {
        if (m_page < count)
            moveTo(count);
    });
}

void GridPager::jumpToPage(int64_t page)
{
    // A page past the last is an empty page; past the last row number a page can have, it is that page.
    if (page > 0)
        page = std::min(page, LastAddressablePage(m_rpp));
    if (page == m_page || m_counting)
        return;
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    if (page < 1) {
        m_view.beep();
        if (m_view.pagesettingfield())
            m_view.pagesettingfield()->setText(QString::number(m_page));
        return;
    }
    moveTo(page);
}

// A move whose load fails (its statement cannot be built or sent, or the server fails it while the rows
// come) leaves the grid showing the rows of the page before: the pager and the executer's statement go
// back to it and the next move starts there.
void GridPager::moveTo(int64_t page)
{
    const std::shared_ptr<SQLExecuter> executer = m_view.sqlExecuter();
    if (!executer)
        return setPage(page);
    const PageShown before{m_page, executer->queryString(), executer->shownQueryString()};
    setPage(page);
    if (!rebuild())
        return goBackTo(before);
    executer->OpenQueryThreadReplacing(
        [this, grid = QPointer<QObject>(m_view.gridObject()), before](const QString &error) {
            if (!grid)
                return;
            goBackTo(before);
            m_view.showQueryError(error);
        });
}

void GridPager::goBackTo(const PageShown &shown)
{
    setPage(shown.page);
    if (m_view.sqlExecuter())
        m_view.sqlExecuter()->setPagedQueryString(shown.sent, shown.shown);
    RefreshPageTextField();
}

void GridPager::LimitRecordButton()
{
    if (!m_view.vwLimit())
        return;
    if (m_view.vwLimit()->isHidden()) {
        m_view.vwLimit()->setHidden(false);
        m_view.vwPage()->setHidden(true);
        UpdateValuesOfLimitRecordsUI();
        m_view.txtRecordsPerPage()->setFocus();
    } else {
        m_view.vwLimit()->setHidden(true);
        m_view.vwPage()->setHidden(m_rpp < 0);
    }
}

void GridPager::UpdateValuesOfLimitRecordsUI()
{
    if (!m_view.vwPage())
        return;
    if (m_rpp < 0) {
        m_view.vwPage()->setHidden(true);
        m_view.chkLimitRecords()->setChecked(false);
    } else {
        m_view.vwPage()->setHidden(!m_view.vwLimit()->isHidden());
        m_view.txtRecordsPerPage()->setText(QString::number(m_rpp));
    }
}

void GridPager::OnLimitRecordChange(QObject *sender)
{
    if (!m_view.isTableView() || !m_view.chkLimitRecords())
        return;
    const int64_t value = RecordsPerPageFromLimitEditor(
        m_view.chkLimitRecords()->isChecked(), m_view.txtRecordsPerPage()->text(),
        sender == m_view.txtRecordsPerPage(), m_rpp, PreferredRecordsPerPage());
    if (value == m_rpp)
        return;
    setPage(PageAfterLimitChange(m_page, m_rpp, value));
    setRpp(value);
    if (m_view.callbackView() && m_view.callbackView()->needRefresh() && m_view.sqlExecuter()) {
        UpdateValuesOfLimitRecordsUI();
        m_view.sqlExecuter()->GenQuerySql();
        m_view.Refresh();
    }
}

void GridPager::RefreshPageTextField()
{
    if (m_page >= 0 && m_rpp >= 0 && m_view.state() == kGridBrowse && m_view.pagesettingfield())
        m_view.pagesettingfield()->setText(QString::number(m_page));
    const StatusText status =
        PageStatusText(m_view.state(), m_page, m_rpp, m_view.numberOfRows(), m_view.selectedRow());
    if (status.key.isEmpty())
        return;
    const QString text = LocalizedStatusText(status);
    if (m_view.pagetextfield())
        m_view.pagetextfield()->setText(text);
    m_view.setStatusString(text);
    NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("KRVSQLDatasetViewStatusStringDidChangeNotification"),
        // The whole grid's address, which the observers compare with the grid they show.
        QVariant::fromValue<void *>(dynamic_cast<void *>(m_view.gridObject())),

        {{QStringLiteral("statusString"), text}});
}
