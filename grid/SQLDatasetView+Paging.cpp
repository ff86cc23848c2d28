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

void SQLDatasetView::setPage(int64_t page)
{
    m_page = page;
    if (m_sqlExecuter)
        m_sqlExecuter->setPage(page);
}

void SQLDatasetView::setRpp(int64_t rpp)
{
    m_rpp = rpp;
    if (m_sqlExecuter)
        m_sqlExecuter->setRpp(rpp);
}

int64_t SQLDatasetView::GetPageCount()
{
    if (!m_sqlExecuter)
        return 1;
    return GetPageCountUsingConnection(m_dataset ? m_dataset->connection() : m_sqlExecuter->connection());
}

// The count leaves ORDER BY out on every server: Oracle refuses an aggregate ordered by a plain column
// (ORA-00979), and the order changes no count.
QString SQLDatasetView::pageCountStatement() const
{
    SQLConnection *c = m_sqlExecuter->connection();
    const QString filter = m_filterManager ? m_filterManager->GetWhereString() : QString();
    const QString tail = filter.isEmpty() ? QString("") : QStringLiteral("where%1").arg(filter);
    return QStringLiteral("select count(1) from %1 %2")
        .arg(FormatIdent2(m_sqlExecuter->tablePath(), c), tail);
}

int64_t SQLDatasetView::GetPageCountUsingConnection(SQLConnection *connection)
{
    const NonFlattenPath &table = m_sqlExecuter->tablePath();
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

void SQLDatasetView::rebuildAndLoad()
{
    if (!m_sqlExecuter)
        return;
    m_sqlExecuter->GenQuerySql();
    SQLConnection *c = m_sqlExecuter->connection();
    const QString error = c->getLastErrorMessage();
    if (!error.isEmpty()) {
        std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
            Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(),
            QString(), callbackViewWindow());
        alert->setAccessoryText(error);
        alert->runModal();
    } else if (c->isConnected()) {
        m_sqlExecuter->OpenQueryThread();
    }
}

void SQLDatasetView::FirstPage()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    if (m_page > 1) {
        setPage(1);
        rebuildAndLoad();
    }
}

void SQLDatasetView::PreviousPage()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    if (m_page > 1) {
        setPage(m_page - 1);
        rebuildAndLoad();
    }
}

void SQLDatasetView::NextPage()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    if (m_page < GetPageCount()) {
        setPage(m_page + 1);
        rebuildAndLoad();
    }
}

void SQLDatasetView::LastPage()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    const int64_t count = GetPageCount();
    if (m_page < count) {
        setPage(count);
        rebuildAndLoad();
    }
}

void SQLDatasetView::jumpToPage(int64_t page)
{
    if (page == m_page)
        return;
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    if (page < 1) {
        beep();
        if (m_outlets.pagesettingfield)
            m_outlets.pagesettingfield->setText(QString::number(m_page));
        return;
    }
    setPage(page);
    rebuildAndLoad();
}

void SQLDatasetView::LimitRecordButton()
{
    if (!m_outlets.vwLimit)
        return;
    if (m_outlets.vwLimit->isHidden()) {
        m_outlets.vwLimit->setHidden(false);
        m_outlets.vwPage->setHidden(true);
        UpdateValuesOfLimitRecordsUI();
        m_outlets.txtRecordsPerPage->setFocus();
    } else {
        m_outlets.vwLimit->setHidden(true);
        m_outlets.vwPage->setHidden(m_rpp < 0);
    }
}

void SQLDatasetView::UpdateValuesOfLimitRecordsUI()
{
    if (!m_outlets.vwPage)
        return;
    if (m_rpp < 0) {
        m_outlets.vwPage->setHidden(true);
        m_outlets.chkLimitRecords->setChecked(false);
    } else {
        m_outlets.vwPage->setHidden(!m_outlets.vwLimit->isHidden());
        m_outlets.txtRecordsPerPage->setText(QString::number(m_rpp));
    }
}

void SQLDatasetView::OnLimitRecordChange(QObject *sender)
{
    if (!isTableView() || !m_outlets.chkLimitRecords)
        return;
    const int64_t value = RecordsPerPageFromLimitEditor(
        m_outlets.chkLimitRecords->isChecked(), m_outlets.txtRecordsPerPage->text(),
        sender == m_outlets.txtRecordsPerPage, m_rpp, PreferredRecordsPerPage());
    if (value == m_rpp)
        return;
    setPage(PageAfterLimitChange(m_page, m_rpp, value));
    setRpp(value);
    if (m_callbackView && m_callbackView->needRefresh() && m_sqlExecuter) {
        UpdateValuesOfLimitRecordsUI();
        m_sqlExecuter->GenQuerySql();
        Refresh();
    }
}

void SQLDatasetView::RefreshPageTextField()
{
    if (m_page >= 0 && m_rpp >= 0 && m_state == kGridBrowse && m_outlets.pagesettingfield)
        m_outlets.pagesettingfield->setText(QString::number(m_page));
    const StatusText status = PageStatusText(m_state, m_page, m_rpp, numberOfRows(), selectedRow());
    if (status.key.isEmpty())
        return;
    const QString text = LocalizedStatusText(status);
    if (m_outlets.pagetextfield)
        m_outlets.pagetextfield->setText(text);
    setStatusString(text);
    NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("KRVSQLDatasetViewStatusStringDidChangeNotification"),
        QVariant::fromValue<void *>(this), {{QStringLiteral("statusString"), text}});
}
