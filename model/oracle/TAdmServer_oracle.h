#pragma once

// The Oracle connection class, as far as the object model needs it today: its schema list and the
// Close that empties it. The Oracle server model completes it (users, roles, tablespaces, ...).

#include "model/TAdmServer.h"
#include "model/TAdmView.h"

class TAdmServer_oracle : public TAdmServer
{
public:
    bool Close() override;
    QList<TAdmObjectSpacePtr> databases() const override { return m_schemas; }
    QList<TAdmObjectSpacePtr> schemas() const override { return m_schemas; }
    void AddSchema(const TAdmObjectSpacePtr &schema) override;
    // Reads the schema list (the users of the server) and keeps schemas already made.
    void GetDatabases(bool showError) override;
    TAdmObjectSpacePtr currentSchema() const override;
    // The schemas other than the current one, as listed last; none when there are no others.
    OtherSchemasGroup *otherSchemasGroup() const override;
    bool supportsCatalog() const override { return false; }
    bool hasLoadedSchemas() const { return m_schemasObtained; }

private:
    QList<TAdmObjectSpacePtr> m_schemas;
    bool m_schemasObtained = false;
    // One group for the connection's life, so the tree keeps its expanded state across reloads.
    std::unique_ptr<OtherSchemasGroup> m_otherSchemas = std::make_unique<OtherSchemasGroup>();
};
