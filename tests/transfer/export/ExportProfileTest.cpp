// The export job's records, its rules without a window, and the export profile file: written and
// read back, the older versions read from small fixtures, and the old archived form converted.

#include "Common/ServerType.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "support/TestHome.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/export/ExportRecords.h"
#include "transfer/export/ExportRules.h"
#include "transfer/export/OldExportArchive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Empties the folder before creating it, so files from an earlier run cannot satisfy or disturb a
// check. Each test uses a name of its own.
QString TestFolder(const QString &name)
{
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/export-" + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// The assertion leaves only this helper; the calling test goes on and fails at its own checks. The
// file is flushed and closed when `file` goes out of scope.
void WriteText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// An unreadable file gives an empty array, the same as an empty file.
QByteArray ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A connection object "demo" of the Oracle server type and its schema SCOTT, with no server behind.
struct DemoSpace
{
    // The schema uses the server's own connection object, so objects made from either belong to
    // the same connection.
    DemoSpace()
    {
        server = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
        server->setName("demo");
        schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName("SCOTT");
        schema->setServer(server);
        schema->setSQLConnection(server->sqlConnection());
    }
    // Every call makes a new profile with its defaults, so a profile that is read back shares no
    // state with the one that was written. Type id 1 is a table's, as the extension test below
    // shows.
    std::shared_ptr<TAdmExportProfile> profile(int typeId = 1) const
    {
        auto made = NewModelObject<TAdmExportProfile>(server->sqlConnection());
        made->setup(server, schema, typeId);
        return made;
    }
    // Tables and views are made by their own GetInstanceByContext, other types directly by
    // NewModelObject. The test is for the exact type, so a class derived from TAdmTable would take
    // the last branch.
    template <class T> std::shared_ptr<T> object(const QString &name) const
    {
        std::shared_ptr<T> made;
        if constexpr (std::is_same_v<T, TAdmTable>)
            made = TAdmTable::GetInstanceByContext(server->sqlConnection());
        else if constexpr (std::is_same_v<T, TAdmView>)
            made = TAdmView::GetInstanceByContext(server->sqlConnection());
        else
            made = NewModelObject<T>(server->sqlConnection());
        made->setName(name);
        return made;
    }
    TAdmServerPtr server;
    std::shared_ptr<TAdmSchema> schema;
};

// A ticked entry of the export list. The file name is stored as given, with no extension added.
ExportFilePtr Entry(const TAdmObjectPtr &object, const QString &file)
{
    auto entry = std::make_shared<ExportFile>();
    entry->setSourceObject(object);
    entry->setSelected(true);
    entry->setExportFileName(file);
    return entry;
}

TEST(ExportRecords, KindWordsColumnDefaultsAndTheLookupByName)
{
    const DemoSpace space;
    // Objects that cannot be exported, here a schema and no object at all, have an empty kind
    // rather than an error.
    const struct
    {
        TAdmObjectPtr object;
        const char *kind;
    } kinds[] = {
        {space.object<TAdmTable>("EMP"), "Table"},
        {space.object<TAdmView>("EMP_V"), "View"},
        {space.object<TAdmQuery>("q1"), "Query"},
        {space.object<TAdmMaterializedView_oracle>("EMP_MV"), "Materialized View"},
        {space.schema, ""},
        {nullptr, ""},
    };
    for (const auto &c : kinds) {
        ExportFile entry;
        entry.setSourceObject(c.object);
        EXPECT_EQ(entry.sourceObjectType().toStdString(), c.kind);
    }

    // A record nobody has filled in means all fields, with no names listed.
    ExportColumn fresh;
    EXPECT_TRUE(fresh.allFields());
    EXPECT_TRUE(fresh.columnNames().isEmpty());

    // A table and a view of one name share the first record of that name; a name of another case
    // matches none.
    auto first = std::make_shared<ExportColumn>(), second = std::make_shared<ExportColumn>();
    first->setObjectName("EMP");
    second->setObjectName("EMP");
    auto lower = std::make_shared<ExportColumn>();
    lower->setObjectName("emp");
    // The record "emp" stands first on purpose: a lookup that ignored case would return it instead
    // of `first`.
    const QList<ExportColumnPtr> columns{lower, first, second};
    ExportFile table, view, other;
    table.setSourceObject(space.object<TAdmTable>("EMP"));
    view.setSourceObject(space.object<TAdmView>("EMP"));
    other.setSourceObject(space.object<TAdmTable>("DEPT"));
    EXPECT_EQ(table.correspondingExportColumn(columns), first);
    EXPECT_EQ(view.correspondingExportColumn(columns), first);
    EXPECT_EQ(other.correspondingExportColumn(columns), nullptr);
    EXPECT_EQ(table.correspondingExportColumn({}), nullptr);

    // The selection list follows the names: a list of another length is refused.
    ExportColumn picked;
    // Setting the names ticks every column, so names have to be set before a selection, never
    // after it.
    picked.setColumnNames({"A", "B", "C"});
    EXPECT_EQ(picked.columnSelected(), QList<bool>({true, true, true}));
    // One flag for three names is refused with false; the next call, with matching length, is the
    // one that counts.
    EXPECT_FALSE(picked.setColumnSelected({true}));
    EXPECT_TRUE(picked.setColumnSelected({false, true, false}));
    EXPECT_EQ(picked.selectedColumnNames(), QStringList({"B"}));
}

TEST(ExportRules, ExtensionsNamesStampsAndSafeFileNames)
{
    // Values outside 0 to 6 fall back to csv, in both directions.
    const struct
    {
        int type;
        const char *extension;
    } types[] = {{0, "csv"}, {1, "txt"},  {2, "xml"}, {3, "json"}, {4, "dbf"},
                 {5, "xls"}, {6, "xlsx"}, {7, "csv"}, {-1, "csv"}};
    for (const auto &c : types)
        EXPECT_EQ(ExportFileExtensionOfType(c.type).toStdString(), c.extension) << c.type;

    // The part after the last dot is replaced: "x.y.z" becomes "x.y.txt", and "a.b" loses its "b".
    // A name with nothing before the dot, or an empty one, comes back unchanged.
    const struct
    {
        const char *name, *extension, *result;
    } names[] = {{"orders", "csv", "orders.csv"}, {"orders.csv", "json", "orders.json"},
                 {"a.b", "csv", "a.csv"},         {"", "csv", ""},
                 {".csv", "xml", ".csv"},         {"x.y.z", "txt", "x.y.txt"}};
    for (const auto &c : names)
        EXPECT_EQ(ExportNameWithExtension(c.name, c.extension).toStdString(), c.result) << c.name;

    // Day, month, hour, minute and second all differ, so exchanged parts would show. The hour 15
    // tells the 24-hour patterns from the AM/PM one, which gives 03 and PM.
    const QDateTime when(QDate(2026, 3, 4), QTime(15, 6, 7));
    const struct
    {
        const char *title, *stamp;
    } stamps[] = {
        {"YYYYMMDDHHNNSS", "20260304150607"},
        {"YYYY-MM-DD", "2026-03-04"},
        {"DD-MM-YYYY", "04-03-2026"},
        {"MM-DD-YYYY", "03-04-2026"},
        {"YYYY-MM-DD-HHNNSS", "2026-03-04-150607"},
        {"YYYY-MM-DD-HHNNSSAM/PM", "2026-03-04-030607PM"},
        {"YYYY-MM-DD-HH-NN-SS", "2026-03-04-15-06-07"},
        {"YYYY-MM-DD HHNNSS", "2026-03-04 150607"},
        {"anything", "20260304"},
    };
    for (const auto &c : stamps)
        EXPECT_EQ(ExportFormatTime(c.title, when).toStdString(), c.stamp) << c.title;
    // The eight known patterns are those in the table above; its last row, an unknown title, falls
    // back to year, month and day without separators.
    EXPECT_EQ(ExportTimestampPatterns().size(), 8);
    // The stamp goes between name and extension, or at the end if there is no extension.
    EXPECT_EQ(ExportStampedName("EMP.csv", "2026-03-04").toStdString(), "EMP_2026-03-04.csv");
    EXPECT_EQ(ExportStampedName("EMP", "2026").toStdString(), "EMP_2026");

    // A stored name never leaves the folder.
    const struct
    {
        const char *stored, *safe;
    } files[] = {{"EMP.csv", "EMP.csv"},         {"../x.csv", "x.csv"},
                 {"/etc/evil.csv", "evil.csv"},  {"..", ""},
                 {"..\\..\\win.csv", "win.csv"}, {".hidden.csv", "hidden.csv"},
                 {"a/b/../c.csv", "c.csv"}};
    for (const auto &c : files)
        EXPECT_EQ(ExportSafeFileName(c.stored).toStdString(), c.safe) << c.stored;
}

// The order lists day, month and year as they first appear, however often the letter repeats: "d
// MMM y" gives DMY. If one of the three is missing the order is empty, but a separator that was
// found is still given, as for "MMMM yyyy". Without any separator it is '/'.
TEST(ExportRules, TheLocaleFormatsGiveTheDateOrderAndSeparators)
{
    const struct
    {
        const char *format;
        const char *order;
        char delimiter;
    } dates[] = {
        {"dd.MM.yyyy", "DMY", '.'},
        {"M/d/yy", "MDY", '/'},
        {"yyyy-MM-dd", "YMD", '-'},
        {"d MMM y", "DMY", ' '},
        {"MMMM yyyy", "", ' '},
        {"yyyy", "", '/'},
        {"", "", '/'},
        {"yy/dd/MM", "YDM", '/'},
    };
    for (const auto &c : dates) {
        const ExportDateScan scan = ExportScanDateFormat(c.format);
        EXPECT_EQ(scan.order.toStdString(), c.order) << c.format;
        EXPECT_EQ(scan.dateDelimiter, QChar(c.delimiter)) << c.format;
    }
    // The first separator between the parts counts, and a format with none gives ':'.
    const struct
    {
        const char *format;
        char delimiter;
    } times[] = {{"HH:mm:ss", ':'}, {"h.mm AP", '.'}, {"HH", ':'}, {"", ':'}};
    for (const auto &c : times)
        EXPECT_EQ(ExportScanTimeFormat(c.format), QChar(c.delimiter)) << c.format;
}

// The kinds of one server share a stem, to which v, q or m is added for views, queries and
// materialized views. Only server types 2 and 3 have an extension for the last.
TEST(ExportProfileKinds, ExtensionsOfEveryServerAndTheServerOfAnExtension)
{
    const struct
    {
        int32_t serverType;
        const char *table, *view, *query, *materialized;
    } rows[] = {
        {1, "kpe", "kpev", "kpeq", ""},         {2, "kppe", "kppev", "kppeq", "kppem"},
        {3, "kope", "kopev", "kopeq", "kopem"}, {5, "kspe", "kspev", "kspeq", ""},
        {6, "kmpe", "kmpev", "kmpeq", ""},      {4, "klpe", "klpev", "klpeq", ""},
    };
    for (const auto &r : rows) {
        // Several type ids lead to one kind. Queries have just two, so 134 is repeated to fill the
        // row of three.
        const int typeIds[4][3] = {{1, 3, 153}, {4, 129, 130}, {8, 134, 134}, {56, 131, 132}};
        const char *expected[4] = {r.table, r.view, r.query, r.materialized};
        for (int k = 0; k < 4; ++k)
            for (int id : typeIds[k])
                EXPECT_EQ(TAdmExportProfile::FileExtension(id, r.serverType).toStdString(), expected[k])
                    << r.serverType << " " << id;
        // Without a type id the table's extension is given.
        EXPECT_EQ(TAdmExportProfile::FileExtension(r.serverType).toStdString(), r.table);
    }
    // A type id that belongs to no kind gives an empty extension, even for a known server.
    EXPECT_EQ(TAdmExportProfile::FileExtension(2, 3).toStdString(), "");
    // Case does not matter, and the extension of any kind leads to its server. This is no full
    // inverse of FileExtension: "kmpe" answers 0, as does an extension that is too short or
    // unknown.
    const struct
    {
        const char *extension;
        int32_t serverType;
    } heads[] = {{"KOPEV", 3}, {"kope", 3}, {"kpeq", 1}, {"kppem", 2}, {"klpe", 4},
                 {"kspe", 5},  {"kmpe", 0}, {"ko", 0},   {"", 0},      {"csv", 0}};
    for (const auto &h : heads)
        EXPECT_EQ(TAdmExportProfile::serverTypeForFileExtension(h.extension), h.serverType) << h.extension;
}

// Almost every setting is given a value of its own choosing, so one that is not written or not
// read back shows as a difference. The file's text is checked as well as the values, because other
// readers depend on its attribute names.
TEST(ExportProfileFile, TwoObjectsWithTheirColumnsAndEverySettingSurviveWritingAndReading)
{
    const DemoSpace space;
    const QString folder = TestFolder("roundtrip");
    // The blank in the name checks that the path survives being stored and read. The folder is
    // made first, as the bookmark below refers to an existing one.
    const QString target = folder + "/out files";
    QDir().mkpath(target);
    auto profile = space.profile();
    profile->fileTypeID = kExportJSON;
    profile->exportPathSSB = SecurityScopedBookmark(QUrl::fromLocalFile(target));
    profile->encoding = 4;
    profile->timestamp = "YYYY-MM-DD";
    profile->includeColumnTitles = true;
    profile->blankIfZero = true;
    profile->append = true;
    profile->continueOnErrors = true;
    profile->rowDelimiter = "CRLF";
    profile->quotedFieldsChar = "'";
    profile->fieldDelimiter = ";";
    profile->dateOrder = "DMY";
    profile->dateDelimiter = ".";
    profile->timeDelimiter = "-";
    profile->decimalSymbol = ",";
    profile->tableList = {Entry(space.object<TAdmTable>("DEPT"), "DEPT.json"),
                          Entry(space.object<TAdmView>("EMP_V"), "EMP_V.json")};
    // `all` keeps the default of all fields and no names, while `two` picks ENAME and SAL from
    // five columns.
    auto all = std::make_shared<ExportColumn>();
    all->setObjectName("DEPT");
    auto two = std::make_shared<ExportColumn>();
    two->setObjectName("EMP_V");
    two->setColumnNames({"EMPNO", "ENAME", "JOB", "MGR", "SAL"});
    two->setColumnSelected({false, true, false, false, true});
    two->setAllFields(false);
    profile->tableColumnList = {all, two};
    const QString path = folder + "/daily.kope";
    profile->saveProfile(path);
    // Saving also names the profile after its file, without the extension.
    EXPECT_EQ(profile->name().toStdString(), "daily");

    const QByteArray xml = ReadText(path);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<ExportProfile Ver=\"2.2\">"));
    EXPECT_TRUE(xml.contains("<STable SType=\"Table\" STableName=\"DEPT\" ExportFileName=\"DEPT.json\" "
                             "AllFields=\"True\"/>"))
        << xml.constData();
    EXPECT_TRUE(xml.contains("<STable SType=\"View\" STableName=\"EMP_V\" ExportFileName=\"EMP_V.json\" "
                             "AllFields=\"False\">"));
    // The columns are written in the order of the list, and only the ticked ones: two of five.
    EXPECT_LT(xml.indexOf("SFieldName=\"ENAME\""), xml.indexOf("SFieldName=\"SAL\""));
    EXPECT_EQ(xml.count("<SField "), 2);
    // The encoding is stored as a code page: 4 is written as 65001 and turned back into 4 when
    // read.
    EXPECT_TRUE(xml.contains("TargetCodepage=\"65001\""));
    EXPECT_TRUE(xml.contains("ExportType=\"JSON\""));

    auto read = space.profile();
    // LoadProfile answers 1 for a file it has read and 255 for one it refuses.
    ASSERT_EQ(read->LoadProfile(path, false), 1);
    EXPECT_EQ(read->fileTypeID, kExportJSON);
    EXPECT_EQ(read->exportFolderPath(), target);
    EXPECT_EQ(read->encoding, 4u);
    EXPECT_EQ(read->timestamp, "YYYY-MM-DD");
    EXPECT_TRUE(read->includeColumnTitles && read->blankIfZero && read->append && read->continueOnErrors);
    const QString texts[] = {read->rowDelimiter, read->quotedFieldsChar, read->fieldDelimiter,
                             read->dateOrder,    read->dateDelimiter,    read->timeDelimiter,
                             read->decimalSymbol};
    EXPECT_EQ(QStringList(std::begin(texts), std::end(texts)),
              QStringList({"CRLF", "'", ";", "DMY", ".", "-", ","}));
    EXPECT_TRUE(read->generatedSQL);
    EXPECT_EQ(read->profilePath, path);
    ASSERT_EQ(read->tableList.size(), 2);
    EXPECT_EQ(read->tableList[0]->sourceObjectType(), "Table");
    EXPECT_EQ(read->tableList[1]->sourceObjectType(), "View");
    EXPECT_EQ(read->tableList[1]->exportFileName(), "EMP_V.json");
    EXPECT_TRUE(read->tableList[0]->selected());
    ASSERT_EQ(read->tableColumnList.size(), 2);
    EXPECT_TRUE(read->tableColumnList[0]->allFields());
    EXPECT_TRUE(read->tableColumnList[0]->columnNames().isEmpty());
    EXPECT_FALSE(read->tableColumnList[1]->allFields());
    // Unticked columns are not in the file, so five names come back as two, both ticked.
    EXPECT_EQ(read->tableColumnList[1]->columnNames(), QStringList({"ENAME", "SAL"}));
    EXPECT_EQ(read->tableColumnList[1]->columnSelected(), QList<bool>({true, true}));

    // A record without columns writes no SField; the folder is found by its path once the bookmark
    // no longer resolves (the folder was replaced by another of the same name).
    two->setColumnNames({});
    profile->tableColumnList = {two};
    profile->saveProfile(path);
    EXPECT_EQ(ReadText(path).count("<SField "), 0);
    // The new folder has the same path but is another directory, so only the stored path can lead
    // to it.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    auto moved = space.profile();
    ASSERT_EQ(moved->LoadProfile(path, false), 1);
    EXPECT_EQ(moved->exportFolderPath(), target);
    EXPECT_EQ(moved->tableColumnList.size(), 2);
    EXPECT_TRUE(moved->tableColumnList[0]->allFields()) << "DEPT has no record: all fields";
}

// A saved profile is its owner's alone and replaces the previous file whole; a save that cannot be
// made says why and leaves what was there.
TEST(ExportProfileFile, ASaveAnswersWhetherItWasMadeAndIsTheOwnersAlone)
{
    const DemoSpace space;
    const QString folder = TestFolder("saving");
    QDir().mkpath(folder);
    auto profile = space.profile();
    profile->fileTypeID = kExportCSV;
    const QString path = folder + "/kept.kope";
    QString error;
    ASSERT_TRUE(profile->saveProfile(path, &error)) << error.toStdString();
    // All rights of group and others; none of them may be set on the saved file.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFile::Permissions()) << "the owner's alone";
    const QByteArray saved = ReadText(path);
    QFile plain(folder + "/not-a-folder");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A folder already stands where the profile would go, so the new file cannot take its place.
    QDir().mkpath(folder + "/a-folder.kope");
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"a folder that is a file", folder + "/not-a-folder/p.kope"},
        {"a missing folder", folder + "/missing/p.kope"},
        {"a folder in the file's place", folder + "/a-folder.kope"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        // The type differs from the saved one. If a failed save touched kept.kope after all, its
        // bytes would change and the comparison after the loop would show it.
        profile->fileTypeID = kExportJSON;
        EXPECT_FALSE(profile->saveProfile(c.path, &error));
        EXPECT_FALSE(error.isEmpty());
        // A failed save must not rename the profile, so the name changes only once the file is in
        // place.
        EXPECT_EQ(profile->name(), "kept") << "named after the file it was last saved to";
    }
    EXPECT_EQ(ReadText(path), saved);
    EXPECT_TRUE(QFileInfo(folder + "/a-folder.kope").isDir());
    // No temporary file may remain from the failed saves either; hidden ones are included in the
    // search.
    EXPECT_TRUE(QDir(folder).entryList({"*.tmp-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A save killed at random moments (kill -9 of a process saving two versions in turn) leaves a profile
// that loads as one of the two, never a cut file.
TEST(ExportProfileFile, AKilledSaveLeavesOneWholeProfile)
{
    const DemoSpace space;
    const QString folder = TestFolder("killed");
    const QString path = folder + "/nightly.kope";
    // The two versions differ in both type and number of objects, 1 against 300, so a file put
    // together from parts of both is recognised.
    auto small = space.profile();
    small->fileTypeID = kExportCSV;
    small->tableList = {Entry(space.object<TAdmTable>("EMP"), "EMP.csv")};
    auto large = space.profile();
    large->fileTypeID = kExportJSON;
    for (int i = 0; i < 300; ++i)
        large->tableList.append(
            Entry(space.object<TAdmTable>(QString("T%1").arg(i)), QString("T%1.json").arg(i)));
    // Saved once before the first fork, so a whole profile exists even if a child is killed before
    // its first save is done.
    ASSERT_TRUE(small->saveProfile(path));
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Never ends by itself: the child must not run on into the rest of the test, and only
            // the signal stops it.
            for (;;) {
                large->saveProfile(path);
                small->saveProfile(path);
            }
        }
        ::usleep(static_cast<useconds_t>(1000 + QRandomGenerator::global()->bounded(30000)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone and no longer writes when the file is read.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        auto read = space.profile();
        ASSERT_EQ(read->LoadProfile(path, false), 1);
        // The type tells which version was found, and the number of objects must then be that
        // version's.
        const bool isSmall = read->fileTypeID == kExportCSV;
        EXPECT_EQ(read->tableList.size(), isSmall ? 1 : 300);
        EXPECT_EQ(read->fileTypeID, isSmall ? kExportCSV : kExportJSON);
    }
}

// The General attributes of one older version with the given values; the rest as written there.
QByteArray OldProfile(const char *version, const QByteArray &general, const QByteArray &tables)
{
    // The attributes and objects are pasted in as they are, so callers escape them for XML
    // themselves, as with &quot; in a text qualifier.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ExportProfile Ver=\"") + version +
           "\">\n  <General " + general + "/>\n" + tables + "</ExportProfile>\n";
}

TEST(ExportProfileFile, OlderVersionsAndBrokenFilesLoadAsTheirRulesSay)
{
    const DemoSpace space;
    const QString folder = TestFolder("versions");
    const QString out = folder + "/out";
    QDir().mkpath(out);
    // Version 1.0 has one yes-or-no QuotedFields instead of a qualifier character, and no folder
    // or code page. "yes" is there to show that any text other than False counts as true.
    const QByteArray v10 =
        "ConnectionName=\"demo\" DatabaseName=\"SCOTT\" SchemaName=\"\" ExportType=\"Text\" SelectedRowsOnly=\"False\" "
        "IncludeTitle=\"yes\" QuotedFields=\"True\" BlankIfZero=\"False\" FieldDelimiter=\"|\" "
        "DecimalSeparator=\",\" QueryString=\"select 1 from dual\" GeneratedSQL=\"True\"";
    const QByteArray v11 =
        "ConnectionName=\"demo\" DatabaseName=\"SCOTT\" SchemaName=\"\" ExportType=\"XLSX\" TargetCodepage=\"65001\" "
        "TimeStampFormat=\"\" IncludeTitle=\"True\" BlankIfZero=\"False\" AppendRecord=\"False\" "
        "ContinueOnError=\"True\" FieldDelimiter=\",\" DateFormat=\"YMD\" DateSeparator=\"-\" TimeSeparator=\":\" "
        "DecimalSeparator=\".\" TextQualifier=\"&quot;\" RowDelimiter=\"CRLF\" QueryString=\"\" GeneratedSQL=\"False\"";
    // Has no GeneratedSQL attribute although it carries a query, and its export type is one that
    // no longer exists.
    const QByteArray v20 =
        "ConnectionName=\"demo\" DatabaseName=\"SCOTT\" SchemaName=\"\" ExportType=\"Access\" "
        "ExportDirectoryBookmark=\"\" TargetCodepage=\"65001\" TimeStampFormat=\"\" IncludeTitle=\"False\" "
        "BlankIfZero=\"False\" AppendRecord=\"False\" ContinueOnError=\"False\" FieldDelimiter=\",\" "
        "DateFormat=\"MDY\" DateSeparator=\"/\" TimeSeparator=\":\" DecimalSeparator=\".\" TextQualifier=\"\" "
        "RowDelimiter=\"LF\" QueryString=\"select * from emp\"";
    // The bookmark is empty, so the folder can come only from ExportDirectoryPath.
    const QByteArray v21 =
        "ConnectionName=\"demo\" DatabaseName=\"SCOTT\" SchemaName=\"\" ExportType=\"CSV\" "
        "ExportDirectoryBookmark=\"\" ExportDirectoryPath=\"" +
        out.toUtf8() +
        "\" TargetCodepage=\"65001\" TimeStampFormat=\"YYYY-MM-DD\" IncludeTitle=\"True\" "
        "BlankIfZero=\"False\" AppendRecord=\"False\" ContinueOnError=\"False\" "
        "FieldDelimiter=\",\" DateFormat=\"MDY\" DateSeparator=\"/\" TimeSeparator=\":\" "
        "DecimalSeparator=\".\" TextQualifier=\"&quot;\" RowDelimiter=\"LF\" QueryString=\"\" "
        "GeneratedSQL=\"True\"";
    // The target file lies in an existing folder, from which version 1.0 takes both the export
    // folder and the file name.
    const QByteArray emp10 = "  <STable STableName=\"EMP\" TargetFile=\"" + out.toUtf8() + "/EMP.txt\"/>\n";
    const QByteArray emp11 =
        "  <STable SType=\"Table\" STableName=\"EMP\" TargetFile=\"/elsewhere/EMP.csv\" "
        "AllFields=\"False\"><SField SFieldName=\"ENAME\"/><SField SFieldName=\"SAL\"/></STable>\n"
        "  <STable SType=\"Synonym\" STableName=\"S\" TargetFile=\"/x/S.csv\" AllFields=\"True\"/>\n";
    // Both stored names point out of the export folder, one by going up and one by an absolute
    // path.
    const QByteArray escape =
        "  <STable SType=\"Table\" STableName=\"EMP\" ExportFileName=\"../../evil.csv\" "
        "AllFields=\"True\"/>\n  <STable SType=\"MaterializedView\" STableName=\"MV\" "
        "ExportFileName=\"/tmp/abs.csv\" AllFields=\"True\"/>\n";

    // `answer` is what LoadProfile must return; `check` then looks at the loaded profile and may
    // be empty when there is nothing to look at.
    struct Case
    {
        const char *name;
        QByteArray file;
        int answer;
        std::function<void(const TAdmExportProfile &)> check;
    };
    const Case cases[] = {
        {"1.0 keeps its folder from the target file and reads any text but False as yes",
         OldProfile("1.0", v10, emp10), 1,
         [&](const TAdmExportProfile &p) {
             // Leaves the check before an empty list is indexed; the rest of the loop still runs.
             ASSERT_EQ(p.tableList.size(), 1);
             EXPECT_EQ(p.tableList[0]->sourceName(), "EMP");
             EXPECT_EQ(p.tableList[0]->sourceObjectType(), "Table");
             EXPECT_EQ(p.tableList[0]->exportFileName(), "EMP.txt");
             EXPECT_EQ(p.exportFolderPath(), out);
             EXPECT_TRUE(p.includeColumnTitles);
             // QuotedFields set to True stands for the double quote.
             EXPECT_EQ(p.quotedFieldsChar, "\"");
             EXPECT_EQ(p.fileTypeID, kExportText);
             EXPECT_EQ(p.fieldDelimiter, "|");
             EXPECT_EQ(p.queryForSourceData, "") << "a generated profile drops its query";
         }},
        {"1.1 reads the columns and the file name only of its target file", OldProfile("1.1", v11, emp11), 1,
         [&](const TAdmExportProfile &p) {
             ASSERT_EQ(p.tableList.size(), 1) << "a synonym adds nothing";
             EXPECT_EQ(p.tableList[0]->exportFileName(), "EMP.csv");
             EXPECT_EQ(p.fileTypeID, kExportXLSX);
             EXPECT_FALSE(p.generatedSQL);
             EXPECT_TRUE(p.continueOnErrors);
             EXPECT_EQ(p.rowDelimiter, "CRLF");
             EXPECT_EQ(p.tableColumnList[0]->columnNames(), QStringList({"ENAME", "SAL"}));
             EXPECT_FALSE(p.tableColumnList[0]->allFields());
         }},
        {"2.0 leaves GeneratedSQL as it was, so its query is dropped", OldProfile("2.0", v20, ""), 1,
         [&](const TAdmExportProfile &p) {
             EXPECT_TRUE(p.generatedSQL);
             EXPECT_EQ(p.queryForSourceData, "");
             EXPECT_EQ(p.fileTypeID, -1) << "Access is no export type";
             EXPECT_TRUE(p.tableList.isEmpty());
         }},
        {"2.1 takes its folder from the path and keeps stored names inside it",
         OldProfile("2.1", v21, escape), 1,
         [&](const TAdmExportProfile &p) {
             EXPECT_EQ(p.exportFolderPath(), out);
             ASSERT_EQ(p.tableList.size(), 2);
             EXPECT_EQ(p.tableList[0]->exportFileName(), "evil.csv");
             EXPECT_EQ(p.tableList[1]->exportFileName(), "abs.csv");
             // The file writes the kind without a blank, while the record's own word for it has
             // one.
             EXPECT_EQ(p.tableList[1]->sourceObjectType(), "Materialized View");
             EXPECT_EQ(p.timestamp, "YYYY-MM-DD");
         }},
        {"a missing attribute refuses the file", OldProfile("2.1", "ConnectionName=\"demo\"", emp10), 255,
         [](const TAdmExportProfile &p) { EXPECT_TRUE(p.tableList.isEmpty()); }},
        {"an unknown version keeps the defaults and reads no object", OldProfile("3.0", v21, escape), 1,
         [](const TAdmExportProfile &p) {
             // The content is that of a valid 2.1 file, so the empty list and the type 0 come from
             // the version number alone. The answer is still 1, hence a caller cannot tell this
             // from a profile without objects.
             EXPECT_TRUE(p.tableList.isEmpty());
             EXPECT_EQ(p.fileTypeID, 0);
         }},
        {"a file that is no XML", "<ExportProfile Ver=", 255, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/case.kope";
        WriteText(path, c.file);
        // A new profile for each case, so no setting or object of the previous one remains in it.
        auto profile = space.profile();
        EXPECT_EQ(profile->LoadProfile(path, false), c.answer);
        if (c.check)
            c.check(*profile);
    }
    auto none = space.profile();
    // A missing file gives the same answer as a broken one.
    EXPECT_EQ(none->LoadProfile(folder + "/missing.kope", false), 255);
}

// A conversion writes a new profile beside the archive and renames the archive to .old. The first
// two cases check the result, the others check that each cause of failure is named in the log.
TEST(ExportProfileArchive, OldArchivesConvertIntoAProfileBesideThem)
{
    const DemoSpace space;
    const QString folder = TestFolder("archive");
    struct Case
    {
        const char *name;
        const char *file;
        QByteArray data; // empty: no file
        bool converted;
        const char *logLine;
        const char *decimal, *qualifier;
    };
    // The archive's version decides what it holds: 10002 has a decimal symbol and a qualifier,
    // whereas 10000 gets "." and no qualifier. The case "daily.kope" writes over the profile the
    // first case made, which by then has been checked.
    const Case cases[] = {
        {"the newest archive", "daily.exp", OldExportArchive(10002), true, "log: new profile is saved to",
         ",", "\""},
        {"an archive before the qualifier", "first.exp", OldExportArchive(10000), true,
         "log: new profile is saved", ".", ""},
        {"a value of another type", "odd.exp", OldExportArchive(10002, true), false,
         "error: unarchive failed", nullptr, nullptr},
        {"no archive at all", "text.exp", "not an archive", false, "error: unarchive failed", nullptr,
         nullptr},
        {"another extension", "daily.kope", "x", false, "error: profile with wrong extension", nullptr,
         nullptr},
        {"no file", "gone.exp", QByteArray(), false, "error: profile does not exist", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/" + c.file;
        // The case without data relies on TestFolder having emptied the folder, so that gone.exp
        // does not exist.
        if (!c.data.isEmpty())
            WriteText(path, c.data);
        QString log;
        EXPECT_EQ(TAdmExportProfile::ConvertOldProfile(path, space.schema, &log), c.converted);
        EXPECT_TRUE(log.contains(c.logLine)) << log.toStdString();
        // Whatever the outcome, the log closes with one line for the result and a row of 50 equals
        // signs, so several conversions can follow each other in one log.
        EXPECT_TRUE(log.endsWith((c.converted ? QString("Export Profile Conversion Succeed\n")
                                              : QString("Export Profile Conversion Failed\n")) +
                                 QString(50, '=') + "\n"));
        // The failing cases have null for the decimal symbol and qualifier, and no new profile to
        // load.
        if (!c.converted)
            continue;
        EXPECT_TRUE(QFile::exists(path + ".old"));
        EXPECT_FALSE(QFile::exists(path));
        auto profile = space.profile();
        // The extension is that of an Oracle table profile, taken from the schema's server and not
        // from the archive.
        const QString converted = QString(path).replace(".exp", ".kope");
        ASSERT_EQ(profile->LoadProfile(converted, false), 1);
        ASSERT_EQ(profile->tableList.size(), 1);
        EXPECT_EQ(profile->tableList[0]->sourceName(), "EMP");
        EXPECT_EQ(profile->tableList[0]->exportFileName(), "EMP.csv");
        EXPECT_EQ(profile->fieldDelimiter, ";");
        EXPECT_TRUE(profile->includeColumnTitles);
        // Because the query is not marked as generated, loading keeps it; a generated one would
        // have been dropped, as in the 1.0 case above.
        EXPECT_FALSE(profile->generatedSQL);
        EXPECT_EQ(profile->queryForSourceData, "select * from emp");
        EXPECT_EQ(profile->decimalSymbol, c.decimal);
        EXPECT_EQ(profile->quotedFieldsChar, c.qualifier);
    }
}

} // namespace
