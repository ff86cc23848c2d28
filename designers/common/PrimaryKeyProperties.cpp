#include "designers/common/PrimaryKeyProperties.h"

namespace {
// Below each version the field is hidden; 0 means the version is unknown.
constexpr int64_t kDeferrableFrom = 90000;
constexpr int64_t kFillFactorFrom = 80200;
constexpr int64_t kTablespaceFrom = 80000;
} // namespace

PrimaryKeyPropertiesFields PrimaryKeyPropertiesFieldsFor(int64_t serverVersion)
{
    if (serverVersion <= 0)
        return {};
    return {serverVersion >= kDeferrableFrom, serverVersion >= kFillFactorFrom,
            serverVersion >= kTablespaceFrom};
}
