#include "model/oracle/TAdmTable_oracle.h"

#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "platform/NullValue.h"

#include <QRegularExpression>
#include <algorithm>

bool TAdmTable_oracle::init()
{
    m_fields.clear();
    m_indexes.clear();
    m_foreignKeys.clear();
    m_uniques.clear();
    m_checks.clear();
    m_triggers.clear();
    m_primaryKey.reset();
    m_newTable = false;
    m_properties = Properties();
    m_properties.rows = 0;
    m_properties.accessDriverType = QStringLiteral("ORACLE_LOADER");
    m_properties.normalPhyAttrs = std::make_shared<TAdmPhysicalAttributes>();
    return TAdmTable::init();
}

void TAdmTable_oracle::didSet(int32_t Properties::*member, int32_t previous)
{
    if (member == &Properties::tableTypeID && m_properties.tableTypeID == kTableTypeIndexOrganized &&
        previous != kTableTypeIndexOrganized)
        m_properties.overflowPhyAttrs = std::make_shared<TAdmPhysicalAttributes>();
}

std::shared_ptr<TAdmTable>
TAdmTable_oracle::cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const
{
    auto copy = std::static_pointer_cast<TAdmTable_oracle>(TAdmTable::cloneTableWithConnection(connection));
    copy->setHolder(holder());
    copy->takeDefinitionOf(*this);
    copy->m_newTable = m_newTable;
    copy->m_options = m_options;
    return copy;
}

void TAdmTable_oracle::takeDefinitionOf(const TAdmTable_oracle &source)
{
    QList<TAdmFieldDefPtr> fields;
    for (const TAdmFieldDefPtr &field : source.m_fields) {
        if (TAdmFieldDefPtr column = field->copy())
            fields.append(column);
    }
    m_fields = fields;
    const auto copies = [](const auto &items) {
        std::remove_cvref_t<decltype(items)> copied;
        for (const auto &item : items)
            copied.append(item->copy());
        return copied;
    };
    m_indexes = copies(source.m_indexes);
    m_foreignKeys = copies(source.m_foreignKeys);
    m_uniques = copies(source.m_uniques);
    m_checks = copies(source.m_checks);
    m_triggers = copies(source.m_triggers);
    m_primaryKey = source.m_primaryKey ? source.m_primaryKey->copy() : nullptr;
    m_properties = source.m_properties;
    // The segment attributes are values: edits of the one never reach the other.
    for (TAdmPhysicalAttributesPtr *attributes :
         {&m_properties.normalPhyAttrs, &m_properties.overflowPhyAttrs})
        if (*attributes)
            *attributes = std::make_shared<TAdmPhysicalAttributes>(**attributes);
}

void TAdmTable_oracle::clearDefinitionItems()
{
    m_fields.clear();
    keepOnlyColumns(false);
}

void TAdmTable_oracle::keepOnlyColumns(bool withPrimaryKey)
{
    m_indexes.clear();
    m_foreignKeys.clear();
    m_uniques.clear();
    m_checks.clear();
    m_triggers.clear();
    if (!withPrimaryKey)
        m_primaryKey.reset();
}

int16_t TAdmTable_oracle::GetPrikeyDegree() const
{
    return m_primaryKey ? static_cast<int16_t>(m_primaryKey->numberOfColumns()) : 0;
}

void TAdmTable_oracle::insertField(qsizetype index, const TAdmFieldDefPtr &field)
{
    if (field)
        m_fields.insert(std::clamp<qsizetype>(index, 0, m_fields.size()), field);
}

bool TAdmTable_oracle::removeField(const TAdmFieldDefPtr &field)
{
    return field && m_fields.removeOne(field);
}

bool TAdmTable_oracle::moveField(const TAdmFieldDefPtr &field, const TAdmFieldDefPtr &neighbour, bool after)
{
    if (!field || field == neighbour || !m_fields.contains(neighbour) || !removeField(field))
        return false;
    const qsizetype at = m_fields.indexOf(neighbour);
    m_fields.insert(after ? at + 1 : at, field);
    return true;
}

void TAdmTable_oracle::rebaseFieldsOn(const TAdmTable &reloaded)
{
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->getChangeStatus() == ChangeStatusDropped || field->name().isEmpty())
            continue;
        if (!reloaded.FindField(field->oldname()) && reloaded.FindField(field->name()))
            field->setOriginalKey(field->name());
    }
}

void TAdmTable_oracle::resetFollowingKeyOrder(int64_t position)
{
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->primaryKeyOrder() > position)
            field->setPrimaryKeyOrder(field->primaryKeyOrder() - 1);
    }
}

void TAdmTable_oracle::ResetGenerateTableSQLOptions()
{
    m_options = TableSQLGenerateOptions{true, true, true, true, true, true, true, true, true};
}

bool TAdmTable_oracle::empty()
{
    if (!TAdmTable::empty())
        return false;
    // COMMIT ends the whole transaction of the shared session, other pending work included.
    const std::shared_ptr<TAdmSchema> schema = holder();
    SQLConnectionBase *connection = schema ? schema->sharedConnection().get() : nullptr;
    if (!connection)
        return false;
    connection->queryString(QStringLiteral("COMMIT"));
    if (ConnectionSucceeded(connection))
        return true;
    TAdmServer::alertConnectionError(connection, connection->getLastErrorMessage());
    return false;
}

DefinitionRead TAdmTable_oracle::GetFieldsInfo()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (name().isEmpty())
        return DefinitionRead::whole();
    if (!schema)
        return DefinitionRead::failed(
            QStringLiteral("The table %1 has no schema to read it from.").arg(name()));
    m_fields.clear();
    return schema->GetTableFields(this, false);
}

DefinitionRead TAdmTable_oracle::GetTableCommentInfo()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (name().isEmpty())
        return DefinitionRead::whole();
    if (!schema || !connection)
        return DefinitionRead::failed(
            QStringLiteral("The table %1 has no schema to read it from.").arg(name()));
    connection->connect();
    RowReader reader = RowReader::ofQuery(
        *connection,
        QStringLiteral("SELECT COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = %1 AND TABLE_NAME = %2 AND "
                       "TABLE_TYPE = 'TABLE'")
            .arg(FormatValue(schema->name(), connection.get()), FormatValue(name(), connection.get())));
    QVariantList row;
    if (reader.next(&row)) {
        const QVariant comment = row.value(0);
        setComment(comment.isNull() || IsNullValue(comment) ? QStringLiteral("") : comment.toString());
        reader.stop();
        return DefinitionRead::whole();
    }
    return DefinitionRead::of(reader.outcome());
}
