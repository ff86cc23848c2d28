/*
 * Declares neutral model objects whose operations answer defaults, so that calling code can use
 * one interface and a subclass overrides what its database supports. A user keeps a weak link to
 * its server, while a synonym links weakly to its holder but shares ownership of its connection.
 * Many operations answer false, an empty list or "unchanged" here, so such an answer can mean
 * either nothing to do or not supported. The static GetInstanceByContext functions hand out
 * instances as base-class pointers, and setters bind the server, holder and connection. The group
 * at the end is a plain record without behaviour.
 */
#pragma once

// Generic database accounts, synonyms and object groups. The Oracle classes add the account
// attributes and the synonym's real work; the generic user holds identity, the password being
// edited and the drop that Oracle users use.

#include "model/NeutralInterface.h"
#include "model/TAdmObject.h"

#include <QList>

#include "access/SQLConnectionBase.h"
// Forward declarations are enough because these types are handled here only through pointers.
// Turning a TAdmServer pointer into a TAdmObject pointer needs the full class, so server() cannot
// get its body in this header.
class TAdmServer;
class TAdmSchema;

// An account below a server. The base answers describe an existing, unlocked and unexpired server
// account, so a subclass has to override each one that differs for its database.
class TAdmUser : public TAdmNamedObject,
                 public DEMObject,
                 public TAdmDesignableItem,
                 public TAdmObjectInformation
{
public:
    static std::shared_ptr<TAdmUser> GetInstanceByContext(const std::shared_ptr<SQLContext> &context,
                                                          bool isServer);
    bool init() override;
    // The id follows the virtual isServer() and not a stored value: true gives 113, false gives
    // 115. A subclass that overrides isServer() thereby changes the id as well.
    int entityTypeId() const override { return isServer() ? 113 : 115; }

    // The lock ends as soon as the pointer is taken out, so the result is borrowed: null when no
    // server was set or it is destroyed, and valid only while someone else keeps the server alive.
    // Do not store it.
    TAdmServer *serverObject() const { return m_server.lock().get(); }
    void setServer(const std::shared_ptr<TAdmServer> &server) { m_server = server; }
    TAdmObject *server() const override;
    // The parent is whatever the virtual server() answers, so overriding server() also moves the
    // node in the tree.
    TAdmObject *parentNode() const override { return server(); }
    // No member of this class holds a connection, unlike in TAdmSynonym, which stores one.
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override;
    std::shared_ptr<SQLContext> contextForEntity() const override;

    int32_t uid() const { return m_uid; }
    void setUid(int32_t v) { m_uid = v; }
    QString password() const { return m_password; }
    void setPassword(const QString &v) { m_password = v; }
    bool newDuplicate() const { return m_newDuplicate; }
    void setNewDuplicate(bool v) { m_newDuplicate = v; }
    virtual bool isServer() const { return true; }
    // The generic class answers false even for an object just created in memory, so code that must
    // tell new accounts from loaded ones depends on an override.
    virtual bool isNew() const { return false; }
    virtual bool locked() const { return false; }
    virtual bool expired() const { return false; }
    virtual QString defaultTablespace() const { return QString(); }
    virtual QString profile() const { return QString(); }
    // Both loaders are empty rather than pure virtual, so they can be called on any user; without
    // an override nothing is fetched and no error is reported.
    virtual void GetQuotaTablespaces() {}
    virtual void GetUserMapping() {}

    // Per-database properties without storage here (setters do nothing); the Oracle class keeps its own.
    KORVANE_NEUTRAL_PROPERTY(QVariant, hostname, Hostname, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, SSLType, SSLType, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, cipher, Cipher, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, issuer, Issuer, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, subject, Subject, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, valuntil, Valuntil, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, passwordEncryption, PasswordEncryption, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, membersOfList, MembersOfList, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, membersList, MembersList, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, createddate, Createddate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, authentication, Authentication, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, accountStatus, AccountStatus, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, expiryDate, ExpiryDate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, lockDate, LockDate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, temporaryTablespace, TemporaryTablespace, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, initialRsrcConsumerGroup, InitialRsrcConsumerGroup, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, externalName, ExternalName, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, roleList, RoleList, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, quotaList, QuotaList, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, database, Database, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, type, Type, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, modifydate, Modifydate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, defaultDatabaseName, DefaultDatabaseName, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, defaultLanguageName, DefaultLanguageName, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, defaultSchemaName, DefaultSchemaName, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, certificate, Certificate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, asymmetricKey, AsymmetricKey, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, login, Login, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, comment, Comment, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, oldPassword, OldPassword, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, credentialList, CredentialList, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, grantedRoleList, GrantedRoleList, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, userMappingList, UserMappingList, QVariant())
    KORVANE_NEUTRAL_PROPERTY(bool, useOldPasswordEncryption, UseOldPasswordEncryption, false)
    KORVANE_NEUTRAL_PROPERTY(bool, createdb, Createdb, false)
    KORVANE_NEUTRAL_PROPERTY(bool, superuser, Superuser, false)
    KORVANE_NEUTRAL_PROPERTY(bool, inherit, Inherit, false)
    KORVANE_NEUTRAL_PROPERTY(bool, createrole, Createrole, false)
    KORVANE_NEUTRAL_PROPERTY(bool, catupdate, Catupdate, false)
    KORVANE_NEUTRAL_PROPERTY(bool, canlogin, Canlogin, false)
    KORVANE_NEUTRAL_PROPERTY(bool, disabled, Disabled, false)
    KORVANE_NEUTRAL_PROPERTY(bool, policyChecked, PolicyChecked, false)
    KORVANE_NEUTRAL_PROPERTY(bool, expirationChecked, ExpirationChecked, false)
    KORVANE_NEUTRAL_PROPERTY(bool, mustChangePassword, MustChangePassword, false)
    KORVANE_NEUTRAL_PROPERTY(bool, specifyOldPassword, SpecifyOldPassword, false)
    KORVANE_NEUTRAL_PROPERTY(int32_t, maxQueriesPerHour, MaxQueriesPerHour, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, maxUpdatesPerHour, MaxUpdatesPerHour, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, maxConnectionsPerHour, MaxConnectionsPerHour, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, maxUserConnections, MaxUserConnections, -1)
    KORVANE_NEUTRAL_PROPERTY(int32_t, connectionLimit, ConnectionLimit, -1)
    virtual QString typeDescription() const { return QString(); }

    // Virtual so that copying through a TAdmUser pointer can produce the subclass. A subclass with
    // attributes of its own has to override it to carry them along.
    virtual std::shared_ptr<TAdmUser> copyUser() const;
    // The server's drop statement for the account ("user", the quoted name).
    bool drop() override;
    // The operations that answer false here ignore their arguments; false tells the caller that
    // nothing was done.
    bool rename(const QString &) override { return false; }
    bool duplicate() override { return false; }
    bool shouldOpenNewDesignView() override { return false; }
    bool openDesignView(QObject *) override { return false; }
    virtual bool runAlterAction(const QString &) { return false; }
    // The argument is not read, so null is accepted. A caller that uses compare() to decide about
    // saving sees no edits on the generic class, even after setPassword().
    virtual int compare(const TAdmUser *) const { return TAdmCompareUnchanged; }
    // Both parameters are ignored; an empty list leaves the caller with no statement to run.
    virtual QStringList GetAddChangeSQL(const TAdmUser *, const QString &) { return {}; }
    QStringList getObjectLabels() override { return {}; }
    QVariantList getObjectValues() override { return {}; }

private:
    // Weak, so a user does not keep its server alive and a strong link from the server to its
    // users cannot form an ownership cycle.
    std::weak_ptr<TAdmServer> m_server;
    // Stays 0 until setUid() is called, so reading 0 can also mean that no id was assigned.
    int32_t m_uid = 0;
    QString m_password;
    bool m_newDuplicate = false;
};

// The synonym's text properties, as (getter, Setter) pairs.
#define KORVANE_SYNONYM_TEXT_PROPERTIES(X)                                                                   \
    X(baseObjectServer, BaseObjectServer)                                                                    \
    X(baseObjectDatabase, BaseObjectDatabase)                                                                \
    X(baseObjectSchema, BaseObjectSchema)                                                                    \
    X(baseObjectName, BaseObjectName)                                                                        \
    X(baseObjectType, BaseObjectType)                                                                        \
    X(createDate, CreateDate)                                                                                \
    X(modifyDate, ModifyDate)                                                                                \
    X(comment, Comment)

// The synonym stores its own connection, so it can still answer sharedConnection() and
// contextForEntity() after its holder is gone.
class TAdmSynonym : public TAdmNamedObject,
                    public DEMObject,
                    public TAdmObjectInformation,
                    public TAdmObjectDDL
{
public:
    static std::shared_ptr<TAdmSynonym> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 41; }
    virtual std::shared_ptr<TAdmSynonym> copySynonym() const;

    // A caller that keeps the result keeps the holder alive for that time. It is empty when no
    // holder was set or the holder is destroyed.
    std::shared_ptr<TAdmObject> holder() const { return m_holder.lock(); }
    // Changes the holder alone. The connection is set separately, so moving a synonym to a holder
    // on another connection takes both setters.
    void setHolder(const std::shared_ptr<TAdmObject> &holder) { m_holder = holder; }
    std::shared_ptr<SQLConnectionBase> connection() const { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    // The temporary shared_ptr ends with this statement, so the pointer is borrowed in the same
    // way as that of TAdmUser::serverObject().
    TAdmObject *parentNode() const override { return holder().get(); }
    // Returning the connection as a SQLContext needs the inheritance between the two to be
    // visible, hence the full include of SQLConnectionBase.h instead of a forward declaration.
    std::shared_ptr<SQLContext> contextForEntity() const override { return m_connection; }

    bool drop() override { return false; }
    bool rename(const QString &) override { return false; }
    bool duplicate() override { return false; }
    bool duplicateTo(TAdmObject *) override { return false; }
    QStringList getObjectLabels() override { return {}; }
    QVariantList getObjectValues() override { return {}; }
    QString getObjectDDL() override { return QStringLiteral(""); }

    // Per-database properties: the generic class logs and answers the defaults.
    virtual bool isPublic() const;
    virtual void setPublic(bool);
    virtual QString tableOwner() const;
    virtual void setTableOwner(const QString &);
    virtual QString tableName() const;
    virtual void setTableName(const QString &);
    virtual QString dbLink() const;
    virtual void setDbLink(const QString &);
// Turns each pair of the list into two virtual declarations: X(comment, Comment) becomes comment()
// const and setComment(const QString &). Since only declarations result, a pair added to the list
// also needs two definitions.
#define KORVANE_SYNONYM_TEXT(getter, Setter)                                                                 \
    virtual QString getter() const;                                                                          \
    virtual void set##Setter(const QString &);
    // The helper is undefined right after use, but the list macro stays defined, so a source file
    // can expand the same list with a helper of its own, for example to write the bodies.
    KORVANE_SYNONYM_TEXT_PROPERTIES(KORVANE_SYNONYM_TEXT)
#undef KORVANE_SYNONYM_TEXT
    virtual QString baseObjectIdent() const;
    // Creating and changing are two separate calls, so the caller has to decide which one applies.
    virtual QStringList GetCreateSynonymSQLs();
    virtual QStringList GetChangeSynonymSQLs(const TAdmSynonym *loaded);

private:
    // Shared ownership: the connection lives at least as long as this synonym, or until
    // setConnection() replaces it.
    std::shared_ptr<SQLConnectionBase> m_connection;
    // Weak for the same reason as the server link of TAdmUser: a child must not keep its parent
    // alive.
    std::weak_ptr<TAdmObject> m_holder;
};

// Model objects of one kind grouped under a name (a node of the privilege manager's tree).
struct TAdmObjGroup
{
    QString name = QStringLiteral("");
    QList<TAdmObjectPtr> objList;
    int32_t objType = 0;
    bool active = false;
    // A borrowed pointer that does not keep the schema alive, so whoever fills it in has to make
    // sure that the schema outlives the group. Null means that none was assigned.
    TAdmSchema *schema = nullptr;
};
