#include "model/oracle/TAdmOracleSource.h"

#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "model/ModelTabManager.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

namespace {
// The registry names of the designers Design opens; the package kind's row in the main window names
// the package's designer too, and the program's kind test holds the two together.
constexpr QLatin1String kPackageBodyDesigner("PackageBodyDesign");
constexpr QLatin1String kPackageDesigner("PackageDesign");
} // namespace

namespace {
const QString kSourceQuery = QStringLiteral(
    "SELECT TEXT FROM SYS.ALL_SOURCE WHERE OWNER = %1 AND NAME = %2 AND TYPE = '%3' ORDER BY LINE");
// The text holds fourteen tabs and two blanks at both places, as the server's statement cache sees it.
const QString kMembersQuery = QStringLiteral(
    "SELECT OBJECT_NAME, OVERLOAD, ARGUMENT_NAME, \t\t\t\t\t\t\t\t\t\t\t\t\t\t  IN_OUT, TYPE_OWNER, TYPE_NAME, "
    "TYPE_SUBNAME, TYPE_LINK, PLS_TYPE FROM SYS.ALL_ARGUMENTS WHERE OWNER = %1 AND PACKAGE_NAME = %2 AND "
    "DATA_LEVEL = 0 \t\t\t\t\t\t\t\t\t\t\t\t\t\t  ORDER BY OBJECT_NAME, OVERLOAD, POSITION");
const QString kCreateOrReplace = QStringLiteral("CREATE OR REPLACE\n");

int modeNumber(const QString &inOut)
{
    if (inOut == QLatin1String("IN"))
        return 0;
    return inOut == QLatin1String("OUT") ? 1 : 2;
}
} // namespace

bool TAdmOracleSource::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    m_owner = m_definition = m_status = QStringLiteral("");
    return true;
}

TAdmObject *TAdmOracleSource::parentNode() const
{
    return m_holder.lock().get();
}

std::shared_ptr<SQLContext> TAdmOracleSource::contextForEntity() const
{
    return m_connection;
}

SQLConnectionBase *TAdmOracleSource::holderConnection() const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    SQLConnectionBase *connection = space ? space->sharedConnection().get() : nullptr;
    return connection ? connection : m_connection.get();
}

QString TAdmOracleSource::sourceQuery(const QString &owner, const QString &name, const QString &typeWord,
                                      const FormatContext *connection)
{
    return kSourceQuery.arg(FormatValue(owner, connection), FormatValue(name, connection), typeWord);
}

void TAdmOracleSource::obtainObjectDetail(const QString &typeWord)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    TAdmServer *server = serverObject();
    SQLConnectionBase *connection =
        server && server->sqlConnection() ? server->sqlConnection().get() : holderConnection();
    if (!space || !connection)
        return;
    QString text = kCreateOrReplace;
    // A source whose lines were cut part-way never stands for the unit's source.
    if (!OracleDictionary::joinedFirstColumn(
             *connection, sourceQuery(space->name(), name(), typeWord, holderConnection()), &text)
             .isComplete())
        return;
    m_definition = text == kCreateOrReplace ? QStringLiteral("") : text;
}

std::shared_ptr<TAdmPackageBody>
TAdmPackageBody::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmPackageBody>(context);
}

bool TAdmPackageBody::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kPackageBodyDesigner, this);
}

bool TAdmPackageBody::openDesignView(QObject *)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return OpenOracleDesigner({kPackageBodyDesigner, shared_from_this(),
                               space ? space->sharedConnection() : sharedConnection(),
                               QStringLiteral("PACKAGE BODY")});
}

bool TAdmPackageBody::runAlterAction(const QString &action)
{
    const std::shared_ptr<TAdmPackage> package = interface();
    return package && package->runAlterAction(action);
}

std::shared_ptr<TAdmPackage> TAdmPackage::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmPackage>(context);
}

bool TAdmPackage::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kPackageDesigner, this);
}

bool TAdmPackage::openDesignView(QObject *)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return OpenOracleDesigner({kPackageDesigner, shared_from_this(),
                               space ? space->sharedConnection() : sharedConnection(),
                               QStringLiteral("PACKAGE")});
}

bool TAdmPackage::runDesignView(QObject *sender, bool debug)
{
    ModelTabManager *tabs = ModelTabs();
    return openDesignView(sender) && tabs && tabs->runInOpenTabShowingEntity(this, debug, sender);
}

bool TAdmPackage::drop(bool whole)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    SQLConnectionBase *connection = holderConnection();
    if (!space || !connection)
        return false;
    return RunOracleAlterStatement(connection, QStringLiteral("drop package%1 %2.%3")
                                                   .arg(whole ? QStringLiteral("") : QStringLiteral(" body"),
                                                        FormatIdent(space->name(), connection),
                                                        FormatIdent(name(), connection)));
}

bool TAdmPackage::runAlterAction(const QString &action)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    SQLConnectionBase *connection = holderConnection();
    if (!space || !connection)
        return false;
    return RunOracleAlterOf(connection, QStringLiteral("PACKAGE"), space->name(), name(), action);
}

QList<int> TAdmPackage::GetSupportedPrivs() const
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (connection && !connection->isConnected())
        connection->connect();
    if (connection && connection->version < 90000)
        return {12};
    return {211, 12};
}

PackageMemberMap TAdmPackage::procfuncList() const
{
    PackageMemberMap members;
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    if (name().isEmpty() || !connection || !space)
        return members;
    connection->connect();
    RowReader reader =
        RowReader::ofQuery(*connection, kMembersQuery.arg(FormatValue(space->name(), connection.get()),
                                                          FormatValue(name(), connection.get())));
    for (QVariantMap r; reader.nextDictionary(&r);) {
        const QVariant overload = r.value("OVERLOAD");
        QList<FunctionParameter> &list =
            members[r.value("OBJECT_NAME").toString()][overload.isNull() ? QString() : overload.toString()];
        FunctionParameter parameter;
        const QVariant argument = r.value("ARGUMENT_NAME");
        parameter.name = argument.isNull() ? QVariant() : argument;
        if (!r.value("TYPE_OWNER").isNull()) {
            parameter.typeSchema = r.value("TYPE_OWNER").toString();
            parameter.type = r.value("TYPE_SUBNAME").isNull() ? r.value("TYPE_NAME").toString()
                                                              : r.value("TYPE_SUBNAME").toString();
        } else if (!r.value("PLS_TYPE").isNull()) {
            parameter.type = r.value("PLS_TYPE").toString();
        } else {
            continue; // the row of a member without arguments
        }
        parameter.returnValue = argument.isNull();
        parameter.mode = modeNumber(r.value("IN_OUT").toString());
        parameter.datalink = r.value("TYPE_LINK").toString();
        list.append(parameter);
    }
    // A member list cut part-way is none: a member would be missing or have half its arguments.
    if (!reader.outcome().isComplete())
        return {};
    return members;
}

QStringList TAdmPackage::getObjectLabels()
{
    QStringList keys = {"objectname",   "status",     "compilefordebug", "objectid",
                        "dataobjectid", "createtime", "lastddltime",     "timestamp",
                        "bodystatus",   "temporary",  "generated"};
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (connection && connection->version >= 110000)
        keys << "namespace"
             << "editionname";
    QStringList labels;
    for (const QString &key : keys)
        labels << Localized(key);
    return labels;
}

QVariantList TAdmPackage::getObjectValues()
{
    const auto yesNo = [](bool v) { return v ? QStringLiteral("YES") : QStringLiteral("NO"); };
    QVariantList values = {name(),
                           status(),
                           bodyCompiledDebug(),
                           oid().isValid() ? oid().toString() : QStringLiteral(""),
                           m_dataObjectID,
                           m_created,
                           m_lastDDLTime,
                           m_timestamp,
                           m_hasBody && m_body ? m_body->status() : QStringLiteral("N/A"),
                           yesNo(m_temporary),
                           yesNo(m_generated)};
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (connection && connection->version >= 110000)
        values << m_nameSpace << m_editionName;
    return values;
}

QString TAdmPackage::getObjectDDL()
{
    SQLConnectionBase *connection = holderConnection();
    if (connection && !connection->isConnected())
        connection->connect();
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return OracleObjectDDL(connection, QStringLiteral("PACKAGE"), name(), space ? space->name() : QString());
}
