#pragma once

// The SQL batch runner of a grid executor: splits the executor's query text into statements, runs
// them one after another over the executor's connection, keeps every result set they return and
// answers one status entry ("query", "message") per statement. Runs on the calling thread (the query
// window's operation queue); only the progress bar is touched on the main thread.

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QProgressBar;
class SQLDataset;
class SQLExecuter;

class SQLBatchRunner
{
public:
    explicit SQLBatchRunner(std::shared_ptr<SQLExecuter> executer) : m_executer(std::move(executer)) {}

    // rowsPerCycle applies only to a batch of one statement: no entry is answered for it then, and
    // the caller reads the held result set. totalTime, when given, grows by the statements' times.
    QList<QVariantMap> queryBatch(QProgressBar *progress, double *totalTime, bool showError, int rowsPerCycle,
                                  QList<double> *statusArray, QVariantList *profileArray);

    // The result sets of the last batch, in the order the statements returned them.
    const QList<std::shared_ptr<SQLDataset>> &resultSets() const { return m_resultSets; }

private:
    std::shared_ptr<SQLExecuter> m_executer;
    QList<std::shared_ptr<SQLDataset>> m_resultSets;
};
