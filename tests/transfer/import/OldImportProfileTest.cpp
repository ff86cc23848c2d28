// Old saved import jobs (sequential archives, ".imp"): the archive reader over a fixture checked byte
// by byte and over malformed archives, and the conversion into an import profile file on the stand-in
// server, run afterwards into new and existing tables; the conversion hook of the schema's folder.

#include "model/OracleStandinFixture.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/ProfileKinds.h"
#include "platform/NullValue.h"
#include "transfer/ProfileKinds.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/OldArchiveWriter.h"
#include "transfer/import/OldImportProfile.h"
#include "transfer/import/StandinRows.h"

#include <QFile>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// Turns groups of two hex digits and one space into bytes, moving on three characters at a time:
// "81 E8 03 " gives the three bytes 81, E8 and 03. The separator is skipped without being looked
// at, so a missing or doubled space shifts every later pair. Zero bytes are kept, since the result
// is built by appending characters and not from a C string.
std::string Hex(const std::string &hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Makes a std::string of a plain literal, up to its terminating zero, so that a text can stand
// beside the results of Hex.
std::string Ascii(const char *text)
{
    return text;
}

// A new-table job: "a.csv", rows from 2, fields ID NUMBER(10); the bytes as the layout describes them.
const std::string &FixtureBytes()
{
    // Built once and handed out by reference. Hex pieces and readable text stay separate because a
    // hex escape in a literal would swallow following letters such as the "a" of "a.csv". A
    // one-byte reference is the index less 110: 92 is -110, so entry 0, and 95 is -107, so entry
    // 3. Texts have one table, objects and classes together another, so 98 after 97 means text 6
    // after class 5.
    static const std::string bytes =
        Hex("04 0B ") + "streamtyped" + Hex("81 E8 03 ")      // streamer version, signature, system 1000
        + Hex("84 01 ") + "@"                                 // type "@": text 0
        + Hex("84 ")                                          // new object 0: the job
        + Hex("84 84 11 ") + "TAdmImportProfile" + Hex("01 ") // new class 1, name text 1, version 1
        + Hex("84 84 0A ") + "TAdmObject" + Hex("00 ")        // its superclass: class 2, text 2
        + Hex("84 84 08 ") + "NSObject" + Hex("00 85 ")       // class 3, text 3; nil ends the chain
        + Hex("84 01 ") + "q" + Hex("00 ")                    // fileTypeID: type "q" (text 4), 0
        + Hex("92 84 84 84 08 ") + "NSString" + Hex("01 95 ") // filePath: "@" (ref text 0), object 4,
        + Hex("84 01 ") + "+" + Hex("05 ") + "a.csv" +
        Hex("86 ")                                        // class 5 (text 5) under class 3, "+" text 6
        + Hex("84 0D ") + "{_NSRange=QQ}" + Hex("02 00 ") // rowsRange: text 7, location 2, length 0
        + Hex("84 01 ") + "c" + Hex("2C ")                // fieldDelimiter: "c" text 8, ','
        +
        Hex("9A 2E 9A 2C 9A 2F 9A 3A 9A 01 ") // decimal '.', thousands ',', date '/', time ':', four digits 1
        + Hex("84 04 ") + "[3c]" + "DMY"      // the date order: text 9, three bytes
        + Hex("9A 01 ")                       // fToNewTable 1
        + Hex("92 84 97 98 01 ") + "T" + Hex("86 ") // tableName: object 6 of class 5, "+" (ref text 6)
        + Hex("92 84 84 84 07 ") + "NSArray" + Hex("00 95 ")     // fieldsMapping: object 7, class 8 (text 10)
        + Hex("84 01 ") + "i" + Hex("01 ")                       // its count: "i" text 11, 1
        + Hex("92 84 84 84 0B ") + "ImportField" + Hex("00 95 ") // object 9, class 10 (text 12)
        + Hex("92 84 97 98 02 ") + "ID" + Hex("86 ")             // name: object 11
        + Hex("92 84 97 98 06 ") + "NUMBER" + Hex("86 ")         // type: object 12
        + Hex("96 0A 86 ")                                       // length: "q" (ref text 4), 10; end
        + Hex("86 ")                                             // end of the list
        + Hex("92 84 97 98 01 ") + "'" + Hex("86 ")              // stringQuote: object 13
        + Hex("86 ");                                            // end of the job
    return bytes;
}

// The job that FixtureBytes spells out, field for field; a change in one needs the same change in
// the other. fileTypeID and rowsRangeLength keep their defaults, which the fixture writes as 0.
// Other tests take this job as a base and override only what they need.
TAdmOldImportProfile FixtureJob()
{
    TAdmOldImportProfile job;
    job.filePath = "a.csv";
    job.rowsRangeLocation = 2;
    job.fieldDelimiter = ',';
    job.m_cFloatingPoint = '.';
    job.m_cThousandsDelimiter = ',';
    job.m_cDateDelimiter = '/';
    job.m_cTimeDelimiter = ':';
    job.m_fFourDigitYear = 1;
    // Exactly three characters are copied, without the literal's terminating zero, so the field
    // must be read with its length.
    std::memcpy(job.m_acDateFormat, "DMY", 3);
    job.fToNewTable = 1;
    job.tableName = {"T"};
    job.fields = {{"ID", "NUMBER", 10}};
    job.stringQuote = "'";
    return job;
}

// Compares two jobs field by field, with lists compared in order. The EXPECT lines go on after a
// difference so that one run shows them all, while a wrong list size ends the helper, though not
// the test that called it.
void ExpectSameJob(const TAdmOldImportProfile &read, const TAdmOldImportProfile &job)
{
    EXPECT_EQ(read.fileTypeID, job.fileTypeID);
    EXPECT_EQ(read.filePath, job.filePath);
    EXPECT_EQ(read.rowsRangeLocation, job.rowsRangeLocation);
    EXPECT_EQ(read.rowsRangeLength, job.rowsRangeLength);
    // The single-character fields are joined into one string on each side. The initializer list
    // keeps zero bytes, such as a cleared fToNewTable, so they count in the comparison as well.
    EXPECT_EQ(
        std::string({read.fieldDelimiter, read.m_cFloatingPoint, read.m_cThousandsDelimiter,
                     read.m_cDateDelimiter, read.m_cTimeDelimiter, read.m_fFourDigitYear, read.fToNewTable}),
        std::string({job.fieldDelimiter, job.m_cFloatingPoint, job.m_cThousandsDelimiter,
                     job.m_cDateDelimiter, job.m_cTimeDelimiter, job.m_fFourDigitYear, job.fToNewTable}));
    EXPECT_EQ(std::string(read.m_acDateFormat, 3), std::string(job.m_acDateFormat, 3));
    EXPECT_EQ(read.tableName, job.tableName);
    // Must be fatal: the loop below indexes the read list by the expected size and would run past
    // its end if fewer entries came back.
    ASSERT_EQ(read.mappings.size(), job.mappings.size());
    for (size_t i = 0; i < job.mappings.size(); ++i) {
        EXPECT_EQ(read.mappings[i].targetFieldName, job.mappings[i].targetFieldName);
        EXPECT_EQ(read.mappings[i].sourceFieldName, job.mappings[i].sourceFieldName);
        EXPECT_EQ(read.mappings[i].targetFieldNameId, job.mappings[i].targetFieldNameId);
        EXPECT_EQ(read.mappings[i].sourceFieldNameId, job.mappings[i].sourceFieldNameId);
        EXPECT_EQ(read.mappings[i].targetFieldType, job.mappings[i].targetFieldType);
    }
    ASSERT_EQ(read.fields.size(), job.fields.size());
    for (size_t i = 0; i < job.fields.size(); ++i) {
        EXPECT_EQ(read.fields[i].name, job.fields[i].name);
        EXPECT_EQ(read.fields[i].type, job.fields[i].type);
        EXPECT_EQ(read.fields[i].length, job.fields[i].length);
    }
    EXPECT_EQ(read.stringQuote, job.stringQuote);
}

// Holds the writer and the reader each against bytes written by hand. The other tests feed the
// reader from the writer, and without this check a mistake shared by both would cancel out and go
// unseen.
TEST(OldImportArchive, TheFixtureFollowsTheLayoutByteByByte)
{
    EXPECT_EQ(OldArchiveWriter::archive(FixtureJob(), false), FixtureBytes());
    std::string error;
    const auto read = TAdmOldImportProfile::initWithCoder(FixtureBytes(), &error);
    ASSERT_TRUE(read) << error;
    ExpectSameJob(*read, FixtureJob());
}

// Sends jobs through the writer and back through the reader, choosing values that reach each
// integer form and both ways of storing the table name.
TEST(OldImportArchive, EveryFieldIsReadBack)
{
    TAdmOldImportProfile existing;
    existing.fileTypeID = 1;
    // The accented letters take two bytes each in UTF-8, so the path has 23 characters but a
    // counted length of 25. It shows that lengths are bytes and that bytes above 7F come through
    // unchanged.
    existing.filePath = "/data/old place/\xc3\xa9t\xc3\xa9.txt";
    existing.rowsRangeLocation = 70000; // the 32-bit form
    existing.rowsRangeLength = 300;     // the 16-bit form
    existing.fieldDelimiter = '\t';
    existing.m_cFloatingPoint = ',';
    existing.m_cThousandsDelimiter = '.';
    existing.m_cDateDelimiter = '-';
    existing.m_cTimeDelimiter = '.';
    std::memcpy(existing.m_acDateFormat, "YMD", 3);
    existing.tableName = {"SCOTT", "EMP"};
    // The ids cover signs and sizes: -1 fits the single byte FF, while -200 lies below -110 and
    // takes the 16-bit form 81 38 FF, whose sign must survive the reading. The empty source name
    // is a text of length 0, not a nil.
    existing.mappings = {{"ENAME", "name", 1, 0, 3}, {"EMPNO", "id", 0, -1, 1}, {"SAL", "", -200, 5, 2}};
    struct Case
    {
        const char *name;
        TAdmOldImportProfile job;
        bool tableAsPath, withQuote;
    };
    const Case cases[] = {
        {"new table, name as text", FixtureJob(), false, true},
        {"new table, name as path", FixtureJob(), true, true},
        {"existing table, path, no quote", existing, true, false},
        {"existing table, name as text", existing, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto read = TAdmOldImportProfile::initWithCoder(
            OldArchiveWriter::archive(c.job, c.tableAsPath, c.withQuote), &error);
        ASSERT_TRUE(read) << error;
        TAdmOldImportProfile expected = c.job;
        // Written as a text, only the last component of the table name is stored, so {"SCOTT",
        // "EMP"} comes back as {"EMP"}.
        if (!c.tableAsPath)
            expected.tableName = {c.job.tableName.back()};
        // A nil in place of the quote text is read as an empty string, so after reading, a job
        // without a quote text looks the same as one with an empty text.
        if (!c.withQuote)
            expected.stringQuote.clear();
        ExpectSameJob(*read, expected);
    }
}

// The fixture with its first occurrence of `from` replaced.
std::string Patched(const std::string &from, const std::string &to)
{
    // Works on a copy, since the fixture itself is shared by all the tests.
    std::string bytes = FixtureBytes();
    const size_t at = bytes.find(from);
    // Reports a pattern that is not in the fixture. Without this a case would pass the unchanged,
    // readable archive to the reader and fail with a misleading message.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

// Lists nested `depth` deep around the job's own mapping list. Each level names its count's type anew
// and refers to the list class (object 8).
std::string Nested(int depth)
{
    // The 9 skips the seven letters of the class name, its version byte 00 and the superclass
    // reference 95, so begin stands at the type of the list's count. The 4 skips the field's
    // length, the field's end and the list's end, so the cut piece is the list's whole content
    // with its own end byte.
    const std::string &bytes = FixtureBytes();
    const size_t begin = bytes.find(Ascii("NSArray")) + 9;
    const size_t end = bytes.find(Hex("96 0A 86 86 ")) + 4;
    std::string levels;
    for (int i = 0; i < depth; ++i)
        levels += Hex("84 01 ") + "i" + Hex("01 92 84 9A ");
    // Each added level opens one more list of one entry, so the same number of end bytes 86
    // follows the original content. The references inside that content name entries made before
    // the list, so the entries the new levels add do not shift them. With depth 0 the result is
    // the fixture itself.
    return bytes.substr(0, begin) + levels + bytes.substr(begin, end - begin) +
           std::string(static_cast<size_t>(depth), '\x86') + bytes.substr(end);
}

// A list whose 20,000 entries all refer to one field with a long name: cheap to write, costly to copy.
std::string ManyReferences()
{
    // Keeps everything up to the list's count, as in Nested, and writes a new list from there.
    // Each further entry costs two bytes, so the archive is about 44 KB, while copying the name
    // for each of the 20,000 entries would take 80 MB.
    const std::string &bytes = FixtureBytes();
    std::string out = bytes.substr(0, bytes.find(Ascii("NSArray")) + 9);
    out += Hex("84 01 ") + "i" + Hex("81 20 4E ");                             // count 20,000
    out += Hex("92 84 84 84 0B ") + "ImportField" + Hex("00 95 ");             // object 9, class 10
    out += Hex("92 84 97 98 81 A0 0F ") + std::string(4000, 'x') + Hex("86 "); // a 4,000-byte name
    out += Hex("92 84 97 98 06 ") + "NUMBER" + Hex("86 96 01 86 ");
    // Starts at 1 because the field written in full above is already the first of the 20,000
    // entries.
    for (int i = 1; i < 20000; ++i)
        out += Hex("92 9B "); // "@", object 9
    return out + Hex("86 92 84 97 98 01 ") + "'" + Hex("86 86 ");
}

// Each case damages one place of the archive and names a part of the message expected for it, so
// an archive refused for some other reason fails the test too.
TEST(OldImportArchive, MalformedArchivesAreRefused)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        const char *reason;
    };
    // The changed references follow the rule of index less 110. F0 is entry 94 and C0 is entry 46,
    // both beyond their tables. As an object, 92 is entry 0, the job still being read, and 93 is
    // entry 1, its class. As a class, 96 is entry 4, the text object of filePath. The count 82 FF
    // FF FF 7F is 2147483647 and the length byte FF is -1. Patched changes the first match only,
    // so each pattern has to be long enough to hit the intended place.
    const Case cases[] = {
        {"empty", "", "unexpected end"},
        {"another streamer version", Patched(Hex("04 0B "), Hex("05 0B ")), "streamer version"},
        {"another signature", Patched("streamtyped", "streamtypex"), "signature"},
        {"a keyed archive", "bplist00\xd4\x01\x02\x03\x04", "streamer version"},
        {"an unknown class", Patched("ImportField", "ImportFielX"), "unknown class `ImportFielX'"},
        {"an unknown type code", Patched(Hex("84 01 ") + "q", Hex("84 01 ") + "l"), "the type `l'"},
        {"a huge list count",
         Patched(Hex("84 01 ") + "i" + Hex("01 "), Hex("84 01 ") + "i" + Hex("82 FF FF FF 7F ")),
         "beyond the archive's end"},
        {"a huge text length", Patched(Hex("05 ") + "a.csv", Hex("82 00 00 00 40 ") + "a.csv"),
         "beyond the archive's end"},
        {"a negative text length", Patched(Hex("05 ") + "a.csv", Hex("FF ") + "a.csv"),
         "beyond the archive's end"},
        {"a reference to nothing", Patched(Hex("92 84 97 98 01 ") + "T", Hex("92 84 F0 98 01 ") + "T"),
         "reference to nothing"},
        {"a reference to a text not yet read", Patched(Hex("92 84 84 84 08 "), Hex("C0 84 84 84 08 ")),
         "reference to nothing"},
        {"the job referring to itself", Patched(Hex("92 84 97 98 01 ") + "T" + Hex("86 "), Hex("92 92 ")),
         "refers to itself"},
        {"a class for an object", Patched(Hex("92 84 97 98 01 ") + "T" + Hex("86 "), Hex("92 93 ")),
         "a class where an object belongs"},
        {"an object for a class", Patched(Hex("92 84 97 98 01 ") + "T", Hex("92 84 96 98 01 ") + "T"),
         "an object where a class belongs"},
        {"an unknown integer form",
         Patched(Hex("84 0D ") + "{_NSRange=QQ}" + Hex("02 "), Hex("84 0D ") + "{_NSRange=QQ}" + Hex("83 ")),
         "unknown integer form"},
        {"an object without its end", Patched(Hex("96 0A 86 "), Hex("96 0A 00 ")), "without its end"},
        {"lists nested too deep", Nested(40), "nested too deep"},
        {"one long text referred to 20,000 times", ManyReferences(), "more often than the archive's size"},
        {"a text where the job belongs",
         Hex("04 0B ") + "streamtyped" + Hex("81 E8 03 84 01 ") + "@" + Hex("84 84 84 08 ") + "NSString" +
             Hex("01 85 84 01 ") + "+" + Hex("01 ") + "x" + Hex("86 "),
         "not an import profile"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(TAdmOldImportProfile::initWithCoder(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Nested lists within the limit are read, and every cut of the fixture is refused.
    std::string error;
    // Depth 0 shows that the cutting and joining in Nested leaves a readable archive, so the
    // refusals at greater depths come from the added levels.
    EXPECT_TRUE(TAdmOldImportProfile::initWithCoder(Nested(0), &error)) << error;
    // Ten levels pass the depth check and are refused only because the outer list holds a list
    // where a mapping or field belongs. The 40 levels above fail on the depth itself.
    EXPECT_FALSE(TAdmOldImportProfile::initWithCoder(Nested(10), &error));
    EXPECT_NE(error.find("entry of another kind"), std::string::npos) << error;
    // Tries every proper prefix, from no bytes at all to the archive that lacks only the job's
    // final end byte. The full size is left out because that archive is valid.
    for (size_t size = 0; size < FixtureBytes().size(); ++size)
        EXPECT_FALSE(TAdmOldImportProfile::initWithCoder(FixtureBytes().substr(0, size), &error)) << size;
}

// Conversions into the scott schema's folder of a stand-in server.
class OldProfileConversion : public OracleServerOnStandin
{
protected:
    // Opens the server, then points its save path into the test home before folder is derived from
    // it, so the tests write their files there. A failed ASSERT here keeps the test body from
    // running with a null server or schema.
    void SetUp() override
    {
        OracleServerOnStandin::SetUp();
        server = open(kBanner112);
        ASSERT_TRUE(server);
        server->setSavepath(QString::fromStdString(korvane::test::TestHomePath()) + "/connections/demo");
        schema = activeSchema(server, "SCOTT");
        ASSERT_TRUE(schema);
        folder = server->savepath() + "/SCOTT";
        QDir().mkpath(folder);
    }
    // Writes the bytes as they are, replacing a file of the same name, and returns the full path.
    // The file is closed when the function returns, so its content is on disk before a caller uses
    // the path. The open is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString write(const QString &name, const std::string &bytes)
    {
        const QString path = folder + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return path;
    }
    // Runs one statement and expects an empty error text. A failure leaves only this helper; the
    // test itself goes on.
    void run(const char *statement)
    {
        ASSERT_EQ(runStatement(*server, statement).toStdString(), "") << statement;
    }
    // Gives one string per row with the columns joined by "|", for example "1|Ann|<null>". A query
    // that fails gives a single entry starting with "<error:", so an empty result means that the
    // table exists and has no rows.
    std::vector<std::string> rows(const QString &table, const QString &columns)
    {
        return StandinRows(*server->sqlConnection(), table, columns);
    }
    // A converted profile file loaded as the program loads it; null when that fails.
    std::shared_ptr<TAdmImportProfile> load(const QString &path)
    {
        auto job = std::make_shared<TAdmImportProfile>();
        // The steps build on each other and stop at the first that fails. The last one is compared
        // with 1 because other nonzero results do not count as success here.
        if (!job->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema) ||
            !job->constructXMLDoc(path) || !job->loadProfileGeneral() || job->loadProfileRemain() != 1) {
            ADD_FAILURE() << job->getLoadErrorMessage().toStdString();
            return nullptr;
        }
        return job;
    }
    bool runProfile(const QString &path)
    {
        // The log may be null, which is why the close below is guarded. It stays open until the
        // run has returned, since the run is given the handle.
        FILE *log = OpenImportLogFile(*schema);
        const bool ran =
            TAdmImportProfile::RunImportInCMDWithKorvaneMain(nullptr, schema, path, log, nullptr);
        if (log)
            std::fclose(log);
        return ran;
    }
    // The job of a new table PEOPLE from people.csv (";" delimited, quoted with "'", names in row 1).
    TAdmOldImportProfile peopleJob(const std::string &csv)
    {
        // Starting from the fixture keeps rows from 2 and the "'" quote. The csv is written at
        // once and the archive stores only its path, so a conversion sees whatever people.csv
        // holds at that later time; each call replaces the file of the call before.
        TAdmOldImportProfile job = FixtureJob();
        job.filePath = write("people.csv", csv).toStdString();
        job.fieldDelimiter = ';';
        job.tableName = {"PEOPLE"};
        job.fields = {{"PID", "NUMBER", 0}, {"PNAME", "VARCHAR2", 30}};
        return job;
    }

    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
    QString folder;
};

// The quoted name contains the delimiter, which makes a wrong qualifier visible: with "'" the
// first row gives "Ann; the first", with '"' it is split and gives "'Ann".
const char *const kPeople = "ID;NAME\n1;'Ann; the first'\n2;Bo\n";

// Follows a new-table job the whole way: conversion, messages, the loaded profile and the rows in
// the table. The cases differ in the archived quote text, where an empty text and a missing one
// both have to end as the qualifier '"'.
TEST_F(OldProfileConversion, ANewTableJobBecomesAProfileThatRuns)
{
    struct Case
    {
        const char *name;
        const char *file;
        std::string quote; // the archived text qualifier
        bool withQuote;
        char qualifier; // the profile's
        const char *table;
        std::vector<std::string> rows;
    };
    // All cases share one server and folder, so each has a table and an archive file of its own.
    // The different rows expected come from the qualifier alone.
    const Case cases[] = {
        {"a quote text", "people.imp", "'", true, '\'', "PEOPLE1", {"1|Ann; the first", "2|Bo"}},
        {"an empty quote text, the extension in capitals",
         "EMPTY.IMP",
         "",
         true,
         '"',
         "PEOPLE2",
         {"1|'Ann", "2|Bo"}},
        {"no quote text", "none.imp", "", false, '"', "PEOPLE3", {"1|'Ann", "2|Bo"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TAdmOldImportProfile job = peopleJob(kPeople);
        job.tableName = {c.table};
        job.stringQuote = c.quote;
        const QString path = write(c.file, OldArchiveWriter::archive(job, true, c.withQuote));
        QTextEdit view;
        // The capture is ended before the first ASSERT below. A return in between would leave
        // stdout captured for the tests that follow.
        testing::internal::CaptureStdout();
        const bool converted = TAdmImportProfile::ConvertOldProfile(path, schema, &view);
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(converted) << console;
        // completeBaseName drops only the last extension and keeps the case, so EMPTY.IMP becomes
        // EMPTY.kopi.
        const QString target = folder + "/" + QFileInfo(path).completeBaseName() + ".kopi";
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(QFile::exists(path + ".old"));
        // The whole output is compared, so an additional line or a changed order fails as well.
        EXPECT_EQ(console,
                  "ConvertOldProfile :: import profile conversion starts (path = `" + path.toStdString() +
                      "')\nConvertOldProfile :: old profile is renamed to `" + path.toStdString() +
                      ".old'\nConvertOldProfile :: new profile is created to `" + target.toStdString() +
                      "'\nConvertOldProfile :: import profile conversion succeeded\n");
        EXPECT_EQ(view.toPlainText(),
                  QString(50, '=') + "\nImport Profile Conversion starts\nlog: profile path `" + path +
                      "'\nlog: old profile is renamed to `" + path + ".old'\nlog: new profile is saved to `" +
                      target + "'\nImport Profile Conversion Succeed\n" + QString(50, '=') + "\n");

        auto loaded = load(target);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->importType, kImportCSV);
        EXPECT_EQ(loaded->importMode, kImportAppend);
        EXPECT_EQ(loaded->delimiter, ';');
        EXPECT_EQ(loaded->qualifier, c.qualifier);
        // The archived range of location 2 and length 0 becomes first row 2 and last row 0, with
        // the field names in the row before. The run below still imports both data rows, so a last
        // row of 0 sets no end.
        EXPECT_EQ(loaded->firstRow, 2);
        EXPECT_EQ(loaded->lastRow, 0);
        EXPECT_EQ(loaded->fieldNameRow, 1);
        EXPECT_EQ(loaded->dateFormat, 1) << "DMY";
        EXPECT_EQ(std::string({loaded->strDecimalSeparator, loaded->strThousandSeparator,
                               loaded->strDateSeparator, loaded->strTimeSeparator}),
                  ".,/:");
        EXPECT_TRUE(loaded->fourDigitYear);
        EXPECT_FALSE(loaded->fContinueOnErr);
        // Has to be fatal, because first() on an empty list is undefined.
        ASSERT_EQ(loaded->enabledImportObjects().size(), 1);
        ImportObject &object = *loaded->enabledImportObjects().first();
        EXPECT_EQ(object.getTargetTableName(), c.table);
        EXPECT_TRUE(object.isNewTable());
        EXPECT_EQ(object.getSourceOriginalPath(), QString::fromStdString(job.filePath));
        QStringList mapping;
        for (const auto &source : object.getImportFieldMapping().getSourceFields())
            mapping << source->getName() + ">" +
                           (source->getTargetField()
                                ? source->getTargetField()->getName() + " " +
                                      source->getTargetField()->getType() + " " +
                                      QString::number(source->getTargetField()->getLength())
                                : QString("-"));
        // The names differ on the two sides, so the pairs can only come from the order: the first
        // source column goes to the first archived field, the second to the second.
        EXPECT_EQ(mapping.join(", "), "ID>PID NUMBER 0, NAME>PNAME VARCHAR2 30");

        // Loading shows only what the profile says. The run proves that the table can be created
        // from it and filled.
        ASSERT_TRUE(runProfile(target));
        EXPECT_EQ(rows(c.table, "PID, PNAME"), c.rows);
    }
}

// With an existing table the archived entries decide the mapping by name, whatever order they are
// stored in.
TEST_F(OldProfileConversion, AnExistingTableJobMapsByTheArchivedEntries)
{
    run("CREATE TABLE STAFF (SID NUMBER, SNAME VARCHAR2(30), NOTE VARCHAR2(10))");
    // The table was created by a plain statement, so the schema's tables are fetched again before
    // the conversion has to find STAFF among them.
    schema->GetTables();
    TAdmOldImportProfile job = FixtureJob();
    // The columns stand in another order than in the table, and "other" is named by no mapping.
    // Pairing by position would put names into SID.
    job.filePath = write("staff.csv", "name,id,other\nAnn,1,x\nBo,2,y\n").toStdString();
    job.fToNewTable = 0;
    job.tableName = {"SCOTT", "STAFF"};
    // Stored out of column order, as the old list kept them; NOTE takes no source.
    job.mappings = {{"SNAME", "name", 1, 0, 3}, {"NOTE", "", 2, -1, 3}, {"SID", "id", 0, 1, 2}};
    const QString path = write("staff.imp", OldArchiveWriter::archive(job, true, false));
    testing::internal::CaptureStdout();
    const bool converted = TAdmImportProfile::ConvertOldProfile(path, schema, nullptr);
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(converted) << console;
    auto loaded = load(folder + "/staff.kopi");
    ASSERT_TRUE(loaded);
    ImportObject &object = *loaded->enabledImportObjects().first();
    EXPECT_EQ(object.getTargetTableName(), "STAFF");
    EXPECT_FALSE(object.isNewTable());
    QStringList mapping;
    for (const auto &target : object.getImportFieldMapping().getTargetFields())
        mapping << target->getName() + "<" +
                       (target->getSourceField() ? target->getSourceField()->getName() : "-");
    // The targets are listed in the order of the table's columns, not in that of the archived
    // list, and NOTE stays without a source.
    EXPECT_EQ(mapping.join(", "), "SID<id, SNAME<name, NOTE<-");
    ASSERT_TRUE(runProfile(folder + "/staff.kopi"));
    // NOTE is null in both rows: the values x and y of the unmapped column must not slip into it.
    EXPECT_EQ(rows("STAFF", "SID, SNAME, NOTE"), (std::vector<std::string>{"1|Ann|<null>", "2|Bo|<null>"}));
}

// The archive's names and types reach SQL only through the profile's checks: a type that is none of
// the schema's ends the run's load before a statement is sent.
TEST_F(OldProfileConversion, AnArchivedTypeOutsideTheSchemasListRunsNothing)
{
    TAdmOldImportProfile job = peopleJob(kPeople);
    job.tableName = {"HOSTILE"};
    job.fields = {{"PID", "NUMBER) ; DROP TABLE STAFF; --", 0},
                  {"PNAME\"; DROP TABLE STAFF; --", "VARCHAR2", 30}};
    // This table is the witness: had the DROP inside an archived name or type been executed, the
    // query on STAFF below would return an error entry and not an empty list.
    run("CREATE TABLE STAFF (SID NUMBER)");
    const QString path = write("hostile.imp", OldArchiveWriter::archive(job, false));
    testing::internal::CaptureStdout();
    // The conversion itself succeeds and carries the odd type into the profile; the refusal comes
    // when the run loads that profile.
    EXPECT_TRUE(TAdmImportProfile::ConvertOldProfile(path, schema, nullptr));
    EXPECT_FALSE(runProfile(folder + "/hostile.kopi"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rows("STAFF", "SID"), std::vector<std::string>{});
    // ORA-00942 is Oracle's error for a table that does not exist, so this single error entry
    // shows that no CREATE TABLE got through.
    const std::vector<std::string> hostile = rows("HOSTILE", "PID");
    ASSERT_EQ(hostile.size(), 1u);
    EXPECT_TRUE(hostile[0].starts_with("<error: ORA-00942")) << hostile[0] << ": no table was made";
}

// Every failure has to leave one message on the console, one red line in the view and no new
// profile.
TEST_F(OldProfileConversion, EachFailureIsReportedOnceInBothPlaces)
{
    run("CREATE TABLE STAFF (SID NUMBER, SNAME VARCHAR2(30))");
    schema->GetTables();
    const std::string people = write("people.csv", kPeople).toStdString();
    TAdmOldImportProfile existing = FixtureJob();
    existing.filePath = write("staff.csv", "id,name\n1,Ann\n").toStdString();
    existing.fToNewTable = 0;
    existing.tableName = {"STAFF"};
    existing.mappings = {{"SID", "id", 0, 0, 2}, {"SNAME", "name", 1, 1, 3}};
    // Takes the job by value, so that a change for one case does not reach the shared existing
    // job, and returns the finished archive with the table name as a text.
    const auto variant = [](TAdmOldImportProfile job,
                            const std::function<void(TAdmOldImportProfile &)> &change) {
        change(job);
        return OldArchiveWriter::archive(job, false);
    };
    struct Case
    {
        const char *name;
        const char *file;
        std::string bytes; // empty: no file
        std::string console, view;
        bool moved; // the old file was moved aside
    };
    // This path is only named and no file is written there, which is what the case of the missing
    // source needs.
    const std::string missing = (folder + "/nowhere.csv").toStdString();
    // The entries are built in order, and each peopleJob call rewrites the one people.csv before
    // the loop starts. The last call leaves the file with three columns, which the case of the
    // gained column depends on. An entry added after it that calls peopleJob(kPeople) would put
    // back two columns, and that case would no longer fail as expected.
    const Case cases[] = {
        {"another extension", "job.imp2", "x", "ConvertOldProfile :: profile with wrong extension\n",
         "error: profile with wrong extension\n", false},
        {"no file", "gone.imp", "", "ConvertOldProfile :: profile does not exist\n",
         "error: profile does not exist\n", false},
        {"not an archive", "junk.imp", "junk", "ConvertOldProfile :: unarchive failed\n",
         "error: unarchive failed\n", true},
        {"the source file gone", "gone-source.imp",
         variant(peopleJob(kPeople), [&](TAdmOldImportProfile &j) { j.filePath = missing; }),
         "loadOldProfile :: source file " + missing + "' does not exist\n",
         "error: source file `" + missing + "' does not exist\n", true},
        {"a source no reader reads", "dbase.imp",
         variant(peopleJob(kPeople), [](TAdmOldImportProfile &j) { j.fileTypeID = kImportDBase; }),
         "loadOldProfile :: source file `" + people + "' analysis failed\n",
         "error: source file `" + people + "' anlysis failed\n", true},
        {"the source gained a column", "wider.imp",
         variant(peopleJob("ID;NAME;AGE\n1;Ann;30\n"), [](TAdmOldImportProfile &) {}),
         "loadOldProfile :: number of source fields in source file `" + people +
             "' does not match with that in profile\n",
         "error: number of source fields in source file `" + people +
             "' does not match with that in profile\n",
         true},
        {"a target field fewer", "fewer.imp",
         variant(existing, [](TAdmOldImportProfile &j) { j.mappings.pop_back(); }),
         "loadOldProfile :: number of target fields in source file `" + existing.filePath +
             "' does not match with that in profile\n",
         "error: number of target fields in source file `" + existing.filePath +
             "' does not match with that in profile\n",
         true},
        {"a target field renamed", "renamed.imp",
         variant(existing, [](TAdmOldImportProfile &j) { j.mappings[1].targetFieldName = "SNAM"; }),
         "loadOldProfile :: fail to find target field `SNAM' in table `STAFF'\n",
         "error: fail to find target field `SNAM' in table `STAFF'\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/" + c.file;
        if (!c.bytes.empty())
            write(c.file, c.bytes);
        QTextEdit view;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(TAdmImportProfile::ConvertOldProfile(path, schema, &view));
        const std::string console = testing::internal::GetCapturedStdout();
        // Only the case's own message is searched for, since other lines surround it. The second
        // search starts one character further on, so it finds nothing but a repeat.
        const size_t at = console.find(c.console);
        EXPECT_NE(at, std::string::npos) << console;
        EXPECT_EQ(console.find(c.console, at + 1), std::string::npos) << "once";
        EXPECT_TRUE(console.ends_with("ConvertOldProfile :: import profile conversion failed\n")) << console;
        // The extension and the existence of the file are checked before it is renamed. From the
        // unarchiving on, a failure leaves the old job under its .old name.
        EXPECT_EQ(QFile::exists(path + ".old"), c.moved);
        // A failed conversion must not leave a profile behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(folder + "/" + QFileInfo(path).completeBaseName() + ".kopi"));
        // The error line is red, the others are not.
        bool found = false;
        // The colour belongs to the character format, so the view is walked by block and by
        // fragment, a fragment being a run of text with one format.
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const bool red = fragment.fragment().charFormat().foreground().color() == Qt::red;
                const bool error = fragment.fragment().text().startsWith("error:");
                EXPECT_EQ(red, error) << fragment.fragment().text().toStdString();
                // The fragment has no line break while the expected text ends with one, so the
                // test asks whether the expected text starts with the fragment.
                found = found || (error && c.view.starts_with(fragment.fragment().text().toStdString()));
            }
        EXPECT_TRUE(found) << view.toPlainText().toStdString();
        EXPECT_TRUE(
            view.toPlainText().endsWith("Import Profile Conversion Failed\n" + QString(50, '=') + "\n"));
    }
}

// The conversion the schema's folder gets before its profiles are listed: each old job once, none over
// a profile that exists.
TEST_F(OldProfileConversion, TheFolderHookConvertsEachOldJobOnce)
{
    // The profile kinds are registered for this test and reset at its end, so that they do not
    // carry over into other tests.
    InstallProfileKinds();
    write("fresh.imp", OldArchiveWriter::archive(peopleJob(kPeople), false));
    write("taken.imp", OldArchiveWriter::archive(peopleJob(kPeople), false));
    // The content is no real profile, so any rewriting of the file by the hook would show in the
    // comparison below.
    write("taken.kopi", "<mine/>");
    testing::internal::CaptureStdout();
    // Two old jobs are in the folder but only one counts as converted, because taken.kopi already
    // holds the name the second would need.
    EXPECT_EQ(ConvertOldProfiles(schema.get(), 1, false), 1);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("taken.imp' is left as it is: `" + folder.toStdString() + "/taken.kopi' exists"),
              std::string::npos)
        << console;
    EXPECT_TRUE(QFile::exists(folder + "/fresh.kopi"));
    EXPECT_TRUE(QFile::exists(folder + "/fresh.imp.old"));
    EXPECT_TRUE(QFile::exists(folder + "/taken.imp"));
    QFile taken(folder + "/taken.kopi");
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "<mine/>");
    testing::internal::CaptureStdout();
    // On the second pass fresh.imp exists only as fresh.imp.old, and taken.imp is still blocked by
    // its profile, so there is nothing left to do.
    EXPECT_EQ(ConvertOldProfiles(schema.get(), 1, false), 0) << "nothing is converted twice";
    testing::internal::GetCapturedStdout();
    // The profiles are fetched again after the conversion, so that the list read below includes
    // the new file; it appears under its name without the extension.
    schema->GetImportExportProfiles(1);
    QStringList listed;
    for (const auto &profile : schema->tableProfiles())
        listed << profile->name();
    EXPECT_TRUE(listed.contains("fresh")) << listed.join(",").toStdString();
    ResetProfileKinds();
}

} // namespace
