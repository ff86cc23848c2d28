// The supplied types and functions library code calls from PL/SQL, on the stand-in server through its
// client library: XMLTYPE with its XPath methods, SYS_GUID and SYS_EXTRACT_UTC; units using them
// compile VALID, and what the server refuses at run time answers its error.

#include "standins/StandinClientSession.h"

using namespace korvane::test;

namespace {

class StandinSuppliedTypes : public StandinClient
{
protected:
    void SetUp() override
    {
        StandinClient::SetUp();
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        for (const char *sql :
             {"CREATE TABLE SAID (N NUMBER, LINE VARCHAR2(400))",
              "CREATE PROCEDURE SAY (T VARCHAR2) IS K NUMBER; BEGIN SELECT COUNT(*) INTO K FROM "
              "SAID; INSERT INTO SAID VALUES (K + 1, T); END;"})
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    }
    // The lines a block said, or the first line of its error.
    std::string outcome(const std::string &block)
    {
        if (c.run(block) != OCI_SUCCESS) {
            const std::string error = c.error();
            return error.substr(0, error.find("\nORA-06512"));
        }
        std::string said;
        for (const std::string &line : c.column("SELECT LINE FROM SAID ORDER BY N"))
            said += (said.empty() ? "" : "|") + line;
        c.run("DELETE FROM SAID");
        return said;
    }
    std::string status(const std::string &name, const std::string &type)
    {
        return c.scalar("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = '" + name +
                        "' AND OBJECT_TYPE = '" + type + "'");
    }
    Client c;
};

struct Case
{
    std::string block;
    const char *answer; // the lines said ("|" between them) or the error's first line
};

const char *const kOrder =
    "'<order id=\"7\"><line sku=\"a1\">2</line><line sku=\"b2\">5</line><note/></order>'";

std::string withOrder(const std::string &body)
{
    return std::string("DECLARE X XMLTYPE := XMLTYPE(") + kOrder + "); BEGIN " + body + " END;";
}

} // namespace

TEST_F(StandinSuppliedTypes, XmlTypeReadsItsDocumentByXpath)
{
    const Case cases[] = {
        {withOrder("SAY(X.EXTRACT('/order/line[2]').GETSTRINGVAL());"), "<line sku=\"b2\">5</line>"},
        {withOrder("SAY(X.EXTRACT('//line/@sku').GETSTRINGVAL());"), "a1b2"},
        {withOrder("SAY(X.EXTRACTVALUE('/order/@id') || X.EXTRACTVALUE('/order/line[1]'));"), "72"},
        {withOrder("SAY(X.EXISTSNODE('/order/note') || X.EXISTSNODE('/order/gift'));"), "10"},
        // Nothing found is a NULL XMLTYPE, not an empty one.
        {withOrder("IF X.EXTRACT('/order/gift') IS NULL THEN SAY('none'); END IF;"), "none"},
        {"DECLARE X XMLTYPE := XMLTYPE.CREATEXML('<n>42</n>'); BEGIN "
         "SAY(X.EXTRACT('/n/text()').GETNUMBERVAL() + 1); END;",
         "43"},
        {"BEGIN SAY(XMLTYPE('<a><b>x</b></a>').EXTRACT('/a/b').GETCLOBVAL()); END;", "<b>x</b>"},
        // A fragment of several elements is an XMLTYPE too, as extract hands it out.
        {withOrder("SAY(XMLTYPE(X.EXTRACT('/order/line').GETSTRINGVAL()).EXTRACTVALUE('/line[2]/@sku'));"),
         "b2"},
        // CONVERT escapes what an XML text may not hold, and reads it back.
        {"DECLARE T VARCHAR2(40) := DBMS_XMLGEN.CONVERT('a<b & \"c''', DBMS_XMLGEN.ENTITY_ENCODE); BEGIN "
         "SAY(T); SAY(DBMS_XMLGEN.CONVERT(T, DBMS_XMLGEN.ENTITY_DECODE)); "
         "SAY(XMLTYPE('<v>' || DBMS_XMLGEN.CONVERT('1<2') || '</v>').EXTRACTVALUE('/v')); END;",
         "a&lt;b &amp; &quot;c&apos;|a<b & \"c'|1<2"},
        {"DECLARE X XMLTYPE; BEGIN X := XMLTYPE('<a>'); END;", "ORA-31011: XML parsing failed"},
        {withOrder("SAY(X.EXTRACTVALUE('/order/line'));"),
         "ORA-19025: EXTRACTVALUE returns value of only one node"},
        {withOrder("SAY(X.EXTRACT('/order/[').GETSTRINGVAL());"), "ORA-31013: Invalid XPATH expression"},
        {"DECLARE X XMLTYPE; BEGIN SAY(X.GETSTRINGVAL()); END;",
         "ORA-30625: method dispatch on NULL SELF argument is disallowed"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

TEST_F(StandinSuppliedTypes, GuidsAndUtcTimesRunInPlsql)
{
    const Case cases[] = {
        {"DECLARE A RAW(16) := SYS_GUID(); B RAW(16) := SYS_GUID(); BEGIN "
         "SAY(LENGTH(RAWTOHEX(A)) || CASE WHEN A = B THEN ' same' ELSE ' apart' END); END;",
         "32 apart"},
        // The session's time zone is UTC.
        {"DECLARE T TIMESTAMP := TO_TIMESTAMP('2026-03-01 10:30:00', 'YYYY-MM-DD HH24:MI:SS'); BEGIN "
         "SAY(TO_CHAR(SYS_EXTRACT_UTC(T), 'YYYY-MM-DD HH24:MI')); END;",
         "2026-03-01 10:30"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

TEST_F(StandinSuppliedTypes, UnitsUsingThemCompileAndRun)
{
    for (
        const char *sql : {
            "CREATE PACKAGE XML_KIT AS\n  FUNCTION SKU (P_XML IN XMLTYPE, P_N IN NUMBER) RETURN VARCHAR2;\n"
            "  FUNCTION TAG RETURN RAW;\nEND;",
            "CREATE PACKAGE BODY XML_KIT AS\n  FUNCTION SKU (P_XML IN XMLTYPE, P_N IN NUMBER) RETURN VARCHAR2 IS\n"
            "  BEGIN\n    RETURN P_XML.EXTRACT('/order/line[' || P_N || ']/@sku').GETSTRINGVAL();\n  END;\n"
            "  FUNCTION TAG RETURN RAW IS\n  BEGIN\n    RETURN SYS_GUID();\n  END;\nEND;",
        })
        EXPECT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    EXPECT_EQ(status("XML_KIT", "PACKAGE"), "VALID");
    EXPECT_EQ(status("XML_KIT", "PACKAGE BODY"), "VALID");
    EXPECT_EQ(outcome(std::string("BEGIN SAY(XML_KIT.SKU(XMLTYPE(") + kOrder +
                      "), 2) || LENGTH(RAWTOHEX(XML_KIT.TAG))); END;"),
              "b232");

    EXPECT_EQ(c.run("CREATE PROCEDURE BAD_XML (P IN XMLTYPE) IS\nBEGIN\n  SAY(P.GETNOTHING());\nEND;"),
              OCI_SUCCESS_WITH_INFO);
    EXPECT_EQ(status("BAD_XML", "PROCEDURE"), "INVALID");
}
