#pragma once

#include "model/TAdmCatalogInterfaces.h"
#include "model/TAdmObjectSpace.h"

// The database level above schemas (PostgreSQL, SQL Server). No catalog object is created in this
// system: the factory answers null and connections list none.
class TAdmCatalog : public TAdmObjectSpace,
                    public TAdmCatalogAbstractInterfacePgSQL,
                    public TAdmCatalogAbstractInterfaceMSSQL
{
public:
    static std::shared_ptr<TAdmCatalog> GetInstanceByContext(const std::shared_ptr<SQLContext> &)
    {
        return nullptr;
    }
    static QString classnameUnderContext(const SQLContext *) { return QStringLiteral(""); }
    int entityTypeId() const override { return 36; }
    bool cloudQueryObtained() const { return m_cloudQueryObtained; }
    void setCloudQueryObtained(bool v) { m_cloudQueryObtained = v; }
    // The per-database interfaces are in TAdmCatalogInterfaces.h.
    bool OpenCatalogOnType(int) override { return OpenCatalog(); }
    // saved queries: type 8 only, while the cloud copy is not fetched or with refresh; always NO.
    bool GetSelectedTypeOfObjects(bool details, int typeId, bool refresh);

private:
    bool m_cloudQueryObtained = false;
};
