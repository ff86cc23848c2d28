// The grid's export writers over an in-process Oracle dataset: text, CSV, XML and JSON bytes for the
// worked example and the format's edge cases, batches, selections, cancel and failures, and every file
// read back with Python's csv, json and xml.etree against the source values. Also the export date
// and time rewriting.

#include "grid/ExportTime.h"
#include "grid/ExportWizard.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/view/GridExportFormatting.h"
#include "grid/view/GridExportWriters.h"

#include "access/SQLConnection.h"
#include "platform/NullValue.h"
#include "platform/StringEncoding.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>

namespace {

// Runs the text, XML and JSON export writers over grids filled in memory and compares the bytes of
// the resulting files. In the fixture, makeGrid builds dataset and grid, and exportFile drives a
// writer through one or more calls, handing the FILE pointer from one call to the next. The start
// and end flags mark the first and last call of a file, and JSON is also bracketed by a before and
// an after call. A recording wizard supplies the selection and the cancel flag and collects
// progress and messages. The ExportFormatting tests call the formatting helpers directly, without
// a grid. The program also acts as its own child process for the kill test, when main finds
// --export-child.
struct Column
{
    QString name;
    int code; // universal type
    // The tests leave this at 1, so their columns differ by code alone. makeGrid passes it to the
    // field twice, in the constructor and together with the universal type.
    uint32_t apiType = 1;
};

// Records what the writers tell the wizard; cancels after a number of rows when asked to.
class RecordingWizard : public ExportWizard
{
public:
    // Filling the selection list is enough to switch to selected rows; an empty list stands for
    // the whole grid, not for an export of no rows.
    bool selectedRowsOnly() const override { return !selection.isEmpty(); }
    QList<int64_t> getSelectedRowEnumerator() const override { return selection; }
    // The rows are added before the limit is checked, so progress may pass cancelAfter by the rest
    // of a block. With a limit of 1000, the call that brings progress to 1000 or more raises the
    // flag; a limit of 0 turns cancelling off.
    void progressIncrementBy(int64_t rows) override
    {
        progress += rows;
        if (cancelAfter > 0 && progress >= cancelAfter)
            signaledCanelExport = true;
    }
    void addMessageAndSchedule(const QString &message) override
    {
        // The lock covers the append alone. The tests read messages without it, once the writer
        // calls have returned.
        std::lock_guard<std::mutex> lock(m_lock);
        messages.append(message);
    }
    QList<int64_t> selection;
    int64_t progress = 0;
    int64_t cancelAfter = 0;
    QStringList messages;

private:
    std::mutex m_lock;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as a marker text, so a comparison with empty content
    // fails as well when nothing was written.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString dataFolder()
{
    return qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/tests/data/export";
}

class ExportWriters : public ::testing::Test
{
protected:
    // This sets the path without creating the folder, so a test that puts a file of its own there
    // before any export calls mkpath first.
    void SetUp() override { folder = QString::fromStdString(korvane::test::TestHomePath()) + "/export"; }

    // A grid over an Oracle dataset of the given columns and rows (values as the row dictionary has them).
    void makeGrid(const QList<Column> &columns, const QList<QVariantList> &rows)
    {
        // Each call replaces dataset and grid, which lets a test change columns or rows between
        // two exports, even between two calls for one file. The connection and the wizard stay,
        // with the encoding and messages they have gathered.
        dataset = SQLDataset::GetInstanceByContext(&connection, nullptr, QString());
        QList<SQLDatasetField> fields;
        for (const Column &c : columns) {
            SQLDatasetField f(c.apiType, kServerTypeOracle, false);
            f.setTypeWithUDDTAndAPITypeID(static_cast<UniversalDbDataType>(c.code), c.apiType);
            f.setPathname(NonFlattenPath({c.name}));
            f.setComposedName(c.name);
            fields.append(f);
        }
        dataset->setFields(fields);
        dataset->resetGridData(static_cast<uint32_t>(columns.size()));
        grid = SQLDatasetView::GetInstanceByDataset(dataset, kResultViewNone);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            // Values are keyed by column name, the same name the field was given above. With two
            // columns of one name the later value replaces the earlier, and a row shorter than the
            // column list yields an invalid QVariant for the rest.
            QVariantMap row;
            for (qsizetype c = 0; c < columns.size(); ++c)
                row.insert(columns[c].name, rows[r].value(c));
            grid->setRowAtIndex(row, r);
        }
    }
    // The two NAME values are the ones formats have to treat specially: a text holding the field
    // delimiter and a null.
    void makeWorkedExample() { makeGrid({{"ID", 3}, {"NAME", 30}}, {{1, "a,b"}, {2, KNullValue()}}); }
    // A fresh copy is returned, so a test can change single options without touching another test.
    // Options not set here, such as append, encoding and blankIfZero, keep the defaults of
    // ExportOptions.
    static ExportOptions csvOptions()
    {
        ExportOptions o;
        o.includeColumnTitles = true;
        o.fieldDelimiter = ',';
        o.quotedFieldsChar = '"';
        o.rowDelimiter = "\r\n";
        o.decimalSymbol = '.';
        return o;
    }
    enum class Kind { Text, XML, JSON };
    // One file written in the given number of calls over the grid's rows.
    QByteArray exportFile(Kind kind, const ExportOptions &options, const QString &name, int calls = 1,
                          const QStringList &fields = {})
    {
        const QString path = folder + "/" + name;
        FILE *fp = nullptr;
        // JSON needs its file before the first row call, so the before call opens it and its
        // pointer goes into the loop. Text and XML enter the loop with nullptr and get their
        // pointer from the call with the start flag.
        if (kind == Kind::JSON)
            fp = GridExportWriters::beforeExportRowsToJSONFile(path, options, &wizard, nullptr);
        for (int i = 0; i < calls; ++i) {
            // A single call is first and last at once. With more calls the grid's rows are written
            // again in each, so two rows and three calls give six records in one file.
            const bool start = i == 0, end = i == calls - 1;
            // An empty field list sends true as the argument before it, meaning no restriction. A
            // list such as ID and T sends false and limits the output to those names.
            if (kind == Kind::Text)
                fp = GridExportWriters::exportRowsToTextFile(*grid, path, options, &wizard, start, end, fp,
                                                             fields.isEmpty(), fields);
            else if (kind == Kind::XML)
                fp = GridExportWriters::exportRowsToXMLFile(*grid, path, options, &wizard, start, end, fp,
                                                            fields.isEmpty(), fields);
            else
                fp = GridExportWriters::exportRowsToJSONFile(*grid, path, options, &wizard, start, end, fp,
                                                             fields.isEmpty(), fields);
        }
        if (kind == Kind::JSON)
            GridExportWriters::afterExportRowsToJSONFile(fp);
        // The file is read after the last call, because up to then the final name still holds the
        // previous file or nothing.
        return readAll(path);
    }

    SQLConnection connection{kServerTypeOracle};
    std::shared_ptr<SQLDataset> dataset;
    std::unique_ptr<SQLDatasetView> grid;
    // One wizard serves all exports of a test, so counts and messages add up across files. A test
    // that needs a clean error or cancel flag makes its own wizard.
    RecordingWizard wizard;
    QString folder;
};

TEST_F(ExportWriters, WorkedExampleMatchesTheGoldenFiles)
{
    makeWorkedExample();
    const struct
    {
        Kind kind;
        const char *golden;
    } cases[] = {{Kind::Text, "worked-example.txt"},
                 {Kind::XML, "worked-example.xml"},
                 {Kind::JSON, "worked-example.json"}};
    for (const auto &c : cases) {
        // The golden file's name is used for the output too; the two do not collide, as one lies
        // in the source tree and the other in the test folder.
        const QByteArray written = exportFile(c.kind, csvOptions(), c.golden);
        EXPECT_EQ(written, readAll(dataFolder() + "/" + c.golden)) << c.golden;
    }
    EXPECT_FALSE(wizard.hasErrors.load());
    // Two rows in three formats, all counted by the same wizard: 2 + 2 + 2 = 6.
    EXPECT_EQ(wizard.processedRecords.load(), 6);
}

// The same rows in three calls give one header, one prolog and one tail, and JSON rows joined across
// the calls; a middle call without rows adds nothing.
TEST_F(ExportWriters, BatchesOfOneFileShareHeaderPrologAndTail)
{
    makeWorkedExample();
    const QByteArray text = exportFile(Kind::Text, csvOptions(), "batches.txt", 3);
    EXPECT_EQ(text,
              QByteArray("\"ID\",\"NAME\"\r\n") + QByteArray("\"1\",\"a,b\"\r\n\"2\",\r\n").repeated(3));
    const QByteArray xml = exportFile(Kind::XML, csvOptions(), "batches.xml", 3);
    EXPECT_EQ(xml.count("<?xml"), 1);
    EXPECT_EQ(xml.count("<RECORDS>"), 1);
    EXPECT_EQ(xml.count("</RECORDS>"), 1);
    EXPECT_EQ(xml.count("<RECORD>"), 6);
    EXPECT_TRUE(xml.endsWith("</RECORD>\r\n</RECORDS>\r\n"));
    const QByteArray json = exportFile(Kind::JSON, csvOptions(), "batches.json", 3);
    EXPECT_EQ(json.count("{\n\"ID\""), 6);
    // Three calls of two rows give six objects, and a separator stands between neighbours, hence
    // five. One fewer would mean that two calls were not joined, one more that a comma precedes
    // the first object or follows the last.
    EXPECT_EQ(json.count("},\n{"), 5);
    EXPECT_EQ(QJsonDocument::fromJson(json).object().value("RECORDS").toArray().size(), 6);

    // A first call that holds no rows: the next call's first row has no separator before it.
    const QString path = folder + "/empty-first.json";
    FILE *fp = GridExportWriters::beforeExportRowsToJSONFile(path, csvOptions(), &wizard, nullptr);
    makeGrid({{"ID", 3}}, {});
    fp = GridExportWriters::exportRowsToJSONFile(*grid, path, csvOptions(), &wizard, true, false, fp, true,
                                                 {});
    // The first record arrives here with the start flag false, so that flag cannot tell the writer
    // whether a separator is due; what counts is whether the file already holds a record. The grid
    // is replaced between the calls while fp carries the file on.
    makeGrid({{"ID", 3}}, {{7}});
    fp = GridExportWriters::exportRowsToJSONFile(*grid, path, csvOptions(), &wizard, false, true, fp, true,
                                                 {});
    GridExportWriters::afterExportRowsToJSONFile(fp);
    EXPECT_EQ(readAll(path), QByteArray("{\n\"RECORDS\":[\n{\n\"ID\":7\n}\n]\n}"));
}

TEST_F(ExportWriters, TextFieldsFollowTheQualifierAndEnclosingRules)
{
    // With a qualifier, text and numbers are enclosed, and a double quote or apostrophe used as
    // qualifier is doubled inside the text, while another character such as the bar is not.
    // Without one, double quotes go round a field that holds the delimiter, a line feed or a
    // carriage return, or that begins with a quote. For example 12.5 with a decimal comma becomes
    // 12,5, which holds the delimiter and is enclosed, while 12 stays bare. Null and empty text
    // are written as nothing, even with a qualifier.
    const struct
    {
        const char *name;
        int code;
        QVariant value;
        char delimiter;
        char qualifier;
        char decimal;
        // This blanks a zero held as a number. The text 0 in a number column is still written as
        // 0.
        bool blankIfZero;
        QByteArray line; // the data line without its row delimiter
    } cases[] = {
        {"quote doubled in qualified text", 30, "say \"hi\"", ',', '"', '.', false, "\"say \"\"hi\"\"\""},
        {"no qualifier: unchanged", 30, "say \"hi\"", ',', 0, '.', false, "say \"hi\""},
        {"no qualifier: delimiter encloses", 30, "a,b", ',', 0, '.', false, "\"a,b\""},
        {"no qualifier: line feed encloses", 30, "a\nb", ',', 0, '.', false, "\"a\nb\""},
        {"no qualifier: leading space kept", 30, " lead", ',', 0, '.', false, " lead"},
        {"no qualifier: leading quote encloses", 30, "\"hi\" she said", ',', 0, '.', false,
         "\"\"\"hi\"\" she said\""},
        {"no qualifier: lone carriage return encloses", 30, "a\rb", ',', 0, '.', false, "\"a\rb\""},
        {"apostrophe qualifier around numbers", 3, 12, ',', '\'', '.', false, "'12'"},
        {"apostrophe doubled in apostrophe text", 30, "it's", ',', '\'', '.', false, "'it''s'"},
        {"other qualifier never doubled", 30, "a|b\"", ',', '|', '.', false, "|a|b\"|"},
        {"zero number blank", 3, 0, ',', '"', '.', true, ""},
        {"zero held as text in a number column", 9, "0", ',', 0, '.', true, "0"},
        {"decimal comma with comma delimiter", 9, "12.5", ',', 0, ',', false, "\"12,5\""},
        {"whole number with comma delimiter", 9, "12", ',', 0, ',', false, "12"},
        {"decimal text plain form", 9, "007.50", ';', 0, '.', false, "7.5"},
        {"number text that is no number", 9, "n/a", ';', 0, '.', false, "n/a"},
        {"null", 30, KNullValue(), ',', '"', '.', false, ""},
        {"empty text", 30, "", ',', '"', '.', false, ""},
        {"tab delimiter", 30, "a\tb", '\t', 0, '.', false, "\"a\tb\""},
    };
    for (const auto &c : cases) {
        // The second column makes the end of the tested field visible: without it, an empty field
        // could not be told from a line with nothing in it.
        makeGrid({{"V", c.code}, {"W", 30}}, {{c.value, "x"}});
        ExportOptions o = csvOptions();
        o.includeColumnTitles = false;
        o.fieldDelimiter = c.delimiter;
        o.quotedFieldsChar = c.qualifier;
        o.decimalSymbol = c.decimal;
        o.blankIfZero = c.blankIfZero;
        o.rowDelimiter = "\n";
        // The text x in W is enclosed whenever a qualifier is set, so the apostrophe case with 12
        // expects the line '12','x'.
        const QByteArray w =
            c.qualifier ? QByteArray(1, c.qualifier) + "x" + QByteArray(1, c.qualifier) : "x";
        EXPECT_EQ(exportFile(Kind::Text, o, "field.txt"), c.line + c.delimiter + w + "\n") << c.name;
    }
}

TEST_F(ExportWriters, HeaderNamesAreQuotedWhenTheyNeedIt)
{
    // With no rows the file consists of the header line, so the comparisons below see nothing
    // else.
    makeGrid({{" A", 30}, {"B,C", 30}, {"D", 30}}, {});
    ExportOptions o = csvOptions();
    o.quotedFieldsChar = 0;
    o.rowDelimiter = "\n";
    // A leading space gets a header name enclosed although a data field with a leading space is
    // left bare when there is no qualifier. D has nothing that needs quotes; once a qualifier is
    // set, all three names carry it.
    EXPECT_EQ(exportFile(Kind::Text, o, "head.txt"), QByteArray("\" A\",\"B,C\",D\n"));
    o.quotedFieldsChar = '\'';
    EXPECT_EQ(exportFile(Kind::Text, o, "head2.txt"), QByteArray("' A','B,C','D'\n"));
}

// A field longer than the formatting buffer is written whole, with one pair of qualifiers.
TEST_F(ExportWriters, LongFieldsAreWrittenInChunks)
{
    // This makes 200,000 characters with 50,000 quotes among them. Doubling the quotes brings the
    // qualified field to 250,000 characters plus the enclosing pair, and a doubled quote has to
    // survive wherever a chunk ends.
    const QString longText = QString("ab\"c").repeated(50000);
    makeGrid({{"V", 31}}, {{longText}});
    ExportOptions o = csvOptions();
    o.includeColumnTitles = false;
    QByteArray expected = longText.toUtf8();
    expected.replace("\"", "\"\"");
    EXPECT_EQ(exportFile(Kind::Text, o, "long.txt"), "\"" + expected + "\"\r\n");
    // With the qualifier off, the text starts with a letter and holds neither delimiter nor line
    // break, so it is written bare and its quotes stay single.
    o.quotedFieldsChar = 0;
    EXPECT_EQ(exportFile(Kind::Text, o, "long-plain.txt"), longText.toUtf8() + "\r\n");
}

TEST_F(ExportWriters, XMLElementsNamesEscapingAndBase64)
{
    QByteArray blob;
    for (int i = 0; i < 100; ++i)
        blob.append(static_cast<char>(i));
    // Characters an XML name cannot hold become underscores. KORVANE ROWID would then equal
    // KORVANE_ROWID, the name of the hidden column, and gets a further underscore at its end. The
    // null in F produces no element at all.
    makeGrid(
        {{"ORDER DATE", 30}, {"KORVANE ROWID", 30}, {"a<b", 30}, {"T", 30}, {"B", 39}, {"N", 3}, {"F", 43}},
        {{"d", "r", "x", "a&<>\"'\r", blob, 0, KNullValue()}});
    ExportOptions o = csvOptions();
    // The option has no effect in XML: N holds zero and its element still shows 0, where a text
    // file would have an empty field.
    o.blankIfZero = true;
    const QByteArray xml = exportFile(Kind::XML, o, "names.xml");
    const QByteArray base64 = blob.toBase64();
    // 100 bytes make 136 base64 characters, cut into lines of 64, 64 and 8. The last, shorter line
    // ends with a line feed too.
    const QByteArray lines = base64.left(64) + "\n" + base64.mid(64, 64) + "\n" + base64.mid(128) + "\n";
    EXPECT_EQ(xml, QByteArray("<?xml version=\"1.0\"?>\r\n<RECORDS>\r\n<RECORD>\r\n"
                              "\t<ORDER_DATE>d</ORDER_DATE>\r\n"
                              "\t<KORVANE_ROWID_>r</KORVANE_ROWID_>\r\n"
                              "\t<a_b>x</a_b>\r\n"
                              "\t<T>a&amp;&lt;&gt;&quot;&apos;&#13;</T>\r\n"
                              "\t<B dt=\"bin.base64\">") +
                       lines +
                       "</B>\r\n"
                       "\t<N>0</N>\r\n"
                       "</RECORD>\r\n</RECORDS>\r\n");
    EXPECT_TRUE(wizard.messages.isEmpty()) << wizard.messages.join("|").toStdString();
}

TEST_F(ExportWriters, XMLLeavesOutWhatXML10CannotHoldAndSaysSoOnce)
{
    // The literal is split after the control character because a hex escape takes as many hex
    // digits as follow, and the letter b would be read as part of it.
    makeGrid({{"T", 30}}, {{QString("a\x01"
                                    "b")},
                           {QString("c\x1f")}});
    // Two rows in two calls drop a character four times, yet one message is expected for the whole
    // file. The text around a dropped character closes up, so a and b become neighbours.
    const QByteArray xml = exportFile(Kind::XML, csvOptions(), "control.xml", 2);
    EXPECT_NE(xml.indexOf("\t<T>ab</T>"), -1);
    EXPECT_NE(xml.indexOf("\t<T>c</T>"), -1);
    ASSERT_EQ(wizard.messages.size(), 1) << wizard.messages.join("|").toStdString();
    EXPECT_TRUE(wizard.messages[0].startsWith("[Wrn] [Exp] "));
}

TEST_F(ExportWriters, XMLInAnotherEncodingNamesIt)
{
    makeGrid({{"T", 30}}, {{QString::fromUtf8("caf\u00e9")}});
    ExportOptions o = csvOptions();
    o.encoding = kStringEncodingISOLatin1;
    // In Latin-1 the accented letter is the single byte E9, and the prolog has to name the
    // encoding, as a reader would otherwise take the file for UTF-8.
    const QByteArray xml = exportFile(Kind::XML, o, "latin1.xml");
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n")) << xml.toStdString();
    EXPECT_NE(xml.indexOf("<T>caf\xe9</T>"), -1);
    // For UTF-8 the prolog names no encoding, since that is what XML assumes when none is given.
    o.encoding = kStringEncodingUTF8;
    EXPECT_TRUE(exportFile(Kind::XML, o, "utf8.xml").startsWith("<?xml version=\"1.0\"?>\r\n"));
}

TEST_F(ExportWriters, JSONIsUTF8AndKeepsHiddenColumns)
{
    // The connection's encoding decides how the bytes in RAW are read: E9 is an accented letter in
    // Latin-1 and appears in the JSON file as C3 A9. The JSON output stays UTF-8 whatever this
    // setting, and the bytes in B come out as an empty string.
    connection.setEncoding(kStringEncodingISOLatin1);
    makeGrid({{"ID", 3}, {"T", 30}, {"RAW", 27}, {"B", 39}, {"KORVANE_ROWID", 30}},
             {{5, QString::fromUtf8("\u00e9\"\n"), QByteArray("\xe9t"), QByteArray("zz"), "AAA"}});
    const QByteArray json = exportFile(Kind::JSON, csvOptions(), "hidden.json");
    EXPECT_EQ(json, QByteArray(
                        "{\n\"RECORDS\":[\n{\n\"ID\":5,\n\"T\":\"\xc3\xa9\\\"\\n\",\n\"RAW\":\"\xc3\xa9t\",\n"
                        "\"B\":\"\",\n\"KORVANE_ROWID\":\"AAA\"\n}\n]\n}"));
    ExportOptions o = csvOptions();
    o.includeColumnTitles = true;
    // The same grid drops KORVANE_ROWID from text and XML files, although the JSON file above
    // carries it as an ordinary field.
    const QByteArray text = exportFile(Kind::Text, o, "hidden.txt");
    EXPECT_EQ(text.indexOf("KORVANE_ROWID"), -1);
    EXPECT_EQ(exportFile(Kind::XML, o, "hidden.xml").indexOf("KORVANE_ROWID"), -1);
    // Trailing fields left out: each object ends with its last exported field.
    EXPECT_EQ(exportFile(Kind::JSON, o, "some.json", 1, {"ID", "T"}),
              QByteArray("{\n\"RECORDS\":[\n{\n\"ID\":5,\n\"T\":\"\xc3\xa9\\\"\\n\"\n}\n]\n}"));
}

TEST_F(ExportWriters, ByteValuesStayEmptyInTextFilesWithOneLogLine)
{
    makeGrid({{"ID", 3}, {"B", 39}, {"R", 27}},
             {{1, QByteArray("x"), QByteArray("y")}, {2, QByteArray("z"), KNullValue()}});
    ExportOptions o = csvOptions();
    o.includeColumnTitles = false;
    EXPECT_EQ(exportFile(Kind::Text, o, "bytes.txt", 2), QByteArray("\"1\",,\r\n\"2\",,\r\n").repeated(2));
    // Byte values turn up in two columns, two rows and two calls, but the wizard gets a single
    // message that names both columns.
    ASSERT_EQ(wizard.messages.size(), 1) << wizard.messages.join("|").toStdString();
    EXPECT_TRUE(wizard.messages[0].contains("B, R"));
}

// Text values go from the row buffer to a UTF-8 file as the bytes they are only where reading them
// as text and writing that text gives the same bytes; everywhere else the text itself decides.
TEST_F(ExportWriters, StoredBytesBecomeTheTextTheyRead)
{
    const QByteArray bom("\xEF\xBB\xBFx");
    QStringDecoder reading(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The expected bytes come from running Qt's decoder here, so the case follows whatever that
    // decoder does with a leading byte order mark.
    const QByteArray bomRead = QString(reading.decode(bom)).toUtf8();
    // If the stored bytes are not valid UTF-8, the whole value is read as Latin-1: FF becomes the
    // letter with that code, which takes the bytes C3 BF in a UTF-8 file. A Latin-1 file goes the
    // other way, C3 A9 shrinking to E9. Number columns are rewritten as numbers, so 1e3 becomes
    // 1000 and negative zero loses its sign, while a text that is no number passes unchanged.
    const struct
    {
        const char *name;
        int code;
        // Kept as QByteArray so that the row receives raw bytes instead of a QString that has
        // already been decoded.
        QByteArray stored;
        uint64_t encoding;
        // A symbol outside ASCII is a character, not a byte to copy: B7 is written as C2 B7 in a
        // UTF-8 file.
        char decimal;
        QByteArray field;
    } cases[] = {
        {"plain text", 30, "plain", kStringEncodingUTF8, '.', "plain"},
        {"text with a NUL", 30, QByteArray("a\0b", 3), kStringEncodingUTF8, '.', QByteArray("a\0b", 3)},
        {"UTF-8 text", 30, "na\xC3\xAFve", kStringEncodingUTF8, '.', "na\xC3\xAFve"},
        {"bytes that are no UTF-8 read as Latin-1", 30, "a\xFF", kStringEncodingUTF8, '.', "a\xC3\xBF"},
        {"byte order mark as the reading gives it", 30, bom, kStringEncodingUTF8, '.', bomRead},
        {"Latin-1 file", 30, "caf\xC3\xA9", kStringEncodingISOLatin1, '.', "caf\xE9"},
        {"number text", 9, " 007.50", kStringEncodingUTF8, '.', "7.5"},
        {"number after a no-break space", 9,
         "\xC2\xA0"
         "12",
         kStringEncodingUTF8, '.', "12"},
        {"exponent", 9, "1e3", kStringEncodingUTF8, '.', "1000"},
        {"negative zero", 9, "-0.0", kStringEncodingUTF8, '.', "0"},
        {"number text that is no number", 9, "n/a", kStringEncodingUTF8, '.', "n/a"},
        {"decimal symbol outside ASCII", 9, "1.5", kStringEncodingUTF8, '\xB7',
         "1\xC2\xB7"
         "5"},
    };
    for (const auto &c : cases) {
        makeGrid({{"V", c.code}}, {{c.stored}});
        ExportOptions o = csvOptions();
        o.includeColumnTitles = false;
        o.quotedFieldsChar = 0;
        o.fieldDelimiter = ';';
        o.rowDelimiter = "\n";
        o.encoding = c.encoding;
        o.decimalSymbol = c.decimal;
        EXPECT_EQ(exportFile(Kind::Text, o, "stored.txt"), c.field + "\n") << c.name;
    }

    // Two columns of one name show the value the row keeps under it, read as the last one's type.
    makeGrid({{"A", 39}, {"A", 30}}, {{QByteArray("xy"), QByteArray("xy")}});
    ExportOptions o = csvOptions();
    o.includeColumnTitles = false;
    // On its own, a column of code 39 would leave its field empty and log a message, as the test
    // for byte values shows. Here the last column's type applies to both fields, so both show the
    // text and the log stays empty.
    EXPECT_EQ(exportFile(Kind::Text, o, "same-name.txt"), QByteArray("\"xy\",\"xy\"\r\n"));
    EXPECT_TRUE(wizard.messages.isEmpty()) << wizard.messages.join("|").toStdString();
}

TEST_F(ExportWriters, SelectedRowsInTheEnumeratorsOrder)
{
    makeGrid({{"ID", 3}}, {{0}, {1}, {2}, {3}});
    // The list holds row indices, and the ID values equal the indices, so the output shows the
    // order directly: 3 comes before 1, not in grid order.
    wizard.selection = {3, 1};
    ExportOptions o = csvOptions();
    o.includeColumnTitles = false;
    o.quotedFieldsChar = 0;
    EXPECT_EQ(exportFile(Kind::Text, o, "selected.txt"), QByteArray("3\r\n1\r\n"));
    EXPECT_EQ(wizard.processedRecords.load(), 2);
}

// Cancelled after a block: the writer stops there and closes the file, and the complete file of an
// earlier export stays as it was, in every file type, with no temporary file beside it.
TEST_F(ExportWriters, CancelStopsAndKeepsThePreviousFile)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 3000; ++i)
        rows.append(QVariantList{i});
    makeGrid({{"ID", 3}}, rows);
    ExportOptions o = csvOptions();
    o.includeColumnTitles = false;
    for (const Kind kind : {Kind::Text, Kind::XML, Kind::JSON}) {
        const QString path = folder + (kind == Kind::Text  ? "/cancel.txt"
                                       : kind == Kind::XML ? "/cancel.xml"
                                                           : "/cancel.json");
        SCOPED_TRACE(path.toStdString());
        QDir().mkpath(folder);
        {
            // The inner block closes this file before the export starts. While it stayed open, the
            // text could still sit in its buffer and the comparison further down would miss it.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("the complete earlier export\n");
        }
        // A new wizard for each format: progress and the cancel flag stay set once raised and
        // would stop the next export at its beginning.
        RecordingWizard cancelling;
        cancelling.cancelAfter = 1000;
        FILE *fp = nullptr;
        if (kind == Kind::Text) {
            // The end flag is false, so a null pointer returned here means that the writer closed
            // the file because of the cancel, not because the export was complete.
            fp = GridExportWriters::exportRowsToTextFile(*grid, path, o, &cancelling, true, false, nullptr,
                                                         true, {});
        } else if (kind == Kind::XML) {
            fp = GridExportWriters::exportRowsToXMLFile(*grid, path, o, &cancelling, true, false, nullptr,
                                                        true, {});
        } else {
            fp = GridExportWriters::beforeExportRowsToJSONFile(path, o, &cancelling, nullptr);
            fp = GridExportWriters::exportRowsToJSONFile(*grid, path, o, &cancelling, true, false, fp, true,
                                                         {});
            GridExportWriters::afterExportRowsToJSONFile(fp); // the run ends the JSON file it opened
            fp = nullptr;
        }
        EXPECT_EQ(fp, nullptr) << "the writer closed the file";
        // The flag goes up at 1000 rows or soon after, and the writer reacts between blocks, so
        // the exact count depends on the block size. The bounds require at least the limit and
        // fewer than all 3000 rows.
        EXPECT_GE(cancelling.processedRecords.load(), 1000);
        EXPECT_LT(cancelling.processedRecords.load(), 3000) << "it stopped at the block";
        EXPECT_EQ(readAll(path), "the complete earlier export\n");
        EXPECT_EQ(QDir(folder).entryList({"cancel.*.tmp-*"}, QDir::Files | QDir::Hidden), QStringList());
        // A cancel is an ordinary end and must not be counted as an error.
        EXPECT_FALSE(cancelling.hasErrors.load());
    }
}

TEST_F(ExportWriters, OpenAndWriteFailuresAreReported)
{
    makeWorkedExample();
    QDir().mkpath(folder);
    // A regular file stands where the path below needs a folder. Opening a file beneath it fails
    // for any user, which removed write permissions would not ensure when the tests run as root.
    QFile blocker(folder + "/plain-file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder + "/plain-file/out.txt";
    EXPECT_EQ(GridExportWriters::exportRowsToTextFile(*grid, path, csvOptions(), &wizard, true, true, nullptr,
                                                      true, {}),
              nullptr);
    EXPECT_TRUE(wizard.hasErrors.load());
    ASSERT_EQ(wizard.messages.size(), 1);
    EXPECT_EQ(wizard.messages[0],
              QString("[Err] [Exp] The file cannot be opened for writing:\n%1\n").arg(path));
    EXPECT_FALSE(QFile::exists(path));

    // On Linux /dev/full can be opened, but writing to it fails as on a full disk, so this reaches
    // the write error where the first part reached the open error. The new wizard starts without
    // the error already recorded.
    RecordingWizard full;
    EXPECT_EQ(GridExportWriters::exportRowsToTextFile(*grid, "/dev/full", csvOptions(), &full, true, true,
                                                      nullptr, true, {}),
              nullptr);
    EXPECT_TRUE(full.hasErrors.load());
    ASSERT_EQ(full.messages.size(), 1);
    EXPECT_TRUE(full.messages[0].startsWith("[Err] [Exp] ")) << full.messages[0].toStdString();
}

// Python's readers give back the source values: a null is an empty field (text, JSON) or no element.
TEST_F(ExportWriters, PythonReadsEveryFormatBack)
{
    // The rows hold what readers tend to stumble over: delimiters, quotes, line breaks, outer
    // spaces, markup, empty text and nulls. The byte value that starts with a zero byte needs its
    // length of 3, as the literal would otherwise end at once.
    const QList<QVariantList> rows = {
        {1, "plain", "with,comma", QString::fromUtf8("\u00fcml\u00e4ut \u20ac"),
         QByteArray("\x00\x01\xff", 3)},
        {2, KNullValue(), "quote \" and ' here", "line\nfeed\r\nand cr", QByteArray()},
        {3, "  spaced  ", "<tag>&amp;", "", KNullValue()},
        {4, "\"quoted\" first", "lone\rreturn", "\"", QByteArray("x")},
    };
    // The name ends in a Greek letter that neither Latin-1 nor Windows-1252 holds, so the element
    // is expected as C_NAME_ in those two files. The euro sign in a value is missing from Latin-1
    // too, but a value has to come back whole.
    const QString wideName = QString::fromUtf8("C NAME\u03a9");
    makeGrid({{"ID", 3}, {"A", 30}, {"B", 30}, {wideName, 31}, {"BIN", 39}}, rows);
    QJsonArray source;
    for (const QVariantList &row : rows) {
        QJsonArray values;
        for (const QVariant &v : row) {
            // JSON has no type for bytes, so they travel as an object with a base64 member, which
            // the reader can tell from a plain string. Numbers go through toString and are
            // compared as text.
            if (IsNullValue(v))
                values.append(QJsonValue::Null);
            else if (v.userType() == QMetaType::QByteArray)
                values.append(QJsonObject{{"base64", QString::fromLatin1(v.toByteArray().toBase64())}});
            else
                values.append(v.toString());
        }
        source.append(values);
    }
    const struct
    {
        const char *format;
        Kind kind;
        char delimiter;
        char qualifier;
        uint64_t encoding;
        const char *file;
        const char *wideElement; // an XML name keeps only what the file's encoding holds
    } cases[] = {
        {"csv", Kind::Text, ',', '"', kStringEncodingUTF8, "back.csv", ""},
        {"csv", Kind::Text, ',', 0, kStringEncodingUTF8, "back-plain.csv", ""},
        {"csv", Kind::Text, '\t', '"', kStringEncodingUTF8, "back.txt", ""},
        {"csv", Kind::Text, ',', '"', kStringEncodingUTF16, "back-utf16.csv", ""},
        {"csv", Kind::Text, ';', 0, 0x94000100, "back-utf16le.csv", ""},
        {"xml", Kind::XML, 0, 0, kStringEncodingUTF8, "back.xml", "C_NAME\u03a9"},
        {"xml", Kind::XML, 0, 0, kStringEncodingWindowsCP1252, "back-1252.xml", "C_NAME_"},
        {"xml", Kind::XML, 0, 0, kStringEncodingISOLatin1, "back-latin1.xml", "C_NAME_"},
        {"json", Kind::JSON, 0, 0, kStringEncodingUTF8, "back.json", ""},
    };
    for (const auto &c : cases) {
        ExportOptions o = csvOptions();
        // The XML and JSON cases carry 0 here; the comma gives options and spec a real character
        // in its place.
        o.fieldDelimiter = c.delimiter ? c.delimiter : ',';
        o.quotedFieldsChar = c.qualifier;
        o.encoding = c.encoding;
        exportFile(c.kind, o, c.file);
        // With no qualifier the spec still names the double quote, because fields that need
        // enclosing are written with it in that case as well.
        QJsonObject spec{{"format", c.format},
                         {"file", folder + "/" + c.file},
                         {"delimiter", QString(QLatin1Char(o.fieldDelimiter))},
                         {"quote", c.qualifier ? QString(QLatin1Char(c.qualifier)) : QString("\"")},
                         {"encoding", QString::fromLatin1(FindStringEncoding(c.encoding)->ianaName)},
                         {"columns", QJsonArray{"ID", "A", "B", wideName, "BIN"}},
                         {"elements", QJsonArray{"ID", "A", "B", QString::fromUtf8(c.wideElement), "BIN"}},
                         {"header", true},
                         {"rows", source}};
        const QString specPath = folder + "/" + c.file + ".spec.json";
        QFile specFile(specPath);
        ASSERT_TRUE(specFile.open(QIODevice::WriteOnly));
        specFile.write(QJsonDocument(spec).toJson());
        // Closed before Python starts, so that the whole spec is on disk when the script opens it.
        specFile.close();
        QProcess python;
        python.start(
            "python3",
            {qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/tests/grid/export_readback.py", specPath});
        // The wait also fails when python3 cannot be started, so a machine without it reports a
        // failure here and does not skip the check.
        ASSERT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << c.file << ": " << python.readAllStandardError().toStdString();
        if (c.kind == Kind::XML) {
            QProcess lint;
            // A second parser, independent of Python's, checks that the file is well formed;
            // --noout keeps it from printing the document.
            lint.start("xmllint", {"--noout", folder + "/" + c.file});
            ASSERT_TRUE(lint.waitForFinished(30000));
            EXPECT_EQ(lint.exitCode(), 0) << c.file << ": " << lint.readAllStandardError().toStdString();
        }
    }
}

// JSON values carry their type: null, numbers as numbers, the rest as strings.
TEST_F(ExportWriters, JSONValuesAreNullNumbersAndStrings)
{
    // In number columns the leading number decides: 007.50 becomes the number 7.5. A text with a
    // tail such as 12abc keeps its 12 but is quoted, and n/a stays a string unchanged. A NaN has
    // no JSON form and is therefore quoted too. Digits in a text column keep their leading zeros.
    const struct
    {
        const char *name;
        int code;
        QVariant value;
        const char *json;
    } cases[] = {
        {"null", 30, KNullValue(), "null"},
        {"null number", 3, KNullValue(), "null"},
        {"integer object", 3, 42, "42"},
        {"negative fraction", 7, -2.5, "-2.5"},
        {"not a number is no JSON number", 7, std::nan(""), "\"nan\""},
        {"decimal text of a number column", 9, "007.50", "7.5"},
        {"exponent text", 9, "1.5E3", "1500"},
        {"number column text that is no number", 9, "n/a", "\"n/a\""},
        {"number column text with a tail", 9, "12abc", "\"12\""},
        {"digits of a text column stay text", 30, "0012", "\"0012\""},
        {"a date is text", 14, "2001-02-28", "\"2001-02-28\""},
        {"escapes", 30, QString::fromUtf8("a\"b\\c\n\x01\u00e9"), "\"a\\\"b\\\\c\\n\\u0001\xc3\xa9\""},
    };
    ExportOptions o = csvOptions();
    o.decimalSymbol = ','; // JSON numbers keep their point whatever the files' decimal symbol
    for (const auto &c : cases) {
        makeGrid({{"V", c.code}}, {{c.value}});
        EXPECT_EQ(exportFile(Kind::JSON, o, "value.json"),
                  QByteArray("{\n\"RECORDS\":[\n{\n\"V\":") + c.json + "\n}\n]\n}")
            << c.name;
    }
}

// A file is written beside its name and takes its place only once whole: until then, and after a
// failed or dropped write, the previous file is there as it was, mode and all.
TEST_F(ExportWriters, TheFileTakesItsPlaceOnlyWhenWhole)
{
    makeWorkedExample();
    QDir().mkpath(folder);
    const QString path = folder + "/place.csv";
    const auto previous = [&] {
        QFile old(path);
        old.open(QIODevice::WriteOnly | QIODevice::Truncate);
        old.write("previous\n");
        old.close();
        // Owner read and write, group read. A replacement that took the default mode under the
        // common mask 022 would be readable by others, and the permission check below would catch
        // it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    };
    // Finds the temporary files next to the target: one is expected while an export is open and
    // none after it has ended, whether kept or dropped.
    const auto leftovers = [&] {
        return QDir(folder).entryList({"place.*.tmp-*", "place.csv.tmp-*"}, QDir::Files | QDir::Hidden);
    };
    ExportOptions o = csvOptions();
    o.includeColumnTitles = false;
    // The output of one call. A kept case makes two calls, one with the start flag and one with
    // the end flag, so the table expects these rows twice.
    const QByteArray rows = "\"1\",\"a,b\"\r\n\"2\",\r\n";
    const struct
    {
        const char *name;
        Kind kind;
        bool append;
        bool keep; // finished and kept, or dropped part-way
        QByteArray after;
    } cases[] = {
        {"text kept", Kind::Text, false, true, rows + rows},
        {"text dropped", Kind::Text, false, false, "previous\n"},
        {"text appended", Kind::Text, true, true, "previous\n" + rows + rows},
        {"appending dropped", Kind::Text, true, false, "previous\n"},
        {"XML dropped", Kind::XML, false, false, "previous\n"},
        {"JSON dropped", Kind::JSON, false, false, "previous\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        previous();
        o.append = c.append;
        FILE *fp = c.kind == Kind::JSON
                       ? GridExportWriters::beforeExportRowsToJSONFile(path, o, &wizard, nullptr)
                       : nullptr;
        if (c.kind == Kind::Text)
            fp = GridExportWriters::exportRowsToTextFile(*grid, path, o, &wizard, true, false, fp, true, {});
        else if (c.kind == Kind::XML)
            fp = GridExportWriters::exportRowsToXMLFile(*grid, path, o, &wizard, true, false, fp, true, {});
        else
            fp = GridExportWriters::exportRowsToJSONFile(*grid, path, o, &wizard, true, false, fp, true, {});
        ASSERT_NE(fp, nullptr);
        // This holds when appending as well: the old content and the new rows come together in the
        // temporary file, and the target is not extended in place.
        EXPECT_EQ(readAll(path), "previous\n") << "while it is written";
        EXPECT_EQ(leftovers().size(), 1);
        // Passing false drops the export: the temporary file goes away and the target keeps its
        // old content. The cases that are kept are both text, so the other branch needs the text
        // writer alone.
        if (!c.keep)
            GridExportWriters::finishExportFile(fp, false);
        else
            EXPECT_EQ(
                GridExportWriters::exportRowsToTextFile(*grid, path, o, &wizard, false, true, fp, true, {}),
                nullptr);
        EXPECT_EQ(readAll(path), c.after);
        // Masks out the permissions the previous file did not grant. Any of them left over would
        // mean that the new file brought its own mode.
        EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions())
            << "the previous file's mode";
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    }
    EXPECT_FALSE(wizard.hasErrors.load());

    // A new file has the mode a plain open gives it under the process's mask.
    const mode_t mask = ::umask(077);
    // Written under mask 077, so group and others must get nothing. The mask belongs to the whole
    // process and is put back right after this call; the saved value is needed again for the next
    // check.
    exportFile(Kind::Text, o, "private.csv");
    ::umask(mask);
    EXPECT_EQ(QFile::permissions(folder + "/private.csv") & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    exportFile(Kind::Text, o, "shared.csv");
    // Compares with the mask the process really runs under: with 022 the bit 004 is clear and
    // others may read the file, with 027 it is set and they may not.
    EXPECT_EQ(bool(QFile::permissions(folder + "/shared.csv") & QFile::ReadOther), (mask & 004) == 0);
}

// An export killed at random moments (kill -9 of a child process writing a large file in batches)
// never leaves a cut file under the final name: the file is the previous one or the new one, whole.
TEST_F(ExportWriters, AKilledExportLeavesThePreviousFileWhole)
{
    QDir().mkpath(folder);
    // The test starts its own program again; main recognises the --export-child argument and
    // writes a file instead of running tests.
    const QString self = QCoreApplication::applicationFilePath();
    // A child writing the file: answers once it said it writes.
    const auto startChild = [&](const QString &format, const QString &path, QProcess &process) {
        // The child prints a line just before it opens the file, and waiting for that output
        // leaves program start and row building out of the measured time. A kill timed from here
        // falls into the writing.
        process.start(self, {"--export-child", format, path});
        return process.waitForStarted(30000) && process.waitForReadyRead(60000);
    };
    const QByteArray previous = "previous complete file\n";
    struct Format
    {
        const char *name;
        QByteArray finished; // the whole new file
        int writingMs = 0;   // how long one uninterrupted write took, to choose moments within it
    };
    Format formats[] = {{"csv", {}}, {"json", {}}, {"xml", {}}};
    for (Format &f : formats) {
        const QString path = folder + "/finished." + f.name;
        QProcess whole;
        ASSERT_TRUE(startChild(f.name, path, whole)) << f.name;
        QElapsedTimer writing;
        writing.start();
        ASSERT_TRUE(whole.waitForFinished(120000)) << f.name;
        f.writingMs = static_cast<int>(writing.elapsed());
        ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
        // The rows are the same in every child, so this content can later be compared byte for
        // byte with what a killed run leaves behind.
        f.finished = readAll(path);
        // A small file would be written too quickly for a kill to land in the middle of it.
        ASSERT_GT(f.finished.size(), 1000000) << f.name;
    }
    int cut = 0;
    for (int run = 0; run < 20; ++run) {
        // The formats take turns: of the 20 runs, csv and json get 7 each and xml gets 6.
        const Format &f = formats[run % 3];
        SCOPED_TRACE(QString("run %1, %2").arg(run).arg(f.name).toStdString());
        const QString path = folder + "/target." + f.name;
        QFile::remove(path);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(previous);
        }
        QProcess process;
        ASSERT_TRUE(startChild(f.name, path, process));
        // The kill lands at a random moment of the writing.
        QTest::qWait(static_cast<int>(QRandomGenerator::global()->bounded(std::max(1, f.writingMs))));
        // A child that has printed done has already finished its file, even if the process is
        // still running, so such a run does not count as cut.
        const bool done =
            process.state() != QProcess::Running || process.readAllStandardOutput().contains("done");
        // SIGKILL; nothing when the child has ended (its id is then 0, and kill(0) would end the
        // whole process group, ctest with it).
        process.kill();
        // A child that ended during the wait is already reaped: waitForFinished answers false for it.
        ASSERT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(30000));
        cut += !done;
        const QByteArray left = readAll(path);
        // Both outcomes are correct, since the kill may come before or after the new file takes
        // its place; anything else is a partly written file.
        EXPECT_TRUE(left == previous || left == f.finished) << left.size() << " bytes: neither file";
    }
    // Without this check, twenty children that all finished before their kill would pass the test
    // without having tried anything.
    EXPECT_GT(cut, 0) << "no run was killed while it wrote";
}

TEST(ExportFormatting, BufferFieldsAndBase64)
{
    char buffer[m_iBufferSize];
    // Unforced, a field is enclosed when it holds the delimiter, a tab or a leading space. A quote
    // inside is doubled but does not cause enclosing by itself, so a"c becomes a""c with nothing
    // around it. Force encloses even an empty field, yet with qualifier 0 there is nothing to
    // enclose with and the text stays as it is.
    const struct
    {
        const char *source;
        char qualifier;
        bool force;
        const char *out;
    } fields[] = {
        {"abc", '"', false, "abc"},     {"abc", '"', true, "\"abc\""},  {"a,c", '"', false, "\"a,c\""},
        {"a\"c", '"', false, "a\"\"c"}, {" ab", '"', false, "\" ab\""}, {"ab\t", '"', false, "\"ab\t\""},
        {"", '"', false, ""},           {"", '"', true, "\"\""},        {"a\"c", 0, true, "a\"c"},
    };
    for (const auto &f : fields) {
        size_t written = 0;
        bool enclosed = false;
        const char *end = f.source + strlen(f.source);
        EXPECT_EQ(
            sprintStringField(f.source, end, buffer, &written, ',', f.qualifier, 0, f.force, true, &enclosed),
            nullptr);
        // The length comes from written, so the comparison does not rely on a terminating zero in
        // the buffer.
        EXPECT_EQ(std::string(buffer, written), f.out) << f.source;
    }
    EXPECT_EQ(encodeBase64(QByteArray()), QString());
    EXPECT_EQ(encodeBase64(QByteArray(48, 'x')), QString(QByteArray(48, 'x').toBase64()) + "\n");
    // 48 bytes fill exactly one line of 64 characters. One byte more starts a second line, so the
    // first line feed sits at index 64 and another ends the text.
    const QString two = encodeBase64(QByteArray(49, 'x'));
    EXPECT_EQ(two.count('\n'), 2);
    EXPECT_EQ(two.indexOf('\n'), 64);
}

TEST(ExportFormatting, DateAndTimeRewriting)
{
    // Field type, database type and version together decide what is kept. The text with +08 keeps
    // its zone in the first case and loses it under database type 1 at version 80000. With
    // database and version equal, 07:08:09+05:00 keeps its zone as type 12 and drops it as type
    // 15. Fourteen digits without delimiters are split by position into year, month, day and time.
    // Type 16 leaves the year alone, and types 9 and 18 give empty text.
    const struct
    {
        const char *text;
        int fieldType;
        int dbType;
        int version;
        const char *order;
        char dateDelimiter, timeDelimiter, decimal;
        const char *out;
    } cases[] = {
        {"2024-03-05 07:08:09.123+08", 11, 2, 90000, "dmy", '/', ':', ',', "05/03/2024 07:08:09,123+08"},
        {"2024-03-05", 14, 1, 80000, "ymd", '-', ':', '.', "2024-03-05"},
        {"20240305070809", 10, 1, 40020, "mdy", '/', ':', '.', "03/05/2024 07:08:09"},
        {"12:30", 15, 1, 80000, "ymd", '-', ':', '.', "12:00:00"},
        {"07:08:09+05:00", 12, 2, 90000, "ymd", '-', ':', '.', "07:08:09+05:00"},
        {"07:08:09+05:00", 15, 2, 90000, "ymd", '-', ':', '.', "07:08:09"},
        {"07:08:09-05:00", 12, 2, 90000, "ymd", '-', ':', '.', "00:00:00"},
        {"   ", 13, 1, 80000, "dym", '/', ':', '.', "00/00/00 00:00:00"},
        {"2024-03-05 07:08:09.123+08", 11, 1, 80000, "ymd", '-', ':', '.', "2024-03-05 07:08:09.123"},
        {"2024-01-01", 16, 1, 80000, "ymd", '-', ':', '.', "2024"},
        {"2024-03-05", 9, 1, 80000, "ymd", '-', ':', '.', ""},
        {"2024-03-05", 18, 1, 80000, "ymd", '-', ':', '.', ""},
    };
    for (const auto &c : cases) {
        ExportOptions o;
        o.dateOrder = c.order;
        o.dateDelimiter = c.dateDelimiter;
        o.timeDelimiter = c.timeDelimiter;
        o.decimalSymbol = c.decimal;
        EXPECT_EQ(ExportTime(c.text, o, c.fieldType, c.dbType, c.version).description(), QString(c.out))
            << c.text;
    }
    // Padding brings a number up to two digits and does not shorten longer ones, so a year passes
    // through whole.
    EXPECT_EQ(intToStringWithZero(5), "05");
    EXPECT_EQ(intToStringWithZero(0), "00");
    EXPECT_EQ(intToStringWithZero(2024), "2024");
}

TEST(ExportFormatting, ElementNamesAndDecimalText)
{
    // The extra underscore at the end is an Oracle rule and applies to the names spelled with a
    // space; KORVANE_ROWID as such is left alone. A digit cannot start an XML name, so 1ABC loses
    // its 1 to an underscore, and an empty name becomes a single underscore.
    const struct
    {
        const char *name;
        bool oracle;
        const char *element;
    } names[] = {
        {"ORDER DATE", true, "ORDER_DATE"},
        {"KORVANE ROWID", true, "KORVANE_ROWID_"},
        {"KORVANE ROWNUM", true, "KORVANE_ROWNUM_"},
        {"KORVANE ROWID", false, "KORVANE_ROWID"},
        {"KORVANE_ROWID", true, "KORVANE_ROWID"},
        {"1ABC", true, "_ABC"},
        {"A&B", true, "A_B"},
        {"", true, "_"},
        {"na\xc3\xafve", true, "na\xc3\xafve"},
    };
    for (const auto &n : names)
        EXPECT_EQ(ExportXMLElementName(QString::fromUtf8(n.name), n.oracle), QString::fromUtf8(n.element))
            << n.name;
    // The number at the start of the text is read and the tail ignored: 1.5E-2x gives 0.015 and
    // 42abc after a space gives 42. A lone minus sign or plain letters count as no number.
    const struct
    {
        const char *text;
        char decimal;
        bool found;
        const char *out;
    } numbers[] = {
        {"12.5", ',', true, "12,5"}, {"007.50", '.', true, "7.5"}, {"-0.0", '.', true, "0"},
        {".5", '.', true, "0.5"},    {"1e3", '.', true, "1000"},   {"1.5E-2x", '.', true, "0.015"},
        {" 42abc", '.', true, "42"}, {"abc", '.', false, ""},      {"-", '.', false, ""},
    };
    for (const auto &n : numbers) {
        QString out;
        EXPECT_EQ(ExportDecimalText(n.text, n.decimal, &out), n.found) << n.text;
        // The output text is compared when a number was found; for a false result the test makes
        // no demand on it.
        if (n.found) {
            EXPECT_EQ(out, QString(n.out)) << n.text;
        }
    }
}

// The child of the kill test: a file of 200,000 rows in ten batches, as the export run writes one.
class LargeExport : public ExportWriters
{
public:
    // GoogleTest's Test class is abstract without a body, so this empty one lets write use the
    // fixture's helpers on a plain object. SetUp does not run for such an object and folder stays
    // empty, which is why write takes the full path.
    void TestBody() override {}
    int write(const QByteArray &format, const QString &path)
    {
        QList<QVariantList> rows;
        // The names hold a letter outside ASCII, a comma and quotes, so encoding and quoting take
        // part in the large file as well.
        for (int i = 0; i < 20000; ++i)
            rows.append({i, QString::fromUtf8("n\u00e4me %1, \"quoted\"").arg(i), i * 0.25});
        makeGrid({{"ID", 3}, {"NAME", 30}, {"AMOUNT", 7}}, rows);
        const Kind kind = format == "json" ? Kind::JSON : format == "xml" ? Kind::XML : Kind::Text;
        const ExportOptions o = csvOptions();
        // Printed once the rows are ready and before the file is opened, as the parent starts its
        // clock on this line. Standard output to a pipe is buffered, so without the flush the
        // parent would wait for it until the export was over.
        std::printf("writing\n");
        std::fflush(stdout);
        FILE *fp = kind == Kind::JSON
                       ? GridExportWriters::beforeExportRowsToJSONFile(path, o, &wizard, nullptr)
                       : nullptr;
        for (int batch = 0; batch < 10; ++batch) {
            const bool start = batch == 0, end = batch == 9;
            if (kind == Kind::Text)
                fp = GridExportWriters::exportRowsToTextFile(*grid, path, o, &wizard, start, end, fp, true,
                                                             {});
            else if (kind == Kind::XML)
                fp =
                    GridExportWriters::exportRowsToXMLFile(*grid, path, o, &wizard, start, end, fp, true, {});
            else
                fp = GridExportWriters::exportRowsToJSONFile(*grid, path, o, &wizard, start, end, fp, true,
                                                             {});
        }
        if (kind == Kind::JSON)
            GridExportWriters::afterExportRowsToJSONFile(fp);
        // Reached after the last call has completed the file, so a parent that reads this line
        // knows the new content is in place.
        std::printf("done\n");
        std::fflush(stdout);
        return wizard.hasErrors.load() ? 1 : 0;
    }
};

int WriteLargeExport(const QByteArray &format, const QString &path)
{
    return LargeExport().write(format, path);
}

} // namespace

int main(int argc, char **argv)
{
    // Four arguments are the program, the flag, the format and the target path; with any other
    // count the program runs the tests.
    const bool exportChild = argc == 4 && QByteArray(argv[1]) == "--export-child";
    // The child is started by a test process that has already isolated its home, and it writes to
    // the path it is given.
    if (!exportChild)
        korvane::test::IsolateHome();
    // Has to be set before QApplication is constructed, which picks its platform plugin then. The
    // offscreen plugin lets the widgets work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The child returns before GoogleTest is initialised, so it runs no tests and cannot start
    // children of its own. Its exit code is the result of the export.
    if (exportChild)
        return WriteLargeExport(argv[2], QString::fromLocal8Bit(argv[3]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
