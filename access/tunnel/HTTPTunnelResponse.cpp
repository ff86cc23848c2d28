#include "access/tunnel/HTTPTunnelResponse.h"

#include "Common/ServerType.h"
#include "access/SQLEncoding.h"
#include "model/format/NonFlattenPath.h"

HTTPTunnelResponse::HTTPTunnelResponse(HTTPTunnelSocket *socket, bool retainSocket,
                                       const std::optional<QByteArray> &dataset, uint64_t rowCount,
                                       std::shared_ptr<void> socketKeeper)
    : m_socket(retainSocket ? std::move(socketKeeper) : nullptr), m_lnkResultInfo(&socket->resultInfo),
      m_ourEncoding(socket->interfaceEncoding()), m_serverType(socket->serverType())
{
    m_numFields = socket->fieldCount();
    m_nRowCount = m_nRemainRows = rowCount;
    m_datDatasetBody = dataset;
    _fetchFieldsAndTables();
}

HTTPTunnelResponse::~HTTPTunnelResponse()
{
    invalidateThisResult();
}

void HTTPTunnelResponse::_fetchFieldsAndTables()
{
    if (!m_datDatasetBody) {
        m_numFields = 0;
        m_nRowCount = m_nRemainRows = 0;
        return;
    }
    QList<HTTPTunnelProtocol::FieldDescriptor> descriptors;
    if (!HTTPTunnelProtocol::ReadFieldDescriptors(*m_datDatasetBody, m_numFields, &descriptors,
                                                  &m_ptrDataset)) {
        m_numFields = 0;
        m_nRowCount = m_nRemainRows = 0;
        m_datDatasetBody.reset();
        return;
    }
    auto text = [this](const QByteArray &b) {
        return stringFromCString(b.constData(), uint64_t(b.size()), m_ourEncoding);
    };
    // Type ids of MySQL, MariaDB and SQLite answers are read as SQLite's, PostgreSQL's as its own.
    const int family =
        (IsMySQLFamily(m_serverType) || m_serverType == kServerTypeSQLite) ? kServerTypeSQLite : m_serverType;
    QList<QString> tables;
    for (const HTTPTunnelProtocol::FieldDescriptor &d : descriptors) {
        SQLDatasetField field = SQLDatasetField::initWithAPITypeID(d.typeId, family, false);
        field.allownull = field.primarykey = field.autoincrement = field.isunsigned = false;
        const QString table = text(d.table);
        if (!table.isEmpty()) {
            if (m_serverType == kServerTypePostgreSQL)
                field.setOriginalTableAndName(table, QString());
            field.setTableName(table);
            m_cachedTableNames.insert(table);
        }
        tables << table;
        field.setPathname(NonFlattenPath(QStringList{text(d.name)}));
        m_cachedFields << field;
    }
    const bool qualify = m_cachedTableNames.size() > 1 && m_serverType != kServerTypePostgreSQL &&
                         m_serverType != kServerTypeSQLite;
    for (qsizetype i = 0; qualify && i < m_cachedFields.size(); ++i)
        if (!tables[i].isEmpty())
            m_cachedFields[i].setPathname(NonFlattenPath(QStringList{tables[i], text(descriptors[i].name)}));
}

bool HTTPTunnelResponse::hasABadState() const
{
    return m_lnkResultInfo != nullptr && m_lnkResultInfo->errorNumber != 0;
}

uint64_t HTTPTunnelResponse::getAffectedRows() const
{
    return m_lnkResultInfo ? m_lnkResultInfo->affectedRows : 0;
}

uint64_t HTTPTunnelResponse::getWarningCount() const
{
    return m_lnkResultInfo ? m_lnkResultInfo->warningCount : 0;
}

QVariant HTTPTunnelResponse::getInsertId() const
{
    return m_lnkResultInfo ? m_lnkResultInfo->insertId : QVariant();
}

QString HTTPTunnelResponse::getErrorMessage() const
{
    return m_lnkResultInfo && !m_lnkResultInfo->errorMessage.isNull() ? m_lnkResultInfo->errorMessage
                                                                      : QString("");
}

QString HTTPTunnelResponse::getQueryInfo() const
{
    return m_lnkResultInfo ? m_lnkResultInfo->queryInfo : QString();
}

uint64_t HTTPTunnelResponse::fetchRowsMaxCount(tabu_table *table, uint64_t maxCount)
{
    char error = 0;
    return fetchRowsMaxCountError(table, maxCount, &error);
}

uint64_t HTTPTunnelResponse::fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error)
{
    if (!m_datDatasetBody || m_nRemainRows == 0 || m_numFields == 0)
        return 0;
    const uint64_t want = (maxCount >= 1 && maxCount <= m_nRemainRows) ? maxCount : m_nRemainRows;
    const QByteArray &body = *m_datDatasetBody;
    uint64_t added = 0;
    std::vector<QByteArray> cells(m_numFields);
    std::vector<bool> nulls(m_numFields);
    while (added < want) {
        qsizetype at = m_ptrDataset;
        bool complete = true;
        for (uint32_t i = 0; i < m_numFields && complete; ++i) {
            bool isNull = false;
            complete = HTTPTunnelProtocol::ReadLPV(body, &at, &cells[i], &isNull);
            nulls[i] = isNull;
        }
        if (!complete) {
            // The body ended before the rows it announced: never read past its end, and say so.
            m_fetchError = QStringLiteral("The tunnel's answer ended before its last row.");
            if (error)
                *error = 1;
            break;
        }
        tabu_row row;
        if (tabu_row_alloc(&row, m_numFields) == nullptr) {
            m_fetchError = QStringLiteral("Out of memory: a row of the result could not be stored.");
            *error = 1;
            break;
        }
        uint64_t total = 0;
        uint64_t *lengths = tabu_row_init_lengths(&row, &total);
        for (uint32_t i = 0; i < m_numFields; ++i)
            lengths =
                tabu_row_add_length(lengths, nulls[i] ? TABU_NULL_LENGTH : uint64_t(cells[i].size()), &total);
        char *cursor = tabu_row_init_columns(&row, total);
        if (cursor == nullptr) {
            tabu_row_free(row);
            m_fetchError = QStringLiteral("Out of memory: a row of the result could not be stored.");
            *error = 1;
            break;
        }
        for (uint32_t i = 0; i < m_numFields; ++i)
            cursor = tabu_row_add_column(&row, cursor, i, nulls[i] ? nullptr : cells[i].constData());
        if (tabu_table_add_row(table, row) != 0) {
            tabu_row_free(row);
            m_fetchError = QStringLiteral("Out of memory: a row of the result could not be stored.");
            *error = 1;
            break;
        }
        m_ptrDataset = at;
        ++added;
    }
    m_nRemainRows -= added;
    return added;
}

void HTTPTunnelResponse::invalidateThisResult()
{
    m_cachedFields.clear();
    m_cachedTableNames.clear();
    m_datDatasetBody.reset();
    m_nRemainRows = 0;
    m_lnkResultInfo = nullptr;
}
