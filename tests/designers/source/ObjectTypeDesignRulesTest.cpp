// The rules of the object type designers without a server: both definition checks, the template,
// the methods read from the dictionary rows of either server generation and the body written from
// them.
#include "designers/source/ObjectTypeDesignRules.h"
#include "ModelFixtures.h"

#include <gtest/gtest.h>

namespace {

// Shared by every test that needs a connection and handed on as a raw pointer, so it has to
// outlive them; as a namespace constant it is built before the first test runs. The dictionary
// generation is chosen by the version argument of each call, not by this object: the 81000 tests
// pass the same pointer and still get the old query and the old row layout.
const std::shared_ptr<SQLConnectionBase> oracleTypes = korvane::test::PlainConnection(3, 190000);

// Pins both the answer codes and the tolerance of the reader: keywords in any letter case, and
// comments or line breaks between words. OR without REPLACE, a missing CREATE, a type body and a
// statement that ends after the name are all refused.
TEST(ObjectTypeDefinition, TheDeclarationsCheckTakesATypeUnderAnyNameWithoutSchema)
{
    const struct
    {
        const char *text;
        int answer;
    } cases[] = {
        {"CREATE OR REPLACE\nType ADDRESS_T AS OBJECT (A NUMBER);", kDefinitionValid},
        {"create type point_t as object (x number);", kDefinitionValid},
        {"CREATE /* c */ OR -- d\n REPLACE TYPE \"New\" AS OBJECT (X NUMBER);", kDefinitionValid},
        {"CREATE TYPE DEMO.ADDRESS_T AS OBJECT (A NUMBER);", kDefinitionSchemaGiven},
        {"CREATE OR REPLACE TYPE BODY ADDRESS_T AS END;", kDefinitionInvalid},
        {"CREATE OR REPLACE PACKAGE P AS END;", kDefinitionInvalid},
        {"CREATE OR TYPE T AS OBJECT (A NUMBER);", kDefinitionInvalid},
        {"TYPE T AS OBJECT (A NUMBER);", kDefinitionInvalid},
        {"CREATE TYPE T", kDefinitionInvalid},
        {"", kDefinitionInvalid},
    };
    for (const auto &c : cases) {
        // Adds the statement to a failure message, since every row fails at the same source line.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckObjectTypeDefinition(c.text), c.answer);
    }
    // The words TYPE X inside the line comment must not be taken for the declaration. An unquoted
    // name comes back in upper case, a quoted one keeps its letters, and text that declares no
    // type gives an empty string.
    EXPECT_EQ(ObjectTypeNameFromText("CREATE OR REPLACE -- TYPE X\nTYPE point_t AS OBJECT"), "POINT_T");
    EXPECT_EQ(ObjectTypeNameFromText("CREATE TYPE \"Mixed\" AS OBJECT"), "Mixed");
    EXPECT_EQ(ObjectTypeNameFromText("CREATE PROCEDURE P AS"), "");
    EXPECT_EQ(
        ObjectTypeTemplate(),
        "CREATE OR REPLACE\nType /*TYPE_NAME*/ AS OBJECT (\n\t/*Attribute and method declarations*/\n);");
}

// Here the expected name is a second input, and the name is judged before the schema.
// DEMO.ADDRESS_T answers kDefinitionNameChanged because its first word, DEMO, already differs from
// ADDRESS_T; ADDRESS_T . X passes that comparison, and only then does the dot give
// kDefinitionSchemaGiven.
TEST(ObjectTypeDefinition, TheBodysCheckKeepsTheTypesName)
{
    const struct
    {
        const char *text;
        int answer;
    } cases[] = {
        {"CREATE OR REPLACE\nTYPE BODY ADDRESS_T AS END;", kDefinitionValid},
        {"create type body address_t is end;", kDefinitionValid},
        {"CREATE TYPE BODY \"ADDRESS_T\" AS END;", kDefinitionValid},
        {"CREATE TYPE BODY OTHER_T AS END;", kDefinitionNameChanged},
        {"CREATE TYPE BODY \"address_t\" AS END;", kDefinitionValid},
        {"CREATE TYPE BODY DEMO.ADDRESS_T AS END;", kDefinitionNameChanged},
        {"CREATE TYPE BODY ADDRESS_T . X AS END;", kDefinitionSchemaGiven},
        {"CREATE TYPE ADDRESS_T AS OBJECT (A NUMBER);", kDefinitionInvalid},
        {"CREATE OR REPLACE TYPE BODY ADDRESS_T", kDefinitionInvalid},
        {"CREATE OR TYPE BODY ADDRESS_T AS END;", kDefinitionInvalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckObjectTypeBodyDefinition(c.text, "ADDRESS_T"), c.answer);
    }
}

TEST(ObjectTypeMethods, EachGenerationsQueryNamesTheTypeAsLiterals)
{
    // The apostrophe in the type name is there to prove the escaping: O'T has to arrive in the
    // query as 'O''T', or the literal would end early.
    const QString current = TypeMethodQuery("DEMO", "O'T", 190000, oracleTypes.get());
    EXPECT_TRUE(current.startsWith("SELECT M.METHOD_NAME, M.METHOD_NO, M.METHOD_TYPE, M.RESULTS, M.FINAL,"));
    EXPECT_TRUE(current.contains("FROM ALL_TYPE_METHODS M,\tALL_ARGUMENTS A WHERE"));
    EXPECT_TRUE(
        current.endsWith("M.OWNER = 'DEMO' AND M.TYPE_NAME = 'O''T' ORDER BY M.METHOD_NO, A.OVERLOAD, "
                         "A.POSITION"));
    // The same call with a lower version switches to separate parameter and result views, so the
    // ordering uses PARAM_NO in place of OVERLOAD and POSITION.
    const QString old = TypeMethodQuery("DEMO", "T", 81000, oracleTypes.get());
    EXPECT_TRUE(
        old.contains("FROM ALL_TYPE_METHODS M,\tALL_METHOD_PARAMS P, SYS.ALL_METHOD_RESULTS R WHERE"));
    EXPECT_TRUE(old.endsWith("M.OWNER = 'DEMO' AND M.TYPE_NAME = 'T' ORDER BY M.METHOD_NO, P.PARAM_NO"));
    // Searches the whole query text, so the word may not turn up in any column or condition for
    // the old generation.
    EXPECT_FALSE(old.contains("FINAL"));
}

// A row of the current query: method, number, kind, results, argument, mode, data type, type owner
// and name, PL/SQL type, overload; "~" stands for null.
struct Row
{
    // Rows are filled by position, so moving or inserting a member silently shifts the values of
    // every table below.
    const char *method, *no, *kind, *results, *argument, *mode, *dataType, *typeOwner, *typeName, *pls,
        *overload;
    // Defaults for rows that stop after the overload. They stay last so that only the constructor
    // cases have to spell them out.
    const char *final = "NO", *instantiable = "YES";
};

QVariant cell(const char *text)
{
    // Null and empty text are different values here: "~" gives an invalid QVariant, while "" would
    // give a valid one holding an empty string.
    return QString::fromLatin1(text) == QLatin1String("~") ? QVariant() : QVariant(QString::fromLatin1(text));
}

// Builds rows keyed by column name as the current query would return them. Numbers are passed as
// text, so the code under test has to convert them, and DATA_LEVEL is 0 throughout.
QList<QVariantMap> currentRows(const QList<Row> &rows)
{
    QList<QVariantMap> out;
    for (const Row &r : rows)
        out << QVariantMap{{"METHOD_NAME", cell(r.method)},
                           {"METHOD_NO", cell(r.no)},
                           {"METHOD_TYPE", cell(r.kind)},
                           {"RESULTS", cell(r.results)},
                           {"FINAL", cell(r.final)},
                           {"INSTANTIABLE", cell(r.instantiable)},
                           {"ARGUMENT_NAME", cell(r.argument)},
                           {"DATA_LEVEL", cell("0")},
                           {"DATA_TYPE", cell(r.dataType)},
                           {"IN_OUT", cell(r.mode)},
                           {"TYPE_OWNER", cell(r.typeOwner)},
                           {"TYPE_NAME", cell(r.typeName)},
                           {"TYPE_SUBNAME", QVariant()},
                           {"TYPE_LINK", QVariant()},
                           {"PLS_TYPE", cell(r.pls)},
                           {"OVERLOAD", cell(r.overload)}};
    return out;
}

QString bodyOf(const QList<Row> &rows, int version = 190000)
{
    return ObjectTypeBodyTemplate("SHAPE_T", "DEMO", "DEMO", TypeMethodsOfRows(currentRows(rows), version),
                                  version, oracleTypes.get());
}

// Follows the header of each method block. It begins with a space, so a method without a parameter
// list, whose header already ends in one, has two spaces before AS.
const char *const kBlockEnd = " AS\n\tBEGIN\n\t\tNULL;\n\tEND;";

// The rows decide the wording. RESULTS 1 gives FUNCTION and 0 PROCEDURE; a SELF argument gives
// MEMBER, its absence STATIC; MAP and ORDER become prefixes. The OUT row without an argument name
// is the return value, not a parameter, and its PL/SQL type wins: CMP has data type NUMBER but
// returns INTEGER. A method named like the type, even as shape_t, becomes a constructor returning
// SELF AS RESULT.
TEST(ObjectTypeMethods, EveryMethodFormGetsItsOwnBlock)
{
    // INSTANTIABLE is YES here by default, yet the expected header does not show it; in these
    // cases the flags are written only for constructors.
    const Row self = {"AREA", "1", "PUBLIC", "1", "SELF", "IN", "OBJECT", "DEMO", "SHAPE_T", "~", "~"};
    const struct
    {
        const char *what;
        QList<Row> rows;
        QString block;
    } cases[] = {
        {"member function returning NUMBER",
         {{"AREA", "1", "PUBLIC", "1", "~", "OUT", "NUMBER", "~", "~", "NUMBER", "~"}, self},
         QString("MEMBER FUNCTION AREA (SELF IN /*DEMO.*/SHAPE_T)\n\tRETURN NUMBER") + kBlockEnd},
        {"map member",
         {{"SIZE_OF", "1", "MAP", "1", "~", "OUT", "NUMBER", "~", "~", "NUMBER", "~"},
          {"SIZE_OF", "1", "MAP", "1", "SELF", "IN", "OBJECT", "DEMO", "SHAPE_T", "~", "~"}},
         QString("MAP MEMBER FUNCTION SIZE_OF (SELF IN /*DEMO.*/SHAPE_T)\n\tRETURN NUMBER") + kBlockEnd},
        {"order member",
         {{"CMP", "1", "ORDER", "1", "~", "OUT", "NUMBER", "~", "~", "INTEGER", "~"},
          {"CMP", "1", "ORDER", "1", "SELF", "IN", "OBJECT", "DEMO", "SHAPE_T", "~", "~"},
          {"CMP", "1", "ORDER", "1", "O", "IN", "OBJECT", "DEMO", "SHAPE_T", "~", "~"}},
         QString(
             "ORDER MEMBER FUNCTION CMP (SELF IN /*DEMO.*/SHAPE_T,\nO IN /*DEMO.*/SHAPE_T)\n\tRETURN INTEGER") +
             kBlockEnd},
        {"static procedure with a VARCHAR2 and an OUT number",
         {{"LOG_IT", "1", "PUBLIC", "0", "MSG", "IN", "VARCHAR2", "~", "~", "VARCHAR2", "~"},
          {"LOG_IT", "1", "PUBLIC", "0", "N", "OUT", "NUMBER", "~", "~", "NUMBER", "~"}},
         QString("STATIC PROCEDURE LOG_IT (MSG IN VARCHAR2,\nN OUT NUMBER)") + kBlockEnd},
        {"member procedure changing SELF",
         {{"GROW", "1", "PUBLIC", "0", "SELF", "IN/OUT", "OBJECT", "DEMO", "SHAPE_T", "~", "~"}},
         QString("MEMBER PROCEDURE GROW (SELF IN OUT /*DEMO.*/SHAPE_T)") + kBlockEnd},
        {"a parameter of another schema's type",
         {{"MOVE_TO", "1", "PUBLIC", "0", "TO_PLACE", "IN", "OBJECT", "HR", "PLACE_T", "~", "~"}},
         QString("STATIC PROCEDURE MOVE_TO (TO_PLACE IN HR.PLACE_T)") + kBlockEnd},
        {"constructor with FINAL and INSTANTIABLE",
         {{"SHAPE_T", "1", "PUBLIC", "1", "~", "OUT", "OBJECT", "DEMO", "SHAPE_T", "~", "~", "YES", "YES"},
          {"SHAPE_T", "1", "PUBLIC", "1", "SELF", "IN/OUT", "OBJECT", "DEMO", "SHAPE_T", "~", "~", "YES",
           "YES"},
          {"SHAPE_T", "1", "PUBLIC", "1", "SIDE", "IN", "NUMBER", "~", "~", "NUMBER", "~", "YES", "YES"}},
         QString("FINAL INSTANTIABLE CONSTRUCTOR FUNCTION SHAPE_T (SELF IN OUT /*DEMO.*/SHAPE_T,\nSIDE IN "
                 "NUMBER)\n\tRETURN SELF AS RESULT") +
             kBlockEnd},
        {"constructor neither final nor instantiable",
         {{"shape_t", "1", "PUBLIC", "1", "~", "OUT", "OBJECT", "DEMO", "SHAPE_T", "~", "~", "NO", "NO"}},
         QString("CONSTRUCTOR FUNCTION \"shape_t\" \n\tRETURN SELF AS RESULT") + kBlockEnd},
        {"method without parameters: no list",
         {{"RESET_ALL", "1", "PUBLIC", "0", "~", "~", "~", "~", "~", "~", "~"}},
         QString("STATIC PROCEDURE RESET_ALL ") + kBlockEnd},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as std::string so that a mismatch is printed as readable text. The wrapper
        // around the block is the same for each case, since every case holds a single method.
        EXPECT_EQ(bodyOf(c.rows).toStdString(),
                  ("CREATE OR REPLACE\nTYPE BODY SHAPE_T AS\n\n\t" + c.block + "\n\nEND;").toStdString());
    }
}

TEST(ObjectTypeMethods, TwoOverloadsOfOneMemberGiveTwoBlocksNotFour)
{
    // The join meets both method numbers with the arguments of both overloads.
    QList<Row> rows;
    // Two method numbers times five argument rows give ten rows, in the order the query sorts
    // them: number, overload, position.
    for (const char *no : {"2", "3"}) {
        rows << Row{"STRETCH", no, "PUBLIC", "0", "SELF", "IN/OUT", "OBJECT", "DEMO", "SHAPE_T", "~", "1"}
             << Row{"STRETCH", no, "PUBLIC", "0", "F", "IN", "NUMBER", "~", "~", "NUMBER", "1"}
             << Row{"STRETCH", no, "PUBLIC", "0", "SELF", "IN/OUT", "OBJECT", "DEMO", "SHAPE_T", "~", "2"}
             << Row{"STRETCH", no, "PUBLIC", "0", "FX", "IN", "NUMBER", "~", "~", "NUMBER", "2"}
             << Row{"STRETCH", no, "PUBLIC", "0", "FY", "IN", "NUMBER", "~", "~", "NUMBER", "2"};
    }
    const QList<TypeProcFunc> methods = TypeMethodsOfRows(currentRows(rows), 190000);
    // Stops the test on a wrong count, because the lines below index the list.
    ASSERT_EQ(methods.size(), 2);
    // Numbers and overloads are paired in order: 2 takes overload 1 and 3 takes overload 2, and
    // the crossed rows are dropped. That leaves SELF and F for the first method, and SELF, FX and
    // FY for the second.
    EXPECT_EQ(methods[0].order(), 2);
    EXPECT_EQ(methods[0].overload(), 1);
    EXPECT_EQ(methods[0].argumentList().size(), 2);
    EXPECT_EQ(methods[1].order(), 3);
    EXPECT_EQ(methods[1].overload(), 2);
    EXPECT_EQ(methods[1].argumentList().size(), 3);
    EXPECT_EQ(bodyOf(rows).toStdString(),
              (QString("CREATE OR REPLACE\nTYPE BODY SHAPE_T AS\n\n\tMEMBER PROCEDURE STRETCH (SELF "
                       "IN OUT /*DEMO.*/SHAPE_T,\nF IN NUMBER)") +
               kBlockEnd +
               "\n\n\tMEMBER PROCEDURE STRETCH (SELF IN OUT /*DEMO.*/SHAPE_T,\nFX IN NUMBER,\nFY IN "
               "NUMBER)" +
               kBlockEnd + "\n\nEND;")
                  .toStdString());
}

TEST(ObjectTypeMethods, TheOldDictionaryKnowsNoConstructorAndNoFinalFlags)
{
    // In this layout the result type sits in the same row as the parameter, instead of in a row of
    // its own, and there are no columns for overload, flags or data type.
    const auto row = [](const char *method, const char *no, const char *kind, const char *results,
                        const char *param, const char *mode, const char *owner, const char *type,
                        const char *resultOwner, const char *resultType) {
        return QVariantMap{{"METHOD_NAME", cell(method)},
                           {"METHOD_NO", cell(no)},
                           {"METHOD_TYPE", cell(kind)},
                           {"RESULTS", cell(results)},
                           {"ARGUMENT_NAME", cell(param)},
                           {"IN_OUT", cell(mode)},
                           {"TYPE_OWNER", cell(owner)},
                           {"TYPE_NAME", cell(type)},
                           {"RESULT_TYPE_OWNER", cell(resultOwner)},
                           {"RESULT_TYPE_NAME", cell(resultType)}};
    };
    // The first method bears the type's name but is still expected as a plain MEMBER FUNCTION with
    // an ordinary return type. RESET_ALL has nulls for its parameter and must still count as a
    // method.
    const QList<QVariantMap> rows = {
        row("SHAPE_T", "1", "PUBLIC", "1", "SELF", "IN", "DEMO", "SHAPE_T", "DEMO", "SHAPE_T"),
        row("AREA", "2", "MAP", "1", "SELF", "IN", "DEMO", "SHAPE_T", "~", "NUMBER"),
        row("RESET_ALL", "3", "PUBLIC", "0", "~", "~", "~", "~", "~", "~"),
        row("NAME_OF", "4", "PUBLIC", "1", "S", "IN", "DEMO", "OTHER_T", "~", "VARCHAR2"),
    };
    const QList<TypeProcFunc> methods = TypeMethodsOfRows(rows, 81000);
    ASSERT_EQ(methods.size(), 4);
    for (const TypeProcFunc &m : methods) {
        EXPECT_FALSE(m.final());
        EXPECT_FALSE(m.instantiable());
        // Zero stands for a method without an overload number.
        EXPECT_EQ(m.overload(), 0);
    }
    // A null result owner leaves the bare type name, as in RETURN NUMBER, while DEMO gives the
    // commented prefix. NAME_OF is static because its one parameter is S, not SELF.
    EXPECT_EQ(ObjectTypeBodyTemplate("SHAPE_T", "DEMO", "DEMO", methods, 81000, oracleTypes.get()),
              QString("CREATE OR REPLACE\nTYPE BODY SHAPE_T AS"
                      "\n\n\tMEMBER FUNCTION SHAPE_T (SELF IN /*DEMO.*/SHAPE_T)\n\tRETURN /*DEMO.*/SHAPE_T") +
                  kBlockEnd + "\n\n\tMAP MEMBER FUNCTION AREA (SELF IN /*DEMO.*/SHAPE_T)\n\tRETURN NUMBER" +
                  kBlockEnd + "\n\n\tSTATIC PROCEDURE RESET_ALL " + kBlockEnd +
                  "\n\n\tSTATIC FUNCTION NAME_OF (S IN /*DEMO.*/OTHER_T)\n\tRETURN VARCHAR2" + kBlockEnd +
                  "\n\nEND;");
}

TEST(ObjectTypeMethods, NoRowsLeaveTheBodyWithoutMethods)
{
    // Each method adds its own blank line and block before the fixed ending, so an empty list
    // leaves exactly one blank line between AS and END.
    EXPECT_EQ(ObjectTypeBodyTemplate("ADDRESS_T", "DEMO", "DEMO", {}, 190000, oracleTypes.get()),
              "CREATE OR REPLACE\nTYPE BODY ADDRESS_T AS\n\nEND;");
}

} // namespace
