#pragma once

// The Oracle connection object: its schema list with the current schema and the group of the
// others, whether its user may read the DBA_ views, the grantable system privileges, and the lazy
// loading of the server-level lists by object type id. The lists' own loaders are virtual members
// of the per-database interface; until they read the dictionary they load nothing.

#include "model/TAdmServer.h"
#include "model/TAdmView.h" // OtherSchemasGroup

// The tablespace list statement of a server release (version number), with or without DBA rights.
QString OracleTablespacesStatement(int64_t version, bool dba);

class TAdmServer_oracle : public TAdmServer
{
public:
    bool initWithServerType(int32_t serverType) override;
    bool Close() override;

    QList<TAdmObjectSpacePtr> databases() const override { return schemaList(); }
    QList<TAdmObjectSpacePtr> schemas() const override { return schemaList(); }
    TAdmObjectSpacePtr currentSchema() const override { return m_currentSchema; }
    OtherSchemasGroup *otherSchemasGroup() const override { return m_otherSchemasGroup.get(); }
    bool supportsCatalog() const override { return false; }

    void AddSchema(const TAdmObjectSpacePtr &schema) override;
    // Activates the connection and, when that worked, rebuilds the schema list.
    void GetDatabases(bool showError) override;
    void GetSchemas() override { GetSchemas(true); }
    void GetSchemas(bool showError);
    // The schema of that name, a temporary one (in the list only until the next reload) when missing.
    TAdmObjectSpacePtr AddTmpDatabase(const QString &name) override;
    // Storage type 3: a proxy that merges refreshed schemas into the schema list in place.
    std::unique_ptr<DEMObjectStorage> objectStorageForType(int storageType) override;

    void GetDBAUser(bool showError) override;
    bool DBAUser() const override { return m_DBAUser; }
    void setDBAUser(bool v) override { m_DBAUser = v; }

    // Loads the server-level list the type names (39: all six) unless loaded; YES when a loader ran.
    bool GetSelectedTypeOfObjects(int typeId, bool refresh) override;
    // The grantable system privileges as privilege type codes, queried once per object.
    QList<int> GetSupportedPrivs() override;

    // Server-level lists (TAdmServer_oracle+ServerLoaders.cpp). Each loader takes showError; a
    // shown error leaves the loader at once.
    void GetUsers(bool showError) override { GetUsers(showError, true); }
    // Reloads the roles and grants afterwards when getRole is set.
    void GetUsers(bool showError, bool getRole);
    // Needs DBA rights: without them the list stays empty.
    void GetRoles(bool showError) override { GetRoles(showError, true); }
    void GetRoles(bool showError, bool getUser);
    void GetUserProfiles(bool showError) override;
    void GetTablespaces(bool showError) override;
    // Names and contents only; the full list loads again on the next request.
    void GetTablespaceNames(bool showError) override;
    void GetTablespaceGroups(bool showError) override;
    void GetDirectories(bool showError) override;
    void GetPublicDatabaseLinks(bool showError) override;
    void GetPublicSynonyms(bool showError) override;

    QList<TAdmNamedObjectPtr> users() const override { return m_users; }
    QList<TAdmNamedObjectPtr> roles() const override { return m_roles; }
    QList<TAdmNamedObjectPtr> userProfiles() const override { return m_userProfiles; }
    QList<TAdmNamedObjectPtr> tablespaces() const override { return m_tablespaces; }
    QStringList tablespaceGroups() const override { return m_tablespaceGroups; }
    QList<TAdmNamedObjectPtr> directories() const override { return m_directories; }
    QList<TAdmNamedObjectPtr> publicdatabaselinks() const override { return m_publicDatabaseLinks; }
    QList<TAdmNamedObjectPtr> publicsynonyms() const override { return m_publicSynonyms; }
    TAdmNamedObjectPtr FindUserByName(const QString &name) const override;
    TAdmNamedObjectPtr FindUserByID(const QVariant &uid) const override;
    TAdmNamedObjectPtr FindRole(const QString &name) const override;
    // Exact, except an UNDO tablespace from 10.0 on, whose name is compared without regard to case.
    TAdmNamedObjectPtr FindTablespace(const QString &name) const override;
    TAdmNamedObjectPtr FindDirectory(const QString &name) const override;
    TAdmNamedObjectPtr FindPublicDatabaseLink(const QString &name) const override;
    TAdmNamedObjectPtr FindPublicSynonym(const QString &name) const override;

    // The debugger's breakpoints and watch list (TAdmServer_oracle+BreakPoints.cpp), kept across
    // Close; on the main thread.
    QList<KRVBreakPointPtr> *breakPointList() override { return &m_breakPointList; }
    // Once each, in the order of SortOracleBreakPoint.
    void addBreakPoint(const KRVBreakPointPtr &breakPoint) override;
    void removeBreakPoint(const KRVBreakPointPtr &breakPoint) override;
    KRVBreakPointPtr FindBreakPoint(int64_t line, const QString &schema, const QString &object,
                                    const QString &objectType) const override;
    // Replaces the object's breakpoints by these lines, markers of its open designers included.
    void RefreshBreakPointList(const QList<int64_t> &lines, TAdmObject *object) override;
    void SetupBreakPointForObject(TAdmObject *object, QObject *editor) override;
    // Shows or hides the breakpoint's marker in the open designers of its object; the list stays.
    void setBreakPoint(const KRVBreakPointPtr &breakPoint, bool remove);
    void SetEditableForDebugEditors(bool editable) override;
    // Negative line: the whole text's identifiers; else the line's and the previous line's.
    QStringList getIdentifiersWithSchema(const QString &schema, const QString &object, int64_t line) override;
    QVariantList getWatchList() const override { return m_watchList; }
    void setWatchList(const QVariantList &list) override { m_watchList = list; }

private:
    // Activates the connection object when it is not active, and reads its DBA flag.
    void activateForLoader(bool showError);
    void loadRoleGrants(bool showError);
    void loadOwnAccount();
    void loadTablespaceSpace(bool showError);
    std::shared_ptr<TAdmSchema> newSchemaNamed(const QString &name);
    QList<TAdmObjectSpacePtr> schemaList() const;

    // Kept as named objects so that a storage proxy can merge into the list itself.
    QList<TAdmNamedObjectPtr> m_schemas;
    TAdmObjectSpacePtr m_currentSchema;
    std::unique_ptr<OtherSchemasGroup> m_otherSchemasGroup = std::make_unique<OtherSchemasGroup>();
    bool m_DBAUser = false;
    bool userObtained = false, roleObtained = false, directoryObtained = false;
    bool publicDatabaseLinkObtained = false, publicsynonymObtained = false, tablespaceObtained = false;
    QList<int> supportedPrivilegeArray;
    QList<TAdmNamedObjectPtr> m_users, m_roles, m_userProfiles, m_tablespaces, m_directories;
    QList<TAdmNamedObjectPtr> m_publicDatabaseLinks, m_publicSynonyms;
    QStringList m_tablespaceGroups;
    QList<KRVBreakPointPtr> m_breakPointList;
    QVariantList m_watchList;
};
