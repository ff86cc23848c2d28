#pragma once

// The Oracle connection object: its schema list with the current schema and the group of the
// others, whether its user may read the DBA_ views, the grantable system privileges, and the lazy
// loading of the server-level lists by object type id. The lists' own loaders are virtual members
// of the per-database interface; until they read the dictionary they load nothing.

#include "model/TAdmServer.h"
#include "model/TAdmView.h" // OtherSchemasGroup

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

private:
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
};
