#pragma once

// An import profile, as far as the object model needs it today (kind and file extension); the
// import wizard's issue completes it.

#include "model/TAdmProfile.h"

class TAdmImportProfile : public TAdmProfile
{
public:
    int entityTypeId() const override { return 2; }
    static QString FileExtension(int32_t serverType);
    static QString FileExtension(int typeId, int32_t serverType);
    QString fileExtension(int typeId, int32_t serverType) const override
    {
        return FileExtension(typeId, serverType);
    }
};
