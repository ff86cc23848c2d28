#pragma once

// The value rules of the user and role designers, kept apart from their widgets: what the Roles,
// Quotas and Members grids show and store, where the General page's controls go for each
// authentication choice, and what the SQL preview may show of a password.

#include "model/oracle/TAdmUser_oracle.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

// The grid columns by their fixed identifiers.
inline const QString kColumnRolename = QStringLiteral("Rolename");
inline const QString kColumnGranted = QStringLiteral("Granted");
inline const QString kColumnAdmin = QStringLiteral("Admin");
inline const QString kColumnDefault = QStringLiteral("Default");
inline const QString kColumnTablespace = QStringLiteral("Tablespace");
inline const QString kColumnUnlimited = QStringLiteral("Unlimited");
inline const QString kColumnQuota = QStringLiteral("Quota");
inline const QString kColumnUnit = QStringLiteral("Unit");
inline const QString kColumnType = QStringLiteral("Type");
inline const QString kColumnName = QStringLiteral("Name");

// The password the dictionary never tells: what a loaded account or role carries, and what the
// designers show in both password fields of one on the server.
inline const QString kLoadedPasswordMarker = QStringLiteral("**********");
inline const QString kShownPasswordMarker = QStringLiteral("************************");

// A user's granted role (bits 1 granted, 2 admin option, 4 default role): the cell of a column, and
// the bits after a check box of that column is set; another column shows "" and keeps the bits.
QVariant UserRoleCellValue(int bits, const QString &column);
int UserRoleBitsAfterEdit(int bits, const QString &column, bool on);
// A role's granted role or member (bits 1 granted, 2 admin option).
QVariant RoleGrantCellValue(int bits, const QString &column);
int RoleGrantBitsAfterEdit(int bits, const QString &column, bool on);

// The signed decimal number a typed quota starts with (leading spaces skipped); 0 without one.
int64_t QuotaNumberFromText(const QString &text);
// A tablespace's quota cell: without a record, Unlimited off, 0 and the unit "Bytes".
QVariant QuotaCellValue(const OracleQuotaMap &quotas, const QString &tablespace, const QString &column);
// Stores an edited quota cell, making the tablespace's record first when it has none.
void SetQuotaCellValue(OracleQuotaMap &quotas, const QString &tablespace, const QString &column,
                       const QVariant &value);
QStringList QuotaUnitTitles();

// One control the authentication choice moves: its new vertical origin measured as the pages'
// frames are (from the bottom, H - h), and its new width (negative: it keeps its own).
struct PlacedControl
{
    QString name;
    float y = 0;
    float width = -1;
};
struct AuthenticationLayout
{
    QStringList shown, hidden;
    std::vector<PlacedControl> moved;
    QString authentication;
};
// Item 0 password, 1 external, 2 (or any other) global, -1 not known (nothing to enter); size is the
// page tab view's.
AuthenticationLayout UserAuthenticationLayout(int item, QSizeF size);

// A role's authentication and its pop-up item: 0 not identified, 1 password, 2 external, 3 global.
QString RoleAuthenticationForItem(int item);
int RoleItemForAuthentication(const QString &authentication);
// -1 for an authentication the session could not read.
int UserItemForAuthentication(const QString &authentication);

// The statements as the preview shows them: every password replaced by the log's mask.
QStringList PreviewWithoutPasswords(const QStringList &statements);
