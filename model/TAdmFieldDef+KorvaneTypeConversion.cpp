#include "model/TAdmFieldDef.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"

namespace {
// Up to this version a MySQL VARCHAR holds at most 255 characters.
constexpr int32_t kMySQLShortVarcharVersion = 50002;
constexpr int32_t kMySQLShortVarcharLength = 256;
} // namespace

bool TAdmFieldDef::isMySQLMariaDBMixedTypeWithSource(const SQLContext *, const SQLContext *) const
{
    return false;
}

std::shared_ptr<TAdmFieldDef> TAdmFieldDef::convertByContext(const std::shared_ptr<SQLContext> &target)
{
    const SQLContext *source = context();
    if (!source || !target || source->serverType() != target->serverType())
        return nullptr;
    if (target->serverType() == kServerTypeMySQL && target->version <= kMySQLShortVarcharVersion &&
        type() == QStringLiteral("varchar") && getLength() >= kMySQLShortVarcharLength)
        setType(QStringLiteral("blob"));
    setSQLContext(target);
    return std::static_pointer_cast<TAdmFieldDef>(shared_from_this());
}
