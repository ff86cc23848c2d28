// The privilege manager's Save statements from the records of one object or column as loaded and
// as edited, and the log of a run: one row per situation, the exact statements expected.

#include "designers/privileges/PrivilegeManagerStatements.h"
#include "OracleTestFormat.h"
#include "designers/privileges/PrivilegeManager.h"

#include <gtest/gtest.h>

// GoogleTest finds this overload through the argument's namespace, so it stands outside the
// anonymous namespace, beside the global QString. With it, a failed comparison of statement lists
// prints readable SQL.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Grantee key to privilege name to state; the grantee is the key up to its last "@" (the tests'
// names hold none), and has no grantee object, as for a grantee the window's user list lacks.
using Held = QMap<QString, QMap<QString, int>>;

// The system flag goes to the name lookup, which turns each privilege name into the numeric type
// used as the dictionary key. Both sides of a comparison must be built with the same flag for
// their types to match.
PrivilegeRecordDictionary recordsOf(const Held &held, bool system)
{
    PrivilegeRecordDictionary records;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        // A new record is made for each grantee on each call, so the loaded and edited
        // dictionaries never share one and a difference between them is real.
        auto record = std::make_shared<TAdmObjectPrivDef>();
        // The test for "@" is needed because a key without one has a single section, and asking
        // for all but the last would give an empty name. "U@S" gives U, and a key with two signs
        // loses just the part after the second.
        record->setGranteeName(it.key().contains(QLatin1Char('@')) ? it.key().section(QLatin1Char('@'), 0, -2)
                                                                   : it.key());
        // States of 0 are stored too, so a case can tell a privilege listed as not held from one
        // that is not listed.
        for (auto p = it.value().cbegin(); p != it.value().cend(); ++p)
            record->privDict().insert(PrivilegeManager::GetTypeFromString(p.key(), 3, system), p.value());
        records.entries.insert(it.key(), record);
    }
    return records;
}

// The maps sort their keys, so the order in which a row lists its grantees and privileges has no
// influence on the expected statements.
struct ObjectCase
{
    const char *what;
    const char *objectText; // "" for the server's system privileges
    Held loaded, edited;
    QStringList expected;
};

// The builder compares states per grantee and privilege. Going from 2 to 1 needs a revoke followed
// by a plain grant, because granting again without the option would not take the option away;
// going from 1 to 2 needs a single grant. For one grantee the revoke must come first, or it would
// undo the new grants. Plain and option grants are separate statements, since the WITH clause
// covers every privilege its statement names.
TEST(PrivilegeManagerStatements, ObjectEditsBecomeTheseStatements)
{
    const char *table = R"("S"."T")";
    const ObjectCase cases[] = {
        {"a new grantee with SELECT and the grant option",
         table,
         {},
         {{"U", {{"SELECT", 2}}}},
         {R"(GRANT Select ON "S"."T" TO "U" WITH GRANT OPTION)"}},
        {"2 to 1 revokes, then grants again",
         table,
         {{"U@S", {{"SELECT", 2}}}},
         {{"U@S", {{"SELECT", 1}}}},
         {R"(REVOKE Select ON "S"."T" FROM "U")", R"(GRANT Select ON "S"."T" TO "U")"}},
        {"1 to 2 only adds the option",
         table,
         {{"U@S", {{"SELECT", 1}}}},
         {{"U@S", {{"SELECT", 2}}}},
         {R"(GRANT Select ON "S"."T" TO "U" WITH GRANT OPTION)"}},
        {"all to 0 is one revoke of what was held",
         table,
         {{"U@S", {{"SELECT", 1}, {"INSERT", 2}, {"UPDATE", 0}}}},
         {{"U@S", {{"SELECT", 0}, {"INSERT", 0}, {"UPDATE", 0}}}},
         {R"(REVOKE Insert, Select ON "S"."T" FROM "U")"}},
        {"a deleted row revokes all it held, before the edits",
         table,
         {{"U@S", {{"SELECT", 1}, {"UPDATE", 2}, {"INSERT", 0}}}, {"V@S", {{"SELECT", 1}}}},
         {{"V@S", {{"SELECT", 1}, {"INSERT", 1}}}},
         {R"(REVOKE Select, Update ON "S"."T" FROM "U")", R"(GRANT Insert ON "S"."T" TO "V")"}},
        {"a mixed row: revoke, grant and option grant in that order",
         table,
         {{"U@S", {{"SELECT", 2}, {"UPDATE", 1}}}},
         {{"U@S", {{"SELECT", 1}, {"UPDATE", 0}, {"INSERT", 2}, {"ALTER", 1}}}},
         {R"(REVOKE Select, Update ON "S"."T" FROM "U")", R"(GRANT Alter, Select ON "S"."T" TO "U")",
          R"(GRANT Insert ON "S"."T" TO "U" WITH GRANT OPTION)"}},
        {"PUBLIC in any case stays bare; other names are quoted as they are",
         table,
         {},
         {{"public", {{"SELECT", 1}}}, {"Mixed@S", {{"SELECT", 1}}}},
         {R"(GRANT Select ON "S"."T" TO "Mixed")", R"(GRANT Select ON "S"."T" TO public)"}},
        {"a system privilege with the admin option has no ON clause",
         "",
         {{"U", {{"CREATE VIEW", 1}}}},
         {{"U", {{"CREATE VIEW", 1}, {"CREATE SESSION", 2}}}},
         {R"(GRANT Create Session TO "U" WITH ADMIN OPTION)"}},
        {"nothing changed runs nothing",
         table,
         {{"U@S", {{"SELECT", 2}}}, {"V@S", {{"INSERT", 1}}}},
         {{"U@S", {{"SELECT", 2}}}, {"V@S", {{"INSERT", 1}}}},
         {}},
        {"a row added with nothing held, and a denied state, give nothing",
         table,
         {{"U@S", {{"SELECT", 3}}}},
         {{"U@S", {{"SELECT", 1}}}, {"W", {{"SELECT", 0}}}},
         {}},
        {"a grantee name holding quotes and an at sign is quoted whole",
         table,
         {{R"(a"b@c@SALES)", {{"SELECT", 1}}}},
         {},
         {R"(REVOKE Select ON "S"."T" FROM "a""b@c")"}},
    };
    OracleTestFormat format;
    for (const ObjectCase &c : cases) {
        // The one flag serves both sides, so a name such as CREATE VIEW gets the same type in
        // loaded and edited and cancels out when unchanged.
        const bool system = QString::fromLatin1(c.objectText).isEmpty();
        const PrivilegeRecordDictionary loaded = recordsOf(c.loaded, system);
        const PrivilegeRecordDictionary edited = recordsOf(c.edited, system);
        EXPECT_EQ(OracleObjectPrivilegeStatements(&loaded, &edited, QString::fromUtf8(c.objectText), &format),
                  c.expected)
            << c.what;
    }
}

// With a null loaded dictionary everything held in edited counts as new. The row key would give
// the name scott-row, but the statement names SCOTT, so an attached grantee object wins over the
// name stored in the record.
TEST(PrivilegeManagerStatements, AGranteeObjectNamesTheGrantee)
{
    OracleTestFormat format;
    auto user = std::make_shared<TAdmNamedObject>();
    user->setName(QStringLiteral("SCOTT"));
    PrivilegeRecordDictionary edited = recordsOf({{"scott-row", {{"SELECT", 1}}}}, false);
    // std::get throws if the entry is a nested dictionary instead of a record, so this line also
    // relies on recordsOf building a flat one.
    std::get<PrivilegeRecord>(edited.entries.first())->setGrantee(user);
    // X comes out without quotes: the object text goes into the statement as given, and quoting it
    // is left to whoever builds it.
    EXPECT_EQ(OracleObjectPrivilegeStatements(nullptr, &edited, QStringLiteral("X"), &format),
              QStringList{R"(GRANT Select ON X TO "SCOTT")"});
}

TEST(PrivilegeManagerStatements, ObjectTexts)
{
    OracleTestFormat format;
    struct Case
    {
        QString text, expected;
    };
    // Names keep their case inside the quotes. A Java class drops its kind but keeps the blank
    // that would follow it, whereas a Java source keeps the words JAVA SOURCE.
    const Case cases[] = {
        {OracleQualifiedObjectText("S", "t", &format), R"("S"."t")"},
        {OracleJavaObjectText("JAVA CLASS", "S", "C", &format), R"( "S"."C")"},
        {OracleJavaObjectText("JAVA SOURCE", "S", "Src", &format), R"(JAVA SOURCE "S"."Src")"},
        {OracleDirectoryObjectText("D", &format), R"(DIRECTORY "D")"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text, c.expected);
    // " ON " already ends in a blank and the class text begins with one, so the joined clause has
    // two. Trimming either part would change the exact statement text.
    const QString javaClass = QStringLiteral(" ON ") + OracleJavaObjectText("JAVA CLASS", "S", "C", &format);
    EXPECT_TRUE(javaClass.startsWith(QStringLiteral(" ON  \"S\""))) << "two blanks before the schema";
}

struct ColumnCase
{
    const char *what;
    // Here loaded and edited belong to the column being edited, and table holds the grants on the
    // whole table, which a column revoke can take away as a side effect.
    Held loaded, edited, table;
    // Column name to that column's grantees; the edited column may be among them.
    QMap<QString, Held> otherColumns;
    QStringList expected;
};

// A column privilege is revoked without naming the column, so the revoke reaches further than the
// edit and the lost grants must follow it. In the UPDATE case, U's table-level UPDATE comes back
// but the table-level SELECT, which was not revoked, is not repeated. Column B is granted again
// for U and also for V, whose INSERT was not revoked. Edits that only add, such as 1 to 2, revoke
// nothing and so restore nothing.
TEST(PrivilegeManagerStatements, ColumnEditsRevokeAtTableLevelAndRestore)
{
    const ColumnCase cases[] = {
        {"a new column grant",
         {},
         {{"U", {{"UPDATE", 1}, {"INSERT", 2}}}},
         {},
         {},
         {R"(GRANT Update("A") ON "S"."T" TO "U")",
          R"(GRANT Insert("A") ON "S"."T" TO "U" WITH GRANT OPTION)"}},
        {"revoking UPDATE on A restores the table privilege and every grantee's other columns",
         {{"U@S", {{"UPDATE", 1}}}},
         {{"U@S", {{"UPDATE", 0}}}},
         {{"U@S", {{"UPDATE", 1}, {"SELECT", 2}}}},
         {{"A", {{"U@S", {{"UPDATE", 1}}}}}, {"B", {{"U@S", {{"UPDATE", 1}}}, {"V@S", {{"INSERT", 2}}}}}},
         {R"(REVOKE Update ON "S"."T" FROM "U")", R"(GRANT Update ON "S"."T" TO "U")",
          R"(GRANT Update("B") ON "S"."T" TO "U")",
          R"(GRANT Insert("B") ON "S"."T" TO "V" WITH GRANT OPTION)"}},
        {"2 to 1 on a column: table-level revoke, the column grant, the table option restored",
         {{"U@S", {{"UPDATE", 2}}}},
         {{"U@S", {{"UPDATE", 1}}}},
         {{"U@S", {{"UPDATE", 2}}}},
         {},
         {R"(REVOKE Update ON "S"."T" FROM "U")", R"(GRANT Update("A") ON "S"."T" TO "U")",
          R"(GRANT Update ON "S"."T" TO "U" WITH GRANT OPTION)"}},
        {"a deleted column row: table-level revoke, other columns granted again",
         {{"U@S", {{"INSERT", 1}, {"UPDATE", 0}}}},
         {},
         {},
         {{"B", {{"V@S", {{"UPDATE", 1}}}}}},
         {R"(REVOKE Insert ON "S"."T" FROM "U")", R"(GRANT Update("B") ON "S"."T" TO "V")"}},
        {"1 to 2 on a column adds the option only",
         {{"U@S", {{"INSERT", 1}}}},
         {{"U@S", {{"INSERT", 2}}}},
         {},
         {},
         {R"(GRANT Insert("A") ON "S"."T" TO "U" WITH GRANT OPTION)"}},
        {"nothing changed", {{"U@S", {{"INSERT", 1}}}}, {{"U@S", {{"INSERT", 1}}}}, {}, {}, {}},
    };
    OracleTestFormat format;
    for (const ColumnCase &c : cases) {
        const PrivilegeRecordDictionary loaded = recordsOf(c.loaded, false);
        const PrivilegeRecordDictionary edited = recordsOf(c.edited, false);
        const PrivilegeRecordDictionary table = recordsOf(c.table, false);
        PrivilegeRecordDictionary others;
        // The inner dictionaries are held by shared pointer, which makes this a two-level
        // dictionary: column name, then grantee. Its keys are bare names while the edited column
        // is passed quoted. The UPDATE case has an entry for A and expects no grant on A, so the
        // two spellings must be matched up.
        for (auto it = c.otherColumns.cbegin(); it != c.otherColumns.cend(); ++it)
            others.entries.insert(it.key(),
                                  std::make_shared<PrivilegeRecordDictionary>(recordsOf(it.value(), false)));
        EXPECT_EQ(OracleColumnPrivilegeStatements(&loaded, &edited, &table, &others, R"("S"."T")", R"("A")",
                                                  &format),
                  c.expected)
            << c.what;
    }
}

TEST(PrivilegeManagerStatements, TheLogNamesEveryStatementAndEachError)
{
    // Each call returns the log with one entry added, so the result has to be passed on to the
    // next call. An empty error text is what marks a statement as succeeded.
    QString log = AppendPrivilegeStatementLog({}, "GRANT A TO U", {});
    log = AppendPrivilegeStatementLog(log, "GRANT B TO U", "ORA-01917: user or role 'U' does not exist");
    log = AppendPrivilegeStatementLog(log, "GRANT C TO U", {});
    EXPECT_EQ(log, QStringLiteral(
                       "SQL Succeeded: GRANT A TO U\n\n"
                       "SQL Error Occurred For: GRANT B TO U\nError ORA-01917: user or role 'U' does not "
                       "exist\n\n"
                       "SQL Succeeded: GRANT C TO U\n\n"));
    // If the log were filled in with chained QString::arg calls, the %1 inside the statement would
    // be taken as a marker and replaced by the error text.
    EXPECT_EQ(AppendPrivilegeStatementLog({}, "GRANT %1 TO U", "%2"),
              QStringLiteral("SQL Error Occurred For: GRANT %1 TO U\nError %2\n\n"))
        << "texts are not placeholders";
}

} // namespace
