#include "model/oracle/TAdmType_oracle.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmObjectSpace.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// The registry name of the designer a type body's Design opens.
constexpr QLatin1String kObjectTypeBodyDesigner("ObjectTypeBodyDesign");
} // namespace

namespace {
// "ALTER TYPE owner.name action" or "DROP TYPE[ BODY] owner.name" on the holder's connection.
bool runTypeStatement(const TAdmOracleSource &unit, SQLConnectionBase *connection, const QString &format,
                      const QString &action = QString())
{
    const std::shared_ptr<TAdmObjectSpace> space = unit.holder();
    if (!space || !connection)
        return false;
    // The schema's session may have been closed (the server lost and back) since the list was read.
    if (!connection->isConnected())
        connection->connect();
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
    return ShouldCreateNewInstance(kObjectTypeBodyDesigner, this);
}

bool TAdmObjectTypeBody::openDesignView(QObject *)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return OpenOracleDesigner({kObjectTypeBodyDesigner, shared_from_this(),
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

namespace {
QList<QPair<QString, QString>> typeInfoRows(const TAdmType_oracle &t, SQLConnectionBase *connection)
{
    const auto yesNo = [](bool v) { return v ? QStringLiteral("YES") : QStringLiteral("NO"); };
    const auto number = [](int n) { return QString::number(n); };
    const std::shared_ptr<TAdmObjectTypeBody> body = t.body();
    const QList<OracleInformationRow> rows = {
        {"typename", t.name()},
        {"type", t.typecode()},
        {"attributes", number(t.attributes())},
        {"methods", number(t.methods())},
        {"predefined", yesNo(t.predefined())},
        {"incomplete", yesNo(t.incomplete())},
        {"final", yesNo(t.isFinal()), 90000},
        {"instantiable", yesNo(t.instantiable()), 90000},
        {"supertypeowner", t.supertypeOwner(), 90000},
        {"supertypename", t.supertypeName(), 90000},
        {"localattributes", number(t.localAttributes()), 90000},
        {"localmethods", number(t.localMethods()), 90000},
        {"status", t.valid() ? QStringLiteral("VALID") : QStringLiteral("INVALID")},
        {"bodystatus", t.hasBody() && body ? body->status() : QStringLiteral("N/A")},
    };
    return InformationRowsOfRelease(rows, connection ? connection->version : 0);
}
} // namespace

QStringList TAdmType_oracle::getObjectLabels()
{
    return InformationRowLabels(typeInfoRows(*this, holderConnection()));
}

QVariantList TAdmType_oracle::getObjectValues()
{
    return InformationRowValues(typeInfoRows(*this, holderConnection()));
}

QString TAdmType_oracle::getObjectDDL()
{
    SQLConnectionBase *connection = holderConnection();
    if (connection && !connection->isConnected())
        connection->connect();
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return OracleObjectDDL(connection, QStringLiteral("TYPE"), name(), space ? space->name() : QString());
}
