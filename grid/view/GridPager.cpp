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
    if (m_view.m_sqlExecuter)
        m_view.m_sqlExecuter->setPage(page);
}

void GridPager::setRpp(int64_t rpp)
{
    m_rpp = rpp;
    if (m_view.m_sqlExecuter)
        m_view.m_sqlExecuter->setRpp(rpp);
}

int64_t GridPager::GetPageCount()
{
    if (!m_view.m_sqlExecuter)
        return 1;
    return GetPageCountUsingConnection(m_view.m_dataset ? m_view.m_dataset->connection()
                                                        : m_view.m_sqlExecuter->connection());
}

// The count leaves ORDER BY out on every server: Oracle refuses an aggregate ordered by a plain column
// (ORA-00979), and the order changes no count.
QString GridPager::pageCountStatement() const
{
    SQLConnection *c = m_view.m_sqlExecuter->connection();
    const QString filter = m_view.m_filterManager ? m_view.m_filterManager->GetWhereString() : QString();
    const QString tail = filter.isEmpty() ? QString("") : QStringLiteral("where%1").arg(filter);
    return QStringLiteral("select count(1) from %1 %2")
        .arg(FormatIdent2(m_view.m_sqlExecuter->tablePath(), c), tail);
}

int64_t GridPager::GetPageCountUsingConnection(SQLConnection *connection)
{
    const NonFlattenPath &table = m_view.m_sqlExecuter->tablePath();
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
    if (!m_view.m_sqlExecuter)
        return false;
    m_view.m_sqlExecuter->GenQuerySql();
    SQLConnection *c = m_view.m_sqlExecuter->connection();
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
    m_view.m_sqlExecuter->OpenQueryThread();
    return true;
}

void GridPager::FirstPage()
{
    if (m_view.m_outlets.dbgrid)
        m_view.m_outlets.dbgrid->abortEditing();
    if (m_page > 1) {
        setPage(1);
        rebuildAndLoad();
    }
}

void GridPager::PreviousPage()
{
    if (m_view.m_outlets.dbgrid)
        m_view.m_outlets.dbgrid->abortEditing();
    if (m_page > 1) {
        setPage(m_page - 1);
        rebuildAndLoad();
    }
}

void GridPager::NextPage()
{
    if (m_view.m_outlets.dbgrid)
        m_view.m_outlets.dbgrid->abortEditing();
    if (m_page < GetPageCount()) {
        setPage(m_page + 1);
        rebuildAndLoad();
    }
}

void GridPager::LastPage()
{
    if (m_view.m_outlets.dbgrid)
        m_view.m_outlets.dbgrid->abortEditing();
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
    if (m_view.m_outlets.dbgrid)
        m_view.m_outlets.dbgrid->abortEditing();
    if (page < 1) {
        m_view.beep();
        if (m_view.m_outlets.pagesettingfield)
            m_view.m_outlets.pagesettingfield->setText(QString::number(m_page));
        return;
    }
    setPage(page);
    rebuildAndLoad();
}

void GridPager::LimitRecordButton()
{
    if (!m_view.m_outlets.vwLimit)
        return;
    if (m_view.m_outlets.vwLimit->isHidden()) {
        m_view.m_outlets.vwLimit->setHidden(false);
        m_view.m_outlets.vwPage->setHidden(true);
        UpdateValuesOfLimitRecordsUI();
        m_view.m_outlets.txtRecordsPerPage->setFocus();
    } else {
        m_view.m_outlets.vwLimit->setHidden(true);
        m_view.m_outlets.vwPage->setHidden(m_rpp < 0);
    }
}

void GridPager::UpdateValuesOfLimitRecordsUI()
{
    if (!m_view.m_outlets.vwPage)
        return;
    if (m_rpp < 0) {
        m_view.m_outlets.vwPage->setHidden(true);
        m_view.m_outlets.chkLimitRecords->setChecked(false);
    } else {
        m_view.m_outlets.vwPage->setHidden(!m_view.m_outlets.vwLimit->isHidden());
        m_view.m_outlets.txtRecordsPerPage->setText(QString::number(m_rpp));
    }
}

void GridPager::OnLimitRecordChange(QObject *sender)
{
    if (!m_view.isTableView() || !m_view.m_outlets.chkLimitRecords)
        return;
    const int64_t value = RecordsPerPageFromLimitEditor(
        m_view.m_outlets.chkLimitRecords->isChecked(), m_view.m_outlets.txtRecordsPerPage->text(),
        sender == m_view.m_outlets.txtRecordsPerPage, m_rpp, PreferredRecordsPerPage());
    if (value == m_rpp)
        return;
    setPage(PageAfterLimitChange(m_page, m_rpp, value));
    setRpp(value);
    if (m_view.m_callbackView && m_view.m_callbackView->needRefresh() && m_view.m_sqlExecuter) {
        UpdateValuesOfLimitRecordsUI();
        m_view.m_sqlExecuter->GenQuerySql();
        m_view.Refresh();
    }
}

void GridPager::RefreshPageTextField()
{
    if (m_page >= 0 && m_rpp >= 0 && m_view.m_state == kGridBrowse && m_view.m_outlets.pagesettingfield)
        m_view.m_outlets.pagesettingfield->setText(QString::number(m_page));
    const StatusText status =
        PageStatusText(m_view.m_state, m_page, m_rpp, m_view.numberOfRows(), m_view.selectedRow());
    if (status.key.isEmpty())
        return;
    const QString text = LocalizedStatusText(status);
    if (m_view.m_outlets.pagetextfield)
        m_view.m_outlets.pagetextfield->setText(text);
    m_view.setStatusString(text);
    NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("KRVSQLDatasetViewStatusStringDidChangeNotification"),
        QVariant::fromValue<void *>(static_cast<void *>(&m_view)), {{QStringLiteral("statusString"), text}});
}
