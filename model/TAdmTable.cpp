#include "model/TAdmTable.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Localized.h"

#include <utility>

namespace {
TAdmTable::InstanceMaker &instanceMaker()
{
    static TAdmTable::InstanceMaker maker;
    return maker;
}
} // namespace

std::shared_ptr<TAdmTable> TAdmTable::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    if (const InstanceMaker &maker = instanceMaker())
        return maker(context);
    return NewModelObject<TAdmTable_oracle>(context);
}

TAdmTable::InstanceMaker TAdmTable::SetInstanceMaker(InstanceMaker maker)
{
    return std::exchange(instanceMaker(), std::move(maker));
}

QString TAdmTableAbstractInterfacePgSQL::tableTypeString() const
{
    return Localized(QStringLiteral("normal"));
}

bool TAdmTable::init()
{
    if (!TAdmNamedObject::init())
        return false;
    m_holder.reset();
    m_ownedHolder.reset();
    m_connection.reset();
    m_ddModelTable = nullptr;
    ResetGenerateTableSQLOptions();
    return true;
}

std::shared_ptr<SQLContext> TAdmTable::contextForEntity() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->sharedConnection() : nullptr;
}

std::shared_ptr<TAdmSchema> TAdmTable::holder() const
{
    return m_ownedHolder ? m_ownedHolder : m_holder.lock();
}

void TAdmTable::setHolder(const std::shared_ptr<TAdmSchema> &holder, bool keepsAlive)
{
    m_holder = holder;
    m_ownedHolder = keepsAlive ? holder : nullptr;
}

TAdmObject *TAdmTable::parentNode() const
{
    return holder().get();
}

QString TAdmTable::apparentHolder() const
{
    return holderName();
}

int32_t TAdmTable::databaseType() const
{
    return m_connection ? m_connection->serverType() : 0;
}

QString TAdmTable::holderName() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->name() : QString();
}

QString TAdmTable::identity() const
{
    return ObjectIdentityInSchema(name(), holder().get());
}

bool TAdmTable::drop()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema && schema->DropEntity(identity(), QStringLiteral("table"), QStringLiteral(""));
}

bool TAdmTable::drop(bool cascade)
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (!schema)
        return false;
    SQLConnectionBase *connection = schema->sharedConnection().get();
    const int type = connection ? connection->serverType() : 0;
    if (cascade && IsMySQLFamily(type)) {
        connection->queryString(QStringLiteral("SET foreign_key_checks = 0"));
        if (!ConnectionSucceeded(connection)) {
            TAdmServer::alertConnectionError(connection, connection->getLastErrorMessage());
            return false;
        }
        const bool dropped = schema->DropEntity(identity(), QStringLiteral("table"), QStringLiteral(""));
        connection->queryString(QStringLiteral("SET foreign_key_checks = 1"));
        if (!ConnectionSucceeded(connection)) {
            TAdmServer::alertConnectionError(connection, connection->getLastErrorMessage());
            return false;
        }
        return dropped;
    }
    QString suffix = QStringLiteral("");
    if (cascade && type == kServerTypeOracle)
        suffix = QStringLiteral(" CASCADE CONSTRAINTS");
    else if (cascade && type == kServerTypePostgreSQL)
        suffix = QStringLiteral(" CASCADE");
    return schema->DropEntity(identity(), QStringLiteral("table"), suffix);
}

bool TAdmTable::rename(const QString &newName)
{
    if (newName == name())
        return false;
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema && schema->RenameEntity(identity(), QStringLiteral("table"), newName, QStringLiteral(""));
}

bool TAdmTable::duplicate()
{
    return _duplicateTo(holder().get(), true);
}

bool TAdmTable::duplicateStructureOnly()
{
    return _duplicateTo(holder().get(), false);
}

bool TAdmTable::duplicateTo(TAdmObject *target)
{
    return _duplicateTo(target, true);
}

bool TAdmTable::duplicateStructureOnlyTo(TAdmObject *target)
{
    return _duplicateTo(target, false);
}

bool TAdmTable::_duplicateTo(TAdmObject *, bool)
{
    return false;
}

namespace {
bool runOnHolder(const TAdmTable &table, const QString &statement)
{
    const std::shared_ptr<TAdmSchema> schema = table.holder();
    if (!schema || !schema->sharedConnection())
        return false;
    SQLConnectionBase *connection = schema->sharedConnection().get();
    connection->queryString(statement);
    if (ConnectionSucceeded(connection))
        return true;
    TAdmServer::alertConnectionError(connection, connection->getLastErrorMessage());
    return false;
}
} // namespace

bool TAdmTable::empty()
{
    return runOnHolder(*this, QStringLiteral("delete from %1").arg(identity()));
}

bool TAdmTable::truncate()
{
    return runOnHolder(*this, QStringLiteral("truncate table %1").arg(identity()));
}

TAdmFieldDefPtr TAdmTable::FindField(const QString &name) const
{
    for (const TAdmFieldDefPtr &column : GetFieldDefs()) {
        if (!column->oldname().isNull() && column->oldname() == name)
            return column;
    }
    return nullptr;
}

std::shared_ptr<TAdmView> TAdmTable::copyAsViewBase() const
{
    auto view = TAdmView::GetInstanceByContext(m_connection);
    return view->setupViewBaseWithName(name(), holder(), m_connection);
}
