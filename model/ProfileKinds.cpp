#include "model/ProfileKinds.h"

#include <optional>

namespace {
std::optional<ProfileKinds> &installed()
{
    static std::optional<ProfileKinds> kinds;
    return kinds;
}
} // namespace

const ProfileKinds *CurrentProfileKinds()
{
    return installed() ? &*installed() : nullptr;
}

void SetProfileKinds(const ProfileKinds &kinds)
{
    installed() = kinds;
}

void ResetProfileKinds()
{
    installed().reset();
}

int ConvertOldProfiles(TAdmObject *, int, bool)
{
    return 0;
}
