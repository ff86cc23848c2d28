#pragma once

// Stored PL/SQL units kept as numbered source lines by the server: the common base (holder,
// connection, server, owner, source text, validity, status), packages with their bodies and
// members, and object types with their bodies. The designers build the statements from the
// edited source; these classes load, compile, drop and show the units.

#include "model/TAdmObject.h"
#include "model/TAdmStoredProc.h"

#include <QList>
#include <QMap>
#include <QVariant>
#include <memory>

class FormatContext;
class SQLConnectionBase;
class TAdmObjectSpace;
class TAdmServer;

class TAdmOracleSource : public TAdmNamedObject, public DEMObject, public TAdmDesignableItem
{
public:
    bool init() override;
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    TAdmObject *parentNode() const override;
    std::shared_ptr<SQLContext> contextForEntity() const override;
    bool shouldOpenNewDesignView() override { return false; }
    bool openDesignView(QObject *) override { return false; }

    std::shared_ptr<TAdmObjectSpace> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmObjectSpace> &holder) { m_holder = holder; }
    TAdmServer *serverObject() const { return m_server.lock().get(); }
    void setServer(const std::shared_ptr<TAdmServer> &server) { m_server = server; }
    QString owner() const { return m_owner; }
    void setOwner(const QString &owner) { m_owner = owner; }
    QString definition() const { return m_definition; }
    void setDefinition(const QString &definition) { m_definition = definition; }
    bool valid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }
    QString status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }

    // Loads the source text of the unit's type word ("PACKAGE", "TYPE BODY", ...): "CREATE OR
    // REPLACE\n" and the stored lines, or empty when none came back. Errors are not reported.
    void obtainObjectDetail(const QString &typeWord);
    // The source query of a unit of the schema.
    static QString sourceQuery(const QString &owner, const QString &name, const QString &typeWord,
                               const FormatContext *connection);

protected:
    SQLConnectionBase *holderConnection() const;

private:
    std::shared_ptr<SQLConnectionBase> m_connection;
    std::weak_ptr<TAdmServer> m_server;
    std::weak_ptr<TAdmObjectSpace> m_holder;
    QString m_owner, m_definition, m_status;
    bool m_valid = false;
};

class TAdmPackage;

class TAdmPackageBody : public TAdmOracleSource
{
public:
    static std::shared_ptr<TAdmPackageBody> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *) override;
    void obtainObjectDetail() { TAdmOracleSource::obtainObjectDetail(QStringLiteral("PACKAGE BODY")); }
    // The package's ALTER PACKAGE statement.
    bool runAlterAction(const QString &action);

    std::shared_ptr<TAdmPackage> interface() const { return m_interface.lock(); }
    void setInterface(const std::shared_ptr<TAdmPackage> &package) { m_interface = package; }
    QString compiledDebug() const { return m_compiledDebug; }
    void setCompiledDebug(const QString &value) { m_compiledDebug = value; }

private:
    std::weak_ptr<TAdmPackage> m_interface;
    QString m_compiledDebug;
};

// One argument of a package member, as the routine designers show it.
struct FunctionParameter
{
    QVariant name; // null for a function's return value
    QString typeSchema, type, datalink;
    QString defaultValue; // as typed in the routine designer, empty for none
    QString dataType;     // the dictionary's DATA_TYPE, where it was read
    bool returnValue = false;
    int mode = 0; // 0 IN, 1 OUT, 2 IN/OUT
    bool operator==(const FunctionParameter &) const = default;
};
// OBJECT_NAME -> OVERLOAD (null when not overloaded, as its text otherwise) -> arguments.
using PackageMemberMap = QMap<QString, QMap<QString, QList<FunctionParameter>>>;

class TAdmPackage : public TAdmOracleSource,
                    public TAdmObjectInformation,
                    public TAdmObjectDDL,
                    public TAdmRunnableItem
{
public:
    static std::shared_ptr<TAdmPackage> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    int entityTypeId() const override { return 51; }
    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *) override;
    // Open the designer and run or debug a unit in it.
    bool executeDesignView(QObject *sender) override { return runDesignView(sender, false); }
    bool debugDesignView(QObject *sender) override { return runDesignView(sender, true); }
    void obtainObjectDetail() { TAdmOracleSource::obtainObjectDetail(QStringLiteral("PACKAGE")); }

    bool drop() { return drop(true); }
    // NO drops only the body.
    bool drop(bool whole);
    bool runAlterAction(const QString &action);
    QList<int> GetSupportedPrivs() const;
    // The members and their arguments; the key of a member that is not overloaded is a null text.
    PackageMemberMap procfuncList() const;

    bool hasBody() const { return m_hasBody; }
    void setHasBody(bool v) { m_hasBody = v; }
    QString created() const { return m_created; }
    void setCreated(const QString &v) { m_created = v; }
    QString lastDDLTime() const { return m_lastDDLTime; }
    void setLastDDLTime(const QString &v) { m_lastDDLTime = v; }
    QString timestamp() const { return m_timestamp; }
    void setTimestamp(const QString &v) { m_timestamp = v; }
    QString dataObjectID() const { return m_dataObjectID; }
    void setDataObjectID(const QString &v) { m_dataObjectID = v; }
    std::shared_ptr<TAdmPackageBody> body() const { return m_body; }
    void setBody(const std::shared_ptr<TAdmPackageBody> &body) { m_body = body; }
    bool temporary() const { return m_temporary; }
    void setTemporary(bool v) { m_temporary = v; }
    bool generated() const { return m_generated; }
    void setGenerated(bool v) { m_generated = v; }
    QString nameSpace() const { return m_nameSpace; }
    void setNameSpace(const QString &v) { m_nameSpace = v; }
    QString editionName() const { return m_editionName; }
    void setEditionName(const QString &v) { m_editionName = v; }
    QList<TAdmStoredProcPtr> functions() const { return m_functions; }
    void setFunctions(const QList<TAdmStoredProcPtr> &functions) { m_functions = functions; }
    QString bodyCompiledDebug() const { return m_body ? m_body->compiledDebug() : QStringLiteral(""); }

    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

private:
    bool runDesignView(QObject *sender, bool debug);
    bool m_hasBody = false, m_temporary = false, m_generated = false;
    QString m_created, m_lastDDLTime, m_timestamp, m_dataObjectID, m_nameSpace, m_editionName;
    std::shared_ptr<TAdmPackageBody> m_body;
    QList<TAdmStoredProcPtr> m_functions;
};

using TAdmPackagePtr = std::shared_ptr<TAdmPackage>;

// The body a unit's body designer opens: the stored one, or, when the server has none, a new one
// kept by the unit. The new body is nameless, so it counts as unsaved (it is saved before it runs)
// and its tab is untitled until then.
template <class Body, class Unit> std::shared_ptr<Body> BodyToDesign(const std::shared_ptr<Unit> &unit)
{
    if (!unit->body()) {
        auto body = Body::GetInstanceByContext(unit->sharedConnection());
        const auto holder = unit->holder();
        body->setHolder(holder);
        body->setServer(holder ? holder->sharedServer() : nullptr);
        body->setConnection(unit->sharedConnection());
        body->setOwner(holder ? holder->name() : unit->owner());
        body->setInterface(unit);
        unit->setBody(body);
    }
    return unit->body();
}
