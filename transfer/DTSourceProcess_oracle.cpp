#include "transfer/DTSourceProcess_oracle.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "transfer/DTTransfer.h"

#include <algorithm>

namespace {
const QString kRowNumberColumn = QStringLiteral("KORVANE_ROWNUM");
const QString kRowIdColumn = QStringLiteral("KORVANE_ROWID");
} // namespace

QString OracleTableRowsStatement(const QString &qualifiedName, uint64_t offset, int64_t limit)
{
    if (limit <= 0)
        return QStringLiteral("SELECT * FROM %1").arg(qualifiedName);
    return QStringLiteral(
               "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"%1\" FROM (SELECT %2.*, ROWID \"%3\" "
               "FROM %2 ) \"KORVANE_TABLE\" WHERE ROWNUM <= %4) WHERE \"%1\" > %5")
        .arg(kRowNumberColumn, qualifiedName, kRowIdColumn)
        .arg(offset + uint64_t(limit))
        .arg(offset);
}

DTSourceProcess_oracle::DTSourceProcess_oracle(DTTransfer &transfer) : DTSourceProcess(transfer) {}

DTSourceProcess_oracle::~DTSourceProcess_oracle() = default;

void DTSourceProcess_oracle::prepareObjects()
{
    m_objects.clear();
    m_tables.clear();
    m_rowsCount.clear();
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    const std::shared_ptr<SQLConnection> connection = m_transfer.sourceConnection();
    m_schema = TAdmSchema::GetInstanceByContext(connection);
    m_schema->setName(profile->sourceDatabaseName());
    m_schema->setActive(true);
    prepareTables();
    for (const std::shared_ptr<TAdmTable> &table : m_tables)
        m_objects.append(table);
    prepareRoutines();
    prepareSequences();
}

void DTSourceProcess_oracle::prepareRoutines()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    const std::shared_ptr<SQLConnection> connection = m_transfer.sourceConnection();
    struct Kind
    {
        bool all;
        QList<NonFlattenPath> chosen;
        const char *missing;
    };
    const Kind kinds[] = {
        {profile->isSelectAllProcs(), profile->sourceProcs(), "Procedure %1 not exist"},
        {profile->isSelectAllFuncs(), profile->sourceFuncs(), "Function %1 not exist"},
    };
    if (!m_transfer.shouldContinue() || std::all_of(std::begin(kinds), std::end(kinds), [](const Kind &kind) {
            return !kind.all && kind.chosen.isEmpty();
        }))
        return;
    m_schema->GetStoredProcsAndReloadCategories(false);
    if (!connection->getLastErrorMessage().isEmpty())
        m_transfer.checkErrorForConnection(connection.get(), QStringLiteral("Get procedures and functions"));
    QList<TAdmNamedObjectPtr> lists[2];
    m_schema->splitStoredProcsIntoProcedures(&lists[0], &lists[1]);
    for (int k = 0; k < 2; ++k) {
        if (kinds[k].all) {
            m_objects.append(QList<std::shared_ptr<TAdmObject>>(lists[k].begin(), lists[k].end()));
            continue;
        }
        for (const NonFlattenPath &path : kinds[k].chosen) {
            if (!m_transfer.shouldContinue())
                return;
            const auto found =
                std::find_if(lists[k].begin(), lists[k].end(), [&](const TAdmNamedObjectPtr &routine) {
                    return routine->name() == path.lastPathComponent();
                });
            if (found != lists[k].end())
                m_objects.append(*found);
            else
                m_transfer.logError(QString::fromLatin1(kinds[k].missing)
                                        .arg(FormatIdent(path.lastPathComponent(), connection.get())));
        }
    }
}

void DTSourceProcess_oracle::prepareSequences()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    const std::shared_ptr<SQLConnection> connection = m_transfer.sourceConnection();
    const QList<NonFlattenPath> chosen = profile->sourceSequences();
    if (!m_transfer.shouldContinue() || (!profile->isSelectAllSequences() && chosen.isEmpty()))
        return;
    m_schema->GetSequences(false);
    if (!connection->getLastErrorMessage().isEmpty())
        m_transfer.checkErrorForConnection(connection.get(), QStringLiteral("Get sequences"));
    if (profile->isSelectAllSequences()) {
        for (const TAdmNamedObjectPtr &sequence : m_schema->sequences())
            m_objects.append(sequence);
        return;
    }
    for (const NonFlattenPath &path : chosen) {
        if (!m_transfer.shouldContinue())
            break;
        if (TAdmNamedObjectPtr sequence = m_schema->FindSequence(path.lastPathComponent()))
            m_objects.append(sequence);
        else
            m_transfer.logError(QStringLiteral("Sequence %1 not exist")
                                    .arg(FormatIdent(path.lastPathComponent(), connection.get())));
    }
}

void DTSourceProcess_oracle::prepareTables()
{
    const TAdmDataTransferProfilePtr profile = m_transfer.profile();
    const std::shared_ptr<SQLConnection> connection = m_transfer.sourceConnection();
    const QList<NonFlattenPath> chosen = profile->sourceTables();
    if (!profile->isSelectAllTables() && chosen.isEmpty())
        return;
    m_schema->GetTablesWithDetailsAndReloadCategories(false, false);
    if (!connection->getLastErrorMessage().isEmpty())
        m_transfer.checkErrorForConnection(connection.get(), QStringLiteral("Get tables"));
    if (profile->isSelectAllTables()) {
        // External tables are left out of a whole-schema transfer.
        for (const std::shared_ptr<TAdmTable> &table : m_schema->tables()) {
            if (table->tableTypeID() != kTableTypeExternal)
                m_tables.append(table);
        }
    } else {
        for (const NonFlattenPath &path : chosen) {
            if (!m_transfer.shouldContinue())
                break;
            if (std::shared_ptr<TAdmTable> table = m_schema->FindTable(path.lastPathComponent()))
                m_tables.append(table);
            else
                m_transfer.logError(QStringLiteral("Table %1 not exist")
                                        .arg(FormatIdent(path.lastPathComponent(), connection.get())));
        }
    }
}

void DTSourceProcess_oracle::runBeginOptions()
{
    // The row counts only size the steps of the bar; tables reached after a cancel count 0.
    m_rowsCount.clear();
    if (!m_transfer.profile()->isCreateRecord())
        return;
    for (const std::shared_ptr<TAdmTable> &table : m_tables)
        m_rowsCount.append(m_transfer.shouldContinue() ? queryRowsCountForTable(*table) : 0);
}

uint64_t DTSourceProcess_oracle::totalRowsCount() const
{
    uint64_t total = 0;
    for (const uint64_t count : m_rowsCount)
        total += count;
    return total;
}

uint64_t DTSourceProcess_oracle::queryRowsCountForTable(const TAdmTable &table)
{
    SQLConnection &connection = *m_transfer.sourceConnection();
    const QString name = FormatIdent(table.name(), &connection);
    std::unique_ptr<SQLResult> result =
        connection.queryString(QStringLiteral("SELECT COUNT(1) FROM %1").arg(name));
    uint64_t count = 0;
    if (result) {
        result->setAbsentOfBinaryData(true);
        for (QVariant row = result->fetchRowAsArray(); row.isValid(); row = result->fetchRowAsArray())
            count = row.toList().value(0).toULongLong();
        result->fetchIsOver();
    }
    if (!m_transfer.checkErrorForConnection(&connection, QStringLiteral("Get Table %1 Row Count").arg(name)))
        return 0;
    return count;
}

std::shared_ptr<TAdmObject> DTSourceProcess_oracle::objectAtIndex(uint64_t index)
{
    if (index >= uint64_t(m_objects.size()))
        return nullptr;
    const std::shared_ptr<TAdmObject> object = m_objects.at(qsizetype(index));
    // The details each object's statements are made of, read just before it is converted.
    if (auto table = std::dynamic_pointer_cast<TAdmTable>(object)) {
        if (m_transfer.profile()->isCreateTable())
            table->GetFieldsInfo();
    } else if (auto sequence = std::dynamic_pointer_cast<TAdmSequence>(object)) {
        sequence->GetSequenceInfo();
    } else if (auto routine = std::dynamic_pointer_cast<TAdmStoredProc_oracle>(object)) {
        routine->obtainObjectDetailWithReplace(m_transfer.profile()->isDropTableBeforeCreate());
    }
    return object;
}

std::unique_ptr<DTDataResult> DTSourceProcess_oracle::dataResultForTable(TAdmTable &table, uint64_t offset,
                                                                         int64_t limit)
{
    SQLConnection &connection = *m_transfer.sourceConnection();
    // Matched by name: the engine passes the target's copy of the table.
    const QString name =
        QStringLiteral("%1.%2").arg(FormatIdent(m_transfer.profile()->sourceDatabaseName(), &connection),
                                    FormatIdent(table.name(), &connection));
    std::unique_ptr<SQLResult> result = connection.queryString(OracleTableRowsStatement(name, offset, limit));
    if (!connection.getLastErrorMessage().isEmpty() || !result) {
        m_transfer.logError(connection.getLastErrorMessage());
        return nullptr;
    }
    return std::make_unique<DTSQLDataResult>(std::move(result));
}
