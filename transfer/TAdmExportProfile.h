#pragma once

// An export profile, as far as the object model needs it today (kind and file extension); the
// export wizard's issue completes it.

#include "model/TAdmProfile.h"

class TAdmExportProfile : public TAdmProfile
{
public:
    // 4 view, 8 query, 56 materialized view, anything else a table export.
    int typeId() const { return m_typeId; }
    void setTypeId(int typeId) { m_typeId = typeId; }
    int entityTypeId() const override;
    static QString FileExtension(int32_t serverType);
    static QString FileExtension(int typeId, int32_t serverType);
    QString fileExtension(int typeId, int32_t serverType) const override
    {
        return FileExtension(typeId, serverType);
    }
    bool isExportProfile() const override { return true; }

private:
    int m_typeId = 1;
};
