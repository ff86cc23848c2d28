#pragma once

// The one table between privilege types and names, for every server type: the names a server
// reports a privilege under (MySQL grant-table columns, PostgreSQL access letters, Oracle
// dictionary names, SQL Server permission codes and numbers) map to an integer type, and each type
// 1 to 290 maps back to one display name, which grids show and Oracle statements write.

#include <QString>
#include <QVariant>
#include <cstdint>

// 0 for a name the server type's list does not hold. Lookups are exact and case-sensitive; only
// SQL Server trims its codes and also takes permission numbers. isServer picks SQL Server's
// server-level permission where a code names two; the other server types ignore it.
int32_t PrivilegeTypeFromString(const QVariant &name, int32_t serverType, bool isServer);
// The display name of a type; the empty text for 0 and anything outside 1 to 290.
QString PrivilegeStringFromType(int32_t type, int32_t serverType);
