/*
 * Keeps the installed table of profile functions in one shared hook and runs its old-profile
 * conversion when there is one.
 */
#include "model/ProfileKinds.h"

#include "platform/Hook.h"

namespace {
Hook<ProfileKinds> g_kinds("ProfileKinds");
} // namespace

std::optional<ProfileKinds> CurrentProfileKinds()
{
    if (!g_kinds.has())
        return std::nullopt;
    return g_kinds.get();
}

void SetProfileKinds(const ProfileKinds &kinds)
{
    g_kinds.set(kinds);
}

void ResetProfileKinds()
{
    g_kinds.set(std::nullopt);
}

int ConvertOldProfiles(TAdmObject *holder, int kind, bool isCatalog)
{
    const std::optional<ProfileKinds> kinds = CurrentProfileKinds();
    // A table can be installed with this function left empty, and calling an empty std::function
    // throws.
    if (!kinds || !kinds->convertOldProfiles)
        return 0;
    return kinds->convertOldProfiles(holder, kind, isCatalog);
}
