// Explain (the plan of a statement in an explain tab) and stopping a run.

#include "query/window/QueryBuildViewBase.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "model/format/FormatIdent.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

namespace {

// The Oracle plan of this window's statement id: PLAN_TABLE may be shared by other sessions and windows.
// The operations are indented two blanks a level under their parent, so the rows read as a tree; an
// operation without options shows no empty brackets.
const QString kDeletePlan = QStringLiteral("DELETE PLAN_TABLE WHERE STATEMENT_ID = %1");
const QString kExplainPlan = QStringLiteral("explain plan SET STATEMENT_ID = %1 for %2");
const QString kPlanQuery = QStringLiteral(
    "SELECT LPAD(' ', 2 * (LEVEL - 1)) || OPERATION || DECODE(OPTIONS, NULL, NULL, ' (' || OPTIONS || ')') "
    "\"Operation\", OBJECT_NAME \"Object\", "
    "OPTIMIZER \"Optimizer\", COST \"Cost\", CARDINALITY \"Cardinality\", BYTES \"Bytes\", PARTITION_START "
    "\"Partition Start\", PARTITION_ID \"Partition ID\", ACCESS_PREDICATES \"Access Predicates\", FILTER_PREDICATES "
    "\"Filter Predicates\" FROM PLAN_TABLE START WITH ID = 0 AND STATEMENT_ID = %1 CONNECT BY PRIOR ID=PARENT_ID AND "
    "STATEMENT_ID = %1");
constexpr int kExplainColumnWidthLimit = 480;
const QString kShowPlanOn = QStringLiteral("SET SHOWPLAN_ALL ON");
const QString kShowPlanOff = QStringLiteral("SET SHOWPLAN_ALL OFF");

} // namespace

std::shared_ptr<SQLDataset> QueryBuildViewBase::runExplainWithSQL(const TaskTicket &ticket,
                                                                  const QString &statement, int queryType,
                                                                  QString &error)
{
    (void)queryType;
    // A run no longer wanted is never shown: its plan is not worth a round trip.
    if (ticket.stopRequested())
        return nullptr;
    SQLExecuter *executer = _sqlExplainExecuter.get();
    SQLConnection *c = executer->connection();
    const int type = c->serverType();
    if (type == kServerTypeOracle) {
        if (!c->isConnected())
            c->connect();
        const QString id = FormatValue(m_explainStatementId, c);
        c->queryString(kDeletePlan.arg(id));
        c->queryString(kExplainPlan.arg(id, statement));
        const QString message = c->getLastErrorMessage();
        if (!message.isEmpty()) {
            appendError(error, message);
            return nullptr;
        }
        executer->setQueryString(kPlanQuery.arg(id));
    } else if (type == kServerTypeSQLServer) {
        if (!c->isConnected())
            c->connect();
        c->queryString(kShowPlanOn);
        executer->setQueryString(statement);
    } else {
        executer->setQueryString(QStringLiteral("explain %1").arg(statement));
    }
    if (!executer->OpenQueryNoThread())
        appendError(error, c->getLastErrorMessage().isEmpty() ? executer->lastErrorMessage()
                                                              : c->getLastErrorMessage());
    std::shared_ptr<SQLDataset> plan =
        executer->resultSets().size() == 1 ? executer->resultSets().first() : nullptr;
    if (type == kServerTypeSQLServer)
        c->queryString(kShowPlanOff);
    return plan;
}

void QueryBuildViewBase::addExplainTab(const std::shared_ptr<SQLDataset> &set)
{
    if (!set)
        return;
    auto *container = new KRVSQLDatasetView;
    std::unique_ptr<SQLDatasetView> grid = SQLDatasetView::GetInstanceByDataset(set, kResultViewExplain);
    grid->setShowTextInGrid(true);
    grid->setSQLExecuter(_sqlExplainExecuter);
    container->setDelegate(this);
    container->setDatasetViewObject(std::move(grid));
    container->setRowHeight(defaultRowHeight());
    addRunResultRelatedTabViewItem(
        makeTabItem(container, QueryBuildViewExplainTabViewIdentifier, Localized("explain")));
    // A plan is read across: each column as wide as its heading and its longest text, up to a limit.
    if (QTableView *table =
            container->datasetViewObject() ? container->datasetViewObject()->dbgrid() : nullptr)
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            table->resizeColumnToContents(column);
            table->setColumnWidth(column, std::min(table->columnWidth(column), kExplainColumnWidthLimit));
        }
}

void QueryBuildViewBase::stopRunningSQL()
{
    stopRunningSQL(Localized("stopquery"));
}

void QueryBuildViewBase::stopRunningSQL(const QString &told)
{
    SQLConnection *run = _sqlRunExecuter ? _sqlRunExecuter->connection() : nullptr;
    SQLConnection *explain = _sqlExplainExecuter ? _sqlExplainExecuter->connection() : nullptr;
    for (SQLConnection *c : {run, explain})
        if (c)
            c->setStopQuery(true);
    for (const auto &executer : {_sqlRunExecuter, _sqlExplainExecuter})
        if (executer)
            executer->setStopQueryView(true);
    m_stopRequested = true;
    const QString text = sqlStringForRunning();
    if (text.isEmpty()) {
        _sqlRunning = false;
    } else if (_sqlRunning && run) {
        const bool worker = m_runWorker->isBusy();
        // The run's executer exists for Oracle sessions only. A break on the session ends the running
        // call with ORA-01013; it needs no lock of the socket.
        run->stopQuery();
        for (const auto &executer : {_sqlRunExecuter, _sqlExplainExecuter})
            if (executer)
                executer->setStopFetch(true);
        // Wait for the worker to let go, but not without bound; without a worker there is nothing to
        // wait for. A worker that does not let go keeps its connection, marked lost for the next run.
        const bool timedOut = worker && !waitForWorker(stopWaitMilliseconds);
        if (timedOut)
            run->setConnected(false);
        auto *alert = NewSheet(QMessageBox::Information, Localized("stop"), Localized("stop"),
                               timedOut ? told + "\n" + Localized("stopquerydisconnected") : told,
                               QMessageBox::Ok, view()->window());
        alert->setObjectName("stopAlert");
        alert->button(QMessageBox::Ok)->setText(Localized("ok"));
        alert->open();
        _sqlRunning = false;
    }
    NotificationCenter::defaultCenter().postNotification(QueryBuildViewDidCancelRunQueryNotification,
                                                         QVariant::fromValue(static_cast<QObject *>(this)));
}
