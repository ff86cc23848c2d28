/*
 * Checks how CSV bytes become records, on three levels: the C splitter behind csv_read, the reader
 * class that analyses a file and proposes field types, and the check that finds the first line
 * badly encoded. The split helpers run a byte string through one csv_handle and return plain Rows
 * to compare with literals. The reader tests write a small file, give the reader its name,
 * field-name row and range, run analysisFileContent, and then read the records. That order
 * matters, since the field count, names and types they compare come from the analysis.
 */
#include "transfer/import/RecordsFileReader_CSV.h"
#include "transfer/import/SourceEncodingCheck.h"
#include "transfer/import/csv_reader.h"

#include "transfer/import/ImportReaderFiles.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

// The records the C reader splits from the bytes, each field as its bytes.
Rows split(const std::string &bytes, const std::string &delimiter, char qualifier, int32_t separator)
{
    // The handle gets its delimiter, qualifier and separator before the stream is attached, so the
    // first csv_read already splits by them.
    csv_handle *h = csv_init();
    csv_set_delimiter_bytes(h, delimiter.data(), static_cast<uint32_t>(delimiter.size()));
    csv_set_qualifier(h, qualifier);
    csv_set_separator(h, separator);
    Rows rows;
    // The cast only satisfies fmemopen's signature: the stream is opened for reading, so the
    // caller's bytes are not written. The stream reads from them directly, so they have to live
    // until the last csv_read.
    FILE *file = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
    // fmemopen may refuse a size of zero, so an empty input is read from /dev/null, which is at
    // its end at once.
    if (bytes.empty())
        file = fopen("/dev/null", "rb");
    csv_attach(h, file);
    while (const csv_record *record = csv_read(h)) {
        std::vector<std::string> row;
        // Fields are copied by pointer and length, not as C strings, so a NUL inside a field
        // survives: the case "NUL kept" expects three bytes, a, NUL and b.
        for (uint32_t i = 0; i < record->count; ++i)
            row.emplace_back(record->fields[i].pointer, record->fields[i].length);
        rows.push_back(row);
    }
    csv_free(h);
    return rows;
}

// The one-character form wraps the delimiter in a string of length one, so a single-byte and a
// longer delimiter take the same path through csv_set_delimiter_bytes.
Rows split(const std::string &bytes, char delimiter, char qualifier, int32_t separator)
{
    return split(bytes, std::string(1, delimiter), qualifier, separator);
}

struct SplitCase
{
    const char *name;
    std::string bytes;
    // Left at 0 in the cases for a delimiter of several bytes, whose loop passes its own delimiter
    // string instead.
    char delimiter;
    // A qualifier of 0 turns quoting off: 'a,b' then splits at the comma into 'a and b', with the
    // quote characters kept as text.
    char qualifier;
    // Which line end closes a record: 0 a line feed, 1 a carriage return, 2 the pair of both. With
    // 0, the carriage return of a pair stays in the last field; with 2, a lone one is text.
    int32_t separator;
    Rows rows;
};

TEST(CsvReader, QuotingBlanksAndSeparators)
{
    using namespace std::string_literals;
    // Rules that are easy to break: blanks around a value are dropped, but quoted ones stay, and
    // so does one right before the pair that ends a record under code 2. In '''' the outer two
    // enclose and the inner two stand for one. In 'ab'cd the closing qualifier turns back into
    // text, giving ab'cd. A delimiter at the end of the file adds no field, while one before a
    // line end adds an empty field. The NUL case needs the s suffix, or its literal would stop at
    // the NUL.
    const SplitCase cases[] = {
        {"embedded delimiter", "a,'b,c',d\n", ',', '\'', 0, {{"a", "b,c", "d"}}},
        {"doubled qualifier", "'x''y'\n", ',', '\'', 0, {{"x'y"}}},
        {"two qualifiers are empty", "''\n", ',', '\'', 0, {{""}}},
        {"four qualifiers are one", "''''\n", ',', '\'', 0, {{"'"}}},
        {"text after the closing qualifier", "'ab'cd,e\n", ',', '\'', 0, {{"ab'cd", "e"}}},
        {"double quote as qualifier", "a,\"b,\"\"c\"\"\",d\n", ',', '"', 0, {{"a", "b,\"c\"", "d"}}},
        {"blanks around values", "  a  ,' b ' ,c\n", ',', '\'', 0, {{"a", " b ", "c"}}},
        {"blanks inside a value stay", "a b \t c \t,d e\n", ',', '"', 0, {{"a b \t c", "d e"}}},
        {"line ends inside quotes", "'a\nb\r\nc\rd',e\n", ',', '\'', 0, {{"a\nb\r\nc\rd", "e"}}},
        {"blank line", "a\n\nb\n", ',', '"', 0, {{"a"}, {""}, {"b"}}},
        {"code 0 keeps the carriage return", "a,b\r\nc\r\n", ',', '"', 0, {{"a", "b\r"}, {"c\r"}}},
        {"code 1", "a,b\rc\r", ',', '"', 1, {{"a", "b"}, {"c"}}},
        {"code 2", "a,b\r\nc\r\n", ',', '"', 2, {{"a", "b"}, {"c"}}},
        {"code 2 keeps a blank before the carriage return", "a,b \r\n", ',', '"', 2, {{"a", "b "}}},
        {"code 2 quoted", "'a\r\nb' \r\nc\r\n", ',', '\'', 2, {{"a\r\nb"}, {"c"}}},
        {"code 2 lone carriage return", "a\rb\r\n", ',', '"', 2, {{"a\rb"}}},
        {"tab delimiter", "a\t b \tc\n", '\t', '"', 0, {{"a", "b", "c"}}},
        {"space delimiter", "a\tb c\n", ' ', '"', 0, {{"a\tb", "c"}}},
        {"no qualifier", "'a,b'\n", ',', 0, 0, {{"'a", "b'"}}},
        {"last record without line end", "a\nb,c", ',', '"', 0, {{"a"}, {"b", "c"}}},
        {"delimiter before the end", "a,", ',', '"', 0, {{"a"}}},
        {"delimiter before a line end", "a,\n", ',', '"', 0, {{"a", ""}}},
        {"empty fields", ",,\n", ',', '"', 0, {{"", "", ""}}},
        {"NUL kept", "a\0b,c\n"s, ',', '"', 0, {{"a\0b"s, "c"}}},
        {"unclosed qualifier runs to the end", "'abc,d\nx", ',', '\'', 0, {{"abc,d\nx"}}},
        {"an unclosed qualifier keeps the records before it",
         "1,a\n2,b\n3,'c\n",
         ',',
         '\'',
         0,
         {{"1", "a"}, {"2", "b"}, {"3", "c\n"}}},
        {"blanks after the last line end", "a\n   ", ',', '"', 0, {{"a"}}},
        {"quoted blanks then end", "'a'  ", ',', '\'', 0, {{"a"}}},
        {"empty file", "", ',', '"', 0, {}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the name tells
    // which one failed.
    for (const SplitCase &c : cases)
        EXPECT_EQ(split(c.bytes, c.delimiter, c.qualifier, c.separator), c.rows) << c.name;
}

TEST(CsvReader, AnyLengthAndBlockEdges)
{
    // A field longer than the record data's first size, and many fields in one record.
    const std::string longField(300000, 'x');
    EXPECT_EQ(split(longField + ",y\n", ',', '"', 0), (Rows{{longField, "y"}}));
    std::string wide;
    Rows wideRow(1);
    for (int i = 0; i < 1000; ++i) {
        // Each number is followed by a comma, so after the loop the text ends in one comma too
        // many.
        wide += std::to_string(i) + ",";
        wideRow[0].push_back(std::to_string(i));
    }
    // The surplus comma becomes the line end. Left in place before a line end, it would add an
    // empty field number 1001.
    wide.back() = '\n';
    EXPECT_EQ(split(wide, ',', '"', 0), wideRow);
    // Blanks inside and after a value on both sides of a read-block edge.
    for (const size_t before : {size_t{1}, size_t{2}, size_t{3}}) {
        // The head stops 1, 2 or 3 bytes short of the block's end. With 1, the edge falls between
        // the two blanks; with 2, between the second blank and y; with 3, right after y, so the
        // blanks to be dropped start the next block.
        const std::string head(CSV_READ_BUFFER_SIZE - before, 'x');
        EXPECT_EQ(split(head + "  y  \t ,z\n", ',', '"', 0), (Rows{{head + "  y", "z"}})) << before;
        // The four blanks end the record and must all go, although the edge falls among them or,
        // for a distance of 1, right after the first.
        EXPECT_EQ(split(head + "    \n", ',', '"', 0), (Rows{{head}})) << before;
    }
    // Files ending exactly at a read-block boundary, with and without a line end.
    for (const bool lineEnd : {false, true}) {
        // Two whole blocks with one line feed at index 100: the first record has 100 bytes and the
        // second starts at index 101.
        std::string block(CSV_READ_BUFFER_SIZE * 2, 'a');
        block[100] = '\n';
        if (lineEnd)
            block.back() = '\n';
        const Rows rows = split(block, ',', '"', 0);
        // Two records in both variants: the last one counts without a line end, and a line end as
        // the very last byte opens no empty third. The ASSERT also guards the index in the next
        // check.
        ASSERT_EQ(rows.size(), 2u);
        // Taken off the whole size are the first record's 100 bytes, its line feed and, where
        // there is one, the closing line feed.
        EXPECT_EQ(rows[1][0].size(), block.size() - 101 - (lineEnd ? 1 : 0));
    }
}

// A delimiter of two bytes (a section sign in UTF-8) splits on the whole character only: no stray first
// byte stays in a field, a first byte alone is text, the quotes keep it whole, also across a read block.
TEST(CsvReader, ADelimiterOfSeveralBytesSplitsOnTheWholeCharacter)
{
    const std::string section = "\xC2\xA7";
    // One byte short of a block, so that the delimiter's first byte is the last of one block and
    // its second byte the first of the next. The quoted case drops one x to make room for its
    // opening quote and keeps the same offset.
    const std::string head(CSV_READ_BUFFER_SIZE - 1, 'x');
    // Some literals are broken after \xA7 because a hex escape takes in every hex digit that
    // follows: written in one piece, \xA7b would be read as one escape.
    const SplitCase cases[] = {
        {"plain",
         "a\xC2\xA7"
         "b\xC2\xA7 c \n",
         0,
         '"',
         0,
         {{"a", "b", "c"}}},
        {"quoted", "\"x\xC2\xA7y\"\xC2\xA7z\n", 0, '"', 0, {{"x\xC2\xA7y", "z"}}},
        {"first byte alone", "a\xC2x\xC2\xA7\xC2\n", 0, '"', 0, {{"a\xC2x", "\xC2"}}},
        {"second byte alone",
         "a\xA7"
         "b\n",
         0,
         '"',
         0,
         {{"a\xA7"
           "b"}}},
        {"empty fields", "\xC2\xA7\xC2\xA7\n", 0, '"', 0, {{"", "", ""}}},
        {"after the closing quote", "\"q\" \xC2\xA7r\r\n", 0, '"', 2, {{"q", "r"}}},
        {"across a read block", head + "\xC2\xA7y\n", 0, '"', 0, {{head, "y"}}},
        {"quoted across a read block",
         "\"" + head.substr(1) + "\xC2\xA7y\"\n",
         0,
         '"',
         0,
         {{head.substr(1) + "\xC2\xA7y"}}},
        {"first byte at the file's end", "a\xC2", 0, '"', 0, {{"a\xC2"}}},
    };
    // Passing the string picks the overload that takes a delimiter of any length.
    for (const SplitCase &c : cases)
        EXPECT_EQ(split(c.bytes, section, c.qualifier, c.separator), c.rows) << c.name;
}

// The position the reader counts is the one the stream answers, record by record across read blocks,
// for a stream handed over past its start and again after a rewind.
TEST(CsvReader, CountedPositionIsTheStreams)
{
    // The first line is 8 bytes long with its line feed, so the seek to 8 below lands exactly on
    // the first numbered record.
    std::string bytes = "skipped\n";
    for (int i = 0; i < 20000; ++i)
        bytes += std::to_string(i) + ",row " + std::to_string(i) + "\n";
    FILE *file = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, 8, SEEK_SET), 0);
    csv_handle *h = csv_init();
    csv_set_delimiter(h, ',');
    csv_attach(h, file);
    // The first pass starts where the stream was handed over and finds 20000 records. The rewind
    // goes to the start of the file, not back to byte 8, so the second pass also reads the skipped
    // line and finds 20001.
    for (const bool rewound : {false, true}) {
        SCOPED_TRACE(rewound ? "after a rewind" : "handed over past its start");
        uint64_t records = 0;
        while (csv_read(h)) {
            ++records;
            // Compared with ftell after each record, so both tell how far the stream has been
            // consumed. That can lie beyond the end of the record just returned.
            ASSERT_EQ(csv_stream_position(h), uint64_t(std::ftell(file))) << "record " << records;
        }
        // At the end the position equals the size of the whole file, so it counts from the file's
        // start and includes the 8 bytes passed over before the attach.
        EXPECT_EQ(csv_stream_position(h), bytes.size());
        EXPECT_EQ(records, rewound ? 20001u : 20000u);
        csv_rewind(h);
        EXPECT_EQ(csv_stream_position(h), 0u);
    }
    csv_free(h);
}

TEST(CsvReader, SeparatorDetection)
{
    ImportReaderFiles files;
    const struct
    {
        const char *content;
        // The first line end in the file decides: a line feed first gives 0 even when a pair
        // follows later. No line end, an empty file and a missing file give 0 as well.
        int32_t code;
    } cases[] = {{"a\nb\r\n", 0}, {"a\rb\n", 1}, {"a\r\nb\n", 2}, {"no line end", 0}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(RecordsFileReader_CSV::AutoDetectSeparatorForFile(files.write("f.csv", c.content)), c.code)
            << c.content;
    EXPECT_EQ(RecordsFileReader_CSV::AutoDetectSeparatorForFile(files.path("missing.csv")), 0);
    // A line end past the first MiB is not looked for.
    EXPECT_EQ(RecordsFileReader_CSV::AutoDetectSeparatorForFile(
                  files.write("big.csv", std::string(1 << 20, 'a') + "\r")),
              0);
}

TEST(CsvReader, TypeProposals)
{
    RecordsFileReader_CSV reader;
    reader.setDecimalSeparator('.');
    reader.setThousandSeparator(',');
    const struct
    {
        std::string text;
        // With a point for decimals and a comma for thousands, 12.5 and 1,200 are floats, but
        // 1.2.3 falls back to text. Blanks around a number are ignored and a time alone counts as
        // a date. Length matters for text: 300 letters are proposed as a blob, while 255 digits
        // are still an integer.
        int32_t type;
    } cases[] = {
        {"12", ftcInt},
        {"12.5", ftcFloat},
        {"1,200", ftcFloat},
        {"1.2.3", ftcString},
        {"-5", ftcString},
        {"12/25/2020 10:30", ftcDatetime},
        {"10:30", ftcDatetime},
        {"", ftcString},
        {"  7  ", ftcInt},
        {"abc", ftcString},
        {std::string(300, 'a'), ftcBlob},
        {std::string(255, '1'), ftcInt},
    };
    for (const auto &c : cases) {
        // getFieldType is handed a writable buffer, so it gets a copy, and the case's own text
        // stays whole for the failure message.
        std::string text = c.text;
        EXPECT_EQ(reader.getFieldType(text.data()), c.type) << c.text;
    }
    // A thousand separator of 0 means there is none, so the same 1,200 that was a float above is
    // now text.
    reader.setThousandSeparator(0);
    std::string text = "1,200";
    EXPECT_EQ(reader.getFieldType(text.data()), ftcString);
    // A no-break space between thousands in UTF-8: both of its bytes, and only together.
    reader.setNumberSeparatorBytes(",", "\xC2\xA0");
    // The decimal separator is now a comma, which makes 7,5 a float. The literals are broken
    // before 200 so that its digits do not join the hex escape.
    for (const auto &[bytes, type] : {std::pair<std::string, int32_t>{"1\xC2\xA0"
                                                                      "200",
                                                                      ftcFloat},
                                      {"1\xC2"
                                       "200",
                                       ftcString},
                                      {"7,5", ftcFloat}}) {
        std::string value = bytes;
        EXPECT_EQ(reader.getFieldType(value.data()), type) << bytes;
    }
}

TEST(CsvReader, AnalysisAndReading)
{
    ImportReaderFiles files;
    const QString path = files.write("mixed.csv", "id,name,amount,born\n"
                                                  "1,Ann,12.5,12/25/2020 10:30\n"
                                                  "2,\"Bo, Jr.\",3,01/02/1999\n"
                                                  "3,Cy\n"
                                                  "4,Di,7,12/01/2000,extra\n");
    RecordsFileReader_CSV reader;
    reader.setSourceFileName(path);
    reader.setFieldNameRow(1);
    // Rows count from 1 and include the field-name row, so reading starts at row 2. A count of 0
    // means up to the end of the file.
    reader.setRangeOfRowsToRead(2, 0);
    ASSERT_TRUE(reader.analysisFileContent());
    // The count stays at the four named fields although the last row has five. When read, that row
    // loses its fifth value, and the short row is filled up with empty ones.
    EXPECT_EQ(reader.totalFieldsCount(), 4u);
    EXPECT_EQ(reader.fieldNames(), (QStringList{"id", "name", "amount", "born"}));
    // Row 3's missing fields propose nothing; 12.5 and 3 make a number, dates stay dates.
    EXPECT_EQ(reader.fieldTypes(), (std::vector<int32_t>{ftcInt, ftcString, ftcFloat, ftcDatetime}));
    EXPECT_EQ(readAll(reader), (Rows{{"1", "Ann", "12.5", "12/25/2020 10:30"},
                                     {"2", "Bo, Jr.", "3", "01/02/1999"},
                                     {"3", "Cy", "", ""},
                                     {"4", "Di", "7", "12/01/2000"}}));
    EXPECT_EQ(reader.recordsReadSoFar(), 4u);

    // A window of two records from the third; no field-name row gives numbered fields.
    reader.setFieldNameRow(0);
    // Row 1 is the old heading, so the third row is Bo's record, and the count of 2 ends the
    // window after Cy's. The changed range needs a new analysis before reading.
    reader.setRangeOfRowsToRead(3, 2);
    ASSERT_TRUE(reader.analysisFileContent());
    EXPECT_EQ(reader.totalFieldsCount(), 4u);
    EXPECT_EQ(reader.fieldNames().first(), QStringLiteral("field1"));
    EXPECT_EQ(readAll(reader), (Rows{{"2", "Bo, Jr.", "3", "01/02/1999"}, {"3", "Cy", "", ""}}));
}

// A NUL byte inside a field would cut the value where the server reads it: the record is refused with
// a message naming it; the records before it read whole. ISO dates are proposed as dates.
TEST(CsvReader, ANulByteRefusesItsRecordAndIsoDatesAreDates)
{
    ImportReaderFiles files;
    // The NUL is added as a character of its own, since a string built from one literal would end
    // there.
    const std::string bytes = std::string("id,name,born\n1,Ann,2001-02-28\n2,Bo") + '\0' +
                              "b,2001-03-01 10:20:30\n3,Cy,2001-03-02T08:00:00\n";
    RecordsFileReader_CSV reader;
    reader.setSourceFileName(files.write("nul.csv", bytes));
    reader.setFieldNameRow(1);
    reader.setRangeOfRowsToRead(2, 0);
    ASSERT_TRUE(reader.analysisFileContent());
    EXPECT_EQ(reader.fieldTypes(), (std::vector<int32_t>{ftcInt, ftcString, ftcDatetime}));
    // The stream is opened and read by hand here, so that the error message can be looked at after
    // each single record.
    reader.openStream();
    ASSERT_TRUE(reader.readRecord());
    EXPECT_TRUE(reader.getLastErrorMessage().isEmpty()) << reader.getLastErrorMessage().toStdString();
    EXPECT_EQ(std::string(reader.columnValue(1), reader.columnLength(1)), "Ann");
    // readRecord returns true for the refused record too. Only the message shows the refusal, so a
    // caller has to check it after each read.
    ASSERT_TRUE(reader.readRecord());
    // The message counts from 1 and includes the heading: heading 1, Ann 2, Bo 3. Its field 2 is
    // the column that columnValue calls 1.
    EXPECT_EQ(reader.getLastErrorMessage().toStdString(),
              "Record 3: field 2 holds a NUL byte; the record is refused");
    reader.closeStream();
}

TEST(CsvReader, MissingFileReadsNothing)
{
    ImportReaderFiles files;
    RecordsFileReader_CSV reader;
    reader.setSourceFileName(files.path("missing.csv"));
    // A missing file does not make the analysis fail. It shows only as no fields, a size of zero
    // and no records, without an error message.
    EXPECT_TRUE(reader.analysisFileContent());
    EXPECT_EQ(reader.totalFieldsCount(), 0u);
    EXPECT_EQ(reader.fileSize(), 0.0);
    EXPECT_TRUE(readAll(reader).empty());
    EXPECT_TRUE(reader.getLastErrorMessage().isEmpty());
}

std::string fileText(const QString &path)
{
    // Opened as binary so that carriage returns come through unchanged, which the check on the
    // _crlf files relies on. A file that can't be opened gives an empty string.
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The public CSV edge cases, each against its expected parse.
TEST(CsvReader, CsvSpectrumCorpus)
{
    const QString root = corporaFolder(QStringLiteral("csv-spectrum"));
    if (root.isEmpty())
        GTEST_SKIP() << "no corpus";
    int files = 0;
    QDirIterator it(root + "/csvs", {"*.csv"});
    while (it.hasNext()) {
        const QString csv = it.next();
        const QString name = QFileInfo(csv).completeBaseName();
        if (name == "location_coordinates") // known to disagree with its own expectation
            continue;
        // The stored copy has its line ends normalised, unlike the expectation.
        if (name.endsWith("_crlf") && fileText(csv).find('\r') == std::string::npos)
            continue;
        // The ordered variant keeps the keys as the file lists them. The loop below matches keys
        // to columns by position, which sorted keys would break.
        const auto expected = nlohmann::ordered_json::parse(fileText(root + "/json/" + name + ".json"));
        RecordsFileReader_CSV reader;
        reader.setSourceFileName(csv);
        reader.setRecordSeparator(RecordsFileReader_CSV::AutoDetectSeparatorForFile(csv));
        reader.setFieldNameRow(1);
        reader.setRangeOfRowsToRead(2, 0);
        ASSERT_TRUE(reader.analysisFileContent());
        const Rows rows = readAll(reader);
        // Checked with ASSERT because the loop then uses the same row index on both sides.
        ASSERT_EQ(rows.size(), expected.size()) << name.toStdString();
        for (size_t r = 0; r < rows.size(); ++r) {
            uint32_t column = 0;
            for (const auto &[key, value] : expected[r].items()) {
                // value() gives an empty string past the end of the list, so a missing field name
                // fails the comparison instead of reading out of range.
                EXPECT_EQ(reader.fieldNames().value(static_cast<qsizetype>(column)).toStdString(), key)
                    << name.toStdString();
                EXPECT_EQ(rows[r][column], value.get<std::string>()) << name.toStdString() << " row " << r;
                ++column;
            }
        }
        ++files;
    }
    // Without a lower bound the test would also pass if the folder were empty or each file were
    // skipped.
    EXPECT_GE(files, 8);
}

} // namespace

namespace {

TEST(SourceEncoding, TheFirstBadByteNamesItsLine)
{
    const std::string longLine(70000, 'a'); // longer than one read of the check
    std::string manyLines;
    for (int i = 0; i < 20000; ++i)
        manyLines += i % 3 ? "1,plain\n" : "22,a longer plain line\n";
    const struct
    {
        const char *name;
        std::string bytes;
        // In these cases 4 is checked as UTF-8, 5 accepts each byte and 10 is not checked at all.
        uint64_t encoding;
        std::optional<int64_t> line;
    } cases[] = {
        {"valid UTF-8", "id,name\n1,J\xc3\xbcrgen\n", 4, std::nullopt},
        {"a Latin-1 byte in UTF-8", "id,name\n1,ok\n2,J\xfcrgen\n3,x\xff\n", 4, 3},
        {"a sequence cut at the end", "id\n1\n\xc3", 4, 3},
        {"a sequence across a read's end", longLine + "\xc3\xbc\n\xff", 4, 2},
        {"a sequence cut by a plain byte", "id\n1,J\xc3rgen\n", 4, 2},
        {"a bad byte after reads of plain lines", manyLines + "3,J\xc3\xbcrgen\n4,\xff\n", 4, 20002},
        {"a lone continuation byte", "id\n1\n2,\x80\n", 4, 3},
        {"an overlong plain byte", "id\n1,\xc1\x81\n", 4, 2},
        {"every byte is Latin-1", "id,name\n1,J\xfcrgen\n", 5, std::nullopt},
        {"UTF-16 is not checked", "\xff\xfe\x00", 10, std::nullopt},
    };
    for (const auto &c : cases) {
        ImportReaderFiles files;
        EXPECT_EQ(FirstInvalidLine(files.write("e.csv", c.bytes), c.encoding), c.line) << c.name;
    }
    // A file that can't be opened also gives no line, so an empty answer alone does not prove that
    // the bytes were read.
    EXPECT_EQ(FirstInvalidLine("/nonexistent/e.csv", 4), std::nullopt);
}

} // namespace
