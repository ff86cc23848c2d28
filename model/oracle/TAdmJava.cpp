#include "model/oracle/TAdmJava.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kJavaDesigner("JavaDesign");
} // namespace

namespace {
constexpr int kExecutePrivilege = 12;
constexpr int kDebugPrivilege = 211;
const QString kJavaSource = QStringLiteral("JAVA SOURCE");
} // namespace

std::shared_ptr<TAdmJava> TAdmJava::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmJava>(context);
}

bool TAdmJava::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    // An unconnected placeholder until the loader gives the schema's connection.
    m_connection = NewConnectionForServerType(kServerTypeOracle);
    return true;
}

std::shared_ptr<SQLContext> TAdmJava::contextForEntity() const
{
    return m_connection;
}

TAdmObject *TAdmJava::parentNode() const
{
    return holder().get();
}

QString TAdmJava::alterStatement(const QString &action) const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    const QString qualified = FormatIdent(schema ? schema->name() : QString(), m_connection.get()) +
                              QLatin1Char('.') + FormatIdent(name(), m_connection.get());
    if (action == QLatin1String("COMPILE/RESOLVE")) {
        return m_javaType == kJavaSource ? QStringLiteral("ALTER JAVA SOURCE %1 COMPILE").arg(qualified)
                                         : QStringLiteral("ALTER JAVA CLASS %1 RESOLVE").arg(qualified);
    }
    if (action == QLatin1String("SET_CURRENT_USER"))
        return QStringLiteral("ALTER %1 %2 AUTHID CURRENT_USER").arg(m_javaType, qualified);
    if (action == QLatin1String("SET_DEFINER"))
        return QStringLiteral("ALTER %1 %2 AUTHID DEFINER").arg(m_javaType, qualified);
    return QString();
}

bool TAdmJava::runAlterAction(const QString &action)
{
    const QString statement = alterStatement(action);
    return !statement.isEmpty() && RunOracleAlterStatement(m_connection.get(), statement);
}

bool TAdmJava::drop()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema && schema->DropEntity(ObjectIdentityInSchema(name(), schema.get()), m_javaType, QString());
}

QList<int> TAdmJava::GetSupportedPrivs()
{
    if (!m_connection->isConnected())
        m_connection->connect();
    if (m_connection->version < 90000)
        return {kExecutePrivilege};
    return {kDebugPrivilege, kExecutePrivilege};
}

bool TAdmJava::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kJavaDesigner, this);
}

bool TAdmJava::openDesignView(QObject *)
{
    return OpenOracleDesigner({kJavaDesigner, shared_from_this(), m_connection, {}, {}});
}

QStringList TAdmJava::getObjectLabels()
{
    QStringList labels;
    for (const char *key :
         {"objectname", "objecttype", "status", "createtime", "lastddltime", "timestamp", "longname"})
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

QVariantList TAdmJava::getObjectValues()
{
    return {name(),    m_javaType,    m_valid ? QStringLiteral("VALID") : QStringLiteral("INVALID"),
            m_created, m_lastDDLTime, m_timestamp,
            m_longName};
}

QString TAdmJava::getObjectDDL()
{
    if (m_javaType != kJavaSource)
        return QStringLiteral("");
    const std::shared_ptr<TAdmSchema> schema = holder();
    return OracleObjectDDL(m_connection.get(), QStringLiteral("JAVA_SOURCE"), m_longName,
                           schema ? schema->name() : QString());
}
