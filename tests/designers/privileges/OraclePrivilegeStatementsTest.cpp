// The grant and revoke statements of the Oracle privilege editor, from its lists as loaded and as
// edited: one row per situation, the exact statements expected.

#include "designers/privileges/OraclePrivilegeStatements.h"
#include "OracleTestFormat.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using Dict = QMap<QString, int>;

// A system privilege in two states: the first pair of flags is what was loaded, the second what
// the dialog holds when the statements are made. Equal pairs mean an untouched privilege and must
// give no statement. Loaded true, true against edited true, false is a lost admin option, which
// takes a REVOKE and then a plain GRANT.
struct SystemRow
{
    const char *name;
    bool loadedGrant, loadedOption, grant, option;
};

// An object entry. The dictionaries map a privilege name to its level: 0 is not held, 1 is
// granted, 2 is granted with the grant option. A column entry repeats the schema and name of its
// table, which is how the edits of a table and of its columns can be weighed together.
struct EntryRow
{
    // Handed to setType, and it also selects the wording after ON: 'd' gives DIRECTORY and a name
    // without a schema, 'J' gives JAVA SOURCE, 'j' gives JAVA RESOURCE, while 'l' gives just the
    // quoted schema and name.
    char kind;
    const char *schema, *object, *column;
    std::optional<Dict> loaded; // none: added in the dialog (or duplicated)
    Dict edited;
};

struct Case
{
    const char *what;
    const char *grantee;
    QList<SystemRow> system;
    QList<EntryRow> entries;
    // Compared as a whole list, so the order counts as well as the wording. Names at the same
    // level share a statement, since WITH GRANT OPTION applies to a statement as a whole: Delete
    // 1, Insert 2, Select 1, Update 0 gives one GRANT for DELETE, SELECT and a second for INSERT.
    QStringList expected;
};

// Builds the lists as they stand after loading and editing: a loaded and an edited mapping for
// each system row, and for each entry row an edited entry that is linked to its loaded copy if
// there is one.
OraclePrivilegeLists listsOf(const Case &c)
{
    OraclePrivilegeLists lists;
    // An empty row list counts as a page that was not loaded, so a case about object privileges
    // can leave the system part out, and the other way round.
    lists.gotSystemPrivilegeList = !c.system.isEmpty();
    for (const SystemRow &row : c.system) {
        PrivilegeMapping loaded, edited;
        loaded.setPrivilegeName(QString::fromLatin1(row.name));
        edited.setPrivilegeName(QString::fromLatin1(row.name));
        loaded.setGrant(row.loadedGrant);
        loaded.setGrantOption(row.loadedOption);
        edited.setGrant(row.grant);
        edited.setGrantOption(row.option);
        // Both lists grow in the same pass, so a privilege has the same index in each.
        lists.originalSystemPrivilegeList << loaded;
        lists.modifiedSystemPrivilegeList << edited;
    }
    lists.gotObjectPrivilegeList = !c.entries.isEmpty();
    lists.columnPrivilegeNameList = {"Insert", "References", "Update"};
    for (const EntryRow &row : c.entries) {
        auto entry = TAdmObjectPrivilege::GetInstanceByContext();
        entry->setType(row.kind);
        entry->setSchemaName(QString::fromUtf8(row.schema));
        entry->setObjectName(QString::fromUtf8(row.object));
        entry->setColumnName(QString::fromUtf8(row.column));
        entry->setPrivilegeDict(row.edited);
        // An entry with no loaded state counts as modified from the start; otherwise any
        // difference between the maps decides. QMap compares keys too, so an added key at 0 marks
        // the entry as modified although it leads to no statement.
        entry->setModified(!row.loaded || *row.loaded != row.edited);
        if (row.loaded) {
            // Copied after the kind and names are set, so that the copy has them too; then just
            // the levels and the modified mark are put back to the loaded state.
            auto copy = std::make_shared<TAdmObjectPrivilege>(*entry);
            copy->setPrivilegeDict(*row.loaded);
            copy->setModified(false);
            lists.originalObjectPrivilegeList << copy;
            // Linked after the copy was taken, so the link is not copied along. An entry left
            // without it is a new one, for which grants alone are expected.
            entry->setOriginalObjectPrivilege(copy);
        }
        lists.modifiedObjectPrivilegeList << entry;
    }
    return lists;
}

// Quoted names keep their case and double an inner quote, so the grantee a"b becomes "a""b".
// PUBLIC stays unquoted in either case because it stands for all users. A privilege name cannot be
// quoted, so one missing from the name table gives no statement, while SELECT beside it is still
// granted.
TEST(OraclePrivilegeStatements, EditsBecomeTheseStatements)
{
    const Dict columnNone{{"Insert", 0}, {"References", 0}, {"Update", 0}};
    // Lays the held levels over a copy of columnNone, so a case names just what is held:
    // column({{"Update", 1}}) gives Insert 0, References 0, Update 1, and column({}) is a column
    // that holds nothing.
    auto column = [&](std::initializer_list<std::pair<const QString, int>> held) {
        Dict d = columnNone;
        for (const auto &[k, v] : held)
            d[k] = v;
        return d;
    };
    // Oracle has no column form of REVOKE: UPDATE is taken from the whole table, its columns
    // included. So when NOTE alone loses UPDATE, it is revoked on ORDERS and granted again on
    // AMOUNT. A table level that stays is granted again in the same way. The REVOKE has to come
    // first, or it would take the new grant away.
    const Case cases[] = {
        {"the worked example: UPDATE taken from NOTE, kept on AMOUNT",
         "SCOTT",
         {},
         {{'T', "SALES", "ORDERS", "", Dict{{"Select", 1}, {"Update", 0}},
           Dict{{"Select", 1}, {"Update", 0}}},
          {'C', "SALES", "ORDERS", "AMOUNT", column({{"Update", 1}}), column({{"Update", 1}})},
          {'C', "SALES", "ORDERS", "NOTE", column({{"Update", 1}}), column({})}},
         {R"(REVOKE UPDATE ON "SALES"."ORDERS" FROM "SCOTT")",
          R"(GRANT UPDATE ("AMOUNT") ON "SALES"."ORDERS" TO "SCOTT")"}},
        {"three system grants give three statements",
         "SCOTT",
         {{"Create Session", false, false, true, false},
          {"Create Table", false, false, true, true},
          {"Select Any Table", false, false, true, false},
          {"Create View", false, false, false, false}},
         {},
         {R"(GRANT CREATE SESSION TO "SCOTT")", R"(GRANT CREATE TABLE TO "SCOTT" WITH ADMIN OPTION)",
          R"(GRANT SELECT ANY TABLE TO "SCOTT")"}},
        {"system: admin option on, revoke, unchanged",
         "SCOTT",
         {{"Create Session", true, false, true, true},
          {"Create Table", true, true, false, false},
          {"Create View", true, true, true, true}},
         {},
         {R"(GRANT CREATE SESSION TO "SCOTT" WITH ADMIN OPTION)", R"(REVOKE CREATE TABLE FROM "SCOTT")"}},
        {"system: dropping the admin option revokes and grants again",
         "SCOTT",
         {{"Create Session", true, true, true, false}},
         {},
         {R"(REVOKE CREATE SESSION FROM "SCOTT")", R"(GRANT CREATE SESSION TO "SCOTT")"}},
        {"PUBLIC stays bare",
         "PUBLIC",
         {{"Create Session", false, false, true, false}},
         {},
         {"GRANT CREATE SESSION TO PUBLIC"}},
        {"public in lower case stays bare too",
         "public",
         {{"Create Session", false, false, true, false}},
         {},
         {"GRANT CREATE SESSION TO public"}},
        {"a grantee with a quote and lower case",
         "a\"b",
         {},
         {{'T', "s", "lower", "", std::nullopt, Dict{{"Select", 1}}}},
         {R"(GRANT SELECT ON "s"."lower" TO "a""b")"}},
        {"directory, Java source, resource and class",
         "U",
         {},
         {{'d', "", "LOGS", "", std::nullopt, Dict{{"Read", 1}, {"Write", 2}}},
          {'J', "S", "SRC", "", std::nullopt, Dict{{"Execute", 1}}},
          {'j', "S", "RES", "", std::nullopt, Dict{{"Execute", 1}}},
          {'l', "S", "Cls", "", std::nullopt, Dict{{"Execute", 2}}}},
         {R"(GRANT READ ON DIRECTORY "LOGS" TO "U")",
          R"(GRANT WRITE ON DIRECTORY "LOGS" TO "U" WITH GRANT OPTION)",
          R"(GRANT EXECUTE ON JAVA SOURCE "S"."SRC" TO "U")",
          R"(GRANT EXECUTE ON JAVA RESOURCE "S"."RES" TO "U")",
          R"(GRANT EXECUTE ON "S"."Cls" TO "U" WITH GRANT OPTION)"}},
        {"a new table entry gives grants only, names in ascending order",
         "U",
         {},
         {{'T', "S", "T", "", std::nullopt,
           Dict{{"Select", 1}, {"Delete", 1}, {"Insert", 2}, {"Update", 0}}}},
         {R"(GRANT DELETE, SELECT ON "S"."T" TO "U")",
          R"(GRANT INSERT ON "S"."T" TO "U" WITH GRANT OPTION)"}},
        {"a new column entry gives at most two column grants",
         "U",
         {},
         {{'C', "S", "T", "C", std::nullopt, column({{"Insert", 1}, {"Update", 1}, {"References", 2}})}},
         {R"(GRANT INSERT ("C"), UPDATE ("C") ON "S"."T" TO "U")",
          R"(GRANT REFERENCES ("C") ON "S"."T" TO "U" WITH GRANT OPTION)"}},
        {"revoking a table privilege the columns hold grants no column back",
         "U",
         {},
         {{'T', "S", "T", "", Dict{{"Update", 1}}, Dict{{"Update", 0}}},
          {'C', "S", "T", "C", column({{"Update", 1}}), column({{"Update", 1}})}},
         {R"(REVOKE UPDATE ON "S"."T" FROM "U")"}},
        {"revoking a column privilege the table holds grants the table back",
         "U",
         {},
         {{'T', "S", "T", "", Dict{{"Update", 1}}, Dict{{"Update", 1}}},
          {'C', "S", "T", "C", column({{"Update", 1}}), column({})}},
         {R"(REVOKE UPDATE ON "S"."T" FROM "U")", R"(GRANT UPDATE ON "S"."T" TO "U")"}},
        {"a table privilege losing its grant option, columns kept",
         "U",
         {},
         {{'T', "S", "T", "", Dict{{"Update", 2}, {"Select", 2}}, Dict{{"Update", 1}, {"Select", 2}}},
          {'C', "S", "T", "C", column({{"Update", 1}}), column({{"Update", 1}})}},
         {R"(REVOKE UPDATE ON "S"."T" FROM "U")", R"(GRANT UPDATE ON "S"."T" TO "U")",
          R"(GRANT UPDATE ("C") ON "S"."T" TO "U")"}},
        {"a column privilege losing its grant option",
         "U",
         {},
         {{'C', "S", "T", "C", column({{"Update", 2}}), column({{"Update", 1}})}},
         {R"(REVOKE UPDATE ON "S"."T" FROM "U")", R"(GRANT UPDATE ("C") ON "S"."T" TO "U")"}},
        {"an object privilege losing its grant option revokes first",
         "U",
         {},
         {{'V', "S", "V", "", Dict{{"Select", 2}, {"Insert", 0}}, Dict{{"Select", 1}, {"Insert", 1}}}},
         {R"(REVOKE SELECT ON "S"."V" FROM "U")", R"(GRANT INSERT, SELECT ON "S"."V" TO "U")"}},
        {"other objects: grants, then option grants, then revokes",
         "U",
         {},
         {{'P', "S", "P", "", Dict{{"Execute", 1}, {"Debug", 0}}, Dict{{"Execute", 0}, {"Debug", 2}}},
          {'Q', "S", "Q", "", Dict{{"Select", 0}, {"Alter", 0}}, Dict{{"Select", 1}, {"Alter", 0}}}},
         {R"(GRANT DEBUG ON "S"."P" TO "U" WITH GRANT OPTION)", R"(REVOKE EXECUTE ON "S"."P" FROM "U")",
          R"(GRANT SELECT ON "S"."Q" TO "U")"}},
        {"a privilege the loaded copy lacks counts when held, not when at 0",
         "U",
         {},
         {{'V', "S", "V", "", Dict{{"Select", 1}}, Dict{{"Select", 1}, {"Debug", 1}, {"Insert", 0}}}},
         {R"(GRANT DEBUG ON "S"."V" TO "U")"}},
        {"a name the name table does not know never becomes statement text",
         "U",
         {{"Frobnicate; DROP USER X", false, false, true, false}},
         {{'V', "S", "V", "", std::nullopt, Dict{{"Select", 1}, {"Select\" TO X --", 1}}}},
         {R"(GRANT SELECT ON "S"."V" TO "U")"}},
        {"nothing changed",
         "U",
         {{"Create Session", true, false, true, false}},
         {{'V', "S", "V", "", Dict{{"Select", 1}}, Dict{{"Select", 1}}}},
         {}},
    };
    OracleTestFormat oracle;
    for (const Case &c : cases) {
        EXPECT_EQ(OracleGrantRevokeStatements(listsOf(c), QString::fromUtf8(c.grantee), &oracle), c.expected)
            << c.what;
    }
}

// The flags decide, not the content of the lists. Both lists are filled here, yet nothing comes
// out while the flags are down, and raising the object flag brings the view's grant without the
// system one.
TEST(OraclePrivilegeStatements, PagesNotLoadedGiveNothing)
{
    Case c{"",
           "U",
           {{"Create Session", false, false, true, false}},
           {{'V', "S", "V", "", std::nullopt, Dict{{"Select", 1}}}},
           {}};
    OraclePrivilegeLists lists = listsOf(c);
    // listsOf has raised both flags, as both row lists have content, so they are lowered by hand
    // while the entries stay in place.
    lists.gotSystemPrivilegeList = false;
    lists.gotObjectPrivilegeList = false;
    OracleTestFormat oracle;
    EXPECT_TRUE(OracleGrantRevokeStatements(lists, QStringLiteral("U"), &oracle).isEmpty());
    lists.gotObjectPrivilegeList = true;
    EXPECT_EQ(OracleGrantRevokeStatements(lists, QStringLiteral("U"), &oracle),
              QStringList{R"(GRANT SELECT ON "S"."V" TO "U")"});
}

// Each statement ends in its own semicolon and the line break stands between statements, so a
// single statement has no trailing break and an empty list gives an empty text, not a lone
// semicolon.
TEST(OraclePrivilegeStatements, JoinedText)
{
    EXPECT_EQ(JoinGrantRevokeStatements({}), QStringLiteral(""));
    EXPECT_EQ(JoinGrantRevokeStatements({"GRANT A TO B"}), QStringLiteral("GRANT A TO B;"));
    EXPECT_EQ(JoinGrantRevokeStatements({"GRANT A TO B", "REVOKE C FROM B"}),
              QStringLiteral("GRANT A TO B;\nREVOKE C FROM B;"));
}

} // namespace
