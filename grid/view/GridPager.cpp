#include "grid/view/GridPager.h"
#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridRules.h"

#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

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

int64_t GridPager::GetPageCountUsingConnection(SQLConnection *connection)
{
    const NonFlattenPath &table = m_view.sqlExecuter()->tablePath();
    if (!connection || table.numComponents() == 0 || table.lastPathComponent().isEmpty())
        return 1;
    if (!connection->isConnected())
        connection->connect();
    if (!connection->isConnected())
        return 1;
    connection->setAbsentOfBinaryData(true);
    std::unique_ptr<SQLResult> result = connection->queryString(pageCountStatement());
    connection->setAbsentOfBinaryData(false);
    int64_t count = 0;
    if (result) {
        for (QVariant row = result->fetchRowAsArray(); row.isValid(); row = result->fetchRowAsArray())
            count = row.toList().value(0).toLongLong();
        result->fetchIsOver();
    }
    return PageCountFor(count, m_rpp);
}

bool GridPager::rebuildAndLoad()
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
    if (!c->isConnected())
        return false;
    m_view.sqlExecuter()->OpenQueryThread();
    return true;
}

void GridPager::FirstPage()
{
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    if (m_page > 1) {
        setPage(1);
        rebuildAndLoad();
    }
}

void GridPager::PreviousPage()
{
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    if (m_page > 1) {
        setPage(m_page - 1);
        rebuildAndLoad();
    }
}

void GridPager::NextPage()
{
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    if (m_page < GetPageCount()) {
        setPage(m_page + 1);
        rebuildAndLoad();
    }
}

void GridPager::LastPage()
{
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    const int64_t count = GetPageCount();
    if (m_page < count) {
        setPage(count);
        rebuildAndLoad();
    }
}

void GridPager::jumpToPage(int64_t page)
{
    // A page past the last is an empty page; past the last row number a page can have, it is that page.
    if (page > 0)
        page = std::min(page, LastAddressablePage(m_rpp));
    if (page == m_page)
        return;
    if (m_view.dbgrid())
        m_view.dbgrid()->abortEditing();
    if (page < 1) {
        m_view.beep();
        if (m_view.pagesettingfield())
            m_view.pagesettingfield()->setText(QString::number(m_page));
        return;
    }
    setPage(page);
    rebuildAndLoad();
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
        QVariant::fromValue<void *>(static_cast<void *>(&m_view)), {{QStringLiteral("statusString"), text}});
}
