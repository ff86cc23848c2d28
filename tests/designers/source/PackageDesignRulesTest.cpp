// The rules of the package designers without a server: both definition checks, the unit keys and
// the units a run offers, the block that runs a unit and the body generated from the units.
#include "designers/source/PackageDesignRules.h"
#include "ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

// One connection object serves the run block and the generated body tests; the definition checks
// and the key list work on text and maps alone. The shared pointer at namespace scope keeps it
// alive for the raw pointer that the tests pass on.
const std::shared_ptr<SQLConnectionBase> oraclePackages = korvane::test::PlainConnection(3, 190000);

// Builds one argument entry. As the expected texts below show, mode 0 is written IN, 1 is OUT and
// 2 is IN OUT; schema and link matter only for user-defined types, so they default to empty.
FunctionParameter param(const char *name, const char *type, int mode = 0, const char *schema = "",
                        const char *link = "")
{
    FunctionParameter p;
    p.name = QString::fromUtf8(name);
    p.type = type;
    p.mode = mode;
    p.typeSchema = schema;
    p.datalink = link;
    return p;
}

// Builds the entry that describes a function's return value. Its presence in a unit's list is what
// turns the expected text from a PROCEDURE into a FUNCTION.
FunctionParameter result(const char *type, const char *schema = "")
{
    FunctionParameter p = param("", type, 1, schema);
    // Replaces the empty string that param() stored with a null value, so the entry has no name at
    // all rather than an empty one.
    p.name = QVariant();
    p.returnValue = true;
    return p;
}

TEST(PackageDefinition, TheSpecificationsCheckTakesAPackageUnderAnyNameWithoutSchema)
{
    // Letter case, comments between the words and quoted names do not matter. OR and REPLACE count
    // only as a pair, so either one alone is invalid, and so is a text that ends after the name
    // without AS or IS. A dot after the first name part reports a schema even with blanks around
    // it.
    const struct
    {
        const char *text;
        int answer;
    } cases[] = {
        {"CREATE OR REPLACE\nPACKAGE EMP_PKG AS END;", kDefinitionValid},
        {"create package emp_pkg is end;", kDefinitionValid},
        {"-- note\nCREATE /* x */ OR /* y */ REPLACE PACKAGE \"New\" AS END;", kDefinitionValid},
        {"CREATE OR REPLACE PACKAGE DEMO.EMP_PKG AS END;", kDefinitionSchemaGiven},
        {"CREATE OR REPLACE PACKAGE \"DEMO\" . EMP_PKG AS END;", kDefinitionSchemaGiven},
        {"CREATE OR REPLACE PACKAGE BODY EMP_PKG AS END;", kDefinitionInvalid},
        {"CREATE OR REPLACE PROCEDURE P AS BEGIN NULL; END;", kDefinitionInvalid},
        {"CREATE OR PACKAGE P AS END;", kDefinitionInvalid},
        {"CREATE REPLACE PACKAGE P AS END;", kDefinitionInvalid},
        {"PACKAGE P AS END;", kDefinitionInvalid},
        {"CREATE OR REPLACE PACKAGE P", kDefinitionInvalid},
        {"", kDefinitionInvalid},
    };
    for (const auto &c : cases) {
        // The checks in the loop share one source line, so a failure names its row only through
        // this trace.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckPackageDefinition(c.text), c.answer);
    }
    // The word PACKAGE inside the line comment must be skipped, or the name would come out as X. A
    // bare name is folded to upper case, a quoted one keeps its case, and a text of another kind
    // gives an empty name.
    EXPECT_EQ(PackageNameFromText("CREATE OR REPLACE -- PACKAGE X\nPACKAGE emp_pkg AS"), "EMP_PKG");
    EXPECT_EQ(PackageNameFromText("CREATE PACKAGE \"Mixed\" AS"), "Mixed");
    EXPECT_EQ(PackageNameFromText("CREATE PROCEDURE P AS"), "");
}

TEST(PackageDefinition, TheBodysCheckKeepsThePackagesName)
{
    // The name is compared before a dot is looked for. DEMO.EMP_PKG therefore fails on DEMO as a
    // changed name, while EMP_PKG.X passes the comparison and is then reported for its dot.
    const struct
    {
        const char *text;
        int answer;
    } cases[] = {
        {"CREATE OR REPLACE\nPACKAGE BODY EMP_PKG AS END;", kDefinitionValid},
        {"create or replace package body emp_pkg as end;", kDefinitionValid},
        {"CREATE PACKAGE BODY /* c */ \"EMP_PKG\" AS END;", kDefinitionValid},
        {"CREATE OR REPLACE PACKAGE BODY OTHER_PKG AS END;", kDefinitionNameChanged},
        // The first name part is compared: a schema prefix reads as another name.
        {"CREATE OR REPLACE PACKAGE BODY DEMO.EMP_PKG AS END;", kDefinitionNameChanged},
        {"CREATE OR REPLACE PACKAGE BODY EMP_PKG.X AS END;", kDefinitionSchemaGiven},
        {"CREATE OR REPLACE PACKAGE EMP_PKG AS END;", kDefinitionInvalid},
        {"CREATE OR REPLACE PACKAGE BODY EMP_PKG", kDefinitionInvalid},
        {"CREATE OR REPLACE TYPE BODY EMP_PKG AS END;", kDefinitionInvalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckPackageBodyDefinition(c.text, "EMP_PKG"), c.answer);
    }
}

TEST(PackageUnits, KeysNameTheOverloadsTypesAndSortAsText)
{
    // The map goes from unit name to overload key to parameter list. A unit without overloads,
    // such as ADD, sits under a null key.
    PackageMemberMap members;
    members["CALC"]["1"] = {param("A", "NUMBER"), param("B", "ADDR_T", 0, "SCOTT")};
    // A return value adds nothing to the key: this overload becomes plain CALC, and the DATE
    // result of the next one does not show in its key either.
    members["CALC"]["2"] = {result("NUMBER")};
    members["CALC"]["3"] = {param("R", "T", 2, "SCOTT", "REMOTE"), result("DATE")};
    members["ADD"][QString()] = {};
    const PackageProcList list = PackageProcListOf(members);
    // The order is that of the key text, not of the overload numbers: CALC, a prefix of the
    // others, comes first although it is overload 2, and (NUMBER sorts before (SCOTT.
    EXPECT_EQ(list.keys(), (QStringList{"ADD", "CALC", "CALC(NUMBER,SCOTT.ADDR_T)", "CALC(SCOTT.T@REMOTE)"}));
    // The pair holds the bare unit name, which a call needs, and the full parameter list with the
    // return entry still in it.
    EXPECT_EQ(list.value("CALC").first, "CALC");
    EXPECT_EQ(list.value("CALC").second, members["CALC"]["2"]);
    EXPECT_EQ(list.value("CALC(NUMBER,SCOTT.ADDR_T)").second.size(), 2);

    // Two overloads that give one key: the later stays.
    PackageMemberMap twins;
    // The lists differ only in the parameter's name, which the key leaves out, so both become
    // F(NUMBER) and one entry replaces the other.
    twins["F"]["1"] = {param("A", "NUMBER")};
    twins["F"]["2"] = {param("B", "NUMBER")};
    const PackageProcList kept = PackageProcListOf(twins);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.value("F(NUMBER)").second.first().name, "B");
}

TEST(PackageUnits, TheRunBlockCallsTheUnitWithTypedValues)
{
    // Values match the parameters by position and the return entry takes none: the row with FLAG,
    // NAME and a result has three entries but two values. OUT parameters take a value too. PL/SQL
    // cannot concatenate a BOOLEAN, hence the IF that prints one.
    const struct
    {
        const char *what;
        const char *unit;
        QList<FunctionParameter> parameters;
        QStringList values;
        const char *block;
    } cases[] = {
        {"a unit without parameters", "P", {}, {}, "BEGIN\n\n\t\"DEMO\".\"EMP_PKG\".\"P\"(\n\t);\nEND;"},
        {"a function without parameters",
         "F",
         {result("NUMBER")},
         {},
         "DECLARE \n\t\"KORVANE_RETURN\" NUMBER;\nBEGIN\n\n\t\"KORVANE_RETURN\" := \"DEMO\".\"EMP_PKG\".\"F\"(\n\t);\n"
         "\tDBMS_OUTPUT.PUT_LINE('Returned value'||' = '||KORVANE_RETURN);\nEND;"},
        {"an OUT CHAR is sized, assigned and printed",
         "P",
         {param("P", "CHAR", 1)},
         {"x"},
         "DECLARE \n\t\"P\" CHAR(2000);\nBEGIN\n\t\"P\" := 'x';\n\n\t\"DEMO\".\"EMP_PKG\".\"P\"(\n\t\t\"P\" => \"P\"\n\t);\n"
         "\tDBMS_OUTPUT.PUT_LINE('P'||' = '||\"P\");\nEND;"},
        {"a BOOLEAN IN is a literal, a quote stays text, a NUMBER result prints plainly",
         "F",
         {param("FLAG", "BOOLEAN"), param("NAME", "VARCHAR2"), result("NUMBER")},
         {"true", "O'Brien"},
         "DECLARE \n\t\"FLAG\" BOOLEAN;\n\t\"NAME\" VARCHAR2(2000);\n\t\"KORVANE_RETURN\" NUMBER;\nBEGIN\n"
         "\t\"FLAG\" := true;\n\t\"NAME\" := 'O''Brien';\n\n"
         "\t\"KORVANE_RETURN\" := \"DEMO\".\"EMP_PKG\".\"F\"(\n\t\t\"FLAG\" => \"FLAG\",\n\t\t\"NAME\" => \"NAME\"\n\t);\n"
         "\tDBMS_OUTPUT.PUT_LINE('Returned value'||' = '||KORVANE_RETURN);\nEND;"},
        {"a BOOLEAN result prints by IF",
         "F",
         {result("BOOLEAN")},
         {},
         "DECLARE \n\t\"KORVANE_RETURN\" BOOLEAN;\nBEGIN\n\n\t\"KORVANE_RETURN\" := \"DEMO\".\"EMP_PKG\".\"F\"(\n\t);\n"
         "\tIF (KORVANE_RETURN) THEN\n\t\tDBMS_OUTPUT.PUT_LINE('Returned value' || ' = ' || 'TRUE');\n\tELSE\n"
         "\t\tDBMS_OUTPUT.PUT_LINE('Returned value' || ' = ' || 'FALSE');\n\tEND IF;END;"},
        {"a user-defined type is declared schema-qualified and quoted",
         "P",
         {param("A", "ADDRESS_T", 0, "DEMO")},
         {"ADDRESS_T('s', 'c', 'z')"},
         "DECLARE \n\t\"A\" \"DEMO\".\"ADDRESS_T\";\nBEGIN\n\t\"A\" := ADDRESS_T('s', 'c', 'z');\n\n"
         "\t\"DEMO\".\"EMP_PKG\".\"P\"(\n\t\t\"A\" => \"A\"\n\t);\nEND;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The block is compared character for character, including tabs and line breaks; as a
        // std::string it prints readably when a row fails.
        EXPECT_EQ(PackageRunBlock("DEMO", "EMP_PKG", c.unit, c.parameters, c.values, oraclePackages.get())
                      .toStdString(),
                  c.block);
    }
}

TEST(PackageUnits, TheGeneratedBodyHasABlockPerOverload)
{
    // Package and schema stay fixed, so the texts below differ only by the members given.
    const auto body = [](const PackageMemberMap &members) {
        return PackageBodyTemplate("EMP_PKG", "DEMO", members, oraclePackages.get()).toStdString();
    };
    EXPECT_EQ(body({}), "CREATE OR REPLACE\nPACKAGE BODY EMP_PKG AS\n\nEND;") << "an empty package interface";

    PackageMemberMap members;
    // Every overload gets its own block, in the order of the overload keys, even when the unit
    // names are equal.
    members["PUT_X"]["1"] = {param("AMOUNT", "NUMBER"), param("LABEL", "VARCHAR2", 1)};
    members["PUT_X"]["2"] = {};
    members["GET_ADDR"][QString()] = {param("WHERE_AT", "ADDR_T", 2, "SCOTT", "REMOTE"),
                                      result("ADDRESS_T", "DEMO")};
    members["ZERO_T"][QString()] = {result("T", "PUBLIC")};
    // Units come out by name, so GET_ADDR precedes PUT_X although it was added later. Without
    // parameters the brackets are dropped but the blank before them stays, which explains the two
    // blanks in PUT_X  AS.
    EXPECT_EQ(body(members),
              "CREATE OR REPLACE\nPACKAGE BODY EMP_PKG AS"
              "\n\n\tFUNCTION GET_ADDR (WHERE_AT IN OUT SCOTT.ADDR_T@REMOTE)\n\tRETURN /*DEMO.*/ADDRESS_T AS"
              "\n\tBEGIN\n\t\tNULL;\n\tEND;"
              "\n\n\tPROCEDURE PUT_X (AMOUNT IN NUMBER,\nLABEL OUT VARCHAR2) AS"
              "\n\tBEGIN\n\t\tNULL;\n\tEND;"
              "\n\n\tPROCEDURE PUT_X  AS\n\tBEGIN\n\t\tNULL;\n\tEND;"
              "\n\n\tFUNCTION ZERO_T \n\tRETURN /*\"PUBLIC\".*/T AS\n\tBEGIN\n\t\tNULL;\n\tEND;"
              "\n\nEND;");
    EXPECT_EQ(PackageTemplate(),
              "CREATE OR REPLACE\nPACKAGE /*PACKAGE_NAME*/ AS\n\t/*Package declarations*/\nEND;");
}

// Names are quoted only where Oracle would not take them bare: one-letter keywords such as P and A stay
// as written, lower case, reserved words and special characters are quoted.
TEST(PackageUnits, TheGeneratedBodyQuotesOnlyNamesOracleNeedsQuoted)
{
    struct Case
    {
        // The unit and its two parameters are judged one by one: in the second row p and a are
        // quoted while B stays bare.
        const char *unit, *first, *second, *header;
    } const cases[] = {
        {"P", "A", "B", "\tPROCEDURE P (A IN NUMBER,\nB OUT VARCHAR2) AS"},
        {"p", "a", "B", "\tPROCEDURE \"p\" (\"a\" IN NUMBER,\nB OUT VARCHAR2) AS"},
        {"BEGIN", "FUNCTION", "NAV", "\tPROCEDURE \"BEGIN\" (\"FUNCTION\" IN NUMBER,\nNAV OUT VARCHAR2) AS"},
        {"PUT$X", "A B", "T", "\tPROCEDURE \"PUT$X\" (\"A B\" IN NUMBER,\nT OUT VARCHAR2) AS"},
    };
    for (const Case &c : cases) {
        PackageMemberMap members;
        members[QString::fromUtf8(c.unit)][QString()] = {param(c.first, "NUMBER"),
                                                         param(c.second, "VARCHAR2", 1)};
        // Only the header varies between rows; the frame around it and the empty block are the
        // same text each time.
        EXPECT_EQ(PackageBodyTemplate("EMP_PKG", "DEMO", members, oraclePackages.get()).toStdString(),
                  std::string("CREATE OR REPLACE\nPACKAGE BODY EMP_PKG AS\n\n") + c.header +
                      "\n\tBEGIN\n\t\tNULL;\n\tEND;\n\nEND;")
            << c.unit;
    }
}

} // namespace
