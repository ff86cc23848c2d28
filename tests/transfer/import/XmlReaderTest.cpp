/*
 * Runs the XML record reader over small documents written to files and checks the columns, rows
 * and errors it gives. The order of calls is fixed: source name and options, then
 * analysisFileContent(), which finds the field names and types, then openStream(), readRecord()
 * for each record and closeStream(); readAll() collects the rows where only they matter. Errors
 * arrive in three places: the analysis has its own title and text, getLastErrorMessage() reports a
 * fault that stops the source, and recordError() concerns one record while reading goes on.
 */
#include "transfer/import/RecordsFileReader_XML.h"

#include "platform/Localized.h"
#include "platform/StringEncoding.h"
#include "transfer/import/ImportReaderFiles.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// The records differ on purpose. The first mixes CDATA with an entity, the second has a nested tag
// and an additional field, and the third swaps its fields and adds a Base64 one. The expected
// columns are those of the first record, so extra and blob never appear.
const std::string kRecords =
    "<?xml version=\"1.0\"?>\n"
    "<RECORDS>\n"
    "  <RECORD><id>1</id><name>Ann</name><note><![CDATA[a<b]]> &amp; c</note></RECORD>\n"
    "  <RECORD><id>2</id><name>Bo<b>ld</b></name><extra>x</extra></RECORD>\n"
    "  <RECORD><name>Cy</name><id>3</id><blob dt=\"bin.base64\">aGVsbG8=</blob></RECORD>\n"
    "</RECORDS>\n";

// One document with its reader options and the expected result. Rows follow the order of names,
// not that of the document: the third record has its name before its id and still reads as 3, Cy.
// A field that a record lacks reads as empty text.
struct XmlCase
{
    const char *name;
    std::string document;
    QString tag;
    bool attributes;
    QStringList names;
    Rows rows;
};

TEST(XmlReader, DepthTagsAttributesAndValues)
{
    // Text inside a nested element is not part of the value, so Bo<b>ld</b> reads as Bo. Base64
    // that cannot be decoded gives an empty value, and its record is kept.
    const XmlCase cases[] = {
        {"no tag: records at depth 1",
         kRecords,
         "",
         false,
         {"id", "name", "note"},
         {{"1", "Ann", "a<b & c"}, {"2", "Bo", ""}, {"3", "Cy", ""}}},
        {"record tag",
         kRecords,
         "RECORD",
         false,
         {"id", "name", "note"},
         {{"1", "Ann", "a<b & c"}, {"2", "Bo", ""}, {"3", "Cy", ""}}},
        {"a field's tag: each occurrence is a record without fields",
         kRecords,
         "id",
         false,
         {},
         {{}, {}, {}}},
        {"attribute-only records",
         "<rows><r a=\"1\" b=\"x\"/><r a=\"2\" b=\"y\"/><r b=\"z\"/></rows>",
         "",
         true,
         {"a", "b"},
         {{"1", "x"}, {"2", "y"}, {"", "z"}}},
        {"tag that never occurs", kRecords, "nothing", false, {}, {}},
        {"Base64 field",
         "<R><r><id>1</id><blob dt=\"bin.base64\">aGVsbG8=</blob></r><r><id>2</id><blob dt=\"bin.base64\">!!</blob></r></R>",
         "",
         false,
         {"id", "blob"},
         {{"1", "hello"}, {"2", ""}}},
    };
    // Every case has a new reader, so no tag name, option or column carries over from the one
    // before.
    for (const XmlCase &c : cases) {
        ImportReaderFiles files;
        RecordsFileReader_XML reader;
        reader.setSourceFileName(files.write("d.xml", c.document));
        reader.setRecordTagName(c.tag);
        reader.setIncludeTagAttributes(c.attributes);
        ASSERT_TRUE(reader.analysisFileContent()) << c.name;
        EXPECT_EQ(reader.fieldNames(), c.names) << c.name;
        EXPECT_EQ(readAll(reader), c.rows) << c.name;
    }
}

TEST(XmlReader, TypesAndQuickScan)
{
    ImportReaderFiles files;
    RecordsFileReader_XML reader;
    const QString path = files.write("d.xml", kRecords);
    reader.setSourceFileName(path);
    ASSERT_TRUE(reader.analysisFileContent());
    // The id column holds 1, 2 and 3 and is found to be an integer; the other two hold text.
    EXPECT_EQ(reader.fieldTypes(), (std::vector<int32_t>{ftcInt, ftcString, ftcString}));
    // The second argument is an encoding, as the call with c.chosen in the next test shows, and
    // not a limit on the names. Three come back, each once, in document order.
    EXPECT_EQ(RecordsFileReader_XML::GetSomeTagNamesByQuickScanFromFile(path, 4),
              (QStringList{"RECORDS", "RECORD", "id"}));
    EXPECT_TRUE(
        RecordsFileReader_XML::GetSomeTagNamesByQuickScanFromFile(files.path("missing.xml"), 4).isEmpty());
    // The same reader goes from a good file to a missing one and back, which shows that an
    // analysis leaves no error behind for the next.
    reader.setSourceFileName(files.path("missing.xml"));
    EXPECT_FALSE(reader.analysisFileContent());
    // The wizard tells why: the reader's own message names the file.
    EXPECT_EQ(reader.analysisErrorTitle(), Localized("error"));
    EXPECT_EQ(reader.analysisErrorText(), Localized("cannotOpenFile") + "\n" + files.path("missing.xml"));
    reader.setSourceFileName(path);
    ASSERT_TRUE(reader.analysisFileContent());
    EXPECT_EQ(reader.analysisErrorText(), "") << "a later good analysis has nothing to tell";
}

// The encoding chosen for the file reads a document that names none; a byte-order mark, a UTF-16 start
// or a declaration with an encoding reads it as it says. Values, names and tags arrive in UTF-8.
TEST(XmlReader, TheChosenEncodingReadsADocumentThatNamesNone)
{
    // The byte FC is ü in Latin-1 but is not valid in UTF-8, so this document cannot be read
    // correctly with the wrong encoding.
    const std::string latin1 = "<rows><row><ID>1</ID><NAME>M\xFCller</NAME></row></rows>";
    // utf16() gives the units in the machine's own byte order, so the mark FF FE fits them on a
    // little-endian machine. The explicit length of 2 and the size in bytes, two per unit, keep
    // the zero bytes in.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) + [] {
        const QString text =
            QString::fromUtf8("<rows><row><ID>1</ID><NAME>M\xC3\xBCller</NAME></row></rows>");
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }();
    // The first two documents name no encoding and need the chosen one. In the other three the
    // choice differs from what the document says, so they pass only if the document wins.
    const struct
    {
        const char *name;
        uint64_t chosen;
        std::string document;
    } cases[] = {
        {"no declaration", kStringEncodingISOLatin1, latin1},
        {"a declaration without an encoding", kStringEncodingISOLatin1, "<?xml version=\"1.0\"?>\n" + latin1},
        {"a declaration naming Latin-1, UTF-8 chosen", kStringEncodingUTF8,
         "<?xml version='1.0' encoding='ISO-8859-1'?>" + latin1},
        {"a declaration naming UTF-8, Latin-1 chosen", kStringEncodingISOLatin1,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + QString::fromLatin1(latin1).toUtf8().toStdString()},
        {"UTF-16 with its byte-order mark, Latin-1 chosen", kStringEncodingISOLatin1, utf16.toStdString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImportReaderFiles files;
        const QString path = files.write("e.xml", c.document);
        RecordsFileReader_XML reader;
        reader.setSourceFileName(path);
        reader.setEncoding(c.chosen);
        ASSERT_TRUE(reader.analysisFileContent()) << reader.analysisErrorText().toStdString();
        EXPECT_EQ(reader.fieldNames(), (QStringList{"ID", "NAME"}));
        // Whatever the file's encoding, the value arrives as the UTF-8 bytes C3 BC.
        EXPECT_EQ(readAll(reader), (Rows{{"1", "M\xC3\xBCller"}}));
        EXPECT_EQ(RecordsFileReader_XML::GetSomeTagNamesByQuickScanFromFile(path, c.chosen),
                  (QStringList{"rows", "row", "ID"}));
    }
}

// Each document is a run of good one-line records followed by a broken tail. Reading must deliver
// all the good ones, then stop with a message that gives the line and the text near the fault.
TEST(XmlReader, MalformedInputKeepsEarlierRecords)
{
    // What follows the good records, and the line of the fault counted from the first line after them.
    const struct
    {
        const char *name;
        std::string tail;
        int line;
    } faults[] = {
        {"a field's end tag mismatched", "<RECORD><id>0</name></RECORD>\n</RECORDS>\n", 1},
        {"a record over several lines", "<RECORD>\n<id>0</id>\n<name>x</nam>\n</RECORD>\n</RECORDS>\n", 3},
        {"a record's start tag broken", "<RECORD id=></RECORD>\n</RECORDS>\n", 1},
        {"the document's end tag mismatched", "</ROWS>\n", 1},
        {"a record just begun", "<RECORD><<\n</RECORDS>\n", 1},
    };
    // Small files too: there the whole file reached the parser at once and a fault lost every record.
    for (const auto &fault : faults) {
        for (const int good : {2, 25, 499}) {
            SCOPED_TRACE(std::string(fault.name) + ", good records: " + std::to_string(good));
            std::string document = "<RECORDS>\n";
            for (int i = 1; i <= good; ++i)
                document += "<RECORD><id>" + std::to_string(i) + "</id></RECORD>\n";
            document += fault.tail;
            ImportReaderFiles files;
            RecordsFileReader_XML reader;
            reader.setSourceFileName(files.write("bad.xml", document));
            // The analysis succeeds in spite of the fault and leaves no message, since the good
            // records suffice to find the column. The fault shows only when the records are read.
            ASSERT_TRUE(reader.analysisFileContent());
            EXPECT_TRUE(reader.getLastErrorMessage().isEmpty());
            reader.openStream();
            int records = 0;
            // Both conditions are needed: a record counts only if the read succeeded and no fault
            // was noted along with it.
            while (reader.readRecord() && reader.getLastErrorMessage().isEmpty()) {
                ++records;
                ASSERT_EQ(std::string(reader.columnValue(0), reader.columnLength(0)),
                          std::to_string(records));
            }
            // Every record before the faulty one, the one just before it too; none after it.
            EXPECT_EQ(records, good);
            const QString line = QStringLiteral("Line %1").arg(good + 1 + fault.line);
            EXPECT_TRUE(reader.getLastErrorMessage().contains(line))
                << reader.getLastErrorMessage().toStdString();
            EXPECT_TRUE(reader.getLastErrorMessage().contains("near '"))
                << reader.getLastErrorMessage().toStdString();
            EXPECT_FALSE(reader.readRecord()) << "reading stays stopped";
            reader.closeStream();
            // Closing clears the message, so a caller must fetch it before closeStream().
            EXPECT_TRUE(reader.getLastErrorMessage().isEmpty());
        }
    }
}

// The document refers to a local file and to an address on a listener of this test. Loading the
// first would put SECRET into column a, and loading the second would open a connection.
TEST(XmlReader, ExternalEntitiesAreNeverFetched)
{
    ImportReaderFiles files;
    const QString secret = files.write("secret.txt", "SECRET");
    QTcpServer server;
    // Listening comes first because the system picks the port, and the document needs its number.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const std::string document = "<?xml version=\"1.0\"?>\n"
                                 "<!DOCTYPE R [\n"
                                 "  <!ENTITY local SYSTEM \"file://" +
                                 secret.toStdString() +
                                 "\">\n"
                                 "  <!ENTITY remote SYSTEM \"http://127.0.0.1:" +
                                 std::to_string(server.serverPort()) +
                                 "/x\">\n"
                                 "]>\n"
                                 "<R><r><a>x&local;</a><b>&remote;y</b></r></R>\n";
    RecordsFileReader_XML reader;
    reader.setSourceFileName(files.write("entities.xml", document));
    ASSERT_TRUE(reader.analysisFileContent());
    const Rows rows = readAll(reader);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].find("SECRET"), std::string::npos);
    // Asked after reading: a connection tried meanwhile would be waiting at the listener by now.
    // The 100 milliseconds allow for a late one.
    EXPECT_FALSE(server.waitForNewConnection(100));
}

// A value holding an entity the reader does not substitute is that record's error, never an empty
// value; the records before and after it read as they are.
TEST(XmlReader, AnUnexpandedEntityIsTheErrorOfItsRecord)
{
    const struct
    {
        const char *name;
        std::string document;
        // The reference as written, with & and ;, because the message must quote it in that form.
        const char *entity;
    } cases[] = {
        {"declared in the document",
         "<!DOCTYPE R [<!ENTITY custom \"value\">]>\n<R>\n<r><a>1</a><b>ok</b></r>\n<r><a>2</a><b>&custom;</b></r>\n"
         "<r><a>3</a><b>next</b></r>\n</R>\n",
         "&custom;"},
        {"beside text",
         "<!DOCTYPE R [<!ENTITY sig \"S\">]>\n<R>\n<r><a>1</a><b>ok</b></r>\n<r><a>2</a><b>x &sig; y</b></r>\n"
         "<r><a>3</a><b>next</b></r>\n</R>\n",
         "&sig;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImportReaderFiles files;
        RecordsFileReader_XML reader;
        reader.setSourceFileName(files.write("e.xml", c.document));
        ASSERT_TRUE(reader.analysisFileContent());
        reader.openStream();
        ASSERT_TRUE(reader.readRecord());
        EXPECT_TRUE(reader.getLastErrorMessage().isEmpty()) << reader.getLastErrorMessage().toStdString();
        EXPECT_EQ(std::string(reader.columnValue(1), reader.columnLength(1)), "ok");
        EXPECT_TRUE(reader.recordError().isEmpty());
        // The read still returns true for the faulty record, so success alone does not make its
        // values usable. A caller has to ask recordError() after each record.
        ASSERT_TRUE(reader.readRecord());
        const QString error = reader.recordError();
        EXPECT_TRUE(error.contains(c.entity)) << error.toStdString();
        EXPECT_TRUE(error.contains("Line 4")) << error.toStdString();
        EXPECT_TRUE(reader.getLastErrorMessage().isEmpty()) << "the source reads on";
        ASSERT_TRUE(reader.readRecord());
        // The next read clears the record's error, so it has to be fetched before reading on.
        EXPECT_TRUE(reader.recordError().isEmpty()) << reader.recordError().toStdString();
        EXPECT_EQ(std::string(reader.columnValue(1), reader.columnLength(1)), "next");
        reader.closeStream();
    }
}

// Decoding overwrites the text in place and sets the length to the decoded size. Here 16
// characters and a line break, which is ignored, become 11 bytes.
TEST(XmlReader, Base64Decoding)
{
    char text[] = "aGVsbG8gd29ybGQ=\n";
    // Leaves out the literal's terminating zero but counts the line break.
    size_t length = sizeof text - 1;
    RecordsFileReader_XML::decodeBase64(text, &length);
    EXPECT_EQ(std::string(text, length), "hello world");
    char bad[] = "***";
    length = 3;
    RecordsFileReader_XML::decodeBase64(bad, &length);
    // Invalid input is reported only through a length of zero.
    EXPECT_EQ(length, 0u);
}

} // namespace
