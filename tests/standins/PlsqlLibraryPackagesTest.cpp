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

TEST_F(StandinLibraryPackages, DesAndMd4AnswerTheirKnownValues)
{
    const SaidCase cases[] = {
        // The published DES test vector, and triple DES with three equal keys, which is single DES.
        {"DECLARE K RAW(24) := HEXTORAW('133457799BBCDFF1'); P RAW(8) := HEXTORAW('0123456789ABCDEF'); BEGIN "
         "SAY(RAWTOHEX(DBMS_CRYPTO.ENCRYPT(P, DBMS_CRYPTO.ENCRYPT_DES + DBMS_CRYPTO.CHAIN_ECB + "
         "DBMS_CRYPTO.PAD_NONE, K))); SAY(RAWTOHEX(DBMS_CRYPTO.ENCRYPT(P, DBMS_CRYPTO.ENCRYPT_3DES + "
         "DBMS_CRYPTO.CHAIN_ECB + DBMS_CRYPTO.PAD_NONE, UTL_RAW.CONCAT(K, K, K)))); END;",
         "85E813540F0AB405|85E813540F0AB405"},
        {"DECLARE K RAW(16) := HEXTORAW('00112233445566778899AABBCCDDEEFF'); E RAW(64); BEGIN "
         "E := DBMS_CRYPTO.ENCRYPT(UTL_RAW.CAST_TO_RAW('hello world'), DBMS_CRYPTO.ENCRYPT_3DES_2KEY + "
         "DBMS_CRYPTO.CHAIN_CBC + DBMS_CRYPTO.PAD_PKCS5, K); SAY(UTL_RAW.LENGTH(E)); "
         "SAY(UTL_RAW.CAST_TO_VARCHAR2(DBMS_CRYPTO.DECRYPT(E, DBMS_CRYPTO.ENCRYPT_3DES_2KEY + "
         "DBMS_CRYPTO.CHAIN_CBC + DBMS_CRYPTO.PAD_PKCS5, K))); SAY(UTL_RAW.LENGTH(DBMS_CRYPTO.ENCRYPT("
         "UTL_RAW.CAST_TO_RAW('abc'), DBMS_CRYPTO.DES_CBC_PKCS5, HEXTORAW('0011223344556677')))); END;",
         "16|hello world|8"},
        {"BEGIN SAY(RAWTOHEX(DBMS_CRYPTO.HASH(UTL_RAW.CAST_TO_RAW('abc'), DBMS_CRYPTO.HASH_MD4))); END;",
         "A448017AAF21D8525FC10AE87AA6729D"},
        {"BEGIN SAY(RAWTOHEX(DBMS_CRYPTO.ENCRYPT(HEXTORAW('00'), DBMS_CRYPTO.ENCRYPT_3DES + "
         "DBMS_CRYPTO.CHAIN_CBC + DBMS_CRYPTO.PAD_PKCS5, HEXTORAW('0011223344556677')))); END;",
         "ORA-28234: key length too short"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

TEST_F(StandinLibraryPackages, DbmsAssertChecksNames)
{
    for (const char *sql :
         {"CREATE TABLE PLANTS (ID NUMBER)", "CREATE FUNCTION PLANTED RETURN NUMBER IS BEGIN RETURN 1; END;"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const SaidCase cases[] = {
        {"BEGIN SAY(DBMS_ASSERT.SIMPLE_SQL_NAME('my_col$1')); SAY(DBMS_ASSERT.SIMPLE_SQL_NAME('\"a b\"')); "
         "SAY(DBMS_ASSERT.QUALIFIED_SQL_NAME('scott.plants')); SAY(DBMS_ASSERT.ENQUOTE_NAME('plants')); "
         "SAY(DBMS_ASSERT.ENQUOTE_NAME('plants', FALSE)); SAY(DBMS_ASSERT.ENQUOTE_LITERAL('x')); END;",
         "my_col$1|\"a b\"|scott.plants|\"PLANTS\"|\"plants\"|'x'"},
        // An object name is checked against the dictionary: the session's own, or with its schema.
        {"BEGIN SAY(DBMS_ASSERT.SQL_OBJECT_NAME('plants')); SAY(DBMS_ASSERT.SQL_OBJECT_NAME('SCOTT.PLANTS')); "
         "SAY(DBMS_ASSERT.SQL_OBJECT_NAME('planted')); SAY(DBMS_ASSERT.SCHEMA_NAME('SCOTT')); END;",
         "plants|SCOTT.PLANTS|planted|SCOTT"},
        {"BEGIN SAY(DBMS_ASSERT.SQL_OBJECT_NAME('no_such_table')); END;", "ORA-44002: invalid object name"},
        {"BEGIN SAY(DBMS_ASSERT.SQL_OBJECT_NAME('plants; drop table plants')); END;",
         "ORA-44002: invalid object name"},
        {"BEGIN SAY(DBMS_ASSERT.SIMPLE_SQL_NAME('1abc')); END;", "ORA-44003: invalid SQL name"},
        {"BEGIN SAY(DBMS_ASSERT.SIMPLE_SQL_NAME('a'' or 1=1')); END;", "ORA-44003: invalid SQL name"},
        {"BEGIN SAY(DBMS_ASSERT.QUALIFIED_SQL_NAME('a..b')); END;", "ORA-44004: invalid qualified SQL name"},
        {"BEGIN SAY(DBMS_ASSERT.SCHEMA_NAME('NOBODY')); END;", "ORA-44001: invalid schema"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

// A LOB's locator: temporary from CREATETEMPORARY until FREETEMPORARY, open between OPEN and CLOSE,
// through the writes that change it in place; a column's LOB is not temporary.
TEST_F(StandinLibraryPackages, LobLocatorsAnswerTemporaryAndOpen)
{
    for (const char *sql :
         {"CREATE TABLE DOCS (ID NUMBER, BODY CLOB)", "INSERT INTO DOCS VALUES (1, 'stored')"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const SaidCase cases[] = {
        {"DECLARE L CLOB; M CLOB; BEGIN DBMS_LOB.CREATETEMPORARY(L, TRUE); SAY(DBMS_LOB.ISTEMPORARY(L)); "
         "DBMS_LOB.APPEND(L, 'abc'); DBMS_LOB.WRITEAPPEND(L, 2, 'de'); M := L; "
         "SAY(DBMS_LOB.ISTEMPORARY(M) || ' ' || DBMS_LOB.GETLENGTH(M)); DBMS_LOB.OPEN(L, DBMS_LOB.LOB_READWRITE); "
         "SAY(DBMS_LOB.ISOPEN(L)); DBMS_LOB.CLOSE(L); SAY(DBMS_LOB.ISOPEN(L)); DBMS_LOB.FREETEMPORARY(L); "
         "SAY(DBMS_LOB.ISTEMPORARY(L)); END;",
         "1|1 5|1|0|0"},
        {"DECLARE L CLOB; BEGIN SELECT BODY INTO L FROM DOCS WHERE ID = 1; SAY(DBMS_LOB.ISTEMPORARY(L)); "
         "DBMS_LOB.OPEN(L, DBMS_LOB.LOB_READONLY); SAY(DBMS_LOB.ISOPEN(L)); DBMS_LOB.CLOSE(L); "
         "SAY(NVL(TO_CHAR(DBMS_LOB.ISTEMPORARY(NULL)), 'null')); END;",
         "0|1|null"},
        {"DECLARE L BLOB; BEGIN DBMS_LOB.CREATETEMPORARY(L, TRUE); DBMS_LOB.OPEN(L, DBMS_LOB.LOB_READWRITE); "
         "DBMS_LOB.OPEN(L, DBMS_LOB.LOB_READWRITE); END;",
         "ORA-22293: LOB already opened"},
        {"DECLARE L BLOB; BEGIN DBMS_LOB.CREATETEMPORARY(L, TRUE); DBMS_LOB.CLOSE(L); END;",
         "ORA-22289: cannot perform CLOSE operation on an unopened file or LOB"},
        {"DECLARE L BLOB; BEGIN DBMS_LOB.OPEN(L, DBMS_LOB.LOB_READONLY); END;",
         "ORA-22275: invalid LOB locator specified"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

TEST_F(StandinLibraryPackages, CharacterSetsConvertAndMap)
{
    const SaidCase cases[] = {
        // UTF-16 as NTLM hashes a password, Latin-1 bytes, and '?' for what a set cannot hold.
        {"BEGIN SAY(RAWTOHEX(UTL_RAW.CAST_TO_RAW(CONVERT('Ab', 'AL16UTF16LE')))); "
         "SAY(RAWTOHEX(UTL_RAW.CAST_TO_RAW(CONVERT('é', 'WE8ISO8859P1')))); SAY(CONVERT('aé€', 'US7ASCII')); "
         "SAY(RAWTOHEX(UTL_RAW.CONVERT(UTL_RAW.CAST_TO_RAW('é'), 'AMERICAN_AMERICA.WE8ISO8859P1', 'AL32UTF8'))); END;",
         "41006200|E9|a??|E9"},
        {"BEGIN SAY(NLS_CHARSET_ID('AL32UTF8') || ' ' || NLS_CHARSET_NAME(NLS_CHARSET_ID('NCHAR_CS')) || ' ' || "
         "NVL(TO_CHAR(NLS_CHARSET_ID('NO_SUCH_SET')), 'null')); "
         "SAY(UTL_I18N.MAP_CHARSET('WE8ISO8859P1') || ' ' || UTL_I18N.MAP_CHARSET('utf-8', "
         "UTL_I18N.GENERIC_CONTEXT, UTL_I18N.IANA_TO_ORACLE) || ' ' || NVL(UTL_I18N.MAP_CHARSET('NONE'), 'null')); END;",
         "873 AL16UTF16 null|ISO-8859-1 UTF8 null"},
        {"BEGIN SAY(CONVERT('a', 'NO_SUCH_SET')); END;", "ORA-01482: unsupported character set"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

// The session's time zone is UTC, so CURRENT_TIMESTAMP is SYSTIMESTAMP's time, in PL/SQL as in SQL.
TEST_F(StandinLibraryPackages, CurrentTimestampIsTheSessionsTime)
{
    EXPECT_EQ(
        outcome("DECLARE T TIMESTAMP := CURRENT_TIMESTAMP; N NUMBER; BEGIN "
                "SAY(LENGTH(TO_CHAR(T, 'YYYY-MM-DD HH24:MI:SS'))); "
                "SELECT COUNT(*) INTO N FROM DUAL WHERE CURRENT_TIMESTAMP <= SYSTIMESTAMP; SAY(N); END;"),
        "19|1");
}

// HTTPURITYPE fetches as UTL_HTTP does: a unit using it compiles, and a fetch on a server that grants
// no network access list fails as the server's does.
TEST_F(StandinLibraryPackages, HttpUriTypeFetchesAsUtlHttpDoes)
{
    const char *const denied =
        "ORA-29273: HTTP request failed\nORA-24247: network access denied by access control list (ACL)";
    const SaidCase cases[] = {
        {"DECLARE C CLOB; BEGIN C := HTTPURITYPE('http://example.com/a').GETCLOB(); END;", denied},
        {"DECLARE U HTTPURITYPE := HTTPURITYPE.CREATEURI('http://example.com/b'); B BLOB; BEGIN "
         "SAY(U.GETURL()); B := U.GETBLOB(); END;",
         denied},
        {"DECLARE U HTTPURITYPE := HTTPURITYPE('http://example.com/c'); BEGIN SAY(U.GETURL()); END;",
         "http://example.com/c"},
        {"DECLARE U HTTPURITYPE; C CLOB; BEGIN C := U.GETCLOB(); END;",
         "ORA-30625: method dispatch on NULL SELF argument is disallowed"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
    EXPECT_EQ(c.run("CREATE FUNCTION FETCHED (P_URL IN VARCHAR2) RETURN CLOB IS\nBEGIN\n"
                    "  RETURN HTTPURITYPE(P_URL).GETCLOB();\nEND;"),
              OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(ObjectStatus(c, "FETCHED", "FUNCTION"), "VALID");
    EXPECT_EQ(c.run("CREATE PROCEDURE BAD_URI (P IN HTTPURITYPE) IS\nBEGIN\n  SAY(P.GETEVERYTHING());\nEND;"),
              OCI_SUCCESS_WITH_INFO);
    EXPECT_EQ(ObjectStatus(c, "BAD_URI", "PROCEDURE"), "INVALID");
}

// DBMS_XMLSTORE writes a ROWSET document's rows into a table: inserted, updated by the key columns
// (only the update columns when set), deleted by them; each call answers the rows it touched.
TEST_F(StandinLibraryPackages, XmlStoreWritesRowsetDocuments)
{
    for (const char *sql : {"CREATE TABLE PETS (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), KIND VARCHAR2(10))",
                            "INSERT INTO PETS VALUES (9, 'Old', 'dog')"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const SaidCase cases[] = {
        {"DECLARE X DBMS_XMLSTORE.CTXTYPE := DBMS_XMLSTORE.NEWCONTEXT('pets'); N NUMBER; BEGIN "
         "N := DBMS_XMLSTORE.INSERTXML(X, '<ROWSET><ROW><ID>1</ID><NAME>Rex &amp; Co</NAME><KIND>dog</KIND></ROW>"
         "<ROW><ID>2</ID><NAME>Tom</NAME></ROW></ROWSET>'); DBMS_XMLSTORE.CLOSECONTEXT(X); SAY(N); END;",
         "2"},
        {"DECLARE X DBMS_XMLSTORE.CTXTYPE := DBMS_XMLSTORE.NEWCONTEXT('PETS'); N NUMBER; BEGIN "
         "DBMS_XMLSTORE.SETKEYCOLUMN(X, 'ID'); DBMS_XMLSTORE.SETUPDATECOLUMN(X, 'KIND'); "
         "N := DBMS_XMLSTORE.UPDATEXML(X, XMLTYPE('<ROWSET><ROW><ID>2</ID><NAME>ignored</NAME><KIND>cat</KIND>"
         "</ROW><ROW><ID>7</ID><KIND>eel</KIND></ROW></ROWSET>')); SAY(N); "
         "DBMS_XMLSTORE.CLEARUPDATECOLUMNLIST(X); "
         "N := DBMS_XMLSTORE.DELETEXML(X, '<ROWSET><ROW><ID>9</ID></ROW></ROWSET>'); SAY(N); "
         "DBMS_XMLSTORE.CLOSECONTEXT(X); END;",
         "1|1"},
        {"DECLARE X DBMS_XMLSTORE.CTXTYPE := DBMS_XMLSTORE.NEWCONTEXT('PETS'); N NUMBER; BEGIN "
         "N := DBMS_XMLSTORE.UPDATEXML(X, '<ROWSET><ROW><ID>1</ID></ROW></ROWSET>'); END;",
         "ORA-19362: Key columns are not specified for the update"},
        {"DECLARE X DBMS_XMLSTORE.CTXTYPE := DBMS_XMLSTORE.NEWCONTEXT('PETS'); N NUMBER; BEGIN "
         "N := DBMS_XMLSTORE.INSERTXML(X, '<ROWSET><ROW><ID>5</ID><COLOUR>red</COLOUR></ROW></ROWSET>'); END;",
         "ORA-00904: \"COLOUR\": invalid identifier"},
        // A name is checked as a SQL name before it goes into a statement.
        {"DECLARE X DBMS_XMLSTORE.CTXTYPE := DBMS_XMLSTORE.NEWCONTEXT('PETS; DROP TABLE PETS'); BEGIN NULL; END;",
         "ORA-44003: invalid SQL name"},
        {"DECLARE X DBMS_XMLSTORE.CTXTYPE := DBMS_XMLSTORE.NEWCONTEXT('NO_SUCH_TABLE'); N NUMBER; BEGIN "
         "N := DBMS_XMLSTORE.INSERTXML(X, '<ROWSET><ROW><ID>5</ID></ROW></ROWSET>'); END;",
         "ORA-00942: table or view does not exist"},
        {"DECLARE N NUMBER; BEGIN N := DBMS_XMLSTORE.INSERTXML(42, '<ROWSET/>'); END;",
         "ORA-19303: Failure to find the context for the given handle"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
    // The unknown column is the statement's, as a client's INSERT naming it is refused.
    EXPECT_NE(c.run("INSERT INTO PETS (ID, COLOUR) VALUES (5, 'red')"), OCI_SUCCESS);
    EXPECT_EQ(c.error().substr(0, c.error().find('\n')), "ORA-00904: \"COLOUR\": invalid identifier");
    EXPECT_EQ(rowsOf(c, "SELECT ID, NAME, KIND FROM PETS ORDER BY ID"),
              (std::vector<std::string>{"1|Rex & Co|dog", "2|Tom|cat"}));
}

// DBMS_SQL's array fetch, as a spreadsheet writer reads a query: DESCRIBE_COLUMNS2, DEFINE_ARRAY, and
// FETCH_ROWS taking a batch that COLUMN_VALUE hands out as a table from the lower bound.
TEST_F(StandinLibraryPackages, DbmsSqlFetchesRowsInBatches)
{
    for (const char *sql :
         {"CREATE TABLE NUMS (N NUMBER, WORD VARCHAR2(10))", "INSERT INTO NUMS VALUES (1, 'one')",
          "INSERT INTO NUMS VALUES (2, 'two')", "INSERT INTO NUMS VALUES (3, 'three')"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const SaidCase cases[] = {
        {"DECLARE C INTEGER := DBMS_SQL.OPEN_CURSOR; K INTEGER; D DBMS_SQL.DESC_TAB2; NT DBMS_SQL.NUMBER_TABLE; "
         "VT DBMS_SQL.VARCHAR2_TABLE; R INTEGER; BEGIN DBMS_SQL.PARSE(C, 'SELECT N, WORD FROM NUMS ORDER BY N', "
         "DBMS_SQL.NATIVE); DBMS_SQL.DESCRIBE_COLUMNS2(C, K, D); SAY(K || ' ' || D(2).COL_NAME || ' ' || "
         "D(1).COL_TYPE); DBMS_SQL.DEFINE_ARRAY(C, 1, NT, 2, 10); DBMS_SQL.DEFINE_ARRAY(C, 2, VT, 2, 10); "
         "R := DBMS_SQL.EXECUTE(C); LOOP R := DBMS_SQL.FETCH_ROWS(C); DBMS_SQL.COLUMN_VALUE(C, 1, NT); "
         "DBMS_SQL.COLUMN_VALUE(C, 2, VT); SAY(R || ':' || NT.FIRST || '-' || NT.LAST || ' ' || "
         "VT(VT.LAST)); NT.DELETE; VT.DELETE; EXIT WHEN R != 2; END LOOP; DBMS_SQL.CLOSE_CURSOR(C); END;",
         "2 WORD 2|2:10-11 two|1:10-10 three"},
        {"DECLARE C INTEGER := DBMS_SQL.OPEN_CURSOR; NT DBMS_SQL.NUMBER_TABLE; BEGIN "
         "DBMS_SQL.PARSE(C, 'SELECT N FROM NUMS', DBMS_SQL.NATIVE); DBMS_SQL.DEFINE_ARRAY(C, 1, NT, 0, 1); END;",
         "ORA-29253: Invalid count argument passed to procedure dbms_sql.define_array"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

// EVALUATE_CALENDAR_STRING walks a calendar from its start date, as a date generator calls it.
TEST_F(StandinLibraryPackages, CalendarStringsGiveTheirNextDates)
{
    // Each next date after the one before, from a Thursday (2026-01-01); 2026-01-02 is a Friday.
    const auto dates = [](const std::string &calendar, int count) {
        return "DECLARE S DATE := TO_DATE('2026-01-01 08:30:00', 'YYYY-MM-DD HH24:MI:SS'); A DATE := S - 1; "
               "N DATE; BEGIN FOR I IN 1 .. " +
               std::to_string(count) + " LOOP DBMS_SCHEDULER.EVALUATE_CALENDAR_STRING('" + calendar +
               "', S, A, N); SAY(TO_CHAR(N, 'YYYY-MM-DD HH24:MI')); A := N; END LOOP; END;";
    };
    const SaidCase cases[] = {
        {dates("FREQ=DAILY; INTERVAL=2", 3), "2026-01-01 08:30|2026-01-03 08:30|2026-01-05 08:30"},
        {dates("FREQ=WEEKLY; BYDAY=MON,FRI; BYHOUR=9; BYMINUTE=0; BYSECOND=0", 3),
         "2026-01-02 09:00|2026-01-05 09:00|2026-01-09 09:00"},
        {dates("FREQ=MONTHLY; BYMONTHDAY=-1; BYHOUR=18,6", 3),
         "2026-01-31 06:30|2026-01-31 18:30|2026-02-28 06:30"},
        {dates("freq=yearly; bymonth=mar; bymonthday=15", 2), "2026-03-15 08:30|2027-03-15 08:30"},
        {dates("FREQ=MONTHLY", 2), "2026-01-01 08:30|2026-02-01 08:30"},
        {dates("FREQ=DAILY; BYMONTH=FEB; BYMONTHDAY=30", 1),
         "ORA-27419: unable to determine valid execution date from repeat interval"},
        {dates("FREQ=DAILY; BYHOUR=25", 1),
         "ORA-27412: repeat interval or calendar contains invalid identifier: 25"},
        {dates("FREQ=FORTNIGHTLY", 1),
         "ORA-27412: repeat interval or calendar contains invalid identifier: FORTNIGHTLY"},
        // What the stand-in does not evaluate it refuses rather than answer a date of its own.
        {dates("FREQ=HOURLY", 1), "ORA-03001: unimplemented feature"},
        {dates("FREQ=MONTHLY; BYDAY=-1FRI", 1), "ORA-03001: unimplemented feature"},
    };
    for (const SaidCase &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}
