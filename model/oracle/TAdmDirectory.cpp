#include "model/oracle/TAdmDirectory.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/ModelConnection.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kDirectoryDesigner("DirectoryDesign");
} // namespace

namespace {
constexpr int kDirectoryReadPrivilege = 207;
constexpr int kDirectoryWritePrivilege = 208;
} // namespace

std::shared_ptr<TAdmDirectory> TAdmDirectory::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmDirectory>(context);
}

bool TAdmDirectory::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    m_owner = m_pathName = QStringLiteral("");
    // An unconnected placeholder until the loader gives the connection object's connection.
    m_connection = NewConnectionForServerType(kServerTypeOracle);
    return true;
}

std::shared_ptr<SQLContext> TAdmDirectory::contextForEntity() const
{
    return m_connection;
}

TAdmObject *TAdmDirectory::parentNode() const
{
    return holder();
}

bool TAdmDirectory::drop()
{
    TAdmServer *server = holder();
    return server && server->DropEntity(FormatIdent(name(), m_connection.get()), QStringLiteral("directory"));
}

bool TAdmDirectory::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kDirectoryDesigner, this);
}

bool TAdmDirectory::openDesignView(QObject *)
{
    return OpenOracleDesigner({kDirectoryDesigner, shared_from_this(), m_connection, {}, {}});
}

QList<int> TAdmDirectory::GetSupportedPrivs()
{
    if (!m_connection->isConnected())
        m_connection->connect();
    if (m_connection->version >= 90000)
        return {kDirectoryReadPrivilege, kDirectoryWritePrivilege};
    return {kDirectoryReadPrivilege};
}

QStringList TAdmDirectory::getObjectLabels()
{
    return {Localized(QStringLiteral("owner")), Localized(QStringLiteral("directoryname")),
            Localized(QStringLiteral("directorypath"))};
}

QVariantList TAdmDirectory::getObjectValues()
{
    return {m_owner, name(), m_pathName};
}

QString TAdmDirectory::getObjectDDL()
{
    return OracleObjectDDL(m_connection.get(), QStringLiteral("DIRECTORY"), name(), QString());
}
