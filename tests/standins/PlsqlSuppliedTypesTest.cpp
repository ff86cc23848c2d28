// The supplied types and functions library code calls from PL/SQL, on the stand-in server through its
// client library: XMLTYPE with its XPath methods, SYS_GUID and SYS_EXTRACT_UTC; units using them
// compile VALID, and what the server refuses at run time answers its error.

#include "standins/StandinClientSession.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>

using namespace korvane::test;

namespace {

class StandinSuppliedTypes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A DBA, who may make the directory objects UTL_FILE writes in.
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "scott:tiger:dba"});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        for (const char *sql :
             {"CREATE TABLE SAID (N NUMBER, LINE VARCHAR2(400))",
              "CREATE PROCEDURE SAY (T VARCHAR2) IS K NUMBER; BEGIN SELECT COUNT(*) INTO K FROM "
              "SAID; INSERT INTO SAID VALUES (K + 1, T); END;"})
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    }
    // The lines a block said, or the first line of its error.
    std::string outcome(const std::string &block) { return SaidOrError(c, block); }
    std::string status(const std::string &name, const std::string &type)
    {
        return ObjectStatus(c, name, type);
    }
    std::unique_ptr<StandinServerProcess> server;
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
        {"BEGIN SAY(XMLTYPE('<?xml version=\"1.0\"?>\n<a>1</a>').EXTRACTVALUE('/a')); END;", "1"},
        // TRANSFORM applies an XSLT stylesheet.
        {withOrder(
             "SAY(X.TRANSFORM(XMLTYPE('<xsl:stylesheet version=\"1.0\" "
             "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output omit-xml-declaration=\"yes\"/>"
             "<xsl:template match=\"/order\"><skus><xsl:for-each select=\"line\"><s><xsl:value-of "
             "select=\"@sku\"/></s></xsl:for-each></skus></xsl:template></xsl:stylesheet>')).GETSTRINGVAL());"),
         "<skus><s>a1</s><s>b2</s></skus>"},
        {withOrder("IF X.TRANSFORM(NULL) IS NULL THEN SAY('none'); END IF;"), "none"},
        {withOrder("SAY(X.TRANSFORM(XMLTYPE('<nostylesheet/>')).GETSTRINGVAL());"),
         "ORA-31020: The operation is not allowed, Reason: Invalid XSL stylesheet"},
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

TEST_F(StandinSuppliedTypes, NetworkPackagesAnswerAsAServerWithoutAnAccessList)
{
    const Case cases[] = {
        {"DECLARE R UTL_HTTP.REQ; BEGIN R := UTL_HTTP.BEGIN_REQUEST('http://example.com/'); END;",
         "ORA-29273: HTTP request failed\nORA-24247: network access denied by access control list (ACL)"},
        {"DECLARE C UTL_TCP.CONNECTION; BEGIN C := UTL_TCP.OPEN_CONNECTION('example.com', 21); END;",
         "ORA-24247: network access denied by access control list (ACL)"},
        // The failure is the package's own exception, as handlers name it.
        {"DECLARE R UTL_HTTP.REQ; BEGIN R := UTL_HTTP.BEGIN_REQUEST('http://example.com/'); "
         "EXCEPTION WHEN UTL_HTTP.REQUEST_FAILED THEN SAY(SQLCODE); END;",
         "-29273"},
        // No request is ever open, so a member given one refuses it.
        {"DECLARE R UTL_HTTP.REQ; P UTL_HTTP.RESP; BEGIN P := UTL_HTTP.GET_RESPONSE(R); END;",
         "ORA-29261: bad argument"},
        {"DECLARE C UTL_TCP.CONNECTION; N PLS_INTEGER; BEGIN N := UTL_TCP.WRITE_LINE(C, 'USER x'); END;",
         "ORA-29261: bad argument"},
        // The session's settings are taken.
        {"BEGIN UTL_HTTP.SET_WALLET('file:/w', 'p'); UTL_HTTP.SET_TRANSFER_TIMEOUT(60); "
         "UTL_HTTP.SET_PERSISTENT_CONN_SUPPORT(TRUE); UTL_HTTP.SET_DETAILED_EXCP_SUPPORT(TRUE); "
         "SAY(UTL_HTTP.GET_PERSISTENT_CONN_COUNT || ' ' || UTL_HTTP.HTTP_OK || ' ' || UTL_HTTP.HTTP_VERSION_1_1 || ' ' "
         "|| LENGTH(UTL_TCP.CRLF)); END;",
         "0 200 HTTP/1.1 2"},
        {"BEGIN SAY(UTL_URL.ESCAPE('a b/c?d=%')); SAY(UTL_URL.ESCAPE('a b/c?d=%', TRUE)); END;",
         "a%20b/c?d=%25|a%20b%2Fc%3Fd%3D%25"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;

    EXPECT_EQ(c.run("CREATE PACKAGE WEB_KIT AS\n  FUNCTION FETCHED (P_URL IN VARCHAR2) RETURN CLOB;\n"
                    "  FUNCTION DIALLED (P_HOST IN VARCHAR2) RETURN UTL_TCP.CONNECTION;\nEND;"),
              OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(
        c.run("CREATE PACKAGE BODY WEB_KIT AS\n  FUNCTION FETCHED (P_URL IN VARCHAR2) RETURN CLOB IS\n"
              "    L_REQ UTL_HTTP.REQ;\n    L_RESP UTL_HTTP.RESP;\n    L_TEXT VARCHAR2(32767);\n"
              "    L_CLOB CLOB;\n  BEGIN\n    L_REQ := UTL_HTTP.BEGIN_REQUEST(P_URL);\n"
              "    L_RESP := UTL_HTTP.GET_RESPONSE(L_REQ);\n    BEGIN\n      LOOP\n"
              "        UTL_HTTP.READ_TEXT(L_RESP, L_TEXT, 32767);\n        L_CLOB := L_CLOB || L_TEXT;\n"
              "      END LOOP;\n    EXCEPTION\n      WHEN UTL_HTTP.END_OF_BODY THEN\n"
              "        UTL_HTTP.END_RESPONSE(L_RESP);\n    END;\n    RETURN L_CLOB;\n  END;\n"
              "  FUNCTION DIALLED (P_HOST IN VARCHAR2) RETURN UTL_TCP.CONNECTION IS\n  BEGIN\n"
              "    RETURN UTL_TCP.OPEN_CONNECTION(P_HOST, 21);\n  END;\nEND;"),
        OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(status("WEB_KIT", "PACKAGE"), "VALID");
    EXPECT_EQ(status("WEB_KIT", "PACKAGE BODY"), "VALID");
    EXPECT_EQ(
        outcome("DECLARE C CLOB; BEGIN C := WEB_KIT.FETCHED('http://example.com/'); END;"),
        "ORA-29273: HTTP request failed\nORA-24247: network access denied by access control list (ACL)");

    EXPECT_EQ(c.run("CREATE PROCEDURE BAD_WEB IS\nBEGIN\n  UTL_HTTP.SEND_EVERYTHING('x');\nEND;"),
              OCI_SUCCESS_WITH_INFO);
    EXPECT_EQ(status("BAD_WEB", "PROCEDURE"), "INVALID");
    EXPECT_EQ(rowsOf(c, "SELECT TEXT FROM USER_ERRORS WHERE NAME = 'BAD_WEB' ORDER BY SEQUENCE"),
              (std::vector<std::string>{"PL/SQL: Statement ignored",
                                        "PLS-00302: component 'SEND_EVERYTHING' must be declared"}));
}

TEST_F(StandinSuppliedTypes, LobPiecesAndBlobsRead)
{
    const Case cases[] = {
        {"DECLARE C CLOB := 'abcdef'; N INTEGER := 4; B VARCHAR2(10); BEGIN DBMS_LOB.READ(C, N, 3, B); "
         "SAY(N || B); N := 9; DBMS_LOB.READ(C, N, 5, B); SAY(N || B); END;",
         "4cdef|2ef"},
        {"DECLARE C CLOB := 'abc'; N INTEGER := 2; B VARCHAR2(10); BEGIN DBMS_LOB.READ(C, N, 4, B); END;",
         "ORA-01403: no data found"},
        {"DECLARE B BLOB := TO_BLOB(HEXTORAW('4142')); BEGIN SAY(RAWTOHEX(B)); END;", "4142"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

namespace {

// A directory of the test's own for a directory object, removed with its files afterwards.
class FilesFolder
{
public:
    FilesFolder()
    {
        char name[] = "/tmp/korvane-files-XXXXXX";
        m_path = mkdtemp(name) ? name : "";
    }
    ~FilesFolder()
    {
        if (!m_path.empty())
            std::filesystem::remove_all(m_path);
    }
    const std::string &path() const { return m_path; }
    std::string read(const std::string &name) const
    {
        std::ifstream in(m_path + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
};

} // namespace

TEST_F(StandinSuppliedTypes, UtlFileWritesAndReadsInADirectoryObject)
{
    FilesFolder folder;
    ASSERT_FALSE(folder.path().empty());
    ASSERT_EQ(c.run("CREATE DIRECTORY OUT_DIR AS '" + folder.path() + "'"), OCI_SUCCESS) << c.error();
    const Case cases[] = {
        {"DECLARE F UTL_FILE.FILE_TYPE; BEGIN F := UTL_FILE.FOPEN('OUT_DIR', 'a.txt', 'w'); "
         "UTL_FILE.PUT_LINE(F, 'one'); UTL_FILE.PUT(F, 'tw'); UTL_FILE.PUT(F, 'o'); UTL_FILE.NEW_LINE(F); "
         "UTL_FILE.FCLOSE(F); IF NOT UTL_FILE.IS_OPEN(F) THEN SAY('closed'); END IF; END;",
         "closed"},
        {"DECLARE F UTL_FILE.FILE_TYPE; L VARCHAR2(100); BEGIN F := UTL_FILE.FOPEN('OUT_DIR', 'a.txt', 'r'); "
         "LOOP BEGIN UTL_FILE.GET_LINE(F, L); SAY(L); EXCEPTION WHEN NO_DATA_FOUND THEN EXIT; END; END LOOP; "
         "UTL_FILE.FCLOSE(F); END;",
         "one|two"},
        {"DECLARE E BOOLEAN; N NUMBER; B NUMBER; BEGIN UTL_FILE.FGETATTR('OUT_DIR', 'a.txt', E, N, B); "
         "IF E THEN SAY(N); END IF; UTL_FILE.FGETATTR('OUT_DIR', 'none.txt', E, N, B); "
         "IF NOT E THEN SAY('absent'); END IF; END;",
         "8|absent"},
        {"DECLARE F UTL_FILE.FILE_TYPE; BEGIN F := UTL_FILE.FOPEN('NO_DIR', 'a.txt', 'w'); END;",
         "ORA-29280: invalid directory object"},
        // A file name is a name in the directory, never a path out of it.
        {"DECLARE F UTL_FILE.FILE_TYPE; BEGIN F := UTL_FILE.FOPEN('OUT_DIR', '../escaped.txt', 'w'); END;",
         "ORA-29288: invalid file name"},
        {"DECLARE F UTL_FILE.FILE_TYPE; BEGIN F := UTL_FILE.FOPEN('OUT_DIR', 'a.txt', 'x'); END;",
         "ORA-29281: invalid mode"},
        {"DECLARE F UTL_FILE.FILE_TYPE; BEGIN F := UTL_FILE.FOPEN('OUT_DIR', 'a.txt', 'r'); "
         "UTL_FILE.PUT_LINE(F, 'more'); END;",
         "ORA-29283: invalid file operation"},
        {"DECLARE F UTL_FILE.FILE_TYPE; L VARCHAR2(10); BEGIN UTL_FILE.GET_LINE(F, L); END;",
         "ORA-29282: invalid file ID"},
        {"DECLARE F UTL_FILE.FILE_TYPE; BEGIN F := UTL_FILE.FOPEN('NO_DIR', 'a.txt', 'w'); "
         "EXCEPTION WHEN UTL_FILE.INVALID_PATH THEN SAY('caught ' || SQLCODE); END;",
         "caught -29280"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
    EXPECT_EQ(folder.read("a.txt"), "one\ntwo\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.path()).parent_path() / "escaped.txt"));

    EXPECT_EQ(
        c.run("CREATE PACKAGE FILE_KIT AS\n  PROCEDURE SAVE (P_FILE IN OUT UTL_FILE.FILE_TYPE, P_TEXT IN "
              "VARCHAR2);\nEND;"),
        OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(status("FILE_KIT", "PACKAGE"), "VALID");
}

TEST_F(StandinSuppliedTypes, BfilesReadAFileOfADirectoryObject)
{
    FilesFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::ofstream(folder.path() + "/in.txt", std::ios::binary) << "hello world";
    ASSERT_EQ(c.run("CREATE DIRECTORY IN_DIR AS '" + folder.path() + "'"), OCI_SUCCESS) << c.error();
    const Case cases[] = {
        {"DECLARE F BFILE := BFILENAME('IN_DIR', 'in.txt'); BEGIN "
         "SAY(DBMS_LOB.FILEEXISTS(F) || ' ' || DBMS_LOB.GETLENGTH(F) || ' ' || "
         "DBMS_LOB.FILEEXISTS(BFILENAME('IN_DIR', 'none.txt'))); END;",
         "1 11 0"},
        {"DECLARE F BFILE := BFILENAME('IN_DIR', 'in.txt'); B BLOB; BEGIN "
         "DBMS_LOB.FILEOPEN(F, DBMS_LOB.FILE_READONLY); DBMS_LOB.LOADFROMFILE(B, F, DBMS_LOB.GETLENGTH(F)); "
         "SAY(DBMS_LOB.FILEISOPEN(F)); SAY(UTL_RAW.CAST_TO_VARCHAR2(B)); DBMS_LOB.FILECLOSE(F); "
         "SAY(DBMS_LOB.FILEISOPEN(F)); END;",
         "1|hello world|0"},
        // OPEN, ISOPEN and CLOSE given a BFILE are its file's; LOBMAXSIZE loads the whole file.
        {"DECLARE F BFILE := BFILENAME('IN_DIR', 'in.txt'); B BLOB; BEGIN "
         "DBMS_LOB.OPEN(F, DBMS_LOB.FILE_READONLY); SAY(DBMS_LOB.ISOPEN(F)); DBMS_LOB.CREATETEMPORARY(B, TRUE); "
         "DBMS_LOB.LOADFROMFILE(B, F, DBMS_LOB.LOBMAXSIZE); DBMS_LOB.CLOSE(F); "
         "SAY(DBMS_LOB.ISOPEN(F) || ' ' || DBMS_LOB.ISTEMPORARY(B) || ' ' || UTL_RAW.CAST_TO_VARCHAR2(B)); END;",
         "1|0 1 hello world"},
        {"DECLARE F BFILE := BFILENAME('IN_DIR', 'in.txt'); N INTEGER := 5; R RAW(10); BEGIN "
         "DBMS_LOB.FILEOPEN(F); DBMS_LOB.READ(F, N, 7, R); SAY(N || UTL_RAW.CAST_TO_VARCHAR2(R)); "
         "DBMS_LOB.FILECLOSE(F); END;",
         "5world"},
        {"DECLARE F BFILE := BFILENAME('IN_DIR', 'in.txt'); B BLOB; BEGIN DBMS_LOB.LOADFROMFILE(B, F, 3); END;",
         "ORA-22289: cannot perform LOADFROMFILE operation on an unopened file or LOB"},
        {"DECLARE F BFILE := BFILENAME('IN_DIR', 'none.txt'); BEGIN DBMS_LOB.FILEOPEN(F); END;",
         "ORA-22288: file or LOB operation FILEOPEN failed\nNo such file or directory"},
        {"DECLARE F BFILE := BFILENAME('NO_DIR', 'in.txt'); BEGIN DBMS_LOB.FILEOPEN(F); END;",
         "ORA-22285: non-existent directory or file for FILEOPEN operation"},
        {"DECLARE F BFILE := BFILENAME('IN_DIR', 'in.txt'); BEGIN DBMS_LOB.FILECLOSE(F); END;",
         "ORA-22289: cannot perform FILECLOSE operation on an unopened file or LOB"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

TEST_F(StandinSuppliedTypes, CompressedBytesComeBackAsTheyWere)
{
    const Case cases[] = {
        // The gzip format: its magic bytes first, and the text back whole.
        {"DECLARE Z RAW(2000) := UTL_COMPRESS.LZ_COMPRESS(UTL_RAW.CAST_TO_RAW(RPAD('ab', 300, 'ab'))); BEGIN "
         "SAY(RAWTOHEX(UTL_RAW.SUBSTR(Z, 1, 2))); "
         "SAY(LENGTH(UTL_RAW.CAST_TO_VARCHAR2(UTL_COMPRESS.LZ_UNCOMPRESS(Z)))); "
         "SAY(SUBSTR(UTL_RAW.CAST_TO_VARCHAR2(UTL_COMPRESS.LZ_UNCOMPRESS(UTL_COMPRESS.LZ_COMPRESS("
         "UTL_RAW.CAST_TO_RAW('xyz'), 9))), 1, 3)); END;",
         "1F8B|300|xyz"},
        {"BEGIN SAY(UTL_COMPRESS.LZ_UNCOMPRESS(HEXTORAW('00112233'))); END;",
         "ORA-29294: A data error occurred during compression or uncompression."},
        {"BEGIN SAY(UTL_COMPRESS.LZ_COMPRESS(HEXTORAW('00'), 10)); END;", "ORA-29261: bad argument"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

TEST_F(StandinSuppliedTypes, XmlGenWritesAQueryAsRows)
{
    for (const char *sql :
         {"CREATE TABLE PET (ID NUMBER, NAME VARCHAR2(20), NOTE VARCHAR2(20))",
          "INSERT INTO PET VALUES (1, 'Rex & Co', NULL)", "INSERT INTO PET VALUES (2, 'Tom', 'cat')",
          "INSERT INTO PET VALUES (3, 'Kit', 'cat')"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const Case cases[] = {
        {"DECLARE X DBMS_XMLGEN.CTXHANDLE; C CLOB; BEGIN "
         "X := DBMS_XMLGEN.NEWCONTEXT('SELECT ID, NAME, NOTE FROM PET WHERE ID < :TOP ORDER BY ID'); "
         "DBMS_XMLGEN.SETBINDVALUE(X, 'TOP', 3); C := DBMS_XMLGEN.GETXML(X); SAY(C); "
         "SAY(DBMS_XMLGEN.GETNUMROWSPROCESSED(X)); DBMS_XMLGEN.CLOSECONTEXT(X); END;",
         "<?xml version=\"1.0\"?>\n<ROWSET>\n <ROW>\n  <ID>1</ID>\n  <NAME>Rex &amp; Co</NAME>\n </ROW>\n"
         " <ROW>\n  <ID>2</ID>\n  <NAME>Tom</NAME>\n  <NOTE>cat</NOTE>\n </ROW>\n</ROWSET>\n|2"},
        // From a cursor variable, with empty tags for NULLs, rows skipped and a maximum.
        {"DECLARE R SYS_REFCURSOR; X DBMS_XMLGEN.CTXHANDLE; D XMLTYPE; BEGIN "
         "OPEN R FOR SELECT NAME, NOTE FROM PET ORDER BY ID; X := DBMS_XMLGEN.NEWCONTEXT(R); "
         "DBMS_XMLGEN.SETNULLHANDLING(X, DBMS_XMLGEN.EMPTY_TAG); DBMS_XMLGEN.SETSKIPROWS(X, 0); "
         "DBMS_XMLGEN.SETMAXROWS(X, 1); D := DBMS_XMLGEN.GETXMLTYPE(X, DBMS_XMLGEN.NONE); "
         "SAY(D.EXTRACT('/ROWSET/ROW/NOTE').GETSTRINGVAL() || D.EXTRACTVALUE('/ROWSET/ROW/NAME')); "
         "DBMS_XMLGEN.CLOSECONTEXT(X); END;",
         "<NOTE/>Rex & Co"},
        {"DECLARE X DBMS_XMLGEN.CTXHANDLE; BEGIN X := DBMS_XMLGEN.NEWCONTEXT('SELECT * FROM PET WHERE ID > 9'); "
         "IF DBMS_XMLGEN.GETXML(X) IS NULL THEN SAY('none ' || DBMS_XMLGEN.GETNUMROWSPROCESSED(X)); END IF; END;",
         "none 0"},
        {"DECLARE X DBMS_XMLGEN.CTXHANDLE; C CLOB; BEGIN "
         "X := DBMS_XMLGEN.NEWCONTEXT('SELECT * FROM PET WHERE ID = :ID'); C := DBMS_XMLGEN.GETXML(X); END;",
         "ORA-01008: not all variables bound"},
        {"DECLARE X DBMS_XMLGEN.CTXHANDLE; C CLOB; BEGIN X := DBMS_XMLGEN.NEWCONTEXT('SELECT * FROM NO_TABLE'); "
         "C := DBMS_XMLGEN.GETXML(X); END;",
         "ORA-00942: table or view does not exist"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

// DBMS_SQL as real code drives it: a query parsed with its binds set by name, described, run and
// fetched row by row, its columns read by position; DML counts its rows; DDL runs as it is parsed.
TEST_F(StandinSuppliedTypes, DbmsSqlCursorsRunQueriesAndChanges)
{
    for (const char *sql :
         {"CREATE TABLE PETS (ID NUMBER, NAME VARCHAR2(10))", "INSERT INTO PETS VALUES (1, 'cat')",
          "INSERT INTO PETS VALUES (2, 'dog')", "INSERT INTO PETS VALUES (3, 'eel')"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const Case cases[] = {
        {"DECLARE C INTEGER := DBMS_SQL.OPEN_CURSOR; N INTEGER; D DBMS_SQL.DESC_TAB; K INTEGER; ID NUMBER; "
         "NAME VARCHAR2(10); BEGIN DBMS_SQL.PARSE(C, 'SELECT ID, NAME FROM PETS WHERE ID >= :low ORDER BY ID', "
         "DBMS_SQL.NATIVE); DBMS_SQL.BIND_VARIABLE(C, ':LOW', 2); DBMS_SQL.DESCRIBE_COLUMNS(C, K, D); "
         "SAY(K || ' ' || D(1).COL_NAME || ' ' || D(1).COL_TYPE || ' ' || D(2).COL_NAME || ' ' || D(2).COL_TYPE); "
         "DBMS_SQL.DEFINE_COLUMN(C, 1, ID); DBMS_SQL.DEFINE_COLUMN(C, 2, NAME, 10); N := DBMS_SQL.EXECUTE(C); "
         "WHILE DBMS_SQL.FETCH_ROWS(C) > 0 LOOP DBMS_SQL.COLUMN_VALUE(C, 1, ID); DBMS_SQL.COLUMN_VALUE(C, 2, NAME); "
         "SAY(ID || '=' || NAME); END LOOP; SAY('fetched ' || DBMS_SQL.LAST_ROW_COUNT); DBMS_SQL.CLOSE_CURSOR(C); "
         "SAY(CASE WHEN DBMS_SQL.IS_OPEN(C) THEN 'open' ELSE 'closed' END); END;",
         "2 ID 2 NAME 1|2=dog|3=eel|fetched 2|closed"},
        {"DECLARE C INTEGER := DBMS_SQL.OPEN_CURSOR; N INTEGER; BEGIN DBMS_SQL.PARSE(C, 'UPDATE PETS SET NAME = "
         "UPPER(NAME) WHERE ID < :top', DBMS_SQL.NATIVE); DBMS_SQL.BIND_VARIABLE(C, 'top', 3); N := "
         "DBMS_SQL.EXECUTE(C); DBMS_SQL.CLOSE_CURSOR(C); SAY(N); END;",
         "2"},
        {"DECLARE C INTEGER := DBMS_SQL.OPEN_CURSOR; BEGIN DBMS_SQL.PARSE(C, 'CREATE TABLE MADE_BY_PARSE (X NUMBER)', "
         "DBMS_SQL.NATIVE); DBMS_SQL.CLOSE_CURSOR(C); EXECUTE IMMEDIATE 'SELECT COUNT(*) FROM MADE_BY_PARSE' INTO C; SAY(C); END;",
         "0"},
        {"DECLARE C INTEGER := DBMS_SQL.OPEN_CURSOR; N INTEGER; BEGIN DBMS_SQL.PARSE(C, 'SELECT ID FROM PETS WHERE ID "
         "= :id', DBMS_SQL.NATIVE); N := DBMS_SQL.EXECUTE(C); END;",
         "ORA-01008: not all variables bound"},
        {"DECLARE C INTEGER := DBMS_SQL.OPEN_CURSOR; N NUMBER; BEGIN DBMS_SQL.PARSE(C, 'SELECT ID FROM PETS', "
         "DBMS_SQL.NATIVE); N := DBMS_SQL.EXECUTE(C); DBMS_SQL.COLUMN_VALUE(C, 1, N); END;",
         "ORA-01002: fetch out of sequence"},
        {"DECLARE C INTEGER := 999; BEGIN DBMS_SQL.PARSE(C, 'SELECT 1 FROM DUAL', DBMS_SQL.NATIVE); END;",
         "ORA-01001: invalid cursor"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
    EXPECT_EQ(rowsOf(c, "SELECT NAME FROM PETS ORDER BY ID"),
              (std::vector<std::string>{"CAT", "DOG", "eel"}));
}
