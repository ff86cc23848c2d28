// The synonym form without a server: its one statement by release and place, the dictionary reads
// of the target and the candidate lists (over a link when one is given), and which lists an edit
// asks to reload.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "designers/objects/SynonymForm.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

TEST(SynonymCreateStatement, ByReleasePlaceTargetAndLink)
{
    const struct
    {
        const char *name;
        int version;
        SynonymPlace place;
        SynonymForm form;
        const char *synonym;
        const char *statement;
    } cases[] = {
        {"public on 9i",
         90000,
         {true, "HR"},
         {"", "DEMO", "TABLE", "EMP"},
         "S",
         "CREATE OR REPLACE PUBLIC SYNONYM \"S\" FOR \"DEMO\".\"EMP\""},
        {"private on 10g",
         100000,
         {false, "HR"},
         {"", "HR", "VIEW", "EMP_V"},
         "S",
         "CREATE OR REPLACE SYNONYM \"HR\".\"S\" FOR \"HR\".\"EMP_V\""},
        {"8.1.7 leaves OR REPLACE out",
         80107,
         {false, "HR"},
         {"", "HR", "", "EMP"},
         "S",
         "CREATE SYNONYM \"HR\".\"S\" FOR \"HR\".\"EMP\""},
        {"an empty schema leaves the target bare",
         90000,
         {false, "HR"},
         {"", "", "", "EMP"},
         "S",
         "CREATE OR REPLACE SYNONYM \"HR\".\"S\" FOR \"EMP\""},
        {"a link",
         90000,
         {true, ""},
         {"REMOTE.WORLD", "SCOTT", "TABLE", "DEPT"},
         "D",
         "CREATE OR REPLACE PUBLIC SYNONYM \"D\" FOR \"SCOTT\".\"DEPT\"@\"REMOTE.WORLD\""},
        {"the placeholder and a quote in a name",
         90000,
         {false, "HR"},
         {"", "HR", "", "a\"b"},
         "<synonym_name>",
         "CREATE OR REPLACE SYNONYM \"HR\".\"<synonym_name>\" FOR \"HR\".\"a\"\"b\""},
    };
    for (const auto &c : cases) {
        const auto connection = PlainConnection(3, c.version);
        EXPECT_EQ(SynonymCreateStatement(c.form, c.place, c.synonym, connection.get()), c.statement)
            << c.name;
    }
}

TEST(SynonymQueries, TargetAndCandidateListsReadTheDictionaryOverTheLinkGiven)
{
    const auto connection = PlainConnection(3, 90000);
    const auto *db = connection.get();
    EXPECT_EQ(SynonymTargetQuery({true, "HR"}, "S", false, db),
              "SELECT TABLE_OWNER, TABLE_NAME, DB_LINK FROM SYS.ALL_SYNONYMS WHERE OWNER = 'PUBLIC' AND "
              "SYNONYM_NAME = 'S'");
    EXPECT_EQ(SynonymTargetQuery({false, "HR"}, "O'K", true, db),
              "SELECT TABLE_OWNER, TABLE_NAME, DB_LINK FROM SYS.DBA_SYNONYMS WHERE OWNER = 'HR' AND "
              "SYNONYM_NAME = 'O''K'");
    EXPECT_EQ(
        SynonymObjectTypeQuery("", "HR", "EMP", db),
        "SELECT OBJECT_TYPE FROM SYS.ALL_OBJECTS WHERE OWNER = 'HR' AND OBJECT_NAME = 'EMP' AND OBJECT_TYPE "
        "IN ('TABLE', 'VIEW', 'SEQUENCE', 'PROCEDURE', 'FUNCTION', 'PACKAGE', 'MATERIALIZED VIEW', 'JAVA "
        "CLASS', 'TYPE', 'SYNONYM')");
    EXPECT_TRUE(SynonymObjectTypeQuery("L", "HR", "EMP", db)
                    .startsWith("SELECT OBJECT_TYPE FROM SYS.ALL_OBJECTS@\"L\" WHERE"));
    EXPECT_EQ(SynonymLinkListQuery(db),
              "SELECT DB_LINK FROM SYS.ALL_DB_LINKS WHERE OWNER = 'PUBLIC' ORDER BY DB_LINK");
    EXPECT_EQ(SynonymSchemaListQuery("", db), "SELECT USERNAME FROM SYS.ALL_USERS ORDER BY USERNAME");
    EXPECT_EQ(SynonymSchemaListQuery("L", db), "SELECT USERNAME FROM SYS.ALL_USERS@\"L\" ORDER BY USERNAME");
    EXPECT_EQ(
        SynonymObjectNameListQuery("", "SCOTT", "HR", "VIEW", db),
        "SELECT OBJECT_NAME FROM SYS.ALL_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_TYPE = 'VIEW' ORDER BY "
        "OBJECT_NAME");
    // No owner: the holder's schema; over a link; no type: nothing to run.
    EXPECT_EQ(
        SynonymObjectNameListQuery("L", "", "HR", "TABLE", db),
        "SELECT OBJECT_NAME FROM SYS.ALL_OBJECTS@\"L\" WHERE OWNER = 'HR' AND OBJECT_TYPE = 'TABLE' ORDER BY "
        "OBJECT_NAME");
    EXPECT_EQ(SynonymObjectNameListQuery("", "HR", "HR", "", db), "");
}

TEST(SynonymRefreshAfterEdit, TheLinkReloadsSchemasAndNamesTheSchemaOrTypeOnlyTheNames)
{
    using R = SynonymListsRefresh;
    using F = SynonymField;
    const struct
    {
        F field;
        R pending, after;
    } cases[] = {
        {F::DBLink, R::None, R::SchemasThenObjectNames},
        {F::ObjSchema, R::None, R::ObjectNames},
        {F::ObjType, R::None, R::ObjectNames},
        {F::ObjName, R::None, R::None},
        {F::ObjName, R::ObjectNames, R::ObjectNames},
        {F::ObjName, R::SchemasThenObjectNames, R::SchemasThenObjectNames},
        {F::ObjType, R::SchemasThenObjectNames, R::ObjectNames},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SynonymRefreshAfterEdit(c.field, c.pending), c.after)
            << int(c.field) << " " << int(c.pending);
    EXPECT_EQ(SynonymObjectTypes().size(), 10);
    EXPECT_EQ(SynonymObjectTypes().first(), "TABLE");
    EXPECT_EQ(SynonymObjectTypes().last(), "SYNONYM");
}

} // namespace
