#include "model/oracle/TAdmDatabaseLink.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/ModelConnection.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kDatabaseLinkDesigner("DatabaseLinkDesign");
} // namespace

std::shared_ptr<TAdmDatabaseLink>
TAdmDatabaseLink::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmDatabaseLink>(context);
}

bool TAdmDatabaseLink::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    m_owner = m_userName = m_host = m_created = QStringLiteral("");
    // A fresh, unconnected placeholder until the loader gives the holder's connection.
    m_connection = NewConnectionForServerType(kServerTypeOracle);
    m_isPublic = false;
    return true;
}

TAdmObject *TAdmDatabaseLink::parentNode() const
{
    return holder().get();
}

bool TAdmDatabaseLink::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kDatabaseLinkDesigner, this);
}

bool TAdmDatabaseLink::openDesignView(QObject *)
{
    return OpenOracleDesigner({kDatabaseLinkDesigner, shared_from_this(), m_connection, {}});
}

bool TAdmDatabaseLink::drop()
{
    const QString identity = FormatIdent(name(), m_connection.get());
    if (const std::shared_ptr<TAdmObjectSpace> schema = holder())
        return schema->DropEntity(identity, QStringLiteral("database link"), QStringLiteral(""));
    const std::shared_ptr<TAdmServer> server = serverObject();
    return server && server->DropEntity(identity, QStringLiteral("public database link"));
}

QStringList TAdmDatabaseLink::getObjectLabels()
{
    QStringList labels;
    for (const char *key : {"dblink", "username", "host", "createtime"})
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

QVariantList TAdmDatabaseLink::getObjectValues()
{
    return {name(), m_userName, m_host, m_created};
}

QString TAdmDatabaseLink::getObjectDDL()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    if (!schema) {
        const std::shared_ptr<TAdmServer> server = serverObject();
        return OracleObjectDDL(server ? server->sqlConnection().get() : m_connection.get(),
                               QStringLiteral("DB_LINK"), name(), QStringLiteral("PUBLIC"));
    }
    return OracleObjectDDL(schema->sharedConnection().get(), QStringLiteral("DB_LINK"), name(),
                           schema->name());
}
