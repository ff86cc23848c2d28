/*
 * Checks how text is escaped for SQL statements and converted between Unicode and the byte
 * encodings a server uses. A connection's server type picks its escape object: type 3 gets one
 * that doubles single quotes, type 1 gets none. Escaping can work on the text itself or on its
 * encoded bytes, and both ways must agree. A copied context shares the escape object with its
 * connection and may outlive that connection. The later tests cover conversion and its fallbacks,
 * the choice of a MySQL charset name, and collation lists read from a scripted server.
 */
#include "access/SQLConnectionBase.h"
#include "access/SQLContext.h"
#include "access/SQLEncoding.h"
#include "access/SQLEscapeMethods.h"
#include "platform/StringEncoding.h"
#include "support/access/ScriptedSocket.h"

#include <QMenu>

#include <cstdlib>
#include <gtest/gtest.h>

TEST(Escaping, OracleDoublesSingleQuotes)
{
    SQLConnectionBase oracle;
    // The server type decides which escape object the connection has, so it has to be set before
    // any text is escaped.
    oracle.setServerType(3);
    oracle.setEncoding(4);
    struct Case
    {
        const char *text;
        const char *escaped;
    };
    // Every quote is doubled regardless of its neighbours, so three in a row become six. The ë and
    // é rows show that the bytes of multi-byte characters pass through unchanged.
    const Case cases[] = {
        {"O'Brien", "O''Brien"},       {"'''", "''''''"}, {"", ""}, {"no quotes", "no quotes"},
        {"Zoë's café", "Zoë''s café"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(oracle.EscStr(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped)) << c.text;
    // Long texts do not fit the scratch buffer and use a buffer of their own.
    const QString longText = QString(600, QChar('\''));
    // 600 quotes grow to 1200 bytes, well over the 512 bytes of the scratch buffer.
    EXPECT_EQ(oracle.EscStr(longText), QString(1200, QChar('\'')));
}

// Escapes as Oracle does, but through the bytes in the encoding: the way every text took before the
// text path, which must answer the same.
class BytesOnlyOracleEscape : public OracleEscapeMethods
{
public:
    // Only this answer differs from the base class. The doubling itself is inherited, so a
    // mismatch between the two objects points at the path taken and not at the escaping rule.
    bool doublesSingleQuotesOnly() const override { return false; }
};

TEST(Escaping, OracleTextPathAnswersAsTheBytePath)
{
    OracleEscapeMethods oracle;
    BytesOnlyOracleEscape bytes;
    // The odd texts are a lone high surrogate, which has no valid UTF-8 form, the noncharacter
    // U+FFFF, and a leading NUL, which would cut the text short if its end were found by a
    // terminator instead of a length.
    const QString texts[] = {
        QString::fromUtf8("O'Brien"),   QString::fromUtf8("no quotes"),
        QString::fromUtf8("''"),        QString::fromUtf8("Zoë's 東京 – ok"),
        QString::fromUtf8("emoji 😀 '"), QString(QChar(0xD800)) + "'",
        QString(QChar(0xFFFF)) + "x",   QString(QChar(0)) + "'nul",
        QString(1000, QChar('\'')),     QString::fromUtf8("ÿ'"),
    };
    // Latin 1 and ASCII cannot hold some of these characters, and the byte path replaces them
    // while encoding. The text path has to produce the same replacements although it does no
    // escaping on bytes.
    for (const uint64_t encoding : {kStringEncodingUTF8, kStringEncodingISOLatin1, kStringEncodingASCII})
        for (const QString &text : texts)
            EXPECT_EQ(EscStrUsingEscCStr(text, &oracle, encoding), EscStrUsingEscCStr(text, &bytes, encoding))
                << encoding << " " << text.toStdString();
}

TEST(Escaping, OtherServersHaveNoEscapeObject)
{
    SQLConnectionBase mysql;
    mysql.setServerType(1);
    EXPECT_EQ(mysql.sqlEscapeMethods(), nullptr);
    // Without an escape object the answer is an empty string, not the text as it was passed in.
    EXPECT_EQ(mysql.EscStr("O'Brien"), "");
}

TEST(Escaping, ScratchBufferIsUsedOnceItExists)
{
    OracleEscapeMethods methods;
    // The bound for zero input bytes is 1, so a buffer sized by it is not zero bytes long.
    EXPECT_EQ(methods.maxOutputLengthOfInputLengthOfEscXStr(0), 1u);
    uint64_t length = 0;
    char *toFree = nullptr;
    // The first call makes the scratch buffer but still escapes into a buffer of its own.
    const char *out = methods.EscCStrLengthNewLengthNewBuffer("a'b", 3, &length, &toFree);
    // A non-null pointer here hands the buffer to the caller, who must release it with free, and
    // only after the result has been read.
    ASSERT_NE(toFree, nullptr);
    EXPECT_EQ(std::string(out, length), "a''b");
    std::free(toFree);
    EXPECT_EQ(methods.scratchCapacity(), 512u);
    out = methods.EscCStrLengthNewLengthNewBuffer("x'", 2, &length, &toFree);
    // The variable still held the freed pointer from the first call, so this also proves that the
    // method resets it when there is nothing to free.
    EXPECT_EQ(toFree, nullptr);
    EXPECT_EQ(std::string(out, length), "x''");
    // This drops the scratch buffer, so a result that was returned in it must not be read
    // afterwards.
    methods.reduceMemoryUseSafely();
    EXPECT_EQ(methods.scratchCapacity(), 0u);
}

TEST(Escaping, SchemaSwitchStatementQuotesTheName)
{
    SQLConnectionBase oracle;
    oracle.setServerType(3);
    SQLEscapeMethods *methods = oracle.sqlEscapeMethods();
    ASSERT_NE(methods, nullptr);
    EXPECT_TRUE(methods->isDatabaseEquivalentToSqlSchema());
    // A null string means there is no statement to run. Comparing with "" would not prove that,
    // because QString treats null and empty as equal.
    EXPECT_TRUE(methods->getQueryToSwitchDB("").isNull());
    EXPECT_EQ(methods->getQueryToSwitchDB("HR"), "ALTER SESSION SET CURRENT_SCHEMA = \"HR\"");
    // A name can never turn into SQL of its own.
    EXPECT_EQ(methods->getQueryToSwitchSqlSchema("x\"; DROP USER y; --"),
              "ALTER SESSION SET CURRENT_SCHEMA = \"x\"\"; DROP USER y; --\"");
}

TEST(Escaping, ContextCopySharesTheEscapeObject)
{
    // Held by pointer so that the connection can be destroyed in the middle of the test while its
    // copy lives on.
    auto context = std::make_unique<SQLConnectionBase>();
    context->setServerType(3);
    context->setDefaultSchema("HR");
    context->version = 121020;
    context->edition = 5;
    std::unique_ptr<SQLContextStub> stub = context->copyAsSQLContext();
    EXPECT_EQ(stub->serverType(), 3);
    EXPECT_EQ(stub->version, 121020);
    // The version travels with the copy but the edition does not: 5 on the connection reads as 0
    // here.
    EXPECT_EQ(stub->edition, 0);
    EXPECT_EQ(stub->getDefaultSchema(), "HR");
    // This compares pointers: both contexts use one object, not two equal ones.
    EXPECT_EQ(stub->sqlEscapeMethods(), context->sqlEscapeMethods());
    EXPECT_EQ(stub->EscStr("it's"), "it''s");
    // The connection goes; the shared object forgets it and keeps serving the copy.
    context.reset();
    EXPECT_EQ(stub->sqlEscapeMethods()->sqlContext(), nullptr);
    EXPECT_EQ(stub->EscStr("it's"), "it''s");
}

TEST(Encoding, ConversionsRoundTripAndFallBackToLatin1)
{
    struct Case
    {
        uint64_t encoding;
        const char *text;
    };
    // Each text uses only characters its encoding can hold, since a replaced character would not
    // survive the way back. That is why encoding 5 gets "Zoë" without the Japanese part.
    const Case cases[] = {{4, "Zoë – 東京"}, {5, "Zoë"},  {10, "Zoë – 東京"},
                          {11, "Привет"},    {3, "東京"}, {30, "café"}};
    for (const Case &c : cases) {
        uint64_t length = 0;
        const QString text = QString::fromUtf8(c.text);
        const QByteArray bytes = cStringFromString(text, c.encoding, &length);
        EXPECT_EQ(length, static_cast<uint64_t>(bytes.size()));
        EXPECT_EQ(bytes.constData()[length], '\0');
        // Two zero bytes follow the counted length, enough to end a text made of two-byte units.
        // QByteArray itself promises only one, so the conversion has to provide the other.
        EXPECT_EQ(bytes.constData()[length + 1], '\0');
        EXPECT_EQ(stringFromCString(bytes.constData(), length, c.encoding), text) << c.encoding;
    }
    // Characters the encoding cannot hold are replaced, never a failure.
    uint64_t length = 0;
    const QByteArray latin = cStringFromString(QString::fromUtf8("a東b"), 5, &length);
    // One replacement byte stands for the whole character 東, hence three bytes and not more.
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(latin[0], 'a');
    EXPECT_EQ(latin[2], 'b');
    // Null text gives null bytes, which stay distinct from the empty result of an empty text.
    EXPECT_TRUE(cStringFromString(QString(), 4, &length).isNull());

    // Bytes that are not valid UTF-8 are read as ISO Latin 1.
    const char invalid[] = "caf\xe9";
    // In UTF-8 the byte E9 opens a three-byte sequence, and here the text ends right after it. The
    // bytes are then read again as Latin 1, where E9 is é.
    EXPECT_EQ(stringFromCString(invalid, 4, 4), QString::fromUtf8("café"));
    EXPECT_EQ(stringFromCString(nullptr, 0, 4), "");
}

// Non-lossy ASCII writes what ASCII cannot hold as escapes and reads them back: nothing becomes '?'.
TEST(Encoding, NonLossyASCIIKeepsEveryCharacter)
{
    struct Case
    {
        const char *text;
        const char *bytes;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\\351"},
        {"\xe6\x9d\xb1\xe4\xba\xac", "\\u6771\\u4eac"},
        {"a\\b", "a\\\\b"},
        {"\xf0\x9f\x98\x80", "\\ud83d\\ude00"}, // beyond 16 bits: one escape per UTF-16 unit
        {"\\u00e9", "\\\\u00e9"},               // a backslash the user typed stays a backslash
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        uint64_t length = 0;
        const QByteArray bytes = cStringFromString(text, 7, &length);
        EXPECT_EQ(bytes, QByteArray(c.bytes)) << c.text;
        EXPECT_EQ(length, static_cast<uint64_t>(qstrlen(c.bytes)));
        EXPECT_EQ(stringFromCString(bytes.constData(), length, 7), text) << c.bytes;
    }
    // A backslash that begins no escape reads as itself.
    EXPECT_EQ(stringFromCString("a\\q\\u12", 7, 7), "a\\q\\u12");
}

TEST(Encoding, MySQLCharsetNames)
{
    struct Case
    {
        uint64_t encoding;
        int32_t version;
        const char *charset;
    };
    // Versions are packed as major, minor and patch in pairs of digits, so 50503 is 5.5.3, the
    // first to get utf8mb4 for encoding 4.
    const Case cases[] = {
        {4, 50502, "utf8"},       {4, 50503, "utf8mb4"},   {1, 0, "ascii"},
        {7, 0, "ascii"},          {5, 0, "latin1"},        {10, 0, "ucs2"},
        {11, 0, "cp1251"},        {30, 0, "macroman"},     {0x80000A02, 0, "koi8r"},
        {0x80000940, 0, "euckr"}, {0x90000100, 0, "ucs2"}, {0x80000421, 0, "gb2312"},
        {13, 0, "greek"},         {14, 0, "latin5"},       {0x80000585, 0, "latin1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MySQLCharsetFromStringEncoding(c.encoding, c.version), QString(c.charset)) << c.encoding;

    SQLConnectionBase mysql;
    mysql.setServerType(1);
    mysql.version = 80000;
    mysql.setEncoding(4);
    EXPECT_EQ(mysql.backendCharset(), "utf8mb4");
    SQLConnectionBase oracle;
    oracle.setServerType(3);
    EXPECT_TRUE(oracle.queryCharset().isNull());

    EXPECT_EQ(defaultEncodingForServerType(1), 5u);
    EXPECT_EQ(defaultEncodingForServerType(3), 4u);
    EXPECT_EQ(defaultEncodingForServerType(50), 5u);
}

TEST(SQLEncoding, CollationAndCharsetListsFromTheServer)
{
    auto server = std::make_shared<korvane::test::ScriptedServer>();
    korvane::test::ScriptedReply collations;
    collations.columns = {"Collation", "Charset"};
    // The rows are deliberately out of order, so that a sorted list can be told from one in server
    // order.
    collations.rows = {{QByteArray("utf8mb4_bin"), QByteArray("utf8mb4")},
                       {QByteArray("latin1_swedish_ci"), QByteArray("latin1")},
                       {QByteArray("ascii_bin"), QByteArray("ascii")}};
    server->script("SHOW COLLATION", collations);
    korvane::test::ScriptedConnection mysql(server, 1);
    ASSERT_TRUE(mysql.connect());
    QMenu menu;
    // Passing a menu also fills it with one action per name, in the same sorted order as the
    // returned list.
    const QVariantList names = SQLEncoding::getAllCollationFromConnection(&mysql, &menu, nullptr, nullptr);
    EXPECT_EQ(names, (QVariantList{"ascii_bin", "latin1_swedish_ci", "utf8mb4_bin"})); // sorted
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[1]->text(), "latin1_swedish_ci");

    // Picking a column by name keeps the server's row order, unlike the collation list above.
    const QVariantList byName = SQLEncoding::fetchValuesOfColumn(QString("Charset"), "SHOW COLLATION", &mysql,
                                                                 false, nullptr, nullptr, nullptr);
    EXPECT_EQ(byName, (QVariantList{"utf8mb4", "latin1", "ascii"}));

    korvane::test::ScriptedConnection oracle(server, 3);
    ASSERT_TRUE(oracle.connect());
    // Server type 3 gives an empty list, in line with its null charset query.
    EXPECT_TRUE(SQLEncoding::getAllCharsetsFromConnection(&oracle, nullptr, nullptr, nullptr).isEmpty());
}
