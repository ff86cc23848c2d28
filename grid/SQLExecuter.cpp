#include "grid/SQLExecuter.h"

#include "access/ConnectionWorker.h"
#include "access/CopyConnectionConfig.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridTypes.h"
#include "model/format/FormatIdent.h"
#include "platform/SystemLog.h"
#include "platform/Task.h"

#include <QObject>

std::shared_ptr<SQLExecuter> SQLExecuter::GetInstanceByContext(SQLConnection *connection,
                                                               const QString &defaultSchema,
                                                               GridCallbackView *owner)
{
    if (!connection || connection->serverType() != kServerTypeOracle)
        return nullptr;
    return std::shared_ptr<SQLExecuter>(new SQLExecuter_oracle(connection, defaultSchema, owner));
}

SQLExecuter::SQLExecuter(SQLConnection *connection, const QString &defaultSchema, GridCallbackView *owner)
    : mySQLConnection(std::make_unique<SQLConnection>(connection->serverType())), m_callbackView(owner)
{
    CopyConnectionConfig(mySQLConnection.get(), connection);
    mySQLConnection->setDefaultSchema(defaultSchema);
    if (owner && owner->ownerKind() == GridCallbackView::Kind::TableData) {
        m_page = 1;
        m_rpp = 5;
    }
}

SQLExecuter::~SQLExecuter()
{
    stopLoading();
    if (m_exportResult)
        m_exportResult->fetchIsOver();
    m_exportResult.reset();
    m_resultSets.clear();
    if (mySQLConnection->isConnected())
        mySQLConnection->disconnect();
}

QString SQLExecuter::queryString() const
{
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_queries;
}

void SQLExecuter::setQueryString(const QString &sql)
{
    std::lock_guard<std::mutex> lock(m_textLock);
    m_queries = sql;
    m_shownQueries = sql;
}

QString SQLExecuter::shownQueryString() const
{
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_shownQueries;
}

void SQLExecuter::setPagedQueryString(const QString &paged, const QString &shown)
{
    std::lock_guard<std::mutex> lock(m_textLock);
    m_queries = paged;
    m_shownQueries = shown;
}

QString SQLExecuter::lastErrorMessage() const
{
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_lastErrorMessage;
}

QString SQLExecuter::lastWarningMessage() const
{
    std::lock_guard<std::mutex> lock(m_textLock);
    return m_lastWarningMessage;
}

void SQLExecuter::setTablePath(const NonFlattenPath &path)
{
    m_tablePath = path.numComponents() == 0 ? NonFlattenPath(QStringList{QString()}) : path;
}

void SQLExecuter::GenQuerySql(bool)
{
    // The connect talks to the server: on the connection's worker, the window answering meanwhile (the
    // statement is built for a command: opening, sorting or filtering the table).
    const WorkerWaitScope scope;
    WithConnectionOnWorker(*mySQLConnection, [this] { mySQLConnection->connect(); });
    const QString order = GetORDERClause();
    const QString condition = m_filterManager ? m_filterManager->GetWhereString() : QString();
    const QString tail = condition.isEmpty() ? order : QStringLiteral("where%1 %2").arg(condition, order);
    const QString limit = m_rpp < 0 ? QString() : GenQueryLimitSql();
    const QString select = m_blobTable ? GetSelectStatementWithoutBlobValue() : GetSelectStatement();
    const QString table = FormatIdent2(m_tablePath, mySQLConnection.get());
    // The bar shows every column as the user asked for them, without the hidden row id or the
    // placeholders that stand for large values.
    setPagedQueryString(QStringLiteral("%1 from %2 %3 %4").arg(select, table, tail, limit),
                        QStringLiteral("select * from %1 %2").arg(table, tail).trimmed());
}

QString SQLExecuter::GetORDERClause() const
{
    if (!m_filterManager)
        return QString("");
    QString text;
    for (const MySQLDatasetFilter &row : m_filterManager->sortFilters()) {
        if (row.sortid == 1)
            text += QStringLiteral(" %1,").arg(FormatIdent2(row.fieldId, mySQLConnection.get()));
        else if (row.sortid == 2)
            text += QStringLiteral(" %1 desc,").arg(FormatIdent2(row.fieldId, mySQLConnection.get()));
    }
    if (text.isEmpty())
        return QString("");
    text.chop(1);
    return QStringLiteral("order by") + text;
}

QString SQLExecuter::GetSelectStatement()
{
    return QStringLiteral("select *");
}

// Listing a table's columns to leave large values out is done per dialect; the one dialect here
// (Oracle) always fetches every column, so the base quick open falls back to the full select.
QString SQLExecuter::GetSelectStatementWithoutBlobValue()
{
    m_blobTable = false;
    return QStringLiteral("select *");
}

QString SQLExecuter::GetSelectFormatWithoutBlobValue() const
{
    SystemLog(QStringLiteral("Function GetSelectFormatWithoutBlobValue implemented in subclasses"));
    return QString();
}

QString SQLExecuter::GenQueryLimitSql() const
{
    SystemLog(QStringLiteral("Function GenQueryLimitSql implemented in subclasses"));
    return QString();
}

void SQLExecuter_oracle::GenQuerySql(bool rebuild)
{
    if (rebuild)
        SQLExecuter::GenQuerySql(true);
    const QString inner = queryString(), shown = shownQueryString();
    if (inner.isEmpty() || m_rpp < 0)
        return;
    // One pass: a filter value such as '%3%' inside the inner select must not take a number.
    setPagedQueryString(QStringLiteral("SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"%1\" FROM (%2) "
                                       "\"KORVANE_TABLE\" WHERE ROWNUM <= %3) WHERE \"%1\" > %4")
                            .arg(OracleExtraColumn_ROWNUM, inner, QString::number(m_rpp * m_page),
                                 QString::number(m_rpp * (m_page - 1))),
                        shown);
}

QString SQLExecuter_oracle::GetSelectStatement()
{
    if (_CanSelectRowId())
        return QStringLiteral("select %1.*, ROWID \"%2\"")
            .arg(FormatIdent2(m_tablePath, mySQLConnection.get()), OracleExtraColumn_ROWID);
    return QStringLiteral("select *");
}

QString SQLExecuter_oracle::GetSelectFormatWithoutBlobValue() const
{
    return QStringLiteral("%1 NVL2(%2, ' ', NULL) as \"%3\",");
}

bool SQLExecuter_oracle::_CanSelectRowId()
{
    if (!m_isDataSourceAView)
        return true;
    SQLConnection *c = mySQLConnection.get();
    const QString sql =
        QStringLiteral("SELECT COLUMN_NAME FROM SYS.ALL_UPDATABLE_COLUMNS WHERE OWNER = %1 AND "
                       "TABLE_NAME = %2 AND UPDATABLE = 'YES'")
            .arg(FormatValue(m_tablePath.pathComponentAtIndex(-2), c),
                 FormatValue(m_tablePath.lastPathComponent(), c));
    bool any = false;
    WithConnectionOnWorker(*c, [&] {
        std::unique_ptr<SQLResult> result = c->queryString(sql);
        if (!result)
            return;
        RowReader reader(std::move(result));
        for (QVariantMap row; reader.nextDictionary(&row);)
            any = any || !row.value(QStringLiteral("COLUMN_NAME")).toString().isEmpty();
        // A list cut part-way cannot say a column is updatable: the view is read without ROWID.
        if (reader.outcome().isCut())
            any = false;
    });
    return any;
}

// The plain select of the view without ROWID. The filter condition stays: without it an active filter
// would show rows it excludes.
bool SQLExecuter_oracle::retryWithoutRowID(const QString &where, const QString &order)
{
    const QString tail = where.isEmpty() ? order : QStringLiteral("where%1 %2").arg(where, order);
    setQueryString(QStringLiteral("select * from %1 %2 %3")
                       .arg(FormatIdent2(m_tablePath, mySQLConnection.get()), tail,
                            m_rpp >= 0 ? GenQueryLimitSql() : QString()));
    GenQuerySql(false);
    return true;
}
