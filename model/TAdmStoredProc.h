#pragma once

// The generic stored procedure or function of a schema: kind, parameters as text, return type,
// source, the designer hooks of the run action and the generic duplication under a free name.
// Identity is the name together with the parameter text.

#include "model/NeutralInterface.h"
#include "model/TAdmObject.h"

#include <functional>

class SQLConnectionBase;
class TAdmServer;
class TAdmObjectSpace;

class TAdmStoredProc : public TAdmNamedObject,
                       public DEMObject,
                       public TAdmDesignableItem,
                       public TAdmRunnableItem,
                       public TAdmObjectInformation,
                       public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmStoredProc> GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
    {
        return GetInstanceByContext(context, true);
    }
    static std::shared_ptr<TAdmStoredProc> GetInstanceByContext(const std::shared_ptr<SQLContext> &context,
                                                                bool storedProc);
    // "PROCEDURE", "FUNCTION".
    static const QStringList &availableTypes();

    bool init() override;
    int entityTypeId() const override;
    bool nameIsUnique() const override { return false; }
    virtual std::shared_ptr<TAdmStoredProc> copyProc() const;

    TAdmServer *serverObject() const;
    void setServer(const std::shared_ptr<TAdmServer> &server) { m_server = server; }
    TAdmObject *server() const override;
    std::shared_ptr<TAdmObjectSpace> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmObjectSpace> &holder) { m_holder = holder; }
    TAdmObject *parentNode() const override;
    QString apparentHolder() const override;
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override;
    std::shared_ptr<SQLContext> contextForEntity() const override;

    QString db() const { return m_db; }
    void setDb(const QString &v) { m_db = v; }
    QString procedureType() const { return m_procedureType; }
    void setProcedureType(const QString &v) { m_procedureType = v; }
    QString comment() const { return m_comment; }
    void setComment(const QString &v) { m_comment = v; }
    QString param() const { return m_param; }
    void setParam(const QString &v) { m_param = v; }
    QString rettype() const { return m_rettype; }
    void setRettype(const QString &v) { m_rettype = v; }
    QString definition() const { return m_definition; }
    void setDefinition(const QString &v) { m_definition = v; }
    bool securitydefiner() const { return m_securitydefiner; }
    void setSecuritydefiner(bool v) { m_securitydefiner = v; }
    bool isStoredProc() const { return m_isStoredProc; }
    void setIsStoredProc(bool v) { m_isStoredProc = v; }
    // The name as completion offers it, with its parameter text, unquoted.
    QString objectNameForAutoCompletion() const { return QStringLiteral("%1(%2)").arg(name(), m_param); }

    // "%@(%@)": the quoted name and the parameter text.
    QString objectSignature() const override;
    bool hasEqualIDWith(const TAdmStoredProc &other) const;
    int compareIDWith(const TAdmStoredProc &, int) const { return 0; }
    virtual int compare(const TAdmStoredProc *loaded) const
    {
        (void)loaded;
        return TAdmCompareUnchanged;
    }
    virtual QString GetAddChangeSQL(const TAdmStoredProc *, const QString &, SQLConnectionBase *, bool)
    {
        return QStringLiteral("");
    }
    virtual QStringList GetSupportedPrivs() const { return {}; }

    // Designer: the routine designer library registers the opener; it answers the opened designer's
    // window object, or null. The run says what the designer does once it shows the routine.
    enum class DesignerRun { None, Execute, Debug };
    using DesignerOpener =
        std::function<QObject *(const std::shared_ptr<TAdmStoredProc> &routine, DesignerRun run)>;
    static void setDesignerOpener(DesignerOpener opener);
    static bool hasDesignerOpener();
    bool shouldOpenNewDesignView() override;
    QObject *openWindow(QObject *sender);
    // NO when no designer is installed or it opened nothing.
    bool openDesignView(QObject *sender) override;
    bool executeDesignView(QObject *sender) override;
    bool debugDesignView(QObject *sender) override;

    bool duplicate() override;
    bool duplicateTo(TAdmObject *target) override;
    // The free name of a copy in the target: the name, name_copy, name_copy2, ... among the target's
    // routines of the same kind.
    QString duplicateNameIn(const TAdmObjectSpace *target) const;
    virtual bool runDuplicateSQL(TAdmObjectSpace *schema, const QString &procName)
    {
        (void)schema;
        (void)procName;
        return false;
    }
    virtual bool runAlterAction(const QString &) { return false; }
    virtual void obtainObjectDetail() {}
    virtual void obtainParameters() {}
    virtual void GetFieldsInfo() {}

    // Per-database properties without storage here (setters do nothing); the Oracle class keeps its own.
    KORVANE_NEUTRAL_PROPERTY(QVariant, definer, Definer, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, modifieddate, Modifieddate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, sqldataaccess, Sqldataaccess, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, volatility, Volatility, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, owner, Owner, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, lang, Lang, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, objfile, Objfile, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, aclString, AclString, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, acl, Acl, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, paramInDesignView, ParamInDesignView, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, funcParamForTable, FuncParamForTable, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, tableParamForTable, TableParamForTable, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, paramStrForTable, ParamStrForTable, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, aggregate, Aggregate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, pipelined, Pipelined, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, parallel, Parallel, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, deterministicString, DeterministicString, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, authID, AuthID, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, createDate, CreateDate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, lastDDLTime, LastDDLTime, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, timestamp, Timestamp, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, implementationTypeOwner, ImplementationTypeOwner, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, implementationTypeName, ImplementationTypeName, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, interface, Interface, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, subprogramID, SubprogramID, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, overload, Overload, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, dataObjectID, DataObjectID, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, estimatedCost, EstimatedCost, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, estimatedRows, EstimatedRows, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, configParams, ConfigParams, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, rettypeSchema, RettypeSchema, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, configParamArray, ConfigParamArray, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, status, Status, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, compiledDebug, CompiledDebug, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, modifyDate, ModifyDate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, MSSQLProcedureType, MSSQLProcedureType, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, principal, Principal, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, executeAs, ExecuteAs, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, assembly, Assembly, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, assemblyClass, AssemblyClass, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, assemblyMethod, AssemblyMethod, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, parameterArray, ParameterArray, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, definitionBody, DefinitionBody, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, param_display, ParamDisplay, QVariant())
    virtual void setConfigParamArrayWithString(const QString &) {}
    virtual QVariant configParamString() const { return QVariant(); }
    KORVANE_NEUTRAL_PROPERTY(bool, deterministic, Deterministic, false)
    KORVANE_NEUTRAL_PROPERTY(bool, returnset, Returnset, false)
    KORVANE_NEUTRAL_PROPERTY(bool, strict, Strict, false)
    KORVANE_NEUTRAL_PROPERTY(bool, paramDisplayNeedUpdate, ParamDisplayNeedUpdate, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isParaModeTableExist, IsParaModeTableExist, false)
    KORVANE_NEUTRAL_PROPERTY(bool, valid, Valid, false)
    KORVANE_NEUTRAL_PROPERTY(bool, encrypted, Encrypted, false)
    KORVANE_NEUTRAL_PROPERTY(bool, compressed, Compressed, false)
    KORVANE_NEUTRAL_PROPERTY(int32_t, number, Number, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, useAnsiNulls, UseAnsiNulls, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, useQuotedIdentifier, UseQuotedIdentifier, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, isSchemaBound, IsSchemaBound, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, useDatabaseCollation, UseDatabaseCollation, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, isRecompiled, IsRecompiled, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, nullOnNullInput, NullOnNullInput, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, isAutoExecuted, IsAutoExecuted, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, isExecutionReplicated, IsExecutionReplicated, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, isReplSerializableOnly, IsReplSerializableOnly, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, skipReplConstraints, SkipReplConstraints, -1)

    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;

private:
    std::weak_ptr<TAdmServer> m_server;
    std::weak_ptr<TAdmObjectSpace> m_holder;
    QString m_db, m_procedureType, m_comment, m_param, m_rettype, m_definition;
    bool m_securitydefiner = true;
    bool m_isStoredProc = true;
};

using TAdmStoredProcPtr = std::shared_ptr<TAdmStoredProc>;
