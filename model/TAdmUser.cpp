#include "model/TAdmUser.h"
#include "model/oracle/TAdmSynonym_oracle.h"
#include "model/oracle/TAdmUser_oracle.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"

std::shared_ptr<TAdmUser> TAdmUser::GetInstanceByContext(const std::shared_ptr<SQLContext> &context, bool)
{
    return NewModelObject<TAdmUser_oracle>(context);
}

bool TAdmUser::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    m_uid = 0;
    m_password = QStringLiteral("");
    m_newDuplicate = false;
    return true;
}

TAdmObject *TAdmUser::server() const
{
    return serverObject();
}

std::shared_ptr<SQLConnectionBase> TAdmUser::sharedConnection() const
{
    auto s = m_server.lock();
    return s ? s->sqlConnection() : nullptr;
}

std::shared_ptr<SQLContext> TAdmUser::contextForEntity() const
{
    return sharedConnection();
}

std::shared_ptr<TAdmUser> TAdmUser::copyUser() const
{
    auto copy = GetInstanceByContext(getSQLContext(), isServer());
    if (!copy)
        return nullptr;
    copy->setName(name());
    copy->m_server = m_server;
    copy->m_uid = m_uid;
    copy->m_password = m_password;
    copy->m_newDuplicate = m_newDuplicate;
    return copy;
}

bool TAdmUser::drop()
{
    auto s = m_server.lock();
    if (!s)
        return false;
    return s->DropEntity(FormatIdent(name(), s->sqlConnection().get()), QStringLiteral("user"));
}

std::shared_ptr<TAdmSynonym> TAdmSynonym::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmSynonym_oracle>(context);
}

bool TAdmSynonym::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    // A fresh Oracle connection object, not connected, until one is given.
    m_connection = NewConnectionForServerType(kServerTypeOracle);
    m_holder.reset();
    return true;
}

std::shared_ptr<TAdmSynonym> TAdmSynonym::copySynonym() const
{
    auto copy = GetInstanceByContext(m_connection);
    copy->setName(name());
    copy->m_holder = m_holder;
    copy->m_connection = m_connection;
    return copy;
}

#define KORVANE_SYNONYM_LOG(selector) LogImplementedInSubclasses(selector)
bool TAdmSynonym::isPublic() const
{
    KORVANE_SYNONYM_LOG("isPublic");
    return false;
}
void TAdmSynonym::setPublic(bool)
{
    KORVANE_SYNONYM_LOG("setPublic:");
}
QString TAdmSynonym::tableOwner() const
{
    KORVANE_SYNONYM_LOG("tableOwner");
    return QStringLiteral("");
}
void TAdmSynonym::setTableOwner(const QString &)
{
    KORVANE_SYNONYM_LOG("setTableOwner:");
}
QString TAdmSynonym::tableName() const
{
    KORVANE_SYNONYM_LOG("tableName");
    return QStringLiteral("");
}
void TAdmSynonym::setTableName(const QString &)
{
    KORVANE_SYNONYM_LOG("setTableName:");
}
QString TAdmSynonym::dbLink() const
{
    KORVANE_SYNONYM_LOG("dbLink");
    return QStringLiteral("");
}
void TAdmSynonym::setDbLink(const QString &)
{
    KORVANE_SYNONYM_LOG("setDbLink:");
}
// The text properties the Oracle synonym answers; the generic class logs and answers "".
#define KORVANE_SYNONYM_TEXT(getter, Setter)                                                                 \
    QString TAdmSynonym::getter() const                                                                      \
    {                                                                                                        \
        KORVANE_SYNONYM_LOG(#getter);                                                                        \
        return QStringLiteral("");                                                                           \
    }                                                                                                        \
    void TAdmSynonym::set##Setter(const QString &)                                                           \
    {                                                                                                        \
        KORVANE_SYNONYM_LOG("set" #Setter ":");                                                              \
    }
KORVANE_SYNONYM_TEXT_PROPERTIES(KORVANE_SYNONYM_TEXT)
#undef KORVANE_SYNONYM_TEXT

QString TAdmSynonym::baseObjectIdent() const
{
    KORVANE_SYNONYM_LOG("baseObjectIdent");
    return QStringLiteral("");
}
QStringList TAdmSynonym::GetCreateSynonymSQLs()
{
    KORVANE_SYNONYM_LOG("GetCreateSynonymSQLs");
    return {};
}
QStringList TAdmSynonym::GetChangeSynonymSQLs(const TAdmSynonym *)
{
    KORVANE_SYNONYM_LOG("GetChangeSynonymSQLs:");
    return {};
}
