#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "model/ProfileKinds.h"
#include "model/TAdmObject.h"
#include "transfer/ProfileKinds.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/TAdmImportProfile.h"

#include <typeinfo>

// Profile file extensions of the Oracle edition; other server types have none here.
QString TAdmImportProfile::FileExtension(int32_t serverType)
{
    return serverType == kServerTypeOracle ? QStringLiteral("kopi") : QStringLiteral("");
}

QString TAdmImportProfile::FileExtension(int typeId, int32_t serverType)
{
    return typeId == kTypeIdTable || typeId == kTypeIdImportProfile ? FileExtension(serverType)
                                                                    : QStringLiteral("");
}

int TAdmExportProfile::entityTypeId() const
{
    switch (m_typeId) {
    case kTypeIdView:
        return 130;
    case kTypeIdQuery:
        return 134;
    case kTypeIdMaterializedView:
        return 132;
    default:
        return 3;
    }
}

QString TAdmExportProfile::FileExtension(int32_t serverType)
{
    return FileExtension(1, serverType);
}

// The type ids of a kind: its list id, its object id and the id of its export profile (a profile's
// own path is built from the last).
QString TAdmExportProfile::FileExtension(int typeId, int32_t serverType)
{
    if (serverType != kServerTypeOracle)
        return QStringLiteral("");
    switch (typeId) {
    case kTypeIdTable:
    case kTypeIdTableExportProfile:
    case kTypeIdTableImportProfile:
        return QStringLiteral("kope");
    case kTypeIdView:
    case kTypeIdViewImportProfile:
    case kTypeIdViewExportProfile:
        return QStringLiteral("kopev");
    case kTypeIdQuery:
    case kTypeIdQueryExportProfile:
        return QStringLiteral("kopeq");
    case kTypeIdMaterializedView:
    case kTypeIdMaterializedViewImportProfile:
    case kTypeIdMaterializedViewExportProfile:
        return QStringLiteral("kopem");
    default:
        return QStringLiteral("");
    }
}

void InstallProfileKinds()
{
    ProfileKinds kinds;
    kinds.importExtension = [](int32_t serverType) { return TAdmImportProfile::FileExtension(serverType); };
    kinds.exportExtension = [](int32_t serverType) { return TAdmExportProfile::FileExtension(serverType); };
    kinds.exportExtensionForType = [](int typeId, int32_t serverType) {
        return TAdmExportProfile::FileExtension(typeId, serverType);
    };
    kinds.newImportProfile = [](const QString &name, const std::shared_ptr<TAdmObject> &holder) {
        auto profile = NewModelObject<TAdmImportProfile>(holder ? holder->getSQLContext() : nullptr);
        if (!profile)
            return std::shared_ptr<TAdmProfile>();
        profile->initWithNameHolder(name, holder);
        return std::shared_ptr<TAdmProfile>(profile);
    };
    kinds.newExportProfile = [](const QString &name, const std::shared_ptr<TAdmObject> &holder, int typeId) {
        auto profile = NewModelObject<TAdmExportProfile>(holder ? holder->getSQLContext() : nullptr);
        if (!profile)
            return std::shared_ptr<TAdmProfile>();
        profile->initWithNameHolder(name, holder);
        profile->setTypeId(typeId);
        return std::shared_ptr<TAdmProfile>(profile);
    };
    kinds.isExportProfileClass = [](const TAdmProfile &profile) {
        return typeid(profile) == typeid(TAdmExportProfile);
    };
    SetProfileKinds(kinds);
}
