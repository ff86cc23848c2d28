#include "model/oracle/TAdmType_oracle.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmObjectSpace.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// "ALTER TYPE owner.name action" or "DROP TYPE[ BODY] owner.name" on the holder's connection.
bool runTypeStatement(const TAdmOracleSource &unit, SQLConnectionBase *connection, const QString &format,
                      const QString &action = QString())
{
    const std::shared_ptr<TAdmObjectSpace> space = unit.holder();
    if (!space || !connection)
        return false;
    return RunOracleAlterStatement(
        connection,
        format.arg(FormatIdent(space->name(), connection), FormatIdent(unit.name(), connection)) + action);
}
} // namespace

std::shared_ptr<TAdmObjectTypeBody>
TAdmObjectTypeBody::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmObjectTypeBody>(context);
}

bool TAdmObjectTypeBody::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(QStringLiteral("ObjectTypeBodyDesign"), this);
}

bool TAdmObjectTypeBody::openDesignView(QObject *)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return OpenOracleDesigner({QStringLiteral("ObjectTypeBodyDesign"), shared_from_this(),
                               space ? space->sharedConnection() : sharedConnection(),
                               QStringLiteral("TYPE BODY")});
}

bool TAdmObjectTypeBody::runAlterAction(const QString &action)
{
    const std::shared_ptr<TAdmType_oracle> type = interface();
    return type && type->runAlterAction(action);
}

std::shared_ptr<TAdmType_oracle>
TAdmType_oracle::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmType_oracle>(context);
}

QList<int> TAdmType_oracle::GetSupportedPrivs() const
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (connection && !connection->isConnected())
        connection->connect();
    if (connection && connection->version < 90000)
        return {12};
    return {211, 12, 212};
}

bool TAdmType_oracle::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(designerClassName(), this);
}

bool TAdmType_oracle::openDesignView(QObject *)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return OpenOracleDesigner({designerClassName(), shared_from_this(),
                               space ? space->sharedConnection() : sharedConnection(),
                               QStringLiteral("TYPE")});
}

QString TAdmType_oracle::designerClassName() const
{
    return m_isObjectType ? QStringLiteral("ObjectTypeDesign") : QStringLiteral("CollectionTypeDesign");
}

bool TAdmType_oracle::drop(bool whole)
{
    return runTypeStatement(*this, holderConnection(),
                            whole ? QStringLiteral("DROP TYPE %1.%2")
                                  : QStringLiteral("DROP TYPE BODY %1.%2"));
}

bool TAdmType_oracle::runAlterAction(const QString &action)
{
    return runTypeStatement(*this, holderConnection(), QStringLiteral("ALTER TYPE %1.%2 "), action);
}

QStringList TAdmType_oracle::getObjectLabels()
{
    QStringList labels;
    for (const char *key : {"objectname", "status", "typecode", "attributes", "methods", "predefined",
                            "incomplete", "final", "instantiable", "supertypeowner", "supertypename"})
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

QVariantList TAdmType_oracle::getObjectValues()
{
    const auto yesNo = [](bool v) { return v ? QStringLiteral("YES") : QStringLiteral("NO"); };
    return {name(),
            status(),
            m_typecode,
            m_attributes,
            m_methods,
            yesNo(m_predefined),
            yesNo(m_incomplete),
            yesNo(m_final),
            yesNo(m_instantiable),
            m_supertypeOwner,
            m_supertypeName};
}

QString TAdmType_oracle::getObjectDDL()
{
    SQLConnectionBase *connection = holderConnection();
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return OracleObjectDDL(connection, QStringLiteral("TYPE"), name(), space ? space->name() : QString());
}
