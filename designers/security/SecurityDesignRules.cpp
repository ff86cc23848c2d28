/*
 * Keeps the rules of the user and role designers apart from their widgets: grid cells to and from
 * grant bits and quota records, authentication texts to and from combo box items, and the places
 * of the authentication controls. The grid functions come in pairs, one reading a column's value
 * and one giving the state after an edit. Edits of grant bits return the new bits, while a quota
 * edit changes the caller's map.
 */
#include "designers/security/SecurityDesignRules.h"

#include "access/QueryLog.h"
#include "model/oracle/OracleGrantStatements.h"

namespace {

// The rows of the authentication table: a control, the h of its new origin and the w of its new
// width (0: the width stays).
struct SecurityPlacement
{
    const char *name;
    int h;
    int w;
};

// Both numbers are subtracted from the size, so a larger h gives a smaller origin. The tablespace,
// profile and lock rows keep their spacing in all three tables: their h is 85 less in the external
// table (187 becomes 102) and 57 less in the global one (187 becomes 130).
const SecurityPlacement kPasswordPlacements[] = {
    {"txtPassword", 100, 221},
    {"labelPassword", 98, 0},
    {"txtConfirmPassword", 130, 221},
    {"labelConfirmPassword", 128, 0},
    {"expirePasswordButton", 155, 0},
    {"defaultTablespaceButton", 187, 215},
    {"labelDefaultTablespace", 181, 0},
    {"tempTablespaceButton", 215, 215},
    {"labelTemporaryTablespace", 209, 0},
    {"profileButton", 243, 215},
    {"labelProfile", 237, 0},
    {"lockedAccountButton", 266, 0},
};
const SecurityPlacement kExternalPlacements[] = {
    {"defaultTablespaceButton", 102, 215}, {"labelDefaultTablespace", 96, 0},
    {"tempTablespaceButton", 130, 215},    {"labelTemporaryTablespace", 124, 0},
    {"profileButton", 158, 215},           {"labelProfile", 152, 0},
    {"lockedAccountButton", 181, 0},
};
const SecurityPlacement kGlobalPlacements[] = {
    {"txtDistinguishedName", 100, 221},    {"labelDistinguishedName", 98, 0},
    {"defaultTablespaceButton", 130, 215}, {"labelDefaultTablespace", 124, 0},
    {"tempTablespaceButton", 158, 215},    {"labelTemporaryTablespace", 152, 0},
    {"profileButton", 186, 215},           {"labelProfile", 180, 0},
    {"lockedAccountButton", 209, 0},
};

// These lists decide visibility alone; a control also needs a row in a placement table to be
// moved.
const QStringList kPasswordGroup = {"txtPassword", "txtConfirmPassword", "labelPassword",
                                    "labelConfirmPassword", "expirePasswordButton"};
const QStringList kDistinguishedName = {"txtDistinguishedName", "labelDistinguishedName"};

// The index is the item number in the role designer. Users are numbered differently: PASSWORD is 1
// here but 0 in UserItemForAuthentication.
const char *const kRoleAuthentications[] = {"NOT IDENTIFIED", "PASSWORD", "EXTERNAL", "GLOBAL"};

} // namespace

QVariant UserRoleCellValue(int bits, const QString &column)
{
    // Any of the three bits counts as granted, so a role with just the default bit still shows a
    // tick.
    if (column == kColumnGranted)
        return (bits & (OracleRoleGranted | OracleRoleAdmin | OracleRoleDefault)) != 0;
    if (column == kColumnAdmin)
        return (bits & OracleRoleAdmin) != 0;
    if (column == kColumnDefault)
        return (bits & OracleRoleDefault) != 0;
    return QStringLiteral("");
}

int UserRoleBitsAfterEdit(int bits, const QString &column, bool on)
{
    // Clearing this column takes admin and default away too, while setting it keeps them.
    if (column == kColumnGranted)
        return on ? bits | OracleRoleGranted : 0;
    // Clearing admin does not revoke the role: admin plus default becomes default plus granted.
    // The default column works the same way round.
    if (column == kColumnAdmin)
        return on ? bits | OracleRoleAdmin : (bits & OracleRoleDefault) | OracleRoleGranted;
    if (column == kColumnDefault)
        return on ? bits | OracleRoleDefault : (bits & OracleRoleAdmin) | OracleRoleGranted;
    return bits;
}

QVariant RoleGrantCellValue(int bits, const QString &column)
{
    // An admin grant may come without the granted bit, as RoleGrantBitsAfterEdit produces it, so
    // any positive value reads as granted.
    if (column == kColumnGranted)
        return bits > 0;
    if (column == kColumnAdmin)
        return (bits & OracleRoleAdmin) != 0;
    return QStringLiteral("");
}

int RoleGrantBitsAfterEdit(int bits, const QString &column, bool on)
{
    // The two states replace each other here instead of adding up: ticking granted on an admin
    // grant leaves a plain grant, and so does clearing admin.
    if (column == kColumnGranted)
        return on ? OracleRoleGranted : 0;
    if (column == kColumnAdmin)
        return on ? OracleRoleAdmin : OracleRoleGranted;
    return bits;
}

int64_t QuotaNumberFromText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // Sign and digits are taken from here up to the first other character: "12MB" gives 12 and "-5
    // x" gives -5.
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    while (i < text.size() && text.at(i).isDigit())
        ++i;
    bool ok = false;
    // The conversion fails for an empty text, a lone sign or a number beyond 64 bits, and each of
    // these gives 0.
    const int64_t number = text.mid(start, i - start).toLongLong(&ok);
    return ok ? number : 0;
}

QStringList QuotaUnitTitles()
{
    return {QStringLiteral("Bytes"), QStringLiteral("KBytes"), QStringLiteral("MBytes"),
            QStringLiteral("GBytes")};
}

QVariant QuotaCellValue(const OracleQuotaMap &quotas, const QString &tablespace, const QString &column)
{
    // value() returns a default record for a tablespace that has none and adds nothing to the map.
    const SelectedTablespace record = quotas.value(tablespace);
    if (column == kColumnTablespace)
        return tablespace;
    if (column == kColumnUnlimited)
        return record.unlimited;
    if (column == kColumnQuota)
        return static_cast<qlonglong>(record.quota);
    if (column == kColumnUnit)
        return static_cast<qlonglong>(record.unit);
    return QStringLiteral("");
}

void SetQuotaCellValue(OracleQuotaMap &quotas, const QString &tablespace, const QString &column,
                       const QVariant &value)
{
    // operator[] adds a default record for a new tablespace, so even an edit of an unknown column
    // leaves an entry behind.
    SelectedTablespace &record = quotas[tablespace];
    if (column == kColumnUnlimited) {
        // Unlimited and a positive quota exclude each other: ticking unlimited resets a quota of
        // 50 to 0, and typing 50 clears unlimited. Typing 0 leaves unlimited as it was.
        record.unlimited = value.toBool();
        if (record.unlimited)
            record.quota = 0;
    } else if (column == kColumnQuota) {
        record.quota = QuotaNumberFromText(value.toString());
        if (record.quota > 0)
            record.unlimited = false;
    } else if (column == kColumnUnit) {
        record.unit = value.toLongLong();
    }
}

AuthenticationLayout UserAuthenticationLayout(int item, QSizeF size)
{
    AuthenticationLayout layout;
    // A generic lambda, since the tables are arrays of different lengths. With a size of 600 by
    // 400, txtPassword gets origin 400 - 100 = 300 and width 600 - 221 = 379, while labelPassword
    // has w 0 and gets -1.
    const auto place = [&](const auto &rows) {
        for (const SecurityPlacement &row : rows)
            layout.moved.push_back({QString::fromLatin1(row.name), static_cast<float>(size.height()) - row.h,
                                    row.w ? static_cast<float>(size.width()) - row.w : -1.0f});
    };
    if (item == 0) {
        layout.shown = kPasswordGroup;
        layout.hidden = kDistinguishedName;
        layout.authentication = QStringLiteral("PASSWORD");
        place(kPasswordPlacements);
    } else if (item == 1 || item < 0) {
        // A negative item, meaning no choice, borrows the external layout but returns a null
        // authentication text.
        layout.hidden = kPasswordGroup + kDistinguishedName;
        layout.authentication = item == 1 ? QStringLiteral("EXTERNAL") : QString();
        place(kExternalPlacements);
    } else {
        layout.shown = kDistinguishedName;
        layout.hidden = kPasswordGroup;
        layout.authentication = QStringLiteral("GLOBAL");
        place(kGlobalPlacements);
    }
    return layout;
}

QString RoleAuthenticationForItem(int item)
{
    // Any item outside 0 to 2 gives GLOBAL, including the -1 of a combo box without a selection.
    return QString::fromLatin1(kRoleAuthentications[item >= 0 && item < 3 ? item : 3]);
}

int RoleItemForAuthentication(const QString &authentication)
{
    // The last entry needs no test, as 3 is the answer for whatever the first three do not match,
    // be it GLOBAL or an empty text.
    for (int item = 0; item < 3; ++item) {
        if (authentication == QLatin1String(kRoleAuthentications[item]))
            return item;
    }
    return 3;
}

int UserItemForAuthentication(const QString &authentication)
{
    if (authentication == QStringLiteral("PASSWORD"))
        return 0;
    if (authentication == QStringLiteral("EXTERNAL"))
        return 1;
    // Not read (a session without the DBA views): no choice is shown rather than one made up.
    return authentication == QStringLiteral("GLOBAL") ? 2 : -1;
}

QStringList PreviewWithoutPasswords(const QStringList &statements)
{
    QStringList shown;
    // The masked texts go into a new list in the same order, so the statements passed in keep
    // their passwords and can still be run.
    for (const QString &statement : statements)
        shown << MaskSecretsInStatement(statement);
    return shown;
}
