// The value rules of the user and role designers: the bits a check box of the Roles and Members
// grids stores, the quota records and the numbers typed as quotas, the General page's frames for
// each authentication choice, and the preview's masked password.

#include "designers/security/SecurityDesignRules.h"
#include "designers/security/SecuritySaveRoad.h"

#include <gtest/gtest.h>

namespace {

// The stored number is a sum of 1 for Granted, 2 for Admin and 4 for Default. Admin and Default
// each change their own bit, so 7 without Admin is 5, and ticking Admin on 0 stores 2 without
// adding 1. Unticking Granted clears everything, while ticking it on 6 gives 7. Unticking Admin on
// a bare 2 leaves 1: the role stays granted.
TEST(SecurityGridRules, UserRoleCheckBoxesStoreBits)
{
    struct Row
    {
        const char *name;
        int bits;
        const char *column;
        bool on;
        int stored;
    } rows[] = {
        {"admin on an ungranted role", 0, "Admin", true, 2},
        {"admin off on all three", 7, "Admin", false, 5},
        {"default off on all three", 7, "Default", false, 3},
        {"default on an ungranted role", 0, "Default", true, 4},
        {"granted off drops everything", 7, "Granted", false, 0},
        {"granted on keeps the others", 6, "Granted", true, 7},
        {"admin off on admin alone", 2, "Admin", false, 1},
        {"another column keeps the bits", 5, "Rolename", true, 5},
    };
    for (const Row &row : rows)
        EXPECT_EQ(UserRoleBitsAfterEdit(row.bits, row.column, row.on), row.stored) << row.name;
}

// Granted is shown for any number other than 0, not just when bit 1 is set. The values 2 and 4,
// which an edit of Admin or Default can store alone, must therefore still show a granted role.
TEST(SecurityGridRules, UserRoleCellsShowGrantedForAnyBit)
{
    struct Row
    {
        int bits;
        bool granted, admin, isDefault;
    } rows[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
                {4, true, false, true},   {5, true, false, true},  {7, true, true, true}};
    for (const Row &row : rows) {
        EXPECT_EQ(UserRoleCellValue(row.bits, kColumnGranted).toBool(), row.granted) << row.bits;
        EXPECT_EQ(UserRoleCellValue(row.bits, kColumnAdmin).toBool(), row.admin) << row.bits;
        EXPECT_EQ(UserRoleCellValue(row.bits, kColumnDefault).toBool(), row.isDefault) << row.bits;
    }
    // A column the rule does not know gives an empty text even when all three bits are set.
    EXPECT_EQ(UserRoleCellValue(7, QStringLiteral("Other")).toString(), QString());
}

// Here the number is replaced rather than combined: ticking Granted on 2 stores 1 and so drops the
// admin option, where the user's rule would have kept it. Unticking Admin on 3 leaves 1, a plain
// grant, and unticking Granted leaves 0.
TEST(SecurityGridRules, RoleGrantCheckBoxesReplaceTheBits)
{
    struct Row
    {
        const char *name;
        int bits;
        const char *column;
        bool on;
        int stored;
        bool granted, admin;
    } rows[] = {
        {"admin on an ungranted member", 0, "Admin", true, 2, true, true},
        {"admin off", 3, "Admin", false, 1, true, false},
        {"granted off", 3, "Granted", false, 0, false, false},
        {"granted on drops the admin option", 2, "Granted", true, 1, true, false},
        {"another column", 3, "Name", false, 3, true, true},
    };
    for (const Row &row : rows) {
        // The result of the edit is fed to the cell rule, so storing and showing are checked as a
        // pair. For example, 0 with Admin ticked stores 2, which must show both boxes ticked.
        const int stored = RoleGrantBitsAfterEdit(row.bits, row.column, row.on);
        EXPECT_EQ(stored, row.stored) << row.name;
        EXPECT_EQ(RoleGrantCellValue(stored, kColumnGranted).toBool(), row.granted) << row.name;
        EXPECT_EQ(RoleGrantCellValue(stored, kColumnAdmin).toBool(), row.admin) << row.name;
    }
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit: "12abc" is 12, and "7 MB" is 7 with its unit ignored. Text without leading digits gives 0
// instead of an error. The largest 64-bit value must come through unchanged.
TEST(SecurityGridRules, QuotaNumbersAreTheLeadingDecimal)
{
    struct Row
    {
        const char *text;
        int64_t number;
    } rows[] = {{"100", 100},  {"  42", 42},
                {"12abc", 12}, {"abc", 0},
                {"", 0},       {"-5", -5},
                {"7 MB", 7},   {"5000000000", 5000000000LL},
                {" +3", 3},    {"9223372036854775807", INT64_MAX}};
    for (const Row &row : rows)
        EXPECT_EQ(QuotaNumberFromText(QString::fromLatin1(row.text)), row.number) << row.text;
}

TEST(SecurityGridRules, QuotaEditsMakeTheRecordAndFollowUnlimited)
{
    // One edit of a cell, followed by the complete record expected right after it.
    struct Step
    {
        const char *column;
        QVariant value;
        bool unlimited;
        int64_t quota, unit;
    };
    // The start record counts only when present is true; otherwise the first edit has to create
    // the record.
    struct Row
    {
        const char *name;
        SelectedTablespace start;
        bool present;
        std::vector<Step> steps;
    } rows[] = {
        {"letters keep Unlimited as it was", {true, 0, 0}, true, {{"Quota", "abc", true, 0, 0}}},
        {"a number turns Unlimited off", {true, 0, 0}, true, {{"Quota", "100", false, 100, 0}}},
        {"ticking Unlimited clears the quota", {false, 30, 2}, true, {{"Unlimited", true, true, 0, 2}}},
        {"a unit on a tablespace without a record", {}, false, {{"Unit", 2, false, 0, 2}}},
        {"unticking Unlimited keeps the quota at 0", {true, 0, 1}, true, {{"Unlimited", false, false, 0, 1}}},
        {"another column only makes the record", {}, false, {{"Tablespace", "X", false, 0, 0}}},
        {"ten megabytes", {}, false, {{"Quota", "10", false, 10, 0}, {"Unit", 2, false, 10, 2}}},
    };
    for (const Row &row : rows) {
        // Each row gets a fresh map, so no record is left over from the row before.
        OracleQuotaMap quotas;
        if (row.present)
            quotas.insert("USERS", row.start);
        for (const Step &step : row.steps) {
            SetQuotaCellValue(quotas, "USERS", step.column, step.value);
            // Any edit makes the record, even one in a column that stores nothing. This must hold
            // before the values are compared, as value() would return a default record for a
            // missing key.
            ASSERT_TRUE(quotas.contains("USERS")) << row.name;
            // All three fields are compared after every step, so a change to a neighbouring field
            // is caught. Ticking Unlimited on a quota of 30 with unit 2 gives quota 0 and keeps
            // unit 2. For ten megabytes the quota stays 10 when the unit changes: the number is
            // stored as typed, not converted to bytes.
            EXPECT_EQ(quotas.value("USERS"), (SelectedTablespace{step.unlimited, step.quota, step.unit}))
                << row.name << " after " << step.column;
        }
    }
}

TEST(SecurityGridRules, QuotaCellsWithoutARecordShowTheDefaults)
{
    // BIG has a record and USERS has none, so both ways of reading a cell are covered.
    OracleQuotaMap quotas{{"BIG", SelectedTablespace{false, 5000000000LL, 0}}};
    EXPECT_EQ(QuotaCellValue(quotas, "USERS", kColumnUnlimited).toBool(), false);
    EXPECT_EQ(QuotaCellValue(quotas, "USERS", kColumnQuota).toLongLong(), 0);
    // The unit cell holds a position in the list of titles, and the default 0 is Bytes.
    EXPECT_EQ(QuotaUnitTitles().value(QuotaCellValue(quotas, "USERS", kColumnUnit).toInt()), "Bytes");
    EXPECT_EQ(QuotaCellValue(quotas, "BIG", kColumnQuota).toLongLong(), 5000000000LL) << "beyond 32 bits";
    EXPECT_EQ(QuotaCellValue(quotas, "BIG", kColumnTablespace).toString(), "BIG");
    // Showing the grid must not create quota records. Access through a map's inserting operator
    // would add USERS here and raise the size to 2.
    EXPECT_TRUE(quotas.size() == 1) << "reading makes no record";
}

TEST(SecurityAuthenticationLayout, EachItemPlacesItsControls)
{
    // The expected positions and widths below belong to this size.
    const QSizeF size(600, 400);
    // One popup item with the controls it shows, hides and places. The block from the default
    // tablespace down to the locked account moves as a whole: it starts at 213 for PASSWORD, 298
    // for EXTERNAL and 270 for GLOBAL, and its inner distances stay the same, such as 28 between
    // one popup and the next.
    struct Row
    {
        int item;
        const char *authentication;
        QStringList shown, hidden;
        std::vector<PlacedControl> moved;
    } rows[] = {
        {0,
         "PASSWORD",
         {"txtPassword", "txtConfirmPassword", "labelPassword", "labelConfirmPassword",
          "expirePasswordButton"},
         {"txtDistinguishedName", "labelDistinguishedName"},
         {{"txtPassword", 300, 379},
          {"labelPassword", 302, -1},
          {"txtConfirmPassword", 270, 379},
          {"labelConfirmPassword", 272, -1},
          {"expirePasswordButton", 245, -1},
          {"defaultTablespaceButton", 213, 385},
          {"labelDefaultTablespace", 219, -1},
          {"tempTablespaceButton", 185, 385},
          {"labelTemporaryTablespace", 191, -1},
          {"profileButton", 157, 385},
          {"labelProfile", 163, -1},
          {"lockedAccountButton", 134, -1}}},
        {1,
         "EXTERNAL",
         {},
         {"txtPassword", "txtConfirmPassword", "labelPassword", "labelConfirmPassword",
          "expirePasswordButton", "txtDistinguishedName", "labelDistinguishedName"},
         {{"defaultTablespaceButton", 298, 385},
          {"labelDefaultTablespace", 304, -1},
          {"tempTablespaceButton", 270, 385},
          {"labelTemporaryTablespace", 276, -1},
          {"profileButton", 242, 385},
          {"labelProfile", 248, -1},
          {"lockedAccountButton", 219, -1}}},
        {2,
         "GLOBAL",
         {"txtDistinguishedName", "labelDistinguishedName"},
         {"txtPassword", "txtConfirmPassword", "labelPassword", "labelConfirmPassword",
          "expirePasswordButton"},
         {{"txtDistinguishedName", 300, 379},
          {"labelDistinguishedName", 302, -1},
          {"defaultTablespaceButton", 270, 385},
          {"labelDefaultTablespace", 276, -1},
          {"tempTablespaceButton", 242, 385},
          {"labelTemporaryTablespace", 248, -1},
          {"profileButton", 214, 385},
          {"labelProfile", 220, -1},
          {"lockedAccountButton", 191, -1}}},
    };
    for (const Row &row : rows) {
        const AuthenticationLayout layout = UserAuthenticationLayout(row.item, size);
        EXPECT_EQ(layout.authentication, row.authentication) << row.item;
        EXPECT_EQ(layout.shown, row.shown) << row.item;
        EXPECT_EQ(layout.hidden, row.hidden) << row.item;
        // The sizes must agree before the loop indexes both lists. The loop then compares them in
        // order, so the order of the placed controls is part of the rule.
        ASSERT_EQ(layout.moved.size(), row.moved.size()) << row.item;
        for (size_t i = 0; i < row.moved.size(); ++i) {
            EXPECT_EQ(layout.moved[i].name, row.moved[i].name) << row.item;
            EXPECT_FLOAT_EQ(layout.moved[i].y, row.moved[i].y)
                << row.item << " " << row.moved[i].name.toStdString();
            EXPECT_FLOAT_EQ(layout.moved[i].width, row.moved[i].width)
                << row.item << " " << row.moved[i].name.toStdString();
        }
    }
    // A positive item outside the list falls to GLOBAL, unlike -1, which the next test expects to
    // give an empty text.
    EXPECT_EQ(UserAuthenticationLayout(7, size).authentication, "GLOBAL") << "any other item";
}

// Each role item must turn into its text and back into the same number, or opening a role would
// select a different choice from the one saved.
TEST(SecurityAuthenticationLayout, RoleItemsAndTextsGoBothWays)
{
    struct Row
    {
        int item;
        const char *authentication;
    } rows[] = {{0, "NOT IDENTIFIED"}, {1, "PASSWORD"}, {2, "EXTERNAL"}, {3, "GLOBAL"}};
    for (const Row &row : rows) {
        EXPECT_EQ(RoleAuthenticationForItem(row.item), row.authentication);
        EXPECT_EQ(RoleItemForAuthentication(row.authentication), row.item);
    }
    // Out of range, both directions end at GLOBAL: item 9 gives its text, and an unknown text
    // gives its item 3.
    EXPECT_EQ(RoleAuthenticationForItem(9), "GLOBAL");
    EXPECT_EQ(RoleItemForAuthentication("NONE"), 3);
    // Users have no NOT IDENTIFIED item, so their numbers are one lower than the role's: PASSWORD
    // is 0 here and 1 there. The two mappings cannot be exchanged.
    EXPECT_EQ(UserItemForAuthentication("PASSWORD"), 0);
    EXPECT_EQ(UserItemForAuthentication("EXTERNAL"), 1);
    EXPECT_EQ(UserItemForAuthentication("GLOBAL"), 2);
    EXPECT_EQ(UserItemForAuthentication(""), -1) << "not read is not global";
    // This closes the circle for a user whose authentication was not read: the empty text gives
    // -1, and -1 gives the empty text again, so no authentication is made up.
    EXPECT_EQ(UserAuthenticationLayout(-1, {}).authentication, "");
}

TEST(SecurityPreview, PasswordsNeverShow)
{
    // The three statements cover a password with a clause after it, a password with a blank inside
    // its quotes and a statement without a password.
    const QStringList shown =
        PreviewWithoutPasswords({"CREATE USER \"SAM\" IDENTIFIED BY \"s3cret\" DEFAULT TABLESPACE \"USERS\"",
                                 "ALTER ROLE \"R\" IDENTIFIED BY \"pa ss\"", "GRANT \"CONNECT\" TO \"SAM\""});
    ASSERT_EQ(shown.size(), 3);
    EXPECT_FALSE(shown.join("\n").contains("s3cret"));
    EXPECT_FALSE(shown.join("\n").contains("pa ss"));
    // Only the password itself is replaced. The text before it and the clause after it must
    // survive, so the preview still shows the rest of the statement.
    EXPECT_TRUE(shown[0].startsWith("CREATE USER \"SAM\" IDENTIFIED BY ")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith("DEFAULT TABLESPACE \"USERS\"")) << shown[0].toStdString();
    EXPECT_EQ(shown[2], "GRANT \"CONNECT\" TO \"SAM\"");
}

// The model's statements run first, then the editor's, and the first refusal ends the run. Only a
// refused first model statement counts as FirstFailed and skips the reload, which leaves the edits
// alone. Every other ending reloads, even when the only statement was the editor's and it was
// refused.
TEST(SecuritySaveRoad, FirstAndLaterFailuresAndSuccess)
{
    // The expected privilegesRan is false when the editor's first statement is refused, but true
    // when G ran and H was refused, since one privilege did change. It is also true when there was
    // nothing to run.
    struct Row
    {
        const char *name;
        QStringList model, editor;
        QString refused; // the statement the server refuses
        SecuritySaveResult result;
        QStringList ran;
        bool reloaded;
        bool privilegesRan; // the editor's pages read the server again
    } rows[] = {
        {"all run", {"A", "B"}, {"G"}, "", SecuritySaveResult::Saved, {"A", "B", "G"}, true, true},
        {"the first refused", {"A", "B"}, {"G"}, "A", SecuritySaveResult::FirstFailed, {"A"}, false, false},
        {"a later one refused",
         {"A", "B"},
         {"G"},
         "B",
         SecuritySaveResult::LaterFailed,
         {"A", "B"},
         true,
         false},
        {"an editor statement refused",
         {"A"},
         {"G", "H"},
         "G",
         SecuritySaveResult::LaterFailed,
         {"A", "G"},
         true,
         false},
        {"a second editor statement refused",
         {"A"},
         {"G", "H"},
         "H",
         SecuritySaveResult::LaterFailed,
         {"A", "G", "H"},
         true,
         true},
        {"only editor statements, the first refused",
         {},
         {"G"},
         "G",
         SecuritySaveResult::LaterFailed,
         {"G"},
         true,
         false},
        {"nothing to run", {}, {}, "", SecuritySaveResult::Saved, {}, true, true},
    };
    for (const Row &row : rows) {
        QStringList ran;
        bool reloaded = false;
        QString looked;
        SecuritySaveSteps steps;
        // The statement is noted before it is answered, so a refused one is still in the list of
        // those that ran. An empty answer means success; any other text is the server's error.
        steps.run = [&](const QString &sql) {
            ran << sql;
            return sql == row.refused ? QStringLiteral("ORA-01920: refused") : QString();
        };
        steps.reload = [&] { reloaded = true; };
        // Looking the name up before the reload would search the old objects, so the order is
        // checked inside the step itself.
        steps.findAndBind = [&](const QString &name) {
            EXPECT_TRUE(reloaded) << row.name << ": the lookup comes after the reload";
            looked = name;
            return true;
        };
        const SecuritySaveOutcome outcome = RunSecuritySave(row.model, row.editor, "SAM", steps);
        EXPECT_EQ(outcome.result, row.result) << row.name;
        EXPECT_EQ(ran, row.ran) << row.name;
        EXPECT_EQ(reloaded, row.reloaded) << row.name;
        EXPECT_EQ(outcome.privilegesRan, row.privilegesRan) << row.name;
        // Without a reload there must be no lookup either, and the name stays empty.
        EXPECT_EQ(looked, row.reloaded ? "SAM" : "") << row.name;
        // The server's own message has to reach the caller unchanged, and a run without a refusal
        // leaves it empty.
        EXPECT_EQ(outcome.run.message, row.refused.isEmpty() ? "" : "ORA-01920: refused") << row.name;
    }
}

} // namespace
