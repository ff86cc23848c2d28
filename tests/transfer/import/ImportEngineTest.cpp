// The import engine's rules that need no server: the mode table, the rows range, log entries,
// default lengths and mappings, source addresses and download names, and the profile file's
// settings read from small files.

#include "app/TextFunctions.h"
#include "model/format/RecordsFileReader.h"
#include "platform/Localized.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/DownloadManager.h"
#include "transfer/import/ImportFieldMapping.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/ImportReaderFiles.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks the import engine's rules without a server, mostly as tables of cases run in a loop,
// where a trace or a streamed text names the failing case. Plain functions come first, then target
// fields and the links between source and target. The profile tests write a small file, parse it
// with constructXMLDoc and then read the settings into a job with loadProfileGeneral, which needs
// the parsed document. The last two tests cover saving: one kills a child process while it saves,
// the other saves to a path that cannot exist.
TEST(ImportModes, NewTablesAppendOrCannotRunAndEachModePreparesItsStatements)
{
    struct Case
    {
        int32_t mode;
        bool isNew;
        // -1 means that no mode can run: a table about to be created has no rows to update or
        // delete.
        int32_t effective;
        ImportStatementFlags flags; // create, insert, update, select, delete
    };
    // Copy empties an existing table and then inserts, hence both flags. On a new table there is
    // nothing to delete or match, so Copy and UpdateAppend both come down to Append.
    const Case cases[] = {
        {kImportAppend, false, kImportAppend, {false, true, false, false, false}},
        {kImportUpdate, false, kImportUpdate, {false, false, true, false, false}},
        {kImportUpdateAppend, false, kImportUpdateAppend, {false, true, true, true, false}},
        {kImportDelete, false, kImportDelete, {false, false, false, false, true}},
        {kImportCopy, false, kImportCopy, {false, true, false, false, true}},
        {kImportAppend, true, kImportAppend, {true, true, false, false, false}},
        {kImportUpdate, true, -1, {true, false, false, false, false}},
        {kImportUpdateAppend, true, kImportAppend, {true, true, false, false, false}},
        {kImportDelete, true, -1, {true, false, false, false, false}},
        {kImportCopy, true, kImportAppend, {true, true, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(STR_ImportMode[c.mode]) + (c.isNew ? " new" : " existing"));
        const int32_t effective = EffectiveImportMode(c.mode, c.isNew);
        EXPECT_EQ(effective, c.effective);
        // The flags are asked for with the effective mode, not the chosen one. UpdateAppend on a
        // new table therefore prepares no update or select, and even -1 still reports create for a
        // new table.
        EXPECT_TRUE(ImportStatementFlagsForMode(effective, c.isNew) == c.flags);
    }
}

TEST(ImportRowsRangeOfAJob, LengthCountsFromFirstToLastOrReadsToTheEnd)
{
    struct Case
    {
        int64_t first, last, location, length;
    };
    // The length is last - first + 1, so 2..5 gives 4 and 3..3 gives 1. A last row before the
    // first gives 0, which stands for reading to the end. The first row passes through unchanged
    // as the location, even when it is 0.
    const Case cases[] = {{1, 0, 1, 0}, {2, 5, 2, 4}, {3, 3, 3, 1}, {2, 1, 2, 0}, {5, 2, 5, 0}, {0, 0, 0, 1}};
    for (const Case &c : cases) {
        const ImportRowsRange range = TAdmImportProfile::getImportRowsRange(c.first, c.last);
        EXPECT_EQ(range.location, c.location) << c.first << ".." << c.last;
        EXPECT_EQ(range.length, c.length) << c.first << ".." << c.last;
    }
}

TEST(ImportLog, EntriesTaggedByTheirErrorWithQueryAndErrorLines)
{
    const QByteArray query = "insert into \"S\".\"T\" (\"A\") values (:0)";
    // The %s and %n would be taken as conversions if this text ever served as a printf format.
    // They have to come out as they went in.
    const QString error = "ORA-00001: unique constraint (S.PK) violated %s %n";
    const QString empty;
    struct Case
    {
        const char *name;
        const QByteArray *query;
        const QString *error;
        const char *expected;
    };
    // Whether the error pointer is null decides the tag, not its text: an empty error still gives
    // [Err] but adds no "Error Message" line. A null query leaves out the "Query" line in the same
    // way.
    const Case cases[] = {
        {"message", nullptr, nullptr, "[T] [Msg] [Imp] Import start\n"},
        {"message with query", &query, nullptr,
         "[T] [Msg] [Imp] Import start\nQuery: insert into \"S\".\"T\" (\"A\") values (:0)\n"},
        {"error, its text never a format", &query, &error,
         "[T] [Err] [Imp] Import start\nQuery: insert into \"S\".\"T\" (\"A\") values (:0)\n"
         "Error Message: ORA-00001: unique constraint (S.PK) violated %s %n\n"},
        {"empty error: still an error entry", nullptr, &empty, "[T] [Err] [Imp] Import start\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImportLogEntry("[T] ", "Import start", c.query, c.error, 4).toStdString(), c.expected)
            << c.name;
}

TEST(ImportTargetFieldTypes, CharacterTypesDefaultTo255AndSameCategoryKeepsTheLength)
{
    struct Case
    {
        int32_t serverType;
        const char *before; // type set first, with length 40
        const char *type;
        uint64_t length;
    };
    // With no earlier type the length is a default: 255 for the character types and CLOB, 0 for
    // numbers and times. With one, VARCHAR2 to CHAR keeps 40, while INT to VARCHAR2 crosses
    // categories and starts again at 255. The default depends on the server type too: varchar
    // under 2 gets 0.
    const Case cases[] = {
        {3, "", "VARCHAR2", 255},
        {3, "", "NVARCHAR2", 255},
        {3, "", "CHARACTER VARYING", 255},
        {3, "", "NCHAR VARYING", 255},
        {3, "", "INT", 0},
        {3, "", "FLOAT", 0},
        {3, "", "TIMESTAMP", 0},
        {3, "", "CLOB", 255},
        {3, "VARCHAR2", "CHAR", 40},
        {3, "INT", "VARCHAR2", 255},
        {3, "VARCHAR2", "NUMBER", 0},
        {2, "", "varchar", 0},
    };
    for (const Case &c : cases) {
        ImportTargetField field(c.serverType);
        if (*c.before) {
            field.setType(c.before);
            // The length is set after the type, because setting a type can replace it. 40 is
            // neither of the defaults, 255 and 0, so a kept length can be told from a reset one.
            field.setLength(40);
        }
        field.setType(c.type);
        EXPECT_EQ(field.getLength(), c.length) << c.before << " -> " << c.type;
        EXPECT_EQ(field.getType().toStdString(), c.type);
    }
}

TEST(ImportTargetFieldTypes, CharacterVaryingNamesAreTextCategories)
{
    // The two spellings fall into different categories, 3 and 9, although both default to 255 in
    // the table above.
    EXPECT_EQ(GetFieldTypeCatagoryN("CHARACTER VARYING", 3), 3);
    EXPECT_EQ(GetFieldTypeCatagoryN("NCHAR VARYING", 3), 9);
}

// Writes each source field as name:TYPE->name:TYPE, with "-" where it has no target and " unused"
// where it is switched off, so that a whole mapping can be compared as a list of strings.
std::vector<std::string> linksOf(const ImportFieldMapping &mapping)
{
    std::vector<std::string> links;
    for (const auto &source : mapping.getSourceFields()) {
        const ImportTargetField *target = source->getTargetField();
        links.push_back(
            source->getName().toStdString() + ":" + source->getType().toStdString() + "->" +
            (target ? target->getName().toStdString() + ":" + target->getType().toStdString() : "-") +
            (source->getUsed() ? "" : " unused"));
        if (target) {
            // EXPECT and not ASSERT: the fatal form returns without a value, which does not
            // compile in a function that returns a vector.
            EXPECT_EQ(target->getSourceField(), source.get()) << "links point at each other";
        }
    }
    return links;
}

TEST(ImportFieldMappings, DefaultMappingOfNewAndExistingTables)
{
    // The third column has no name. It ends up unused in both mappings, yet a new table still gets
    // a target field for it.
    const ImportSourceColumns columns{{"id", "Name", "", "when", "note", "photo"},
                                      {ftcInt, ftcString, ftcFloat, ftcDatetime, ftcNString, ftcBlob}};
    ImportFieldMapping created(3);
    // With false the target fields are made from the columns. With true, further down, the columns
    // are linked to target fields that must have been added before the call.
    created._setupFromColumns(columns, false);
    EXPECT_EQ(linksOf(created),
              (std::vector<std::string>{"id:INT->id:INT", "Name:VARCHAR2->Name:VARCHAR2",
                                        ":FLOAT->:FLOAT unused", "when:TIMESTAMP->when:TIMESTAMP",
                                        "note:NVARCHAR2->note:NVARCHAR2", "photo:CLOB->photo:CLOB"}));
    EXPECT_EQ(created.getTargetFields().size(), 6);

    // An existing table: linked by name ignoring case, the last of equal names.
    ImportFieldMapping existing(3);
    existing.addTargetField("ID", "NUMBER");
    existing.addTargetField("NAME", "VARCHAR2");
    // "Name" matches both NAME and name when case is ignored. The later one wins, so NAME stays
    // without a source.
    existing.addTargetField("name", "NVARCHAR2");
    existing._setupFromColumns(columns, true);
    EXPECT_EQ(linksOf(existing),
              (std::vector<std::string>{"id:INT->ID:NUMBER", "Name:VARCHAR2->name:NVARCHAR2",
                                        ":FLOAT->- unused", "when:TIMESTAMP->- unused",
                                        "note:NVARCHAR2->- unused", "photo:CLOB->- unused"}));
    EXPECT_EQ(existing.getTargetFields().size(), 3) << "the table's columns stay";
}

TEST(ImportFieldMappings, LinksStayOneToOne)
{
    ImportFieldMapping mapping(3);
    mapping._setupFromColumns({{"A", "B"}, {ftcInt, ftcInt}}, false);
    // The mapping keeps ownership of its fields. These plain pointers stay usable because the test
    // only relinks fields and removes none.
    ImportSourceField *a = mapping.getSourceFields()[0].get();
    ImportSourceField *b = mapping.getSourceFields()[1].get();
    ImportTargetField *ta = a->getTargetField();
    ImportTargetField *tb = b->getTargetField();
    b->setTargetField(ta); // A loses its target, B's old target loses B
    EXPECT_EQ(a->getTargetField(), nullptr);
    // Losing its target also switches the source off, and gaining one below switches it on again.
    EXPECT_FALSE(a->getUsed());
    EXPECT_EQ(ta->getSourceField(), b);
    EXPECT_EQ(tb->getSourceField(), nullptr);
    // Linking from the target's side has to update both ends just as linking from the source's
    // side does.
    tb->setSourceField(a);
    EXPECT_EQ(a->getTargetField(), tb);
    EXPECT_TRUE(a->getUsed());
    // Null unlinks. The source at the other end, B, must drop its pointer too.
    ta->setSourceField(nullptr);
    EXPECT_EQ(b->getTargetField(), nullptr);
    EXPECT_EQ(mapping.findSourceFieldWithName("B"), b);
    // Unlike the default mapping, which links names whatever their case, this lookup finds "B" but
    // not "b".
    EXPECT_EQ(mapping.findTargetFieldWithName("b"), nullptr) << "names compare with their case";
}

TEST(ImportSources, AddressesAreRecognisedByTheirSchemeInAnyCase)
{
    struct Case
    {
        const char *text;
        const char *url; // empty: not an address
    };
    // A bare scheme without a host is no address, and neither is a scheme that merely begins with
    // http. The scheme comes back in lower case, and a space in the path comes back as %20.
    const Case cases[] = {
        {"HTTP://example.test/a.csv", "http://example.test/a.csv"},
        {"Https://example.test/dir/b c.csv", "https://example.test/dir/b%20c.csv"},
        {"ftp://files.test/pub/x.csv", "ftp://files.test/pub/x.csv"},
        {"http://", ""},
        {"https://", ""},
        {"ftp://", ""},
        {"http://h", "http://h"},
        {"/tmp/local.csv", ""},
        {"file:///tmp/local.csv", ""},
        {"httpx://h/a", ""},
    };
    for (const Case &c : cases) {
        // No result is turned into an empty string, so one column of the table covers both
        // outcomes. FullyEncoded keeps %20 visible, where the default form could show a space.
        const std::optional<QUrl> url = getURL(c.text);
        EXPECT_EQ(url ? url->toString(QUrl::FullyEncoded).toStdString() : std::string(), c.url) << c.text;
    }
}

TEST(ImportSources, DownloadNamesStayInsideTheirFolder)
{
    struct Case
    {
        const char *suggested;
        const char *saved;
    };
    // What counts is the part after the last slash or backslash, without its leading dots. If
    // nothing is left, as with ".." or "dir/", the name becomes "download". A .txt added after
    // .csv is dropped in any case, but notes.txt keeps its ending.
    const Case cases[] = {
        {"data.csv", "data.csv"}, {"data.csv.txt", "data.csv"}, {"notes.txt", "notes.txt"},
        {"../../x.csv", "x.csv"}, {"/etc/passwd", "passwd"},    {"..\\..\\evil.csv", "evil.csv"},
        {"...hidden", "hidden"},  {"..", "download"},           {"", "download"},
        {"dir/", "download"},     {"a.CSV.TXT", "a.CSV"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImportDownloadFileName(c.suggested).toStdString(), c.saved) << c.suggested;
}

TEST(ImportSources, SuggestedNamesFromContentDisposition)
{
    struct Case
    {
        const char *header;
        const char *name;
    };
    // filename* wins over a plain filename in the same header, and its percent escapes are decoded
    // as UTF-8, so %C3%A9 becomes é. A header without a file name gives an empty name, which
    // ImportDownloadFileName turns into "download".
    const Case cases[] = {
        {"attachment; filename=\"rows 1.csv\"", "rows 1.csv"},
        {"attachment; filename=rows.csv", "rows.csv"},
        {"attachment; filename*=UTF-8''caf%C3%A9.csv; filename=\"cafe.csv\"", "café.csv"},
        {"inline", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SuggestedFileNameFromHeader(c.header).toStdString(), c.name) << c.header;
}

// A General element with the attributes given (name="value" text) in a file of the version.
QString generalProfile(ImportReaderFiles &files, const char *version, const std::string &attributes)
{
    // The attributes go into the file as they are, so callers pass text already escaped for XML,
    // such as &#13; for a carriage return.
    return files.write("p.kopi",
                       std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ImportProfile Ver=\"") +
                           version + "\"><General " + attributes + "/></ImportProfile>\n");
}

// Holds the settings the tests share, without the field and row delimiters, which each user
// appends after the trailing space. Several values are chosen for one check: "Yes" is no boolean,
// the thousand separator is empty, and the sources mix a file path with an address.
const std::string kRequired =
    "SourceFile=\"/a.csv | HTTP://h.test/b.csv\" ImportType=\"CSV\" ImportMode=\"Copy\" UseExtendedInsert=\"True\" "
    "TextQualifier=\"'\" XmlIncludeAttributes=\"False\" FirstRow=\"3\" LastRow=\"0\" DateFormat=\"DMY\" "
    "DateSeparator=\"-\" TimeSepaator=\":\" ThousandSeparator=\"\" DecimalSeparator=\",\" UseFourDigitYear=\"True\" "
    "UseEmptyStrAsNull=\"Yes\" ";

TEST(ImportProfileFile, GeneralSettingsByVersion)
{
    struct Case
    {
        const char *name;
        const char *version;
        std::string delimiters;
        char delimiter;
        // Says how rows end: 2 for CR LF, 1 for CR alone, 0 for LF alone.
        int32_t separator;
    };
    // The version decides how delimiters are written. 1.4 and 2.0 hold hex codes, so "2c" is a
    // comma and "09" a tab, while 1.3 holds the characters themselves.
    const Case cases[] = {
        {"2.0 hex", "2.0", "FieldDelimiter=\"2c\" RowDelimiter=\"0d0a\"", ',', 2},
        {"1.4 hex", "1.4", "FieldDelimiter=\"09\" RowDelimiter=\"0d\"", '\t', 1},
        {"1.4 empty delimiter keeps the job's", "1.4", "FieldDelimiter=\"\" RowDelimiter=\"0a\"", '#', 0},
        {"1.3 raw", "1.3", "FieldDelimiter=\",\" RowDelimiter=\"&#13;&#10;\"", ',', 2},
        {"1.3 raw semicolon", "1.3", "FieldDelimiter=\";\" RowDelimiter=\"&#13;\"", ';', 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImportReaderFiles files;
        TAdmImportProfile job;
        // This and the encoding are set before loading, to values the file does not contain, so
        // that a setting the profile leaves empty or out can be seen to survive.
        job.delimiter = '#';
        job.setEncoding(5);
        ASSERT_TRUE(job.constructXMLDoc(generalProfile(files, c.version, kRequired + c.delimiters)));
        ASSERT_TRUE(job.loadProfileGeneral()) << job.getLoadErrorMessage().toStdString();
        EXPECT_EQ(job.delimiter, c.delimiter);
        EXPECT_EQ(job.separator, c.separator);
        EXPECT_EQ(job.importVersion.toStdString(), c.version);
        EXPECT_EQ(job.encoding(), 5u) << "no code page: the job's encoding stays";
        EXPECT_EQ(job.fieldNameRow, 2) << "no field-name row: the one above the first row";
        EXPECT_EQ(job.importMode, kImportCopy);
        EXPECT_EQ(job.dateFormat, kDateDMY);
        EXPECT_EQ(job.qualifier, '\'');
        EXPECT_EQ(job.strDecimalSeparator, ',');
        // An empty thousand separator is a value of its own and gives 0, whereas an empty field
        // delimiter leaves the job's character in place.
        EXPECT_EQ(job.strThousandSeparator, 0);
        EXPECT_TRUE(job.fUseExtendedInsert);
        EXPECT_TRUE(job.fUseEmptyStringAsNull) << "a text that is no boolean counts as set";
        EXPECT_TRUE(job.fContinueOnErr) << "absent: the job's value";
        ASSERT_EQ(job.paths().size(), 2);
        EXPECT_EQ(std::get<QString>(job.paths()[0]).toStdString(), "/a.csv");
        // The list is split at the bar and the blanks around it are dropped. An entry with a web
        // scheme is held as a QUrl, with the scheme in lower case, and the other one as plain
        // text.
        EXPECT_EQ(std::get<QUrl>(job.paths()[1]).toString().toStdString(), "http://h.test/b.csv");
    }
}

TEST(ImportProfileFile, LoadMessagesNameWhatFailed)
{
    struct Case
    {
        const char *name;
        std::string content;
        std::string message; // "@" stands for the file's path
    };
    const Case cases[] = {
        {"not XML", "this is no profile", "failed to parse profile `@'\n"},
        {"not well formed", "<ImportProfile Ver=\"2.0\"><General></ImportProfile>",
         "failed to parse profile `@'\n"},
        {"no General", "<ImportProfile Ver=\"2.0\"><STable/></ImportProfile>",
         "fail to read the element `General'\n"},
        {"missing attribute", "<ImportProfile Ver=\"2.0\"><General ImportType=\"CSV\"/></ImportProfile>",
         "fail to read attribute `SourceFile' for element `General'\n"},
        {"unknown import mode",
         "<ImportProfile Ver=\"2.0\"><General " + kRequired +
             "FieldDelimiter=\"2c\" RowDelimiter=\"0a\"/></ImportProfile>",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImportReaderFiles files;
        const QString path = files.write("p.kopi", c.content);
        TAdmImportProfile job;
        // A failed parse skips the second call, so the message checked below is the parser's own.
        const bool loaded = job.constructXMLDoc(path) && job.loadProfileGeneral();
        // An empty message marks a case that is expected to load.
        EXPECT_EQ(loaded, c.message.empty());
        EXPECT_EQ(job.getLoadErrorMessage().toStdString(),
                  QString::fromStdString(c.message).replace("@", path).toStdString());
    }
    struct Bad
    {
        const char *from, *to, *message;
    };
    // Each entry changes one attribute of a set that otherwise loads, so the message can be traced
    // to that change. Type names compare with their case. DBase and ODBC are recognised names but
    // are refused with a message of their own. A missing DateFormat fails, while an empty one
    // loads in the next test.
    const Bad bads[] = {
        {"ImportMode=\"Copy\"", "ImportMode=\"Merge\"",
         "fail to interpret attribute `ImportMode' for element `General'\n"},
        {"ImportType=\"CSV\"", "ImportType=\"csv\"",
         "fail to interpret attribute `ImportType' for element `General'\n"},
        {"DateFormat=\"DMY\"", "", "fail to read attribute `DateFormat' for element `General'\n"},
        {"ImportType=\"CSV\"", "ImportType=\"DBase\"", "the import type `DBase' cannot be imported\n"},
        {"ImportType=\"CSV\"", "ImportType=\"ODBC\"", "the import type `ODBC' cannot be imported\n"},
    };
    for (const Bad &bad : bads) {
        ImportReaderFiles files;
        std::string attributes = kRequired + "FieldDelimiter=\"2c\" RowDelimiter=\"0a\"";
        // The text to replace must occur in kRequired: a failed find would give npos, and replace
        // would then throw.
        attributes.replace(attributes.find(bad.from), std::strlen(bad.from), bad.to);
        TAdmImportProfile job;
        ASSERT_TRUE(job.constructXMLDoc(generalProfile(files, "2.0", attributes)));
        EXPECT_FALSE(job.loadProfileGeneral());
        EXPECT_EQ(job.getLoadErrorMessage().toStdString(), bad.message);
    }
}

TEST(ImportProfileFile, DateOrdersReadFromTitlesAndLetters)
{
    struct Case
    {
        const char *text;
        int32_t order;
    };
    // Letters count in either case. Text that names no order, or none at all, falls back to MDY.
    const Case cases[] = {{"MDY", kDateMDY}, {"DMY", kDateDMY}, {"YMD", kDateYMD}, {"ydm", kDateYDM},
                          {"DYM", kDateDYM}, {"MYD", kDateMYD}, {"xyz", kDateMDY}, {"", kDateMDY}};
    for (const Case &c : cases) {
        ImportReaderFiles files;
        std::string attributes = kRequired + "FieldDelimiter=\"2c\" RowDelimiter=\"0a\"";
        // 16 is the length of DateFormat="DMY", quotes included.
        attributes.replace(attributes.find("DateFormat=\"DMY\""), 16,
                           std::string("DateFormat=\"") + c.text + "\"");
        TAdmImportProfile job;
        // Starts from an order other than MDY, so the fallback cases show that loading set the
        // value and did not just leave it alone.
        job.dateFormat = kDateYMD;
        ASSERT_TRUE(job.constructXMLDoc(generalProfile(files, "2.0", attributes)));
        ASSERT_TRUE(job.loadProfileGeneral());
        EXPECT_EQ(job.dateFormat, c.order) << c.text;
    }
}

TEST(ImportSources, TypesWithoutAReaderCannotBeSetUp)
{
    ImportReaderFiles files;
    const QString path = files.write("t.dbf", "not read");
    for (int32_t type : {kImportDBase, kImportXLS, kImportXLSX, kImportAccess}) {
        TAdmImportProfile job;
        job.importType = type;
        // Taking in the path succeeds even for these types. The refusal comes with
        // setupCommonParameters, after which no import object is enabled.
        ASSERT_TRUE(job.importFromPathArray({path})) << STR_ImportType[type];
        EXPECT_FALSE(job.setupCommonParameters()) << STR_ImportType[type];
        EXPECT_TRUE(job.enabledImportObjects().isEmpty());
    }
    TAdmImportProfile odbc;
    odbc.importType = kImportODBC;
    // For ODBC the text is a connection string and no file has to exist. It is kept whole on a
    // single import object.
    ASSERT_TRUE(odbc.importFromPaths("DSN=sales"));
    ASSERT_EQ(odbc.importObjects().size(), 1);
    EXPECT_EQ(odbc.importObjects().first()->getSourceODBCString().toStdString(), "DSN=sales");
    EXPECT_FALSE(odbc.setupCommonParameters());

    TAdmImportProfile none;
    EXPECT_FALSE(none.importFromPathArray({}));
    EXPECT_EQ(none.getLoadErrorMessage(), Localized("noimportfile"));
    // The same job is used again, so the new message must replace the one from the empty list.
    EXPECT_FALSE(none.importFromPathArray({files.path("missing.csv")}));
    EXPECT_EQ(none.getLoadErrorMessage(),
              LocalizedWithArguments("importfilenotexist", {files.path("missing.csv")}));
}

} // namespace

namespace {

// A job whose profile is large enough for a kill to land inside its save: 4000 sources, each naming
// the generation, which the first row repeats.
void FillLargeJob(TAdmImportProfile &job, int generation)
{
    QList<ImportSourceEntry> paths;
    for (int i = 0; i < 4000; ++i)
        paths.append(QStringLiteral("/data/generation-%1/source-%2.csv").arg(generation).arg(i));
    // The generation goes into every path and into firstRow, so a file mixed from two saves would
    // contradict itself.
    job.setPaths(paths);
    job.firstRow = generation;
}

} // namespace

TEST(ImportProfileFile, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    ImportReaderFiles files;
    const QString path = files.path("large.kopi");
    TAdmImportProfile first;
    FillLargeJob(first, 0);
    // A complete file of generation 0 exists before the first child starts, so even a kill before
    // the child's first save leaves something to load.
    ASSERT_TRUE(first.saveProfile(path));
    // The fixed seed repeats the same delays in every run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(4711);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TAdmImportProfile job;
            // The child saves without end and never leaves this loop, so it cannot go on into the
            // rest of the test. The parent ends it after 1 to 61 milliseconds with SIGKILL, which
            // a process cannot catch, so no cleanup runs.
            for (int generation = 1;; ++generation) {
                FillLargeJob(job, generation);
                job.saveProfile(path);
            }
        }
        ::usleep(useconds_t(1000 + random() % 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting comes before any look at the file: once the child is reaped, nothing is writing
        // any more.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        // Under its own name the file is a whole profile of one generation, for its owner alone.
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        TAdmImportProfile loaded;
        ASSERT_TRUE(loaded.constructXMLDoc(path)) << loaded.getLoadErrorMessage().toStdString();
        ASSERT_TRUE(loaded.loadProfileGeneral()) << loaded.getLoadErrorMessage().toStdString();
        ASSERT_EQ(loaded.paths().size(), 4000);
        // The generation is taken from the loaded first row and must match both the first and the
        // last path. The closing slash keeps generation 1 from matching generation 12.
        const QString generation = QStringLiteral("/data/generation-%1/").arg(loaded.firstRow);
        EXPECT_TRUE(std::get<QString>(loaded.paths().first()).startsWith(generation));
        EXPECT_TRUE(std::get<QString>(loaded.paths().last()).startsWith(generation));
        // A killed save can leave its temporary file behind. These are removed so that they do not
        // pile up over the rounds.
        for (const QFileInfo &left : QDir(QFileInfo(path).absolutePath()).entryInfoList({"large.kopi.tmp-*"}))
            QFile::remove(left.absoluteFilePath());
    }
}

TEST(ImportProfileFile, ASaveThatCannotWriteSaysWhyAndKeepsTheFile)
{
    ImportReaderFiles files;
    // A regular file in the place of a folder makes the save fail whatever the user's rights,
    // which a write-protected folder would not do for root.
    const QString blocker = files.write("file", "a file where a folder should be");
    TAdmImportProfile job;
    // A name other than the file's, so that a rename by the failed save would show.
    job.setName("before");
    QString error;
    EXPECT_FALSE(job.saveProfile(blocker + "/job.kopi", &error));
    // The message begins with the full target path, followed by the system's reason.
    EXPECT_TRUE(error.startsWith(blocker + "/job.kopi: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("Not a directory")) << error.toStdString();
    EXPECT_EQ(job.name(), "before") << "a failed save does not rename the job";
}
