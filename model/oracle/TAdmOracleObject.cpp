#include "model/oracle/TAdmOracleObject.h"

#include "Common/ServerType.h"
#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/format/SQLTokenRules.h"
#include "platform/Hook.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"

namespace {
// Runs the metadata function (GET_DDL or GET_DEPENDENT_DDL) and joins the texts of its rows.
QString MetadataDDL(SQLConnectionBase *connection, const char *function, const QString &objectType,
                    const QString &name, const QString &owner)
{
    QStringList texts;
    if (connection) {
        if (!connection->isConnected())
            connection->connect();
        const QString head = QStringLiteral("SELECT DBMS_METADATA.%1(").arg(QLatin1String(function));
        const QString statement =
            owner.isNull()
                ? head + QStringLiteral("%1, %2) AS DDL FROM DUAL")
                             .arg(FormatValue(objectType, connection), FormatValue(name, connection))
                : head + QStringLiteral("%1, %2, %3) AS DDL FROM DUAL")
                             .arg(FormatValue(objectType, connection), FormatValue(name, connection),
                                  FormatValue(owner, connection));
        RowReader reader = RowReader::ofQuery(*connection, statement);
        for (QVariantMap row; reader.nextDictionary(&row);) {
            const QVariant ddl = row.value(QStringLiteral("DDL"));
            if (ddl.typeId() == QMetaType::QString)
                texts << ddl.toString();
        }
        // A part of the DDL is no DDL.
        if (!reader.outcome().isComplete())
            texts.clear();
    }
    // An error is never shown as DDL.
    if (texts.isEmpty())
        return QStringLiteral("-- %1").arg(Localized(QStringLiteral("failtorenderddl")));
    return texts.join(QStringLiteral("\n/\n"));
}
} // namespace

QString OracleObjectDDL(SQLConnectionBase *connection, const QString &objectType, const QString &name,
                        const QString &owner)
{
    return MetadataDDL(connection, "GET_DDL", objectType, name, owner);
}

QString OracleDependentObjectDDL(SQLConnectionBase *connection, const QString &objectType,
                                 const QString &name, const QString &owner)
{
    return MetadataDDL(connection, "GET_DEPENDENT_DDL", objectType, name, owner);
}

QString OracleMaintenanceClause(OracleMaintenanceAction action)
{
    switch (action) {
    case OracleMaintenanceAction::Compile:
        return QStringLiteral("COMPILE");
    case OracleMaintenanceAction::CompileDebug:
        return QStringLiteral("COMPILE DEBUG");
    case OracleMaintenanceAction::Enable:
        return QStringLiteral("ENABLE");
    case OracleMaintenanceAction::Disable:
        return QStringLiteral("DISABLE");
    }
    return QString();
}

QList<QPair<QString, QString>> InformationRowsOfRelease(const QList<OracleInformationRow> &rows,
                                                        int32_t version)
{
    QList<QPair<QString, QString>> shown;
    for (const OracleInformationRow &row : rows)
        if (version >= row.from && version <= row.until)
            shown.append({Localized(QString::fromLatin1(row.key)), row.value});
    return shown;
}

QStringList InformationRowLabels(const QList<QPair<QString, QString>> &rows)
{
    QStringList labels;
    for (const auto &row : rows)
        labels << row.first;
    return labels;
}

QVariantList InformationRowValues(const QList<QPair<QString, QString>> &rows)
{
    QVariantList values;
    for (const auto &row : rows)
        values << row.second;
    return values;
}

namespace {
Hook<MaintenanceErrorAlertHook> g_maintenanceErrorAlert("MaintenanceErrorAlert");
} // namespace

void SetMaintenanceErrorAlert(MaintenanceErrorAlertHook alert)
{
    g_maintenanceErrorAlert.set(std::move(alert));
}

bool RunOracleAlterStatement(SQLConnectionBase *connection, const QString &statement)
{
    connection->queryString(statement);
    if (ConnectionSucceeded(connection))
        return true;
    const QString message = connection->getLastErrorMessage();
    if (TAdmServer::lostLinkIsTold(connection, message))
        return false;
    if (const MaintenanceErrorAlertHook alert = g_maintenanceErrorAlert.get())
        RunOnMainThreadAndWait([&] { alert(message); });
    else
        ModelAlertError(message);
    return false;
}

bool RunOracleAlterOf(SQLConnectionBase *connection, const QString &kind, const QString &owner,
                      const QString &name, const QString &clause)
{
    return RunOracleAlterStatement(
        connection, QStringLiteral("ALTER %1 %2.%3 %4")
                        .arg(kind, FormatIdent(owner, connection), FormatIdent(name, connection), clause));
}

namespace {
Hook<OracleDesignerHost *> g_designerHost("OracleDesignerHost");
Hook<InstancePolicyHook> g_instancePolicy("InstancePolicy");
} // namespace

void SetOracleDesignerHost(OracleDesignerHost *host)
{
    g_designerHost.set(host);
}

OracleDesignerHost *OracleDesignerHostInstance()
{
    return g_designerHost.get();
}

void SetInstancePolicy(InstancePolicyHook policy)
{
    g_instancePolicy.set(std::move(policy));
}

bool ShouldCreateNewInstance(const QString &className, TAdmObject *object)
{
    if (const InstancePolicyHook policy = g_instancePolicy.get())
        return policy(className, object);
    if (UserDefaults::standard().value(QStringLiteral("AllowMultipleInstances")).toBool())
        return true;
    OracleDesignerHost *host = OracleDesignerHostInstance();
    return !host || !host->bringTabShowingEntityToFront(className, object);
}

bool OpenOracleDesigner(const OracleDesignerRequest &request)
{
    OracleDesignerHost *host = OracleDesignerHostInstance();
    if (!host)
        return false;
    std::shared_ptr<OracleDesignerTab> designer = host->makeDesigner(request);
    if (!designer)
        return false;
    if (designer->PrepareShow())
        host->addTab(designer);
    else
        designer->performCloseTab();
    return true;
}

QString getNameForNonNullable(const TAdmNamedObject *object)
{
    return object ? object->name() : QStringLiteral("");
}

namespace {
// The holder of a model object that is not an object space: its tree parent.
TAdmNamedObject *holderOf(TAdmObject *object)
{
    auto *node = dynamic_cast<DEMObject *>(object);
    return node ? dynamic_cast<TAdmNamedObject *>(node->parentNode()) : nullptr;
}
} // namespace

TAdmServer *getServerEntity(TAdmObject *object)
{
    while (object) {
        if (auto *server = dynamic_cast<TAdmServer *>(object))
            return server;
        if (auto *space = dynamic_cast<TAdmObjectSpace *>(object))
            return space->serverObject();
        object = holderOf(object);
    }
    return nullptr;
}

TAdmCatalog *getCatalogEntity(TAdmObject *object)
{
    while (object) {
        if (auto *catalog = dynamic_cast<TAdmCatalog *>(object))
            return catalog;
        auto *space = dynamic_cast<TAdmObjectSpace *>(object);
        object = space ? dynamic_cast<TAdmNamedObject *>(space->parent()) : holderOf(object);
    }
    return nullptr;
}

TAdmSchema *getSchemaEntity(TAdmObject *object)
{
    while (object) {
        if (auto *schema = dynamic_cast<TAdmSchema *>(object))
            return schema;
        object = holderOf(object);
    }
    return nullptr;
}

TAdmObjectSpace *getDatabaseLevelEntity(TAdmObject *object)
{
    TAdmObjectSpace *space = nullptr;
    while (object && !(space = dynamic_cast<TAdmObjectSpace *>(object)))
        object = holderOf(object);
    if (!space)
        return nullptr;
    const std::shared_ptr<SQLConnectionBase> connection = space->sharedConnection();
    const int type = connection ? connection->serverType() : 0;
    if (type != kServerTypePostgreSQL && type != kServerTypeSQLServer)
        return dynamic_cast<TAdmSchema *>(space);
    if (auto *catalog = dynamic_cast<TAdmCatalog *>(space))
        return catalog;
    if (dynamic_cast<TAdmSchema *>(space))
        return dynamic_cast<TAdmObjectSpace *>(space->parent());
    return nullptr;
}
