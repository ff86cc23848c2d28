// The dBASE III library over files built byte by byte in the test, files of its own writer, and
// files read and written by independent peers (python3-dbfread, python3-dbf).

#include "transfer/dbase/dbase_file.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Names are fixed and reused between rounds of a loop (case.dbf, malformed.dbf, long.dbf), so a
// later round finds the file the earlier one left unless it rewrites or removes it.
std::string dbasePath(const std::string &name)
{
    return korvane::test::TestHomePath() + "/" + name;
}

// Binary mode keeps bytes such as '\r' and 0x1a as they are, and the explicit length keeps
// embedded zeros. The stream closes on return, so a following open sees the whole content.
void writeBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, so callers compare the size before they look
// at positions.
std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Overwrites `size` bytes in place, lowest byte first; the string must already reach at + size.
// 129 in two bytes becomes 0x81 0x00, and -129 becomes 0x7f 0xff, which is how the malformed cases
// make negative lengths.
void putLittle(std::string &bytes, size_t at, int64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// One column of an image. Only the first 10 bytes of the name are stored, and the length goes into
// a single byte.
struct ImageField
{
    std::string name;
    char type;
    int length;
};

// A table file as the format lays it out, written here independently of the library's writer.
struct DbfImage
{
    std::vector<ImageField> fields;
    // Each text must be exactly one flag byte plus the sum of the field lengths. bytes() does not
    // check it, so a text of another length shifts all records after it.
    std::vector<std::string> records; // each the deleted flag and the fields' texts

    // Lays out a 32-byte header, 32 bytes per field, a '\r' and then the records, without an
    // end-of-file mark; tests that want one append it. Fields of 10, 8 and 1 give displacements 1,
    // 11 and 19, a record length of 20 and a header length of 32 * 3 + 33 = 129.
    std::string bytes() const
    {
        std::string out(32, '\0');
        out[0] = 3;
        // These three bytes are the header's date. The library's writer puts its own there, which
        // is why the layout test compares from byte 4 on.
        out[1] = 120;
        out[2] = 1;
        out[3] = 5;
        // Starts at 1 for the deleted flag in front of the fields, so the running sum is at once
        // the displacement of the next field and, after the loop, the record length.
        int recordLength = 1;
        for (const ImageField &f : fields) {
            std::string d(32, '\0');
            // At most 10 bytes, so the byte before the type at offset 11 stays zero and ends the
            // name.
            std::memcpy(d.data(), f.name.data(), std::min<size_t>(f.name.size(), 10));
            d[11] = f.type;
            putLittle(d, 12, recordLength, 4);
            d[16] = static_cast<char>(f.length);
            out += d;
            recordLength += f.length;
        }
        out += '\r';
        putLittle(out, 4, static_cast<int64_t>(records.size()), 4);
        // 33 is the 32-byte header plus the one-byte terminator after the field descriptors.
        putLittle(out, 8, 32 * static_cast<int64_t>(fields.size()) + 33, 2);
        putLittle(out, 10, recordLength, 2);
        for (const std::string &r : records)
            out += r;
        return out;
    }
};

// Every record's fields as DBF_ReadString gives them.
std::vector<std::vector<std::string>> readAll(DBaseFile *dbf)
{
    std::vector<std::vector<std::string>> rows;
    // With 1 the deleted records are skipped and the cursor stands at the first field, past the
    // flag.
    while (DBF_NextRecord(dbf, 1)) {
        std::vector<std::string> row;
        char text[DBF_STRING_BUFFER_SIZE];
        // Fields are read in order from 0, because each read takes its bytes at the cursor and
        // moves it on.
        for (int i = 0; i < dbf->nFields; ++i) {
            EXPECT_GE(DBF_ReadString(text, dbf, i), 0);
            row.emplace_back(text);
        }
        rows.push_back(row);
    }
    return rows;
}

// One field, one record. `stored` must be exactly `length` bytes long, as it becomes the whole
// record after the flag.
struct ReadCase
{
    const char *name;
    char type;
    int length;
    std::string stored;
    std::string expected;
};

// Character texts lose blanks at both ends while numbers and memo block numbers keep theirs. A
// date is reformatted only if all eight bytes are digits. For a logical, '?' reads as NULL but a
// blank reads as -1, so the two remain distinguishable.
TEST(DBaseRead, FieldTextsConvertByType)
{
    const ReadCase cases[] = {
        {"character trimmed both ends", 'C', 8, "  ab c  ", "ab c"},
        {"character all blank", 'C', 3, "   ", ""},
        {"date of 5 January 2020", 'D', 8, "20200105", "2020-01-05"},
        {"blank date", 'D', 8, "        ", "NULL"},
        {"date of eight non-digits stays", 'D', 8, "UNKNOWN!", "UNKNOWN!"},
        {"date with a blank inside stays", 'D', 8, "2020 105", "2020 105"},
        {"logical T", 'L', 1, "T", "1"},
        {"logical y", 'L', 1, "y", "1"},
        {"logical N", 'L', 1, "N", "0"},
        {"logical f", 'L', 1, "f", "0"},
        {"logical unknown", 'L', 1, "?", "NULL"},
        {"logical blank", 'L', 1, " ", "-1"},
        {"numeric as stored", 'N', 6, "  12.5", "  12.5"},
        {"memo block number as stored", 'M', 10, "         3", "         3"},
        // The file's bytes are passed through: a code page is the reader's to apply.
        {"latin-1 bytes untouched", 'C', 6, "M\xfcller", "M\xfcller"},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The leading blank is the flag of a live record; a '*' there would make readAll pass it
        // over.
        DbfImage image{{{"F", c.type, c.length}}, {" " + c.stored}};
        const std::string path = dbasePath("case.dbf");
        writeBytes(path, image.bytes());
        DBaseFile *dbf = DBF_OpenFileForReading(path.c_str());
        ASSERT_NE(dbf, nullptr);
        const auto rows = readAll(dbf);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], c.expected);
        DBF_CloseFile(dbf);
    }
}

TEST(DBaseRead, DeletedRecordsAndNumbers)
{
    DbfImage image{{{"NAME", 'C', 4}, {"QTY", 'N', 6}},
                   {" one     42", "*two      7", " thr -12.25", "*fou      1"}};
    const std::string path = dbasePath("deleted.dbf");
    writeBytes(path, image.bytes());

    DBaseFile *dbf = DBF_OpenFileForReading(path.c_str());
    ASSERT_NE(dbf, nullptr);
    const auto rows = readAll(dbf);
    ASSERT_EQ(rows.size(), 2u); // the deleted records are passed over, the last one too
    EXPECT_EQ(rows[0][0], "one");
    EXPECT_EQ(rows[1][0], "thr");
    DBF_CloseFile(dbf);

    // Without skipping, the cursor starts at the flag.
    dbf = DBF_OpenFileForReading(path.c_str());
    ASSERT_NE(dbf, nullptr);
    std::vector<int> flags;
    std::vector<int64_t> integers;
    std::vector<double> doubles;
    while (DBF_NextRecord(dbf, 0)) {
        // The flag has to be read first: it is the byte under the cursor, and reading it moves the
        // cursor to the first field.
        flags.push_back(DBF_ReadDeletedFlag(dbf));
        char name[DBF_STRING_BUFFER_SIZE];
        // The text itself is not used; the read moves the cursor over NAME so that QTY comes next.
        DBF_ReadString(name, dbf, 0);
        // Both number readers consume the field. Putting the cursor back lets the second one read
        // the same six bytes, once as an integer and once as a double.
        const char *cursor = dbf->cursor;
        integers.push_back(DBF_ReadInteger(dbf, 1));
        dbf->cursor = const_cast<char *>(cursor);
        doubles.push_back(DBF_ReadDouble(dbf, 1));
        // QTY was the last field, so the cursor stands at the record's end and six more bytes
        // would come from the next record.
        EXPECT_EQ(DBF_ReadString(name, dbf, 1), -1) << "a read past the record's end is refused";
    }
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 1}));
    // The integer reader drops the fraction: " -12.25" gives -12 here and -12.25 from the double
    // reader below.
    EXPECT_EQ(integers, (std::vector<int64_t>{42, 7, -12, 1}));
    EXPECT_EQ(doubles, (std::vector<double>{42, 7, -12.25, 1}));
    char text[DBF_STRING_BUFFER_SIZE];
    EXPECT_EQ(DBF_ReadString(text, dbf, 5), -1) << "no such field";
    DBF_CloseFile(dbf);
}

// Header 65 and two records of 3 bytes make 71, so the mark brings the file to 72 bytes. The size
// difference is reported on opening, yet the file still opens and gives both records.
TEST(DBaseRead, EndOfFileMarkOpensWithTheSizeMessage)
{
    DbfImage image{{{"A", 'C', 2}}, {" ab", " cd"}};
    const std::string path = dbasePath("eof.dbf");
    writeBytes(path, image.bytes() + '\x1a');
    testing::internal::CaptureStderr();
    DBaseFile *dbf = DBF_OpenFileForReading(path.c_str());
    ASSERT_NE(dbf, nullptr);
    const auto rows = readAll(dbf);
    // Asking again after the end must answer null once more. It is done before the capture ends,
    // so a message from this call would be caught by the check on excess content too.
    EXPECT_EQ(DBF_NextRecord(dbf, 1), nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_NE(messages.find("DBase file's size (72 bytes) mismatch with header description"),
              std::string::npos);
    EXPECT_EQ(messages.find("excess file content"), std::string::npos) << messages;
    DBF_CloseFile(dbf);

    // Content after the mark is reported at the end of reading.
    writeBytes(path, image.bytes() + "\x1axy");
    testing::internal::CaptureStderr();
    dbf = DBF_OpenFileForReading(path.c_str());
    ASSERT_NE(dbf, nullptr);
    EXPECT_EQ(readAll(dbf).size(), 2u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("excess file content at the end of reading (0x78"),
              std::string::npos);
    DBF_CloseFile(dbf);
}

// One way to spoil the valid image below. The patch overwrites bytes in place, so apart from the
// cuts the file keeps its size and only the header's claim becomes wrong.
struct MalformedCase
{
    const char *name;
    size_t at;     // where the bytes are patched
    int64_t value; // the patch, little-endian
    int size;      // its width; 0 cuts the file to `at` bytes
    const char *reason;
};

TEST(DBaseRead, MalformedHeadersAreRefused)
{
    // Fields of 10, 8 and 1: header length 129, record length 20, two records.
    const DbfImage image{{{"NAME", 'C', 10}, {"BORN", 'D', 8}, {"OK", 'L', 1}},
                         {" Ann       20200105T", " Bob       19991231F"}};
    // Offsets count from the file's start: 4 is the record count, 8 the header length, 10 the
    // record length, and 32 + 32 * i + 12 the displacement of field i. For BORN, displacement 15
    // plus length 8 ends at 23, outside a record of 20. The cut at 129 + 20 + 10 = 159 leaves half
    // of the second record.
    const MalformedCase cases[] = {
        {"truncated header", 20, 0, 0, "the header is truncated"},
        {"empty file", 0, 0, 0, "the header is truncated"},
        {"header length without a field", 8, 40, 2, "describes no field"},
        {"header length beyond the file", 8, 30000, 2, "longer than the file"},
        {"negative header length", 8, -129, 2, "describes no field"},
        {"record length not the field sum", 10, 19, 2, "differs from the sum"},
        {"record length of one", 10, 1, 2, "too small"},
        {"negative record length", 10, -20, 2, "too small"},
        {"huge record count", 4, 0x7fffffff, 4, "do not fit the file"},
        {"negative record count", 4, -1, 4, "negative"},
        {"last record cut", 129 + 20 + 10, 0, 0, "do not fit the file"},
        {"field displaced outside the record", 32 + 32 + 12, 15, 4, "outside the record"},
        {"huge field displacement", 32 + 12, 0xfffffff0, 4, "outside the record"},
        {"terminator before any field", 32, 13, 1, "describes no field"},
    };
    for (const MalformedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case so that patches do not add up.
        std::string bytes = image.bytes();
        if (c.size == 0)
            bytes.resize(c.at);
        else
            putLittle(bytes, c.at, c.value, c.size);
        const std::string path = dbasePath("malformed.dbf");
        writeBytes(path, bytes);
        testing::internal::CaptureStderr();
        DBaseFile *dbf = DBF_OpenFileForReading(path.c_str());
        const std::string messages = testing::internal::GetCapturedStderr();
        // An EXPECT, not an ASSERT, so that one accepted header does not hide the results of the
        // remaining cases.
        EXPECT_EQ(dbf, nullptr);
        EXPECT_NE(messages.find(c.reason), std::string::npos) << messages;
        // In the expected outcome the handle is null here, so the test also relies on
        // DBF_CloseFile accepting null.
        DBF_CloseFile(dbf);
    }
    EXPECT_EQ(DBF_OpenFileForReading(dbasePath("missing.dbf").c_str()), nullptr);
}

// Follows the writer's order of calls: create with the field count, fill in the fields and the
// record count, open, then for each record DBF_NewRecord and the fields from left to right. The
// header length is known from the count alone; the record length and displacements are checked
// after opening.
TEST(DBaseWrite, LayoutOfTenEightAndOne)
{
    DBaseFile *dbf = DBF_CreateFile(3);
    ASSERT_NE(dbf, nullptr);
    EXPECT_EQ(dbf->header.version, 3);
    EXPECT_EQ(dbf->header.headerLength, 129);
    std::strcpy(dbf->fields[0].name, "NAME");
    dbf->fields[0].type = 'C';
    dbf->fields[0].length = 10;
    std::strcpy(dbf->fields[1].name, "BORN");
    // No length is given for the date and logical fields. The opening supplies 8 and 1, as the
    // record length 1 + 10 + 8 + 1 = 20 below shows.
    dbf->fields[1].type = 'D';
    std::strcpy(dbf->fields[2].name, "OK");
    dbf->fields[2].type = 'L';
    dbf->header.nRecords = 2;
    const std::string path = dbasePath("layout.dbf");
    ASSERT_EQ(DBF_OpenFileForWriting(dbf, path.c_str()), 0);
    EXPECT_EQ(dbf->header.recordLength, 20);
    EXPECT_EQ(dbf->fields[1].displacement, 11u);
    EXPECT_EQ(dbf->fields[2].displacement, 19u);
    // True before DBF_NewRecord: the position is the start of record 0. Once all three fields are
    // written it is the start of record 1.
    EXPECT_TRUE(DBF_IsAtRecord(dbf, 0));
    DBF_NewRecord(dbf);
    EXPECT_EQ(DBF_WriteString("Ann", dbf, 0), 0);
    EXPECT_EQ(DBF_WriteString("20200105", dbf, 1), 0);
    EXPECT_EQ(DBF_WriteLogical(1, dbf, 2), 0);
    EXPECT_TRUE(DBF_IsAtRecord(dbf, 1));
    DBF_NewRecord(dbf);
    EXPECT_EQ(DBF_WriteString("Bartholomew the Great", dbf, 0), 0); // cut to the field
    // Fills the field with blanks, not with digit zeros, so the date reads back as NULL.
    EXPECT_EQ(DBF_WriteZeros(dbf, 1), 0);
    EXPECT_EQ(DBF_WriteLogical(0, dbf, 2), 0);
    EXPECT_EQ(DBF_WriteString("x", dbf, 3), -1) << "no such field";
    DBF_CloseFile(dbf);

    // The file is what the format describes, byte for byte after the header's date.
    DbfImage expected{{{"NAME", 'C', 10}, {"BORN", 'D', 8}, {"OK", 'L', 1}},
                      {" Ann       20200105y", " Bartholome        n"}};
    // Read only after the close, when the whole content is in the file.
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 129u + 2 * 20);
    // Bytes 0 to 3 are left out: the version was checked above and the date is not the image's.
    EXPECT_EQ(bytes.substr(4), expected.bytes().substr(4));

    dbf = DBF_OpenFileForReading(path.c_str());
    ASSERT_NE(dbf, nullptr);
    EXPECT_EQ(readAll(dbf), (std::vector<std::vector<std::string>>{{"Ann", "2020-01-05", "1"},
                                                                   {"Bartholome", "NULL", "0"}}));
    DBF_CloseFile(dbf);
}

// The fields add up to 30 bytes after the flag, and one string holds the expected record. The
// calls must follow the field order, since each writes at the current position.
TEST(DBaseWrite, FieldWritersAlignPadAndCut)
{
    DBaseFile *dbf = DBF_CreateFile(7);
    ASSERT_NE(dbf, nullptr);
    const struct
    {
        char type;
        int length;
    } layout[] = {{'C', 5}, {'N', 6}, {'N', 3}, {'N', 10}, {'L', 1}, {'L', 1}, {'N', 4}};
    for (int i = 0; i < 7; ++i) {
        dbf->fields[i].name[0] = static_cast<char>('A' + i);
        dbf->fields[i].type = layout[i].type;
        dbf->fields[i].length = static_cast<uint8_t>(layout[i].length);
    }
    dbf->header.nRecords = 1;
    const std::string path = dbasePath("writers.dbf");
    ASSERT_EQ(DBF_OpenFileForWriting(dbf, path.c_str()), 0);
    DBF_NewRecord(dbf);
    DBF_WriteStringRightAlign("ab", dbf, 0);
    DBF_WriteInteger(-42, dbf, 1);
    DBF_WriteInteger(123456, dbf, 2);
    // Takes the file and field before the value, unlike the other writers.
    DBF_WriteDouble(dbf, 3, 123.456);
    DBF_WriteLogical(-1, dbf, 4);
    // 7 is no logical value. The refusal does not move the position either, so DBF_SkipField has
    // to step over field 5 before field 6 is written.
    EXPECT_EQ(DBF_WriteLogical(7, dbf, 5), -1) << "writes nothing";
    DBF_SkipField(dbf, 5);
    DBF_WriteZeros(dbf, 6);
    DBF_CloseFile(dbf);
    const std::string bytes = readBytes(path);
    // substr throws if its start lies beyond the end, so a file that is too short stops the test
    // here instead.
    ASSERT_GE(bytes.size(), 32u * 7 + 33);
    // The skipped field at the file's end is left a hole (zeros); the integer is cut to its 3 bytes.
    EXPECT_EQ(bytes.substr(32 * 7 + 33), std::string("    ab   -42123   123.456?") + '\0' + "    ");
}

// A header's 16-bit lengths bound what can be written: the field count its header length can
// describe, and a record its record length can. Past either, nothing is made and no file is left.
TEST(DBaseWrite, CountsAndRecordsBeyondTheHeaderAreRefused)
{
    // 32 * 1022 + 33 = 32737 still fits a signed 16-bit length, while 1023 fields would need
    // 32769.
    const struct
    {
        int fields;
        bool made;
    } counts[] = {{0, false}, {-1, false}, {1, true}, {1022, true}, {1023, false}};
    for (const auto &c : counts) {
        DBaseFile *dbf = DBF_CreateFile(c.fields);
        EXPECT_EQ(dbf != nullptr, c.made) << c.fields << " fields";
        DBF_CloseFile(dbf);
    }
    const struct
    {
        int fields;
        int opened;
    } records[] = {{128, 0}, {129, -1}}; // 1 + 128 * 255 fits 32767; one field more does not
    for (const auto &c : records) {
        DBaseFile *dbf = DBF_CreateFile(c.fields);
        ASSERT_NE(dbf, nullptr);
        for (int i = 0; i < c.fields; ++i) {
            const std::string name = "F" + std::to_string(i);
            std::memcpy(dbf->fields[i].name, name.data(), name.size());
            dbf->fields[i].type = 'C';
            dbf->fields[i].length = 255;
        }
        const std::string path = dbasePath("long.dbf");
        // The round with 128 fields leaves a file under this name. Without the removal, the
        // refused round would find it and the existence check would say nothing.
        std::remove(path.c_str());
        EXPECT_EQ(DBF_OpenFileForWriting(dbf, path.c_str()), c.opened) << c.fields << " fields";
        DBF_CloseFile(dbf);
        EXPECT_EQ(std::ifstream(path).good(), c.opened == 0) << c.fields << " fields";
    }
}

struct FconvertCase
{
    int width;
    double value;
    const char *expected;
};

// The text is right-aligned in the width and carries no needless zeros or decimal point: 42 stays
// "42". Very large and very small values change to exponent form, so 1e20 in 10 places becomes
// "1e+20" with five blanks before it.
TEST(DBaseWrite, FconvertFormatsForTheWidth)
{
    const FconvertCase cases[] = {
        {10, 123.456, "   123.456"}, {10, 0.05, "      0.05"},
        {10, -0.05, "     -0.05"},   {10, 42, "        42"},
        {12, -2.5, "        -2.5"},  {10, 1e20, "     1e+20"}, // the exponent reaches the width: %g
        {7, 1e-7, "  1e-07"},                                  // below 1e-5: %g
        {8, 1234567.0, " 1234567"},  {10, 0, "         0"},
    };
    for (const FconvertCase &c : cases) {
        char buffer[DBF_FCONVERT_BUFFER_SIZE];
        EXPECT_STREQ(fconvert(c.width, c.value, buffer), c.expected) << c.width << " " << c.value;
    }
}

// 253 is the widest text and passes silently; 254 and 255 are cut to it with a message. Capturing
// anew for each width requires the message from every such call, not just from the first in the
// process.
TEST(DBaseWrite, WidthsBeyondTheBufferAreClampedPerCall)
{
    for (int width : {253, 254, 255}) {
        char buffer[DBF_FCONVERT_BUFFER_SIZE];
        testing::internal::CaptureStderr();
        const std::string text = fconvert(width, -1.0 / 3.0, buffer);
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_LE(text.size(), 253u);
        EXPECT_EQ(messages.empty(), width == 253) << messages;
    }
    // A 255-wide numeric field round-trips, and two threads format at once without sharing a buffer.
    DBaseFile *dbf = DBF_CreateFile(1);
    ASSERT_NE(dbf, nullptr);
    dbf->fields[0].name[0] = 'N';
    dbf->fields[0].type = 'N';
    dbf->fields[0].length = 255;
    dbf->header.nRecords = 1;
    const std::string path = dbasePath("wide.dbf");
    ASSERT_EQ(DBF_OpenFileForWriting(dbf, path.c_str()), 0);
    DBF_NewRecord(dbf);
    // Writing the 255-wide field gives the width message as well; it is captured and dropped to
    // keep the test's output readable.
    testing::internal::CaptureStderr();
    EXPECT_EQ(DBF_WriteDouble(dbf, 0, 1.5), 0);
    testing::internal::GetCapturedStderr();
    DBF_CloseFile(dbf);
    // 65 bytes of header for one field, then a flag and 255 bytes of number.
    EXPECT_EQ(readBytes(path).size(), 65u + 256);
    dbf = DBF_OpenFileForReading(path.c_str());
    ASSERT_NE(dbf, nullptr);
    ASSERT_NE(DBF_NextRecord(dbf, 1), nullptr);
    // 1.5 is exact in binary, so comparing with == is sound after the trip through text.
    EXPECT_EQ(DBF_ReadDouble(dbf, 0), 1.5);
    DBF_CloseFile(dbf);

    // Each round has its buffer on the thread's own stack. Were the text built in storage shared
    // by the calls, the two threads could mix their digits; 2000 rounds give them time to overlap.
    const auto formatMany = [](double value, std::string *last) {
        for (int i = 0; i < 2000; ++i) {
            char buffer[DBF_FCONVERT_BUFFER_SIZE];
            *last = fconvert(10, value, buffer);
        }
    };
    std::string first, second;
    std::thread a(formatMany, 1.25, &first);
    std::thread b(formatMany, -987.5, &second);
    // The results may be read only after both joins, as the threads write to them until then.
    a.join();
    b.join();
    EXPECT_EQ(first, "      1.25");
    EXPECT_EQ(second, "    -987.5");
}

// A python3 script's standard output, run with the system's interpreter (where the peers live).
std::string runPython(const std::string &script, bool *ran)
{
    const std::string scriptPath = dbasePath("peer.py");
    writeBytes(scriptPath, script);
    // Errors join the output so that a failed script shows its traceback in the assertion message.
    // Warnings are turned off because they would otherwise land in the JSON that a caller parses.
    FILE *pipe = popen(("/usr/bin/python3 -W ignore " + scriptPath + " 2>&1").c_str(), "r");
    std::string out;
    if (!pipe) {
        *ran = false;
        return out;
    }
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, n);
    *ran = pclose(pipe) == 0;
    return out;
}

// A missing module makes the import fail and the interpreter exit with a status other than 0,
// which runPython reports as not run. So does a missing interpreter.
bool peersInstalled()
{
    bool ran = false;
    runPython("import dbf, dbfread\n", &ran);
    return ran;
}

TEST(DBasePeers, FilesOfTheLibraryReadByDbfread)
{
    if (!peersInstalled())
        GTEST_SKIP() << "python3-dbfread and python3-dbf are not installed (scripts/setup.sh installs them)";
    DBaseFile *dbf = DBF_CreateFile(5);
    ASSERT_NE(dbf, nullptr);
    // BORN and OK have length 0 and leave their width to DBF_OpenFileForWriting.
    const struct
    {
        const char *name;
        char type;
        int length, decimals;
    } layout[] = {{"NAME", 'C', 12, 0},
                  {"QTY", 'N', 10, 0},
                  {"PRICE", 'N', 12, 3},
                  {"BORN", 'D', 0, 0},
                  {"OK", 'L', 0, 0}};
    for (int i = 0; i < 5; ++i) {
        std::strcpy(dbf->fields[i].name, layout[i].name);
        dbf->fields[i].type = layout[i].type;
        dbf->fields[i].length = static_cast<uint8_t>(layout[i].length);
        dbf->fields[i].decimals = static_cast<uint8_t>(layout[i].decimals);
    }
    // The rows cover the empty values too: an empty date is padded with blanks and a logical of -1
    // is stored as '?', and the peer must read both as null.
    const struct
    {
        const char *name;
        int64_t qty;
        double price;
        const char *born;
        int ok;
    } rows[] = {
        {"M\xfcller", 42, 19.5, "20200105", 1}, {"Ann", -7, -0.125, "", 0}, {"", 0, 1e6, "19991231", -1}};
    dbf->header.nRecords = 3;
    const std::string path = dbasePath("ours.dbf");
    ASSERT_EQ(DBF_OpenFileForWriting(dbf, path.c_str()), 0);
    for (const auto &row : rows) {
        DBF_NewRecord(dbf);
        DBF_WriteString(row.name, dbf, 0);
        DBF_WriteInteger(row.qty, dbf, 1);
        DBF_WriteDouble(dbf, 2, row.price);
        DBF_WriteString(row.born, dbf, 3);
        DBF_WriteLogical(row.ok, dbf, 4);
    }
    DBF_CloseFile(dbf);

    bool ran = false;
    // Non-ASCII characters leave json.dumps as escapes, and default=str turns dates into ISO text.
    // The latin-1 byte 0xfc therefore arrives as the same "ü" as in the expected JSON.
    const std::string out = runPython("import dbfread, json\n"
                                      "rows = [dict(r) for r in dbfread.DBF('" +
                                          path +
                                          "', encoding='latin-1')]\n"
                                          "print(json.dumps(rows, default=str))\n",
                                      &ran);
    ASSERT_TRUE(ran) << out;
    const nlohmann::json read = nlohmann::json::parse(out);
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"NAME": "Müller", "QTY": 42, "PRICE": 19.5, "BORN": "2020-01-05", "OK": true},
        {"NAME": "Ann", "QTY": -7, "PRICE": -0.125, "BORN": null, "OK": false},
        {"NAME": "", "QTY": 0, "PRICE": 1000000, "BORN": "1999-12-31", "OK": null}])");
    // nlohmann::json compares numbers by value, so 1000000 matches whether the peer prints it as
    // an integer or with a decimal point.
    EXPECT_EQ(read, expected);
}

TEST(DBasePeers, FilesOfPythonDbfReadByTheLibrary)
{
    if (!peersInstalled())
        GTEST_SKIP() << "python3-dbfread and python3-dbf are not installed (scripts/setup.sh installs them)";
    const std::string path = dbasePath("theirs.dbf");
    bool ran = false;
    const std::string out = runPython(
        "import dbf, datetime\n"
        "t = dbf.Table('" +
            path +
            "', 'name C(10); qty N(8,2); born D; ok L; note M', dbf_type='db3', codepage='cp1252')\n"
            "t.open(mode=dbf.READ_WRITE)\n"
            "t.append(('Gr\\u00fc\\u00dfe', 12.5, datetime.date(2020, 1, 5), True, 'a memo'))\n"
            "t.append(('x', -3, None, None, ''))\n"
            "t.append(('gone', 1, None, False, ''))\n"
            "dbf.delete(t[2])\n"
            "t.append(('last', 1234.56, datetime.date(1999, 12, 31), False, 'b'))\n"
            "t.close()\n",
        &ran);
    ASSERT_TRUE(ran) << out;
    DBaseFile *dbf = DBF_OpenFileForReading(path.c_str());
    ASSERT_NE(dbf, nullptr);
    ASSERT_EQ(dbf->nFields, 5);
    std::vector<std::vector<std::string>> rows;
    std::vector<double> quantities;
    while (DBF_NextRecord(dbf, 1)) {
        char text[DBF_STRING_BUFFER_SIZE];
        std::vector<std::string> row;
        DBF_ReadString(text, dbf, 0);
        row.emplace_back(text);
        // The quantity is kept apart as a double, but it must be read at this point to bring the
        // cursor to BORN.
        quantities.push_back(DBF_ReadDouble(dbf, 1));
        DBF_ReadString(text, dbf, 2);
        row.emplace_back(text);
        DBF_ReadString(text, dbf, 3);
        row.emplace_back(text);
        DBF_ReadString(text, dbf, 4);
        // Only the memo's block number is read, never its text. Which number the peer assigns does
        // not matter, so just its characters are checked.
        EXPECT_EQ(std::string(text).find_first_not_of(" 0123456789"), std::string::npos)
            << "a memo block number";
        rows.push_back(row);
    }
    DBF_CloseFile(dbf);
    // The name comes back in the table's cp1252 bytes. The literal is split because an "e" right
    // after \xdf would be taken as another digit of the escape.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Gr\xfc\xdf"
                                                            "e",
                                                            "2020-01-05", "1"},
                                                           {"x", "NULL", "NULL"},
                                                           {"last", "1999-12-31", "0"}}));
    EXPECT_EQ(quantities, (std::vector<double>{12.5, -3, 1234.56}));
}

} // namespace
