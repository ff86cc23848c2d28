// The JSON functions of a 12c server: JSON_TABLE in FROM with its nested paths, JSON_VALUE, JSON_QUERY
// and JSON_EXISTS, on JSON held as text and as a BLOB; refused as a release before them refuses them.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;

namespace {

class JsonFunctions : public korvane::test::Standin12cSession
{
protected:
    JsonFunctions() : Standin12cSession("standin-json-") {}
    void SetUp() override
    {
        // The base SetUp comes first because the statements below need its session.
        Standin12cSession::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is checked
        // here before the session is used.
        if (HasFatalFailure())
            return;
        // The products differ in what they lack: the shirt has everything, the hat has an empty
        // review list, no sizes and a note that is not JSON, and the sock has NULL in both
        // columns.
        for (
            const char *sql :
            {"create table products (id number, name varchar2(20), details blob, note varchar2(400))",
             "insert into products values (1, 'shirt', utl_raw.cast_to_raw('{\"colour\":\"white\",\"sizes\":[\"S\","
             "\"M\"],\"reviews\":[{\"rating\":8,\"review\":\"good\"},{\"rating\":3,\"review\":\"poor\"}]}'), "
             "'{\"a\":{\"b\":[1,2]},\"on\":true}')",
             "insert into products values (2, 'hat', utl_raw.cast_to_raw('{\"colour\":\"red\",\"reviews\":[]}'), "
             "'not json')",
             "insert into products values (3, 'sock', NULL, NULL)"})
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << "\n" << c.error();
    }
};

} // namespace

TEST_F(JsonFunctions, JsonTableGivesARowPerItemWithItsNestedPaths)
{
    // The sock is missing from the JSON_TABLE results, since a NULL document gives no row to join.
    // In the scalar functions JSON_VALUE answers NULL for an object and JSON_QUERY answers NULL
    // for a scalar, and the hat's malformed note gives NULL rather than an error.
    const struct
    {
        const char *sql;
        std::vector<std::string> rows;
    } cases[] = {
        // A nested path joins its parent's row as an outer join: a product without reviews keeps its row.
        {"SELECT p.name, r.rating, r.review FROM products p, JSON_TABLE(p.details, '$' COLUMNS (colour "
         "VARCHAR2(10) PATH '$.colour', NESTED PATH '$.reviews[*]' COLUMNS (rating INTEGER PATH '$.rating', "
         "review VARCHAR2(4000) PATH '$.review'))) r ORDER BY p.id, r.rating",
         {"shirt|3|poor", "shirt|8|good", "hat|<null>|<null>"}},
        // Unqualified column names, FOR ORDINALITY, EXISTS, FORMAT JSON, a path left out (the name's).
        {"SELECT name, colour, n, sizes, has_reviews FROM products p, JSON_TABLE(p.details, '$' COLUMNS (colour, "
         "n FOR ORDINALITY, sizes VARCHAR2(100) FORMAT JSON PATH '$.sizes', has_reviews VARCHAR2(5) EXISTS PATH "
         "'$.reviews[0]')) ORDER BY p.id",
         {"shirt|white|1|[\"S\",\"M\"]|true", "hat|red|1|<null>|false"}},
        // A row path over an array's elements, and a WHERE on a JSON column.
        {"SELECT id, j.s, j.k FROM products, JSON_TABLE(details, '$.sizes[*]' COLUMNS (k FOR ORDINALITY, s "
         "VARCHAR2(5) PATH '$')) j WHERE j.s <> 'X' ORDER BY 1, 3",
         {"1|S|1", "1|M|2"}},
        {"SELECT COUNT(*) FROM products p, JSON_TABLE(p.note, '$' COLUMNS (x NUMBER PATH '$.a.b[1]')) t "
         "WHERE t.x = 2",
         {"1"}},
        // Scalar functions: a scalar, an object, a path that is there or not.
        {"SELECT id, JSON_VALUE(note, '$.a.b[0]'), JSON_VALUE(note, '$.on'), JSON_VALUE(note, '$.a'), "
         "JSON_QUERY(note, '$.a'), JSON_QUERY(note, '$.a.b[0]') FROM products ORDER BY id",
         {"1|1|true|<null>|{\"b\":[1,2]}|<null>", "2|<null>|<null>|<null>|<null>|<null>",
          "3|<null>|<null>|<null>|<null>|<null>"}},
        {"SELECT id FROM products WHERE JSON_EXISTS(details, '$.sizes') ORDER BY id", {"1"}},
        {"SELECT JSON_VALUE(details, '$.colour') FROM products WHERE id = 2", {"red"}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(rowsOf(c, k.sql), k.rows) << k.sql;
}

TEST_F(JsonFunctions, AViewOverJsonTableListsItsColumnsAndRows)
{
    // The view combines a nested path with an analytic average, so its reviews keep rows of their
    // own beside the average of their product.
    ASSERT_EQ(
        c.run("CREATE OR REPLACE VIEW product_reviews AS SELECT p.name, r.rating, ROUND(AVG(r.rating) OVER "
              "(PARTITION BY name), 2) avg_rating, r.review FROM products p, JSON_TABLE(p.details, '$' "
              "COLUMNS (NESTED PATH '$.reviews[*]' COLUMNS (rating INTEGER PATH '$.rating', review "
              "VARCHAR2(4000) PATH '$.review'))) r"),
        OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(rowsOf(c,
                     "SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'PRODUCT_REVIEWS' ORDER BY "
                     "COLUMN_ID"),
              (std::vector<std::string>{"NAME", "RATING", "AVG_RATING", "REVIEW"}));
    // The shirt's ratings 8 and 3 average 5.5 on both of its rows. The hat's one row has no
    // rating, so its average is NULL.
    EXPECT_EQ(rowsOf(c, "SELECT name, rating, avg_rating, review FROM product_reviews ORDER BY name, rating"),
              (std::vector<std::string>{"hat|<null>|<null>|<null>", "shirt|3|5.5|poor", "shirt|8|5.5|good"}));
    EXPECT_EQ(c.scalar("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'PRODUCT_REVIEWS'"), "VALID");
}

TEST_F(JsonFunctions, AMalformedJsonTableIsRefused)
{
    // A nested path without its own COLUMNS word and a missing comma before the row path both give
    // 907. JSON_OBJECT is answered with 3001, the code for a feature that is not implemented.
    const struct
    {
        const char *sql;
        sb4 code;
    } cases[] = {
        {"SELECT * FROM products p, JSON_TABLE(p.details, '$' COLUMNS (NESTED PATH '$.r' (x NUMBER))) t",
         907},
        {"SELECT * FROM products p, JSON_TABLE(p.details '$' COLUMNS (x NUMBER)) t", 907},
        {"SELECT JSON_OBJECT('a' VALUE 1) FROM DUAL", 3001},
    };
    for (const auto &k : cases) {
        // Reset for each case, so that a number from the case before cannot make this one pass.
        sb4 code = 0;
        EXPECT_NE(c.run(k.sql), OCI_SUCCESS) << k.sql;
        c.error(&code);
        EXPECT_EQ(code, k.code) << k.sql << "\n" << c.error();
    }
}

TEST(JsonFunctionsOn11g, AreRefusedAsTheReleaseRefusesThem)
{
    // Built here rather than by the fixture, which is tied to a 12c session. The server is
    // declared before the client, so the client is destroyed first.
    StandinServerProcess server(korvane::test::TestHomePath() + "/standin-json-11g",
                                {"--user", "scott:tiger", "--banner", korvane::test::kRelease112Banner});
    ASSERT_TRUE(server.start());
    Client c;
    ASSERT_EQ(c.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE T (J VARCHAR2(100))"), OCI_SUCCESS) << c.error();
    // The release fails in two ways: in FROM the parenthesis after JSON_TABLE ends what can be
    // parsed, giving 933, while in an expression the function's name is an unknown identifier,
    // giving 904.
    const struct
    {
        const char *sql;
        std::string error;
    } cases[] = {
        {"SELECT x FROM T, JSON_TABLE(T.J, '$' COLUMNS (x NUMBER PATH '$.x')) j",
         "ORA-00933: SQL command not properly ended"},
        {"SELECT JSON_VALUE(J, '$.x') FROM T", "ORA-00904: \"JSON_VALUE\": invalid identifier"},
        {"SELECT 1 FROM T WHERE JSON_EXISTS(J, '$.x')", "ORA-00904: \"JSON_EXISTS\": invalid identifier"},
    };
    // The whole message is compared, because the name quoted in ORA-00904 shows which word was
    // refused.
    for (const auto &k : cases) {
        EXPECT_NE(c.run(k.sql), OCI_SUCCESS) << k.sql;
        EXPECT_EQ(c.error(), k.error) << k.sql;
    }
}
