// The collection type form without a server: the parameter controls and the element text of each
// element type by its field number, the statement with its numbers checked, the element type name
// as the dictionary reports it, and the character unit read from the type's source.
#include "ModelFixtures.h"

#include "access/SQLConnection.h"
#include "designers/objects/CollectionTypeForm.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Compares the text, flags and numbers returned by the collection form functions with literals, so
// no window or designer is opened. element() builds the form value that the tests then adjust, and
// a connection is passed along where a function takes one. Cases with the same shape sit in a
// table walked by one loop, whose expectations print the failing row and carry on with the next.
CollectionTypeForm element(const char *type, const char *f1 = "", const char *f2 = "", const char *unit = "")
{
    CollectionTypeForm form;
    form.dataType = type;
    form.field1 = f1;
    form.field2 = f2;
    form.charUnit = unit;
    return form;
}

TEST(CollectionElementText, EachFieldNumberWritesItsParameters)
{
    const auto connection = PlainConnection(3, 90000);
    // Some rows show input being dropped. A unit without a length leaves plain CHAR, a scale
    // without a precision leaves plain NUMBER, and DATE ignores both of its 9s.
    const struct
    {
        CollectionTypeForm form;
        // The version is an argument of its own: 20 with CHAR gives VARCHAR2 (20 CHAR) at 90000
        // but VARCHAR2 (20) at 81700, on the same connection.
        int version;
        const char *text;
    } cases[] = {
        {element("VARCHAR2", "20", "", "CHAR"), 90000, "VARCHAR2 (20 CHAR)"},
        {element("VARCHAR2", "20", "", "CHAR"), 81700, "VARCHAR2 (20)"},
        {element("CHAR", "", "", "BYTE"), 90000, "CHAR"},
        {element("CHARACTER VARYING", "5", "", ""), 90000, "CHARACTER VARYING (5)"},
        {element("FLOAT", "126"), 90000, "FLOAT (126)"},
        {element("UROWID", ""), 90000, "UROWID"},
        {element("NCHAR", "3"), 90000, "NCHAR (3)"},
        {element("NVARCHAR2", "30"), 90000, "NVARCHAR2 (30)"},
        {element("RAW", "16"), 90000, "RAW (16)"},
        {element("INTERVAL DAY TO SECOND", "2", "6"), 90000, "INTERVAL DAY (2) TO SECOND (6)"},
        {element("INTERVAL DAY TO SECOND"), 90000, "INTERVAL DAY TO SECOND"},
        {element("INTERVAL YEAR TO MONTH", "4"), 90000, "INTERVAL YEAR (4) TO MONTH"},
        {element("NUMBER", "10", "2"), 90000, "NUMBER (10,2)"},
        {element("NUMBER", "", "2"), 90000, "NUMBER"},
        {element("DECIMAL", "5"), 90000, "DECIMAL (5)"},
        {element("TIMESTAMP", "3"), 90000, "TIMESTAMP (3)"},
        {element("TIMESTAMP WITH LOCAL TIME ZONE", "3"), 90000, "TIMESTAMP (3) WITH LOCAL TIME ZONE"},
        {element("TIMESTAMP WITH TIME ZONE"), 90000, "TIMESTAMP WITH TIME ZONE"},
        {element("DATE", "9", "9"), 90000, "DATE"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CollectionElementText(c.form, c.version, connection.get()), c.text) << c.text;
    // For this choice the text comes from udtSchema and udtName, not from dataType.
    CollectionTypeForm udt = element("(USER-DEFINED)");
    udt.udtSchema = "HR";
    udt.udtName = "ADDR_T";
    EXPECT_EQ(CollectionElementText(udt, 90000, connection.get()), "HR.ADDR_T");
    // A name that is not a plain identifier is quoted and its inner quote doubled, so a"t becomes
    // "a""t" while HR stays bare.
    udt.udtName = "a\"t";
    EXPECT_EQ(CollectionElementText(udt, 90000, connection.get()), "HR.\"a\"\"t\"");
    // An empty schema drops the dot as well as the prefix.
    udt.udtSchema = "";
    udt.udtName = "ADDR_T";
    EXPECT_EQ(CollectionElementText(udt, 90000, connection.get()), "ADDR_T");
}

TEST(CollectionParameters, ControlsByFieldNumber)
{
    EXPECT_FALSE(CollectionParameters(6, 90000).shown); // DATE
    EXPECT_TRUE(CollectionParameters(23, 90000).charUnit);
    // Field number 23 loses its unit control at the lower version, matching the element text,
    // which leaves the unit out there.
    EXPECT_FALSE(CollectionParameters(23, 81700).charUnit);
    EXPECT_EQ(CollectionParameters(23, 81700).label2Key, "");
    EXPECT_EQ(CollectionParameters(10, 90000).label2Key, "fractionalsecondsprecision");
    EXPECT_TRUE(CollectionParameters(16, 90000).field2);
    EXPECT_FALSE(CollectionParameters(20, 90000).field2);
    EXPECT_TRUE(CollectionParameters(24, 90000).userDefined);
    // CollectionElementFieldNumber and CollectionParameters must agree on numbering: 24 is both
    // the number of this name and the one that reports userDefined above.
    EXPECT_EQ(CollectionElementFieldNumber("(USER-DEFINED)"), 24);
    EXPECT_EQ(CollectionElementFieldNumber("NATIONAL CHAR VARYING"), 17);
    // An unknown name gives -1, not the number of some default type.
    EXPECT_EQ(CollectionElementFieldNumber("NONE"), -1);
}

TEST(CollectionCreateStatement, VarrayOrTableWithItsNumbersChecked)
{
    const auto connection = PlainConnection(3, 90000);
    QString error;
    CollectionTypeForm form = element("VARCHAR2", "20", "", "CHAR");
    form.varray = true;
    form.limit = "10";
    // The statement has no closing semicolon.
    EXPECT_EQ(CollectionCreateStatement(form, "DEMO", "T", connection.get(), &error),
              "CREATE OR REPLACE TYPE \"DEMO\".\"T\" AS VARRAY (10) OF VARCHAR2 (20 CHAR)");
    EXPECT_EQ(error, "");
    // The limit of 10 stays in the form, but a TABLE statement leaves it out.
    form.varray = false;
    EXPECT_EQ(CollectionCreateStatement(form, "DEMO", "<type_name>", connection.get(), &error),
              "CREATE OR REPLACE TYPE \"DEMO\".\"<type_name>\" AS TABLE OF VARCHAR2 (20 CHAR)");
    // Numbers reach the statement only as digits.
    const struct
    {
        // The limit matters only for a VARRAY: the row with limit "x" and varray off reports its
        // bad parameter instead. Nothing is trimmed, so "2 " is refused for its trailing space,
        // and "-1" for its sign.
        bool varray;
        const char *limit, *f1, *f2, *error;
    } refused[] = {
        {true, "10; x", "20", "", "invalidlimit"},   {true, "", "20", "", "invalidlimit"},
        {true, "-1", "20", "", "invalidlimit"},      {false, "x", "2)0", "", "invalidparameter"},
        {false, "", "20", "2 ", "invalidparameter"},
    };
    for (const auto &r : refused) {
        CollectionTypeForm bad = element("NUMBER", r.f1, r.f2);
        bad.varray = r.varray;
        bad.limit = r.limit;
        // A refusal returns empty text and puts a message key in error.
        EXPECT_EQ(CollectionCreateStatement(bad, "DEMO", "T", connection.get(), &error), "")
            << r.limit << r.f1;
        EXPECT_EQ(error, r.error) << r.limit << r.f1;
    }
}

TEST(CollectionDictionary, NamesQueriesAndTheCharacterUnitOfTheSource)
{
    // The dictionary reports national types under their base name, so the character set NCHAR_CS
    // is what separates NCHAR from CHAR.
    EXPECT_EQ(CollectionElementTypeName("CHAR", "NCHAR_CS"), "NCHAR");
    EXPECT_EQ(CollectionElementTypeName("VARCHAR2", "NCHAR_CS"), "NVARCHAR2");
    EXPECT_EQ(CollectionElementTypeName("VARCHAR2", "CHAR_CS"), "VARCHAR2");
    EXPECT_EQ(CollectionElementTypeName("TIMESTAMP WITH LOCAL TZ", ""), "TIMESTAMP WITH LOCAL TIME ZONE");
    EXPECT_EQ(CollectionElementTypeName("TIMESTAMP WITH TZ", ""), "TIMESTAMP WITH TIME ZONE");
    const auto plain = PlainConnection(3, 90000);
    EXPECT_EQ(
        CollectionTypeQuery("DEMO", "T", plain.get()),
        "SELECT COLL_TYPE, UPPER_BOUND, ELEM_TYPE_MOD, ELEM_TYPE_OWNER, ELEM_TYPE_NAME, LENGTH, PRECISION, "
        "SCALE, CHARACTER_SET_NAME FROM SYS.ALL_COLL_TYPES WHERE OWNER = 'DEMO' AND TYPE_NAME = 'T'");
    // ALL_SOURCE holds one row per source line, so the text can only be put together correctly in
    // LINE order.
    EXPECT_EQ(
        CollectionSourceQuery("DEMO", "T", plain.get()),
        "SELECT TEXT FROM SYS.ALL_SOURCE WHERE OWNER = 'DEMO' AND NAME = 'T' AND TYPE = 'TYPE' ORDER BY LINE");
    SQLConnection connection(3);
    const struct
    {
        // The unit is found whatever its case and returned in capitals. Trailing comments must not
        // disturb it, even one containing "CHAR)", and the element type CHAR must not be taken for
        // a unit.
        const char *source, *unit;
    } cases[] = {
        {"TYPE T AS VARRAY (10) OF VARCHAR2 (20 CHAR)", "CHAR"},
        {"TYPE T AS TABLE OF VARCHAR2(20 byte)\n", "BYTE"},
        {"TYPE T AS TABLE OF VARCHAR2 (20 CHAR) -- the names\n", "CHAR"},
        {"TYPE T AS TABLE OF VARCHAR2 (20 CHAR) /* CHAR) */", "CHAR"},
        {"TYPE T AS TABLE OF VARCHAR2 (20)", ""},
        {"TYPE T AS TABLE OF CHAR", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CollectionCharUnitOfSource(c.source, &connection), c.unit) << c.source;
}

} // namespace
