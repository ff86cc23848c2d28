/*
 * Runs a JSON records reader against documents written to files and compares its column names,
 * rows and error texts with expected values. The tests follow one call order: set the source file,
 * set a tag where the default will not do, analyse, then read the names and rows that the analysis
 * prepared. Small documents come from a table of cases, while separate tests cover long input,
 * broken input and a folder of sample files. That last test also parses each file whole and uses
 * the result as a reference for lists read record by record.
 */
#include "transfer/import/RecordsFileReader_JSON.h"

#include "platform/Localized.h"
#include "transfer/import/ImportReaderFiles.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// One document with the outcome expected for it. The names and rows are compared only when
// analysed is true; a refused document must yield no rows at all.
struct JsonCase
{
    const char *name;
    std::string document;
    QString tag;
    bool analysed;
    QStringList names;
    Rows rows;
    // Left empty on a refused document, it means the wording is not pinned and any non-empty
    // parser error will do, as in the case with text after the document.
    QString error; // the parser error of the analysis
};

TEST(JsonReader, TagsAndRecordShapes)
{
    // Passing this text as the tag must act like no choice made: a sole top-level member is taken
    // as the list, but two members are ambiguous and refused.
    const QString placeholder = Localized(QStringLiteral("chooseJsonTag"));
    // Cells are text, and numbers keep their spelling, so 0.10 stays "0.10" and 1e2 is not turned
    // into 100. A null cell reads "<null>" while a member absent from a record gives an empty
    // cell: {"a":3} under columns a and b becomes "3" and "". Inside nested values null is written
    // NULL and true is written 1. The first record fixes the columns, so a scalar later in the
    // list still counts as a row, with empty cells.
    const JsonCase cases[] = {
        {"default tag",
         R"({"RECORDS":[{"name":"Ann","id":1},{"id":2,"name":"Bo"}]})",
         "RECORDS",
         true,
         {"name", "id"},
         {{"Ann", "1"}, {"Bo", "2"}},
         ""},
        {"names in file order",
         R"({"RECORDS":[{"b":1,"a":2}]})",
         "RECORDS",
         true,
         {"b", "a"},
         {{"1", "2"}},
         ""},
        {"top-level array, empty tag", R"([{"x":"1"},{"x":"2"}])", "", true, {"x"}, {{"1"}, {"2"}}, ""},
        {"top-level array, placeholder", R"([{"x":"1"}])", placeholder, true, {"x"}, {{"1"}}, ""},
        {"one member, placeholder", R"({"rows":[{"x":"1"}]})", placeholder, true, {"x"}, {{"1"}}, ""},
        {"two members, placeholder",
         R"({"rows":[{"x":"1"}],"more":1})",
         placeholder,
         false,
         {},
         {},
         "Too many tags at the first level. Please choose a tag!"},
        {"tag naming one object", R"({"a":{"one":{"x":"7"}}})", "one", true, {"x"}, {{"7"}}, ""},
        {"tag naming a string", R"({"t":"text"})", "t", false, {}, {}, "Unexpected type string of tag:t."},
        {"missing tag", R"({"t":[]})", "RECORDS", false, {}, {}, "Cannot locate the tag (RECORDS)"},
        {"nested values as text",
         R"({"RECORDS":[{"o":{"n":1,"a":[1,"x\"y",null,true]}}]})",
         "RECORDS",
         true,
         {"o"},
         {{R"({"n": 1, "a": [1, "x\"y", NULL, 1]})"}},
         ""},
        {"null, true and numbers",
         R"({"RECORDS":[{"n":null,"t":true,"f":2.5}]})",
         "RECORDS",
         true,
         {"n", "t", "f"},
         {{"<null>", "1", "2.5"}},
         ""},
        {"integers beyond 64 bits as written",
         R"({"RECORDS":[{"big":12345678901234567890123,"low":-98765432109876543210,"top":18446744073709551615,)"
         R"("least":-9223372036854775808}]})",
         "RECORDS",
         true,
         {"big", "low", "top", "least"},
         {{"12345678901234567890123", "-98765432109876543210", "18446744073709551615",
           "-9223372036854775808"}},
         ""},
        {"decimals as written",
         R"({"RECORDS":[{"d":0.10,"long":3.14159265358979323846264338,"neg":-0.5,"zero":0.0}]})",
         "RECORDS",
         true,
         {"d", "long", "neg", "zero"},
         {{"0.10", "3.14159265358979323846264338", "-0.5", "0.0"}},
         ""},
        {"exponents as written",
         R"({"RECORDS":[{"e":1e2,"E":-2.5E-3,"plus":6.02e+23}]})",
         "RECORDS",
         true,
         {"e", "E", "plus"},
         {{"1e2", "-2.5E-3", "6.02e+23"}},
         ""},
        {"numbers inside nested values as written",
         R"({"RECORDS":[{"o":{"n":1e2,"a":[12345678901234567890123,0.10,{"x":-1E-1}]}}]})",
         "RECORDS",
         true,
         {"o"},
         {{R"({"n": 1e2, "a": [12345678901234567890123, 0.10, {"x": -1E-1}]})"}},
         ""},
        {"missing member",
         R"({"RECORDS":[{"a":1,"b":2},{"a":3}]})",
         "RECORDS",
         true,
         {"a", "b"},
         {{"1", "2"}, {"3", ""}},
         ""},
        {"list inside a list's first element",
         R"([{"meta":[1,2],"RECORDS":[{"a":"x"},{"a":"y"}]},{"RECORDS":[{"a":"z"}]}])",
         "RECORDS",
         true,
         {"a"},
         {{"x"}, {"y"}},
         ""},
        {"one object keeps its whole arrays",
         R"({"a":[{"one":{"x":[1,[2,3],{"k":[4,5]}]}}]})",
         "one",
         true,
         {"x"},
         {{R"([1, [2, 3], {"k": [4, 5]}])"}},
         ""},
        {"repeated member, the last one holds",
         R"({"RECORDS":[{"a":1}],"RECORDS":[{"a":2},{"a":3}]})",
         "RECORDS",
         true,
         {"a"},
         {{"2"}, {"3"}},
         ""},
        {"scalars between records",
         R"({"RECORDS":[{"a":1},7,-0.5e1 ,"s",null,{"a":2}]})",
         "RECORDS",
         true,
         {"a"},
         {{"1"}, {""}, {""}, {""}, {""}, {"2"}},
         ""},
        {"text after the document", R"({"RECORDS":[{"a":1}]} x)", "RECORDS", false, {}, {}, ""},
        {"array records",
         R"({"RECORDS":[[1,2],[3]]})",
         "RECORDS",
         true,
         {"field1", "field2"},
         {{"", ""}, {"", ""}},
         ""},
    };
    for (const JsonCase &c : cases) {
        ImportReaderFiles files;
        // A fresh reader per case keeps a tag or error from one document out of the next.
        RecordsFileReader_JSON reader;
        reader.setSourceFileName(files.write("d.json", c.document));
        reader.setJsonTag(c.tag);
        EXPECT_EQ(reader.analysisFileContent(), c.analysed) << c.name;
        if (c.analysed || !c.error.isEmpty()) {
            EXPECT_EQ(reader.parserError(), c.error) << c.name;
        }
        if (!c.analysed) {
            EXPECT_FALSE(reader.parserError().isEmpty()) << c.name;
            EXPECT_EQ(reader.analysisErrorTitle(), QStringLiteral("Parse JSON Error")) << c.name;
            // Only the end is compared, which leaves room for other wording before the parser
            // error.
            EXPECT_TRUE(reader.analysisErrorText().endsWith(c.error)) << c.name;
            EXPECT_TRUE(readAll(reader).empty()) << c.name;
            continue;
        }
        EXPECT_EQ(reader.fieldNames(), c.names) << c.name;
        EXPECT_EQ(readAll(reader), c.rows) << c.name;
    }
}

// Records read in pieces of the file: values that cross the read buffer's edges, numbers ending at them.
TEST(JsonReader, ManyRecordsAcrossReadBuffers)
{
    std::string document = "{\"RECORDS\":[";
    Rows expected;
    for (int i = 0; i < 4000; ++i) {
        // Lengths run from 0 to 96 and the letter changes with i, so records differ in size and
        // buffer edges fall at varying places within them. For i = 100 the text is "www".
        const std::string text(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
        // The LL suffix makes the product 64-bit: the last one, 3999 * 1000003 = 3999011997, does
        // not fit a 32-bit int.
        const std::string number = std::to_string(i * 1000003LL);
        // The text value ends in an escaped quote followed by the closing one, so the escape pair
        // can itself be split between two reads. The expected cell holds the bare quote.
        document += (i ? "," : "") + std::string("{\"n\":") + number + ",\"t\":\"" + text + "\\\"\"}";
        expected.push_back({number, text + "\""});
    }
    document += "]}";
    ImportReaderFiles files;
    RecordsFileReader_JSON reader;
    reader.setSourceFileName(files.write("many.json", document));
    ASSERT_TRUE(reader.analysisFileContent()) << reader.parserError().toStdString();
    EXPECT_EQ(reader.fieldNames(), (QStringList{"n", "t"}));
    EXPECT_EQ(readAll(reader), expected);
    EXPECT_TRUE(reader.getLastErrorMessage().isEmpty());
}

// The document is valid JSON, but its first element is a number and gives no columns. The failure
// is therefore reported under a different title from that of a parse error.
TEST(JsonReader, FirstRecordNotAnObject)
{
    ImportReaderFiles files;
    RecordsFileReader_JSON reader;
    reader.setSourceFileName(files.write("d.json", "[1,2]"));
    reader.setJsonTag("");
    EXPECT_FALSE(reader.analysisFileContent());
    EXPECT_EQ(reader.analysisErrorTitle(), QStringLiteral("Format Error"));
    EXPECT_EQ(reader.analysisErrorText(), QStringLiteral("Unrecognised JSON format"));
}

// A column holds the member it is named after whatever order a record lists its members in.
TEST(JsonReader, ColumnsByMemberNameAndTags)
{
    ImportReaderFiles files;
    RecordsFileReader_JSON reader;
    reader.setSourceFileName(
        files.write("d.json", R"({"meta":{"v":1},"RECORDS":[{"a":1,"b":2},{"b":4,"a":3}]})"));
    ASSERT_TRUE(reader.analysisFileContent());
    // Tags are member names from all depths in order of first appearance, without repeats, so the
    // second record adds nothing. Loading them between analysis and reading must not disturb the
    // rows.
    EXPECT_EQ(reader.loadJSONTags(), (QStringList{"meta", "v", "RECORDS", "a", "b"}));
    EXPECT_EQ(readAll(reader), (Rows{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(reader.recordsReadSoFar(), 2u);
}

TEST(JsonReader, MalformedAndDeepDocuments)
{
    ImportReaderFiles files;
    RecordsFileReader_JSON reader;
    // In turn: a document cut off before its closing brackets, 100000 nested arrays that would
    // strain a parser recursing once per level, bytes that are not valid UTF-8, and an empty file.
    // The one reader is reused, so it must take a new source after a failure.
    for (const std::string &bad : {std::string("{\"RECORDS\":[{\"a\":1}"), std::string(100000, '['),
                                   std::string("\xff\xfe"), std::string()}) {
        reader.setSourceFileName(files.write("bad.json", bad));
        EXPECT_FALSE(reader.analysisFileContent());
        EXPECT_FALSE(reader.parserError().isEmpty());
        EXPECT_TRUE(readAll(reader).empty());
    }
    reader.setSourceFileName(files.path("missing.json"));
    EXPECT_FALSE(reader.analysisFileContent());
    EXPECT_EQ(reader.analysisErrorText(), Localized("cannotOpenFile") + "\n" + files.path("missing.json"));
    EXPECT_TRUE(reader.loadJSONTags().isEmpty());
}

// Documents that must be accepted and that must be refused, from the public parsing suite.
TEST(JsonReader, ParsingSuiteCorpus)
{
    const QString root = corporaFolder(QStringLiteral("json-test-suite"));
    if (root.isEmpty())
        GTEST_SKIP() << "no corpus";
    int files = 0, lists = 0;
    QDirIterator it(root, {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        RecordsFileReader_JSON reader;
        reader.setJsonTag("");
        const std::optional<OrderedJson> list = reader.getJSONList(path);
        // Locating the records may still fail (a lone number names no tag); parsing must not.
        const bool parsed = !reader.parserError().startsWith("[json.exception");
        // A top-level list read record by record holds what the whole document's parse holds.
        QFile file(path);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The final false turns exceptions off: invalid text yields a discarded value, for which
        // is_array() is false, so the comparison below is skipped.
        const OrderedJson whole = OrderedJson::parse(text.constBegin(), text.constEnd(), nullptr, false);
        if (reader.parserError().isEmpty() && whole.is_array()) {
            EXPECT_TRUE(list && *list == whole) << name.toStdString();
            ++lists;
        }
        // The name prefix states the expected verdict: y_ must parse, n_ must end in some error.
        // Files with other prefixes get no verdict here, though their lists are still compared
        // above.
        if (name.startsWith("y_")) {
            EXPECT_TRUE(parsed) << name.toStdString() << ": " << reader.parserError().toStdString();
        } else if (name.startsWith("n_")) {
            EXPECT_FALSE(reader.parserError().isEmpty()) << name.toStdString();
        }
        reader.setSourceFileName(path);
        // Results are ignored here; analysis and reading just have to run to completion on
        // whatever the file holds.
        reader.analysisFileContent();
        readAll(reader);
        ++files;
    }
    // These floors stop the test from passing on a nearly empty folder, or when hardly any list
    // reached the comparison.
    EXPECT_GT(files, 200);
    EXPECT_GT(lists, 50);
}

} // namespace
