// The rules of the source designers without a server: error rows and the caret they give, the
// definition check, the saved name, the parameter window's template and reordering, and the block
// that runs a routine.
#include "designers/source/SourceDesignRules.h"
#include "ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

const std::shared_ptr<SQLConnectionBase> oracle = korvane::test::PlainConnection(3, 190000);

TEST(SourceErrorRows, LinesMoveDownForRoutinesAndTypesFollowTheServerVersion)
{
    const struct
    {
        const char *kind;
        int version;
        qint64 line;
        const char *attribute;
        qint64 shownLine;
        const char *shownType;
    } cases[] = {
        {"PROCEDURE", 190000, 1, "ERROR", 2, "ERROR"},  {"FUNCTION", 190000, 3, "WARNING", 4, "WARNING"},
        {"TRIGGER", 190000, 3, "ERROR", 3, "ERROR"},    {"PROCEDURE", 190000, 0, "ERROR", 0, "ERROR"},
        {"PROCEDURE", 92000, 2, "WARNING", 3, "ERROR"}, {"PACKAGE BODY", 100000, 5, "WARNING", 6, "WARNING"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.version));
        const FunctionError error = FunctionErrorOfRow(
            {{"LINE", c.line}, {"POSITION", 7}, {"TEXT", "PLS-00103: x"}, {"ATTRIBUTE", c.attribute}}, c.kind,
            c.version);
        EXPECT_EQ(error.line, c.shownLine);
        EXPECT_EQ(error.position, 7);
        EXPECT_EQ(error.type, c.shownType);
        EXPECT_EQ(error.message, "PLS-00103: x");
    }
    EXPECT_EQ(
        CompilationErrorQuery("HR", "O'P", "PROCEDURE", 100000, oracle.get()),
        "SELECT LINE,POSITION,TEXT,ATTRIBUTE FROM SYS.ALL_ERRORS WHERE OWNER = 'HR' AND NAME = 'O''P' AND "
        "TYPE = 'PROCEDURE' ORDER BY LINE, POSITION");
    EXPECT_EQ(CompilationErrorQuery("HR", "P", "FUNCTION", 92000, oracle.get()),
              "SELECT LINE,POSITION,TEXT FROM SYS.ALL_ERRORS WHERE OWNER = 'HR' AND NAME = 'P' AND "
              "TYPE = 'FUNCTION' ORDER BY LINE, POSITION");
    FunctionError three;
    three.message = "a\nb\nc";
    EXPECT_EQ(ErrorRowLines({FunctionError(), three}), 3);
    EXPECT_EQ(ErrorRowLines({}), 1);
}

TEST(SourceErrorRows, TheCaretGoesToTheErrorsLineAndPosition)
{
    const struct
    {
        const char *text;
        qint64 line, position;
        std::optional<qsizetype> offset;
    } cases[] = {
        {"a\nbc\ndefgh", 3, 5, 9},   {"a\nbc\ndefgh", 1, 1, std::nullopt}, {"a\nbc\ndefgh", 1, 2, 1},
        {"a\nbc\ndefgh", 2, 1, 2},   {"a\nbc\ndefgh", 3, 7, std::nullopt}, // past the end
        {"a\nbc", 9, 2, 3}, // fewer lines: the count stops at the last one
        {"abc", 0, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.line) + ":" + std::to_string(c.position));
        EXPECT_EQ(ErrorCaretOffset(c.text, c.line, c.position), c.offset);
    }
}

TEST(RoutineDefinition, TheCheckAcceptsCreateTextsOfARoutineWithoutSchema)
{
    const struct
    {
        const char *text;
        int answer;
    } cases[] = {
        {"create or replace procedure p is begin null; end;", kDefinitionValid},
        {"CREATE FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END;", kDefinitionValid},
        {"-- note\nCREATE OR REPLACE\nPROCEDURE \"P\" AS BEGIN NULL; END;", kDefinitionValid},
        {"/* a */ CREATE /* b */ OR REPLACE PROCEDURE P AS BEGIN NULL; END;", kDefinitionValid},
        {"CREATE PROCEDURE HR.P AS BEGIN NULL; END;", kDefinitionSchemaGiven},
        {"CREATE OR REPLACE PROCEDURE \"HR\".\"P\" AS BEGIN NULL; END;", kDefinitionSchemaGiven},
        {"CREATE EDITIONABLE PROCEDURE P AS BEGIN NULL; END;", kDefinitionInvalid},
        {"CREATE OR REPLACE PROCEDURE P", kDefinitionInvalid},
        {"CREATE OR PROCEDURE P AS", kDefinitionInvalid},
        {"CREATE OR REPLACE PACKAGE P AS END;", kDefinitionInvalid},
        {"SELECT 1 FROM DUAL", kDefinitionInvalid},
        {"", kDefinitionInvalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckRoutineDefinition(c.text), c.answer);
    }
}

TEST(RoutineDefinition, TheSavedNameIsTheDictionaryFormOfTheNameAfterTheKind)
{
    const struct
    {
        const char *text;
        const char *name;
    } cases[] = {
        {"CREATE OR REPLACE\nPROCEDURE raise_salary (P IN NUMBER) IS", "RAISE_SALARY"},
        {"CREATE OR REPLACE FUNCTION \"MixedCase\" RETURN NUMBER", "MixedCase"},
        {"CREATE /* FUNCTION X */ OR REPLACE FUNCTION -- PROCEDURE Y\n F2 RETURN DATE", "F2"},
        {"CREATE OR REPLACE PACKAGE P AS", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RoutineNameFromBody(c.text), c.name);
    }
}

FunctionParameter parameter(const char *name, const char *type, int mode, const char *defaultValue = "")
{
    FunctionParameter p;
    p.name = QString::fromUtf8(name);
    p.type = type;
    p.mode = mode;
    p.defaultValue = QString::fromUtf8(defaultValue);
    return p;
}

TEST(RoutineTemplate, TheParameterWindowWritesTheTemplate)
{
    QList<FunctionParameter> list = {parameter("A", "NUMBER", 0), parameter("B", "VARCHAR2", 2, "x")};
    ApplyRoutineKind(list, "FUNCTION");
    ASSERT_EQ(list.size(), 3);
    list.last().type = "DATE";
    EXPECT_EQ(RoutineTemplate("FUNCTION", "GET_RATE", list, true, oracle.get()),
              "CREATE OR REPLACE\n"
              "FUNCTION \"GET_RATE\"\n"
              "(\"A\" IN NUMBER,\n"
              "\"B\" IN OUT VARCHAR2 Default 'x') RETURN DATE AS\n"
              "BEGIN\n"
              "  NULL;\n"
              "END;");
    // Cancelled: no list and no RETURN clause.
    EXPECT_EQ(RoutineTemplate("FUNCTION", "GET_RATE", list, false, oracle.get()),
              "CREATE OR REPLACE\nFUNCTION \"GET_RATE\" AS\nBEGIN\n  NULL;\nEND;");
    EXPECT_EQ(
        RoutineTemplate("PROCEDURE", "P", {parameter("N", "VARCHAR2", 1, "O'Brien")}, true, oracle.get()),
        "CREATE OR REPLACE\nPROCEDURE \"P\"\n(\"N\" OUT VARCHAR2 Default 'O''Brien') AS\nBEGIN\n  NULL;\nEND;");
}

TEST(RoutineTemplate, KindChangesKeepOneResultRowAtTheEndAndDropsMoveBetweenRows)
{
    QList<FunctionParameter> list = {parameter("A", "NUMBER", 0)};
    ApplyRoutineKind(list, "FUNCTION");
    ApplyRoutineKind(list, "PROCEDURE");
    ApplyRoutineKind(list, "FUNCTION");
    ApplyRoutineKind(list, "FUNCTION");
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list.last().returnValue);
    EXPECT_EQ(list.last().name.toString(), ReturnValueRowName());
    EXPECT_EQ(list.last().type, "VARCHAR2");

    const auto names = [](const QList<FunctionParameter> &l) {
        QStringList n;
        for (const FunctionParameter &p : l)
            n << p.name.toString();
        return n.join(',');
    };
    const struct
    {
        int from, drop;
        bool moved;
        const char *order;
    } drops[] = {
        {0, 2, true, "B,A,C"}, {0, 0, false, "A,B,C"}, {0, 1, false, "A,B,C"},
        {2, 0, true, "C,A,B"}, {1, 3, true, "A,C,B"},  {0, 4, false, "A,B,C"},
    };
    for (const auto &d : drops) {
        SCOPED_TRACE(std::to_string(d.from) + " onto " + std::to_string(d.drop));
        QList<FunctionParameter> three = {parameter("A", "NUMBER", 0), parameter("B", "NUMBER", 0),
                                          parameter("C", "NUMBER", 0)};
        EXPECT_EQ(MoveParameterByDrop(three, d.from, d.drop), d.moved);
        EXPECT_EQ(names(three), d.order);
    }
    EXPECT_EQ(ParameterModeText(ParameterModeNumber("IN OUT")), "IN OUT");
    EXPECT_EQ(ParameterModeNumber("OUT"), 1);
    EXPECT_EQ(ParameterModeText(7), "IN OUT");
}

QList<RoutineArgument> arguments(const QList<QVariantList> &rows)
{
    return RoutineArgumentsOfRows(rows);
}

const QVariant none;

TEST(RoutineRunBlock, TheBlockDeclaresAssignsCallsAndPrints)
{
    // The function F of HR with P_ID IN NUMBER and a VARCHAR2 result, 7 typed.
    const QList<RoutineArgument> f =
        arguments({{none, "OUT", "VARCHAR2", none, none, 0}, {"P_ID", "IN", "NUMBER", none, none, 1}});
    EXPECT_EQ(RoutineRunBlock("HR", "F", "FUNCTION", f, {"7"}, oracle.get()),
              "DECLARE \n"
              "\t\"KORVANE_RETURN\" VARCHAR2(2000);\n"
              "\t\"P_ID\" NUMBER;\n"
              "BEGIN\n"
              "\t\"P_ID\" := '7';\n"
              "\n"
              "\t\"KORVANE_RETURN\" := \"HR\".\"F\"(\n"
              "\t\t\"P_ID\" => \"P_ID\"\n"
              "\t);\n"
              "\tDBMS_OUTPUT.PUT_LINE('Returned value'||' = '||KORVANE_RETURN);\n"
              "END;");
    // A procedure without parameters: the dictionary's placeholder row is left out.
    const QList<RoutineArgument> p = arguments({{none, "IN", none, none, none, 1}});
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(RoutineRunBlock("HR", "P", "PROCEDURE", p, {}, oracle.get()),
              "BEGIN\n\n\t\"HR\".\"P\"(\n\t);\nEND;");
}

TEST(RoutineRunBlock, EdgeCasesOfTheBlock)
{
    const struct
    {
        const char *name;
        const char *kind;
        QList<QVariantList> rows;
        QStringList values;
        const char *block;
    } cases[] = {
        {"function without parameters",
         "FUNCTION",
         {{none, "OUT", "DATE", none, none, 0}},
         {},
         "DECLARE \n\t\"KORVANE_RETURN\" DATE;\nBEGIN\n\n\t\"KORVANE_RETURN\" := \"HR\".\"X\"(\n\t);\n"
         "\tDBMS_OUTPUT.PUT_LINE('Returned value'||' = '||KORVANE_RETURN);\nEND;"},
        {"BOOLEAN result, BOOLEAN IN typed True",
         "FUNCTION",
         {{none, "OUT", "PL/SQL BOOLEAN", none, none, 0}, {"B", "IN", "PL/SQL BOOLEAN", none, none, 1}},
         {"True"},
         "DECLARE \n\t\"KORVANE_RETURN\" BOOLEAN;\n\t\"B\" BOOLEAN;\nBEGIN\n\t\"B\" := true;\n\n"
         "\t\"KORVANE_RETURN\" := \"HR\".\"X\"(\n\t\t\"B\" => \"B\"\n\t);\n"
         "\tIF (KORVANE_RETURN) THEN\n\t\tDBMS_OUTPUT.PUT_LINE('Returned value' || ' = ' || 'TRUE');\n\tELSE\n"
         "\t\tDBMS_OUTPUT.PUT_LINE('Returned value' || ' = ' || 'FALSE');\n\tEND IF;END;"},
        {"NUMBER result with a BOOLEAN parameter typed yes",
         "FUNCTION",
         {{none, "OUT", "NUMBER", none, none, 0}, {"B", "IN", "PL/SQL BOOLEAN", none, none, 1}},
         {"yes"},
         "DECLARE \n\t\"KORVANE_RETURN\" NUMBER;\n\t\"B\" BOOLEAN;\nBEGIN\n\t\"B\" := 'yes';\n\n"
         "\t\"KORVANE_RETURN\" := \"HR\".\"X\"(\n\t\t\"B\" => \"B\"\n\t);\n"
         "\tDBMS_OUTPUT.PUT_LINE('Returned value'||' = '||KORVANE_RETURN);\nEND;"},
        {"IN OUT assigned and printed, OUT printed, quotes doubled",
         "PROCEDURE",
         {{"A", "IN/OUT", "VARCHAR2", none, none, 1}, {"B", "OUT", "NUMBER", none, none, 2}},
         {"'); DROP TABLE EMP; --"},
         "DECLARE \n\t\"A\" VARCHAR2(2000);\n\t\"B\" NUMBER;\nBEGIN\n\t\"A\" := '''); DROP TABLE EMP; --';\n\n"
         "\t\"HR\".\"X\"(\n\t\t\"A\" => \"A\",\n\t\t\"B\" => \"B\"\n\t);\n"
         "\tDBMS_OUTPUT.PUT_LINE('A'||' = '||\"A\");\n\tDBMS_OUTPUT.PUT_LINE('B'||' = '||\"B\");\nEND;"},
        {"object-typed parameter takes the text as an expression",
         "PROCEDURE",
         {{"P_ADDR", "IN", "OBJECT", "DEMO", "ADDRESS_T", 1}},
         {"DEMO.ADDRESS_T('x', 'y', 'z')"},
         "DECLARE \n\t\"P_ADDR\" \"DEMO\".\"ADDRESS_T\";\nBEGIN\n\t\"P_ADDR\" := DEMO.ADDRESS_T('x', 'y', 'z');\n\n"
         "\t\"HR\".\"X\"(\n\t\t\"P_ADDR\" => \"P_ADDR\"\n\t);\nEND;"},
        {"empty field",
         "PROCEDURE",
         {{"A", "IN", "NUMBER", none, none, 1}},
         {""},
         "DECLARE \n\t\"A\" NUMBER;\nBEGIN\n\t\"A\" := '';\n\n\t\"HR\".\"X\"(\n\t\t\"A\" => \"A\"\n\t);\nEND;"},
        {"neither procedure nor function", "PACKAGE", {}, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoutineRunBlock("HR", "X", c.kind, arguments(c.rows), c.values, oracle.get()), c.block);
    }
    EXPECT_EQ(RoutineInputArguments(arguments({{none, "OUT", "NUMBER", none, none, 0},
                                               {"A", "IN", "NUMBER", none, none, 1},
                                               {"B", "OUT", "NUMBER", none, none, 2},
                                               {"C", "IN/OUT", "NUMBER", none, none, 3}}))
                  .size(),
              2);
    EXPECT_EQ(
        RoutineArgumentQuery("HR", "F", oracle.get()),
        "SELECT ARGUMENT_NAME, IN_OUT, DATA_TYPE, TYPE_OWNER, TYPE_NAME, POSITION FROM SYS.ALL_ARGUMENTS "
        "WHERE \t\t\t\t\t\t\t\t\t\t\t\t\t\t   OWNER = 'HR' AND \t\t\t\t\t\t\t\t\t\t\t\t\t\t   "
        "OBJECT_NAME = 'F' AND \t\t\t\t\t\t\t\t\t\t\t\t\t\t   DATA_LEVEL = 0 AND "
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t   PACKAGE_NAME IS NULL \t\t\t\t\t\t\t\t\t\t\t\t\t\t   ORDER BY "
        "POSITION");
}

} // namespace
