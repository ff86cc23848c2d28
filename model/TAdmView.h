/*
 * Offers one view interface in which the base class stores schema, connection and text, and the
 * generic view adds a wide set of overridable properties. Loading goes through loadInfo() and
 * loadFieldsInfo(), which forward to the Get methods that a subclass replaces. An accessor without
 * an override logs its selector or silently answers a default, so a value read from the generic
 * class says nothing about the server. The schema is held weakly and the connection strongly; a
 * view can therefore outlive its schema, and drop and rename then answer false.
 */
#pragma once

// Generic views: what views and materialized views share (TAdmViewBase: holder schema, connection,
// SQL text), the generic view with its drop and rename rules and the SELECT extraction of a CREATE
// VIEW text, and the connection-tree group of further schemas.

#include "model/DefinitionRead.h"
#include "model/TAdmObject.h"

#include <QList>
#include <QVariantMap>
#include <functional>

// Only declared, so code that converts a SQLConnectionBase to a SQLContext has to stay in source
// files that include the full class.
class SQLConnectionBase;
class TAdmSchema;
class TAdmFieldDef;

// A character range; location -1 is "not found".
struct TextRange
{
    // 0 is a valid position, which is why found() looks at the location and not at the length. A
    // default-built range is already "not found", so a function can simply return {}.
    qsizetype location = -1;
    qsizetype length = 0;
    bool found() const { return location >= 0; }
};

// initWithHolder() calls the virtual init() before it stores holder and connection, so an override
// of init() must not count on either of them.
class TAdmViewBase : public TAdmNamedObject, public DEMObject
{
public:
    bool init() override;
    virtual bool initWithHolder(const std::shared_ptr<TAdmSchema> &holder);
    int entityTypeId() const override { return 4; }

    std::shared_ptr<TAdmSchema> holder() const { return m_holder.lock(); }
    // Sets the parent alone. A view moved to a schema on another connection needs setConnection()
    // as well.
    void setHolder(const std::shared_ptr<TAdmSchema> &holder) { m_holder = holder; }
    std::shared_ptr<SQLConnectionBase> connection() const { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    // Virtual, so a subclass can keep its text elsewhere; copyView() goes through text() and
    // setText() for that reason. init() clears m_text directly, so a subclass with its own storage
    // has to clear that itself.
    virtual QString text() const { return m_text; }
    virtual void setText(const QString &text) { m_text = text; }

    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    TAdmObject *parentNode() const override;
    std::shared_ptr<SQLContext> contextForEntity() const override;
    // The definition as the server holds it, with how its read ended.
    virtual DefinitionRead loadInfo() { return DefinitionRead::whole(); }

private:
    // Weak, so a view does not keep its schema alive. holder() can turn null at any time, and each
    // use has to check it.
    std::weak_ptr<TAdmSchema> m_holder;
    // Shared, so the connection stays usable as an object for as long as the view refers to it,
    // even after the schema is gone.
    std::shared_ptr<SQLConnectionBase> m_connection;
    QString m_text;
};

// Generic accessors of the per-database interfaces: each logs "<selector> implemented in
// subclasses." and answers its default; setters do nothing.
#define KORVANE_VIEW_PROPERTY(Type, getter, Setter, fallback)                                                \
    virtual Type getter() const                                                                              \
    {                                                                                                        \
        LogViewSelector(#getter);                                                                            \
        return fallback;                                                                                     \
    }                                                                                                        \
    virtual void set##Setter(const Type &)                                                                   \
    {                                                                                                        \
        LogViewSelector("set" #Setter ":");                                                                  \
    }

class TAdmView : public TAdmViewBase, public TAdmObjectInformation, public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmView> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool initWithHolder(const std::shared_ptr<TAdmSchema> &holder) override;
    std::shared_ptr<TAdmView> setupViewBaseWithName(const QString &name,
                                                    const std::shared_ptr<TAdmSchema> &holder,
                                                    const std::shared_ptr<SQLConnectionBase> &connection);
    // Virtual because the generic version knows only the base data; compare with copyAsViewBase(),
    // which makes no second object.
    virtual std::shared_ptr<TAdmView> copyView() const;
    // Not a copy despite its name: the result is this same object, so changes made through it show
    // in the original. The view must already be owned by a shared_ptr.
    std::shared_ptr<TAdmView> copyAsViewBase()
    {
        return std::static_pointer_cast<TAdmView>(shared_from_this());
    }

    // Replaces the base answer, a whole read, by the result of GetViewInfo(), which is a failed
    // read until a subclass implements it.
    DefinitionRead loadInfo() override { return GetViewInfo(); }
    QList<std::shared_ptr<TAdmFieldDef>> loadFieldsInfo()
    {
        // The fetch has to come before the list is asked for. Both steps are virtual, and a
        // subclass that overrides just one of them leaves the other logging.
        GetFieldsInfo();
        return GetFieldDefs();
    }
    virtual DefinitionRead GetViewInfo();
    virtual void GetFieldsInfo();
    virtual std::shared_ptr<TAdmFieldDef> FindField(const QString &name);
    virtual QList<std::shared_ptr<TAdmFieldDef>> GetFieldDefs();
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;
    bool duplicateTo(TAdmObject *target) override;
    // Default arguments follow the static type of the call: through a TAdmView pointer these two
    // values apply, even if an override declares others.
    virtual QStringList GetAddChangeSQL(const TAdmView *loaded, const QString &name,
                                        bool includeSchemaName = true, bool includeVersionComment = false);
    virtual int compare(const TAdmView *loaded) const
    {
        (void)loaded;
        // Answers "unchanged" without reading loaded, so null is accepted and edits to the generic
        // view go unnoticed here.
        return TAdmCompareUnchanged;
    }
    virtual QStringList GetSupportedPrivs() const { return QStringList(); }

    bool drop() override;
    bool rename(const QString &newName) override;
    bool duplicate() override;
    QString holderName() const;
    int32_t databaseType() const;
    // Looked up through the weak link at each call, so the name is gone once the schema is.
    QString apparentHolder() const override { return holderName(); }

    // The trailing " WITH [LOCAL | CASCADED] CHECK OPTION" of range, single spaces, any case.
    static TextRange rangeOfCheckOptionFromSchema(const QString &text, TextRange range);
    // The SELECT of a CREATE VIEW text for the connection's server type; null when a required word
    // is missing. The out-texts may be null.
    static QString extractSelectQueryFromSchema(const QString &text, QString *createAlgo, QString *definer,
                                                QString *securityDefiner, const SQLContext *connection);

    // Designer and data viewer: the windows belong to the query window and grid libraries, which
    // register their openers here; without one nothing opens (NO).
    using ViewOpener = std::function<bool(const std::shared_ptr<TAdmView> &view)>;
    // The opener is taken by value and moved into the hook, so it outlasts the calling scope;
    // whatever it captures has to stay valid that long.
    static void setDesignViewOpener(ViewOpener opener);
    static void setViewerViewOpener(ViewOpener opener);
    static bool openDesignViewWithEntity(const std::shared_ptr<TAdmView> &view);
    // Lets a caller find out beforehand whether a designer exists. A false from
    // openDesignViewWithEntity() is less clear, as it can also come from a null view or from the
    // opener itself.
    static bool hasDesignViewOpener();
    static bool openViewerViewWithEntity(const std::shared_ptr<TAdmView> &view);

    // TAdmViewAbstractInterfaceMySQL
    KORVANE_VIEW_PROPERTY(QString, sqlSecurity, SqlSecurity, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, definer, Definer, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, algorithm, Algorithm, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, checkOption, CheckOption, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, updatable, Updatable, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, sqlSecurityForDesign, SqlSecurityForDesign, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, definerForDesign, DefinerForDesign, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, algorithmForDesign, AlgorithmForDesign, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, checkOptionForDesign, CheckOptionForDesign, QStringLiteral(""))
    // TAdmViewAbstractInterfacePgSQL and Oracle (shared: owner, comment)
    KORVANE_VIEW_PROPERTY(QString, owner, Owner, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, comment, Comment, QStringLiteral(""))
    virtual QString aclString() const
    {
        // The logged name differs from the method's name, so this pair is written out: the macro
        // would log the getter's own name.
        LogViewSelector("aclStr");
        return QStringLiteral("");
    }
    virtual void setAclString(const QString &) { LogViewSelector("setAclString:"); }
    KORVANE_VIEW_PROPERTY(QVariantMap, acl, Acl, QVariantMap())
    virtual QVariantList ruleDefs() const
    {
        LogViewSelector("ruleDefs:");
        return {};
    }
    virtual void setRuleDefs(const QVariantList &) { LogViewSelector("setRuleDefs:"); }
    // TAdmViewAbstractInterfaceOracle
    KORVANE_VIEW_PROPERTY(QString, status, Status, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, superviewName, SuperviewName, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, typeText, TypeText, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, OIDText, OIDText, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, viewTypeOwner, ViewTypeOwner, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, viewType, ViewType, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(int, typeTextLength, TypeTextLength, 0)
    KORVANE_VIEW_PROPERTY(int, OIDTextLength, OIDTextLength, 0)
    virtual void setTypeTextLengthWithString(const QString &)
    {
        LogViewSelector("setTypeTextLengthWithString:");
    }
    virtual void setOIDTextLengthWithString(const QString &)
    {
        LogViewSelector("setOIDTextLengthWithString:");
    }
    // The accessors from here down to setQueryOption() do not log, unlike those made by the macro:
    // a default is answered silently and a set value is dropped without a trace.
    virtual int textLength() const { return 0; }
    virtual void setTextLength(int) {}
    virtual void setTextLengthWithString(const QString &) {}
    virtual QString editioningView() const { return QString(); }
    virtual void setEditioningView(const QString &) {}
    virtual QString readOnly() const { return QString(); }
    virtual void setReadOnly(const QString &) {}
    virtual QString constraintName() const { return QString(); }
    virtual void setConstraintName(const QString &) {}
    virtual bool forceOnCreate() const { return false; }
    virtual void setForceOnCreate(bool) {}
    // 0 none, 1 WITH READ ONLY, 2 WITH CHECK OPTION.
    virtual int queryOption() const { return 0; }
    // The value is not stored, so queryOption() still answers 0 after a call with 1 or 2 unless a
    // subclass overrides both.
    virtual void setQueryOption(int) {}
    virtual bool runAlterAction(const QString &)
    {
        LogViewSelector("runAlterAction:");
        // The action text is ignored; false tells the caller that nothing was run.
        return false;
    }
    // TAdmViewAbstractInterfaceSQLite
    virtual bool GetTriggersInfo()
    {
        LogViewSelector("GetTriggersInfo");
        return false;
    }
    // An empty list alone does not tell a view without triggers from a missing override; the false
    // from GetTriggersInfo() does not settle it either, so check the database type first.
    virtual QVariantList GetTriggerDefs()
    {
        LogViewSelector("GetTriggerDefs");
        return {};
    }
    // TAdmViewAbstractInterfaceMSSQL
    KORVANE_VIEW_PROPERTY(QString, createDate, CreateDate, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(QString, modifyDate, ModifyDate, QStringLiteral(""))
    KORVANE_VIEW_PROPERTY(bool, encrypted, Encrypted, false)
    KORVANE_VIEW_PROPERTY(bool, bindedToSchema, BindedToSchema, false)
    KORVANE_VIEW_PROPERTY(bool, viewMetadata, ViewMetadata, false)
    KORVANE_VIEW_PROPERTY(bool, withCheckOption, WithCheckOption, false)
    KORVANE_VIEW_PROPERTY(bool, indexable, Indexable, false)
    KORVANE_VIEW_PROPERTY(bool, hasIndex, HasIndex, false)
    KORVANE_VIEW_PROPERTY(bool, usesQuotedIdentifier, UsesQuotedIdentifier, false)
    KORVANE_VIEW_PROPERTY(bool, usesAnsiNulls, UsesAnsiNulls, false)
    KORVANE_VIEW_PROPERTY(bool, replicated, Replicated, false)
    KORVANE_VIEW_PROPERTY(bool, hasReplicatedFilter, HasReplicatedFilter, false)

protected:
    // Static because it needs no view state, and protected so that subclasses can report their own
    // unsupported selectors in the same way.
    static void LogViewSelector(const char *selector);
};

#undef KORVANE_VIEW_PROPERTY

using TAdmViewPtr = std::shared_ptr<TAdmView>;

// The connection-tree node of the schemas not shown at the top level of a connection.
class OtherSchemasGroup
{
public:
    qsizetype numberOfSchemas() const { return m_schemas.size(); }
    // Positions follow the current order, so an index kept from before sortUsingFunction() may
    // name another schema.
    std::shared_ptr<TAdmSchema> schemaAtIndex(qsizetype index) const;
    // Appends without looking for null or for an existing entry, so a schema added twice is listed
    // twice.
    void addSchema(const std::shared_ptr<TAdmSchema> &schema) { m_schemas.append(schema); }
    // Gives up the group's share of each schema; one that nobody else holds is destroyed here.
    // expandedInConnectionTree is not touched, so a refilled group keeps its open or closed state.
    void removeAllSchemas() { m_schemas.clear(); }
    void sortUsingFunction(int (*compare)(const std::shared_ptr<TAdmSchema> &,
                                          const std::shared_ptr<TAdmSchema> &, void *),
                           void *context);
    // A reference to the live list and not a snapshot: do not add, remove or sort while iterating
    // over it.
    const QList<std::shared_ptr<TAdmSchema>> &schemas() const { return m_schemas; }
    bool expandedInConnectionTree = false;

private:
    // Shared ownership, in contrast to the weak holder link of a view: the group keeps its schemas
    // alive.
    QList<std::shared_ptr<TAdmSchema>> m_schemas;
};
