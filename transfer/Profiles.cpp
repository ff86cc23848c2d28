#include "transfer/TAdmExportProfile.h"
#include "transfer/TAdmImportProfile.h"

// Profile file extensions of the Oracle edition; other server types have none here.
QString TAdmImportProfile::FileExtension(int32_t serverType)
{
    return serverType == 3 ? QStringLiteral("kopi") : QStringLiteral("");
}

QString TAdmImportProfile::FileExtension(int typeId, int32_t serverType)
{
    return typeId == 1 || typeId == 2 ? FileExtension(serverType) : QStringLiteral("");
}

int TAdmExportProfile::entityTypeId() const
{
    switch (m_typeId) {
    case 4: return 130;
    case 8: return 134;
    case 56: return 132;
    default: return 3;
    }
}

QString TAdmExportProfile::FileExtension(int32_t serverType)
{
    return FileExtension(1, serverType);
}

QString TAdmExportProfile::FileExtension(int typeId, int32_t serverType)
{
    if (serverType != 3)
        return QStringLiteral("");
    switch (typeId) {
    case 1:
    case 3: return QStringLiteral("kope");
    case 4: return QStringLiteral("kopev");
    case 8: return QStringLiteral("kopeq");
    case 56: return QStringLiteral("kopem");
    default: return QStringLiteral("");
    }
}
