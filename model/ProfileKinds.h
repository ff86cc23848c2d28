#pragma once

// The import and export profile classes belong to the transfer library, which is built above the
// object model. The model's loaders reach them only through this table of hooks: the file
// extensions of each kind, the two constructors, and whether a profile is exactly an export
// profile. The transfer library installs it (InstallProfileKinds, transfer/ProfileKinds.h); until
// then CurrentProfileKinds() answers nothing and the loaders find no profile files, silently.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TAdmObject;
class TAdmProfile;

struct ProfileKinds
{
    // FileExtension: of the import profile class (server type).
    std::function<QString(int32_t serverType)> importExtension;
    // FileExtension: of the export profile class: the table export extension (server type).
    std::function<QString(int32_t serverType)> exportExtension;
    // FileExtension:serverType: of the export profile class (object type id, server type).
    std::function<QString(int typeId, int32_t serverType)> exportExtensionForType;
    std::function<std::shared_ptr<TAdmProfile>(const QString &name,
                                               const std::shared_ptr<TAdmObject> &holder)>
        newImportProfile;
    std::function<std::shared_ptr<TAdmProfile>(const QString &name, const std::shared_ptr<TAdmObject> &holder,
                                               int typeId)>
        newExportProfile;
    // The class is the export profile class itself (no subclass).
    std::function<bool(const TAdmProfile &profile)> isExportProfileClass;
    // Converts the old saved profiles of the holder's folder (kind, whether the holder is a catalog)
    // into profile files; the number converted. Empty: nothing is converted.
    std::function<int(TAdmObject *holder, int kind, bool isCatalog)> convertOldProfiles;
};

// Null until installed.
std::optional<ProfileKinds> CurrentProfileKinds();
// Replaces the installed table; ResetProfileKinds removes it.
void SetProfileKinds(const ProfileKinds &kinds);
void ResetProfileKinds();

// The conversion of profiles of an older format (kind 1, whether the holder is a catalog), made by
// the installed table's conversion before a holder lists its profiles; answers the number converted
// (0 without one).
int ConvertOldProfiles(TAdmObject *holder, int kind, bool isCatalog);
