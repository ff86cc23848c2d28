// The splitter wrapper, script splitting, the encoding rules and the script type.

#include "query/ScriptSplitting.h"
#include "access/SQLConnection.h"
#include "query/KorvaneSplitter.h"
#include "query/ScriptEncoding.h"
#include "query/ScriptType.h"

#include <gtest/gtest.h>

namespace {

TEST(KorvaneSplitter, SplitsTrimsAndCountsUtf8Bytes)
{
    const uint64_t kAny = 0; // the engine's range of a blank text is its own affair
    struct Row
    {
        int serverType;
        QString text;
        QString delimiter;
        QStringList statements;
        uint64_t offset;
    };
    const Row rows[] = {
        {3, "SELECT 1; SELECT 2;", "", {"SELECT 1", "SELECT 2"}, 18},
        {3, QString::fromUtf8("SELECT '\xC3\xA9';"), "", {QString::fromUtf8("SELECT '\xC3\xA9'")}, 11},
        {3, " \n\t\n ", "", {}, kAny},
        {3, "BEGIN NULL; END;\n/\nSELECT 1 FROM dual;", "", {"BEGIN NULL; END;", "SELECT 1 FROM dual"}, 37},
        {1, "SELECT 1$$ SELECT 2$$", " $$ ", {"SELECT 1", "SELECT 2"}, 19},
        {99, "SELECT 1;", "", {}, KorvaneSplitter::kNotFound},
    };
    for (const Row &row : rows) {
        SQLConnection connection(row.serverType);
        KorvaneSplitter splitter(&connection, row.text, row.delimiter);
        EXPECT_EQ(splitter.queries(), row.statements) << row.text.toStdString();
        if (row.offset != kAny) {
            EXPECT_EQ(splitter.getOffsetLastEOS(), row.offset) << row.text.toStdString();
        }
    }
}

TEST(KorvaneSplitter, ReportsTheMySQLDelimiter)
{
    SQLConnection mysql(1);
    EXPECT_EQ(KorvaneSplitter(&mysql, "SELECT 1$$ SELECT 2$$", " $$ ").delimiter(), "$$");
    EXPECT_EQ(KorvaneSplitter(&mysql, "SELECT 1;", "").delimiter(), ";");
    EXPECT_EQ(KorvaneSplitter(&mysql, "DELIMITER //\nSELECT 1//", "").delimiter(), "//");
}

// A unit cut between two reads would corrupt its character: UTF-32 is decoded in whole 4-byte units (past an
// FF FE 00 00 mark), UTF-16 keeps its surrogate pairs whole, UTF-8 stops before a partial character.
TEST(ScriptEncoding, DecodableRanges)
{
    struct Row
    {
        QByteArray bytes;
        uint64_t encoding;
        ByteRange range;
    };
    const Row rows[] = {
        {"a\xC3", kEncodingUTF8, {0, 1}},
        {QByteArray("\xFF\xFE\x41\x00\x42", 5), kEncodingUTF16, {2, 2}},
        {QByteArray("\x41\x00\x42", 3), kEncodingUTF16LE, {0, 2}},
        {"\xC3\xA9", kEncodingUTF8, {0, 2}},
        {"\xE3\x80\x80\xE3\x80", kEncodingUTF8, {0, 3}},
        {"\xF0\x9F\x98\x80", kEncodingUTF8, {0, 4}},
        {"\xF0\x9F\x98", kEncodingUTF8, {0, 0}},
        {"a\xE9\xE9", kEncodingUTF8, {0, 2}},
        {"\xE9\xE9", 5, {0, 0}},
        {QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00\x42\x00", 10), kEncodingUTF32LE, {4, 4}},
        {QByteArray("\x00\x00\x00\x41\x00\x00", 6), kEncodingUTF32BE, {0, 4}},
        {"", kEncodingUTF8, {0, 0}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(DecodableRangeOfEncoding(row.bytes, row.encoding), row.range)
            << row.bytes.toHex().toStdString();
    EXPECT_TRUE(IsUTFEncoding(kEncodingUTF32));
    EXPECT_FALSE(IsUTFEncoding(5));
}

TEST(ScriptSplitting, MyParseScriptTextAndBytes)
{
    SQLConnection oracle(3);
    EXPECT_EQ(MyParseScript(QString("SELECT 1; SELECT 2"), &oracle, 4),
              QStringList({"SELECT 1", "SELECT 2"}));
    EXPECT_EQ(MyParseScript(QString(""), &oracle, 4), std::nullopt);
    EXPECT_EQ(MyParseScript(QString("   "), &oracle, 4), QStringList());
    // Latin-1 bytes decode in Latin-1; UTF-16 bytes are decoded and split as UTF-8.
    EXPECT_EQ(MyParseScript(QByteArray("SELECT '\xE9'; SELECT 2"), &oracle, 5),
              QStringList({QString::fromUtf8("SELECT '\xC3\xA9'"), "SELECT 2"}));
    const QString utf16Text = QString::fromUtf8("SELECT '\xC3\xA9';");
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    uint64_t offset = 0;
    EXPECT_EQ(MyParseScript(utf16, &oracle, kEncodingUTF16, 0, nullptr, &offset),
              QStringList({QString::fromUtf8("SELECT '\xC3\xA9'")}));
    EXPECT_EQ(offset, 11u);
    // Latin-1 bytes read as UTF-8 do not decode: nothing, not an empty list.
    EXPECT_EQ(MyParseScript(QByteArray("SELECT '\xE9'"), &oracle, 4), std::nullopt);
    // A text the encoding cannot hold is not split at all.
    EXPECT_EQ(MyParseScript(QString::fromUtf8("SELECT '\xE2\x82\xAC'"), &oracle, 5), std::nullopt);

    EXPECT_EQ(MyParseQuery(QString("SELECT 1; SELECT 2"), &oracle, 4), std::nullopt);
    EXPECT_EQ(MyParseQuery(QString("SELECT 1;"), &oracle, 4), QString("SELECT 1"));
}

TEST(ScriptSplitting, TokenSplitters)
{
    SQLConnection oracle(3);
    struct Row
    {
        QString text;
        QStringList statements;
    };
    const Row rows[] = {
        {"a;;b", {"a;", ";", "b"}},
        {"SELECT 1; -- note\nSELECT 2;", {"SELECT 1;", "SELECT 2;"}},
        {"SELECT\t1 /* c */ FROM t;", {"SELECT\t1  FROM t;"}},
        // A form feed has the code of ";" (and a tab, above, that of a block comment): neither is one.
        {"SELECT 1\fFROM dual;", {"SELECT 1\fFROM dual;"}},
        {"", {}},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(ParseScript(row.text, &oracle), row.statements) << row.text.toStdString();
        EXPECT_EQ(ParseScript_WC(row.text, &oracle), row.statements) << row.text.toStdString();
    }
}

TEST(ScriptType, SplitAndTokenClassification)
{
    SQLConnection oracle(3);
    struct Row
    {
        QString text;
        QString split;
        QString tokens;
    };
    const Row rows[] = {
        {"", "NONE", "NONE"},
        {"   \n ", "NONE", "NONE"},
        {"-- only a comment", "NONE", "NONE"},
        {"select 1", "SELECT", "SELECT"},
        {"Drop table t", "SCRIPT", "SCRIPT"},
        {"GRANT x TO y", "NONE", "NONE"},
        {"SELECT 1; SELECT 2", "SCRIPT", "SCRIPT"},
        {"FOO; SELECT 1", "SCRIPT", "SELECT"},
        {"SELECT 1; FOO", "SCRIPT", "SCRIPT"},
        {"SELECT*FROM t", "NONE", "SELECT"},
        {"(SELECT 1)", "NONE", "SELECT"},
        {"call p()", "CALL", "NONE"},
        {"SELECT1", "NONE", "SELECT"},
        {"delete from t where 1=0", "DELETE", "DELETE"},
        {"SELECT 1\fFROM dual", "SELECT", "SELECT"},
        {"\x01 SELECT 1", "NONE", "SELECT"}, // a control character of code 1 is no word
    };
    for (const Row &row : rows) {
        EXPECT_EQ(GetScriptType(row.text, &oracle), row.split) << row.text.toStdString();
        EXPECT_EQ(GetScriptType_WC(row.text, &oracle), row.tokens) << row.text.toStdString();
    }
    EXPECT_EQ(checkp("abc", ""), 0);
    EXPECT_EQ(checkp("ab", "abc"), 0);
    EXPECT_EQ(checkp("abc", "ab"), 1);
}

} // namespace
