#include "model/oracle/OracleGrantStatements.h"

namespace {
QString grant(const QString &role, const QString &grantee, bool admin)
{
    return QStringLiteral("GRANT %1 TO %2%3")
        .arg(role, grantee, admin ? QStringLiteral(" WITH ADMIN OPTION") : QStringLiteral(""));
}
QString revoke(const QString &role, const QString &grantee)
{
    return QStringLiteral("REVOKE %1 FROM %2").arg(role, grantee);
}
} // namespace

QStringList OracleGrantStatements(const QString &role, const QString &grantee, int value)
{
    if (value <= 0)
        return {};
    return {grant(role, grantee, value & OracleRoleAdmin)};
}

QStringList OracleGrantChangeStatements(const QString &role, const QString &grantee, int value,
                                        const QVariant &loaded)
{
    if (!loaded.isValid())
        return OracleGrantStatements(role, grantee, value);
    const int old = loaded.toInt();
    if (value <= 0)
        return {revoke(role, grantee)};
    if (value & OracleRoleAdmin)
        return (old & OracleRoleAdmin) ? QStringList() : QStringList{grant(role, grantee, true)};
    // Only dropping the admin option needs the grant taken back and given again.
    if ((value & OracleRoleGranted) && (old & OracleRoleAdmin))
        return {revoke(role, grantee), grant(role, grantee, false)};
    return {};
}
