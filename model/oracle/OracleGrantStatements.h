#pragma once

// The GRANT and REVOKE statements that bring one granted role in line with its edited flag set, shared
// by users and roles. Flag sets: 1 granted, 2 with admin option, 4 default role; a value above 0
// counts as granted.

#include <QStringList>
#include <QVariantMap>

enum OracleRoleFlag : int { OracleRoleGranted = 1, OracleRoleAdmin = 2, OracleRoleDefault = 4 };

// A new grantee: the grant of every role whose value is above 0.
QStringList OracleGrantStatements(const QString &role, const QString &grantee, int value);
// An existing grantee: loaded is absent (invalid) when the grant was not loaded.
QStringList OracleGrantChangeStatements(const QString &role, const QString &grantee, int value,
                                        const QVariant &loaded);
