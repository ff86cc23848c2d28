// The supplied packages PL/SQL libraries build on, on the stand-in server through its client library:
// the XML DOM with its parser and XPath members; units using them compile VALID, and what the server
// refuses answers its error.

#include "standins/StandinClientSession.h"

using namespace korvane::test;

namespace {

class StandinLibraryPackages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "scott:tiger:dba"});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        for (const char *sql :
             {"CREATE TABLE SAID (N NUMBER, LINE VARCHAR2(4000))",
              "CREATE PROCEDURE SAY (T VARCHAR2) IS K NUMBER; BEGIN SELECT COUNT(*) INTO K FROM "
              "SAID; INSERT INTO SAID VALUES (K + 1, T); END;"})
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    }
    // The lines a block said, or the first line of its error.
    std::string outcome(const std::string &block) { return SaidOrError(c, block); }
    std::unique_ptr<StandinServerProcess> server;
    Client c;
};

struct SaidCase
{
    std::string block;
    const char *answer; // the lines said ("|" between them) or the error's first line
};

// A block with a document D parsed from `xml` and a node N, a list L and a text V to work with.
std::string withDocument(const std::string &xml, const std::string &body)
{
    return "DECLARE P DBMS_XMLPARSER.PARSER := DBMS_XMLPARSER.NEWPARSER; D DBMS_XMLDOM.DOMDOCUMENT; "
           "N DBMS_XMLDOM.DOMNODE; L DBMS_XMLDOM.DOMNODELIST; V VARCHAR2(4000); C CLOB; BEGIN "
           "DBMS_XMLPARSER.PARSEBUFFER(P, '" +
           xml + "'); D := DBMS_XMLPARSER.GETDOCUMENT(P); DBMS_XMLPARSER.FREEPARSER(P); " + body + " END;";
}

const char *const kOrderLines = "<order id=\"7\"><line sku=\"a1\">2</line><line sku=\"b2\">5</line></order>";

} // namespace

TEST_F(StandinLibraryPackages, XmlDomWalksAndChangesADocument)
{
    const SaidCase cases[] = {
        {withDocument(kOrderLines,
                      "L := DBMS_XMLDOM.GETELEMENTSBYTAGNAME(D, 'line'); SAY(DBMS_XMLDOM.GETLENGTH(L)); "
                      "FOR I IN 0 .. DBMS_XMLDOM.GETLENGTH(L) - 1 LOOP N := DBMS_XMLDOM.ITEM(L, I); "
                      "SAY(DBMS_XMLDOM.GETNODENAME(N) || '=' || "
                      "DBMS_XMLDOM.GETNODEVALUE(DBMS_XMLDOM.GETFIRSTCHILD(N)) || ' ' || "
                      "DBMS_XMLDOM.GETATTRIBUTE(DBMS_XMLDOM.MAKEELEMENT(N), 'sku')); END LOOP; "
                      "DBMS_XMLDOM.FREEDOCUMENT(D);"),
         "2|line=2 a1|line=5 b2"},
        // The whitespace between elements is not kept; an element's value is NULL, its text's is not.
        {withDocument(
             "<r>\n  <a>1</a>\n  <b/>\n</r>",
             "L := DBMS_XMLDOM.GETCHILDNODES(DBMS_XMLDOM.MAKENODE(DBMS_XMLDOM.GETDOCUMENTELEMENT(D))); "
             "SAY(DBMS_XMLDOM.GETLENGTH(L)); N := DBMS_XMLDOM.ITEM(L, 1); "
             "SAY(DBMS_XMLDOM.GETNODENAME(N) || CASE WHEN DBMS_XMLDOM.HASCHILDNODES(N) THEN ' full' "
             "ELSE ' empty' END || NVL(DBMS_XMLDOM.GETNODEVALUE(N), ' novalue')); "
             "SAY(DBMS_XMLDOM.GETNODENAME(DBMS_XMLDOM.GETFIRSTCHILD(DBMS_XMLDOM.ITEM(L, 0))) || ' ' || "
             "DBMS_XMLDOM.GETNODETYPE(DBMS_XMLDOM.ITEM(L, 0)) || ' ' || DBMS_XMLDOM.ELEMENT_NODE); "
             "IF DBMS_XMLDOM.ISNULL(DBMS_XMLDOM.ITEM(L, 2)) THEN SAY('past the end'); END IF;"),
         "2|b empty novalue|#text 1 1|past the end"},
        // XPath from a node: the first node found, a text's value, and NULL when nothing is found.
        {withDocument(kOrderLines,
                      "N := DBMS_XSLPROCESSOR.SELECTSINGLENODE(DBMS_XMLDOM.MAKENODE(D), '/order/line[2]'); "
                      "DBMS_XSLPROCESSOR.VALUEOF(N, '@sku', V); SAY(V); "
                      "DBMS_XSLPROCESSOR.VALUEOF(DBMS_XMLDOM.MAKENODE(D), '/order/line', V); SAY(V); "
                      "DBMS_XSLPROCESSOR.VALUEOF(N, 'gift', V); SAY(NVL(V, 'none')); "
                      "IF DBMS_XMLDOM.ISNULL(DBMS_XSLPROCESSOR.SELECTSINGLENODE(N, 'gift')) THEN "
                      "SAY('no node'); END IF; DBMS_XMLDOM.WRITETOCLOB(N, C); SAY(C);"),
         "b2|2|none|no node|<line sku=\"b2\">5</line>"},
        // A node of one document imported into another and appended where a path finds its place.
        {"DECLARE D DBMS_XMLDOM.DOMDOCUMENT := DBMS_XMLDOM.NEWDOMDOCUMENT(XMLTYPE('<box><in/></box>')); "
         "E DBMS_XMLDOM.DOMDOCUMENT := DBMS_XMLDOM.NEWDOMDOCUMENT(XMLTYPE('<item n=\"1\">t</item>')); "
         "N DBMS_XMLDOM.DOMNODE; C CLOB; BEGIN "
         "N := DBMS_XSLPROCESSOR.SELECTSINGLENODE(DBMS_XMLDOM.MAKENODE(D), '/box/in'); "
         "N := DBMS_XMLDOM.APPENDCHILD(N, DBMS_XMLDOM.IMPORTNODE(D, "
         "DBMS_XMLDOM.MAKENODE(DBMS_XMLDOM.GETDOCUMENTELEMENT(E)), TRUE)); DBMS_XMLDOM.FREEDOCUMENT(E); "
         "SAY(DBMS_XMLDOM.GETNODENAME(DBMS_XMLDOM.GETPARENTNODE(N))); "
         "DBMS_XMLDOM.SETATTRIBUTE(DBMS_XMLDOM.MAKEELEMENT(N), 'n', '2'); "
         "SAY(DBMS_XMLDOM.GETXMLTYPE(D).EXTRACT('/box/in/item').GETSTRINGVAL()); "
         "DBMS_XMLDOM.WRITETOCLOB(D, C); SAY(REPLACE(REPLACE(C, CHR(10)), ' ')); DBMS_XMLDOM.FREEDOCUMENT(D); END;",
         "in|<item n=\"2\">t</item>|<box><in><itemn=\"2\">t</item></in></box>"},
        // A document read with its XML declaration is written with it.
        {withDocument("<?xml version=\"1.0\"?><a>1</a>", "DBMS_XMLDOM.WRITETOBUFFER(D, V); SAY(V);"),
         "<?xml version=\"1.0\"?>\n<a>1</a>\n"},
        {withDocument("<a>", ""), "ORA-31011: XML parsing failed"},
        {withDocument(
             "<a/>",
             "DBMS_XMLDOM.FREEDOCUMENT(D); N := DBMS_XMLDOM.MAKENODE(DBMS_XMLDOM.GETDOCUMENTELEMENT(D));"),
         "ORA-31020: The operation is not allowed, Reason: Invalid pointer operation"},
        {withDocument("<a/>", "N := DBMS_XSLPROCESSOR.SELECTSINGLENODE(DBMS_XMLDOM.MAKENODE(D), '/a/[');"),
         "ORA-31013: Invalid XPATH expression"},
        {withDocument("<a/>",
                      "N := DBMS_XMLDOM.APPENDCHILD(DBMS_XMLDOM.MAKENODE(D), DBMS_XMLDOM.MAKENODE("
                      "DBMS_XMLDOM.GETDOCUMENTELEMENT(DBMS_XMLDOM.NEWDOMDOCUMENT(XMLTYPE('<b/>')))));"),
         "ORA-31020: The operation is not allowed, Reason: the node belongs to another document"},
        {withDocument("<a/>",
                      "N := DBMS_XMLDOM.APPENDCHILD(DBMS_XMLDOM.MAKENODE(DBMS_XMLDOM.GETDOCUMENTELEMENT(D)), "
                      "DBMS_XMLDOM.MAKENODE(D));"),
         "ORA-31020: The operation is not allowed, Reason: a node cannot be its own descendant"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;

    // A unit written against the DOM's types compiles; a member the package lacks leaves it INVALID.
    EXPECT_EQ(c.run("CREATE FUNCTION FIRST_NAME (P_NODE IN DBMS_XMLDOM.DOMNODE) RETURN VARCHAR2 IS\n"
                    "  L_LIST DBMS_XMLDOM.DOMNODELIST := DBMS_XMLDOM.GETCHILDNODES(P_NODE);\nBEGIN\n"
                    "  RETURN DBMS_XMLDOM.GETNODENAME(DBMS_XMLDOM.ITEM(L_LIST, 0));\nEND;"),
              OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(ObjectStatus(c, "FIRST_NAME", "FUNCTION"), "VALID");
    EXPECT_EQ(outcome("BEGIN SAY(FIRST_NAME(DBMS_XMLDOM.MAKENODE(DBMS_XMLDOM.NEWDOMDOCUMENT(XMLTYPE("
                      "'<a><b/></a>'))))); END;"),
              "a");
    EXPECT_EQ(c.run("CREATE PROCEDURE BAD_DOM IS\nBEGIN\n  DBMS_XMLDOM.NORMALIZEALL('x');\nEND;"),
              OCI_SUCCESS_WITH_INFO);
    EXPECT_EQ(rowsOf(c, "SELECT TEXT FROM USER_ERRORS WHERE NAME = 'BAD_DOM' ORDER BY SEQUENCE"),
              (std::vector<std::string>{"PL/SQL: Statement ignored",
                                        "PLS-00302: component 'NORMALIZEALL' must be declared"}));
}
