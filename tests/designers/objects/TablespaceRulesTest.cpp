// The tablespace designer's rules without a widget: the CREATE statement clause by clause on the
// releases, the ALTER statements of an existing tablespace's edits in their order, the edits no
// statement expresses, the size checks, the form of a loaded tablespace and the enabling rules.
#include "ModelFixtures.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/objects/TablespaceRules.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

using namespace korvane::test;

// Statements read as text in a failure.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// gtest finds PrintTo by argument-dependent lookup, so the overload has to stand in the namespace
// QString itself is in; these macros open and close that one when Qt is built inside a namespace.
QT_END_NAMESPACE

namespace {

// An aggregate filled by position: a test lists the leading values and leaves the rest at their
// defaults, so reordering the fields silently changes what the braces mean.
struct FileSpec
{
    // The folder keeps its trailing slash, since folder and name are joined as they stand: "/u01/"
    // and "ts1.dbf" give '/u01/ts1.dbf'.
    const char *path;
    const char *name;
    // Zero means no size given. CREATE then leaves SIZE out, while ADD DATAFILE writes SIZE 0. An
    // empty unit leaves the number bare.
    int64_t size = 0;
    const char *unit = "";
    bool reuse = false;
    // 0 is unset, 1 is on and 2 is off. Unset with a NEXT of 5M still writes AUTOEXTEND ON NEXT
    // 5M; off suppresses NEXT and MAXSIZE even when they are filled in.
    int autoextend = 0;
    int64_t next = 0;
    const char *nextUnit = "";
    int64_t max = 0;
    bool unlimited = false;
};

// Builds a new object on each call. There is no unit for the maximum size here, so a test that
// needs one sets it on the result.
std::shared_ptr<TAdmDataFile> file(const FileSpec &s, bool loaded = false)
{
    auto f = TAdmDataFile::GetInstanceByContext(nullptr);
    f->setPath(QString::fromUtf8(s.path));
    f->setName(QString::fromUtf8(s.name));
    f->setSize(s.size);
    f->setSizeUnit(QString::fromUtf8(s.unit));
    f->setReuse(s.reuse);
    f->setAutoextend(s.autoextend);
    f->setNextSize(s.next);
    f->setNextSizeUnit(QString::fromUtf8(s.nextUnit));
    f->setMaxSize(s.max);
    f->setUnlimitedMax(s.unlimited);
    // The old path and name are what tie a file to one the server already has. A file made without
    // them counts as new and is written as ADD DATAFILE, not as a rename or resize.
    if (loaded) {
        f->setOldPath(f->path());
        f->setOldName(f->name());
    }
    return f;
}

// The designer's working list: copies of the loaded files.
DataFileList copies(const DataFileList &files)
{
    DataFileList list;
    // The list holds shared pointers, so editing an entry without copying it would change the
    // caller's file too, and a comparison of before and after would find nothing. The copy has to
    // carry the old path and name, because renames and drops are recognised by them.
    for (const auto &f : files)
        list << f->copyDataFile();
    return list;
}

// A default form writes no extent clause at all; this one adds EXTENT MANAGEMENT LOCAL
// AUTOALLOCATE, which makes it the base for the uniform and storage cases.
TablespaceForm localAutoallocate()
{
    TablespaceForm f;
    f.extentManagement = "LOCAL";
    f.allocation = "AUTOALLOCATE";
    return f;
}

// Each helper passes one version both to the rule and to the connection it builds, so the two
// cannot disagree. Versions are release numbers without dots: 92000 is 9.2 and 102000 is 10.2.
class TablespaceRules : public ::testing::Test
{
protected:
    std::shared_ptr<SQLConnectionBase> connection(int version)
    {
        return PlainConnection(kServerTypeOracle, version);
    }
    QString create(const TablespaceForm &form, const DataFileList &files, int version = 112040,
                   const QString &name = "TS1")
    {
        // The temporary connection lives until the end of this full expression, which is long
        // enough for the raw pointer during the call but not beyond it.
        return TablespaceCreateSQL(form, files, name, version, connection(version).get());
    }
    // A loaded permanent tablespace TS1 of the files.
    std::shared_ptr<TAdmTablespace_oracle> loaded(const DataFileList &files, const char *type = "PERMANENT")
    {
        // The values are the server's own words, such as SYSTEM and YES, while the form's
        // flashback is ON or OFF. That an unedited form yields no statement therefore also checks
        // that the two vocabularies are matched up.
        auto t = std::make_shared<TAdmTablespace_oracle>();
        t->init();
        t->setName("TS1");
        t->setType(type);
        t->setLogging("LOGGING");
        t->setStatus("ONLINE");
        t->setExtentManagement("LOCAL");
        t->setAllocationType("SYSTEM");
        t->setBlockSize(8192);
        t->setFlashback("YES");
        t->setDataFiles(files);
        return t;
    }
    // The form and files are the edited state and t is the loaded one; the result is the
    // difference between them, empty when there is none.
    QStringList alter(const TablespaceForm &form, const DataFileList &files, const TAdmTablespace_oracle &t,
                      int version = 112040)
    {
        return TablespaceAlterSQL(form, files, t, version, connection(version).get());
    }
};

TEST_F(TablespaceRules, CreateWritesEachClauseAsTheServerReadsIt)
{
    // Unlimited is set while the maximum stays 0, and the text reads MAXSIZE UNLIMITED: the flag
    // alone is enough.
    const auto ts1 = file({"/u01/", "ts1.dbf", 100, "M", false, 1, 10, "M", 0, true});
    // No size but REUSE: the clause is just the file name and REUSE, which is how an existing file
    // is taken over at its present size.
    const auto ts1b = file({"/u01/", "ts1b.dbf", 0, "", true});
    TablespaceForm storage = localAutoallocate();
    // The storage flag is on but no storage value is filled in, so DEFAULT is followed by COMPRESS
    // alone, without an empty STORAGE ().
    storage.useStorage = true;
    storage.compression = "COMPRESS";
    TablespaceForm encrypted;
    // Encryption writes two clauses, DEFAULT STORAGE (ENCRYPT) and ENCRYPTION USING, and does so
    // without the storage flag.
    encrypted.encryption = true;
    encrypted.algorithm = "AES128";
    TablespaceForm uniform0 = localAutoallocate();
    uniform0.allocation = "UNIFORM";
    // A size of "0" counts as not given: the clause ends at UNIFORM, where "1" with unit M gives
    // UNIFORM SIZE 1M.
    uniform0.uniformSize = "0";
    TablespaceForm uniform = uniform0;
    uniform.uniformSize = "1";
    uniform.uniformUnit = "M";
    TablespaceForm undo;
    undo.type = "UNDO";
    undo.retentionGuarantee = true;
    TablespaceForm group;
    group.type = "TEMPORARY";
    // The group is written as a quoted identifier, "G1", although the tablespace name TS1 stays
    // bare.
    group.group = "G1";
    TablespaceForm dictionary;
    // Nearly every property at once, so that the expected text fixes the order of the clauses:
    // FLASHBACK OFF, for example, comes before EXTENT MANAGEMENT, and segment space management
    // comes last.
    dictionary.extentManagement = "DICTIONARY";
    dictionary.minExtent = "64";
    dictionary.minExtentUnit = "K";
    dictionary.blockSize = "8192";
    dictionary.logging = "NOLOGGING";
    dictionary.forceLogging = dictionary.offline = dictionary.segmentManual = true;
    dictionary.flashback = "OFF";
    dictionary.fileType = "BIGFILE";
    const struct
    {
        TablespaceForm form;
        DataFileList files;
        const char *sql;
    } cases[] = {
        {localAutoallocate(),
         {ts1},
         "CREATE TABLESPACE TS1 DATAFILE '/u01/ts1.dbf' SIZE 100M AUTOEXTEND ON NEXT 10M MAXSIZE UNLIMITED "
         "EXTENT MANAGEMENT LOCAL AUTOALLOCATE"},
        {localAutoallocate(),
         {ts1, ts1b},
         "CREATE TABLESPACE TS1 DATAFILE '/u01/ts1.dbf' SIZE 100M AUTOEXTEND ON NEXT 10M MAXSIZE UNLIMITED, "
         "'/u01/ts1b.dbf' REUSE EXTENT MANAGEMENT LOCAL AUTOALLOCATE"},
        {TablespaceForm(),
         {file({"/u01/", "n.dbf", 5, "M", false, 0, 5, "M"})},
         "CREATE TABLESPACE TS1 DATAFILE '/u01/n.dbf' SIZE 5M AUTOEXTEND ON NEXT 5M"},
        {TablespaceForm(),
         {file({"/u01/", "n.dbf", 5, "M", false, 2, 5, "M", 9})},
         "CREATE TABLESPACE TS1 DATAFILE '/u01/n.dbf' SIZE 5M AUTOEXTEND OFF"},
        {uniform0, {}, "CREATE TABLESPACE TS1 EXTENT MANAGEMENT LOCAL UNIFORM"},
        {uniform, {}, "CREATE TABLESPACE TS1 EXTENT MANAGEMENT LOCAL UNIFORM SIZE 1M"},
        {storage, {}, "CREATE TABLESPACE TS1 DEFAULT COMPRESS EXTENT MANAGEMENT LOCAL AUTOALLOCATE"},
        {encrypted, {}, "CREATE TABLESPACE TS1 DEFAULT STORAGE (ENCRYPT) ENCRYPTION USING 'AES128'"},
        {undo,
         {file({"/u01/", "u.dbf", 1, "G"})},
         "CREATE UNDO TABLESPACE TS1 DATAFILE '/u01/u.dbf' SIZE 1G RETENTION GUARANTEE"},
        {group,
         {file({"/u01/", "t.dbf", 1, "G"})},
         "CREATE TEMPORARY TABLESPACE TS1 TEMPFILE '/u01/t.dbf' SIZE 1G TABLESPACE GROUP \"G1\""},
        {dictionary,
         {},
         "CREATE BIGFILE TABLESPACE TS1 MINIMUM EXTENT 64K BLOCKSIZE 8192 NOLOGGING FORCE LOGGING OFFLINE "
         "FLASHBACK OFF EXTENT MANAGEMENT DICTIONARY SEGMENT SPACE MANAGEMENT MANUAL"},
        // A quote in a file's folder or name stays inside the literal.
        {TablespaceForm(),
         {file({"/u0'1/", "a'b.dbf", 1, "M"})},
         "CREATE TABLESPACE TS1 DATAFILE '/u0''1/a''b.dbf' SIZE 1M"},
    };
    // EXPECT rather than ASSERT, so one wrong clause does not hide the results of the cases after
    // it.
    for (const auto &c : cases)
        EXPECT_EQ(create(c.form, c.files), c.sql);
    // The placeholder has angle brackets, which a bare identifier cannot hold, so it comes out in
    // double quotes where TS1 does not.
    EXPECT_EQ(create(localAutoallocate(), {}, 112040, kTablespacePlaceholderName),
              "CREATE TABLESPACE \"<tablespace_name>\" EXTENT MANAGEMENT LOCAL AUTOALLOCATE");
}

TEST_F(TablespaceRules, OlderReleasesLeaveOutWhatTheyDoNotKnow)
{
    TablespaceForm temporary;
    temporary.type = "TEMPORARY";
    temporary.extentManagement = "DICTIONARY";
    temporary.group = "G1";
    const DataFileList t2{file({"/u02/", "t2.dbf", 50, "M"})};
    // At 9.2 a temporary tablespace takes a DATAFILE and the word TEMPORARY at the end, not CREATE
    // TEMPORARY with a TEMPFILE. Neither the group nor DICTIONARY appears, and the two spaces
    // after TS2 are part of the expected text.
    EXPECT_EQ(create(temporary, t2, 92000, "TS2"),
              "CREATE TABLESPACE TS2  DATAFILE '/u02/t2.dbf' SIZE 50M TEMPORARY");
    // One form read at two releases: 9.2 drops all three settings, 10.2 writes BIGFILE and
    // FLASHBACK but still leaves encryption out.
    TablespaceForm later;
    later.fileType = "BIGFILE";
    later.flashback = "ON";
    later.encryption = true;
    EXPECT_EQ(create(later, {}, 92000), "CREATE TABLESPACE TS1");
    EXPECT_EQ(create(later, {}, 102000), "CREATE BIGFILE TABLESPACE TS1 FLASHBACK ON");
    TablespaceForm undo;
    undo.type = "UNDO";
    undo.retentionGuarantee = true;
    EXPECT_EQ(create(undo, {}, 92000), "CREATE UNDO TABLESPACE TS1");
}

TEST_F(TablespaceRules, AlterRunsDropsThenEachFilesStatementsThenTheProperties)
{
    // The first size is 100M given in bytes, with no unit, as the other loaded files are.
    const DataFileList files{file({"/u01/", "a.dbf", 104857600}, true), file({"/u01/", "b.dbf", 1000}, true),
                             file({"/u01/", "d.dbf", 1000, "", false, 1, 8192}, true)};
    auto t = loaded(files);
    DataFileList edited = copies(files);
    // a.dbf renamed to z.dbf and resized; b.dbf removed; c.dbf added without a size; d.dbf's
    // autoextend off.
    edited[0]->setName("z.dbf");
    edited[0]->setSize(200);
    edited[0]->setSizeUnit("M");
    // Order matters for the indexes: removing b.dbf moves d.dbf to 1, where the next line edits
    // it, and the insertion then pushes it on to 2.
    edited.removeAt(1);
    edited[1]->setAutoextend(2);
    edited.insert(1, file({"/u01/", "c.dbf"}));
    // Starting from the model's own form keeps the properties not edited below equal to the loaded
    // ones, so only the five set here can produce a statement.
    TablespaceForm form = TablespaceFormOfModel(*t, 112040);
    form.logging = "NOLOGGING";
    form.offline = true;
    form.forceLogging = true;
    form.compression = "COMPRESS";
    form.flashback = "OFF";
    // The order is part of the result. The rename has to run before the resize, because the resize
    // already names the file z.dbf; the files follow the order of the edited list, so c.dbf comes
    // before d.dbf. The doubled spaces are expected text.
    EXPECT_EQ(
        alter(form, edited, *t),
        QStringList({"ALTER TABLESPACE TS1 DROP DATAFILE '/u01/b.dbf'",
                     "ALTER TABLESPACE TS1 RENAME DATAFILE  '/u01/a.dbf' TO  '/u01/z.dbf'",
                     "ALTER DATABASE DATAFILE '/u01/z.dbf' RESIZE 200M",
                     "ALTER TABLESPACE TS1 ADD DATAFILE '/u01/c.dbf' SIZE 0",
                     "ALTER DATABASE DATAFILE '/u01/d.dbf'  AUTOEXTEND OFF", "ALTER TABLESPACE TS1 NOLOGGING",
                     "ALTER TABLESPACE TS1 FORCE LOGGING", "ALTER TABLESPACE TS1 OFFLINE",
                     "ALTER TABLESPACE TS1 DEFAULT COMPRESS", "ALTER TABLESPACE TS1 FLASHBACK OFF"}));
    // Unedited: nothing.
    EXPECT_EQ(alter(TablespaceFormOfModel(*t, 112040), copies(files), *t), QStringList());
}

TEST_F(TablespaceRules, AFileIsDroppedByItsFolderAndName)
{
    // /u02/a.dbf removed while /u01/a.dbf stays: the drop is of /u02/a.dbf.
    const DataFileList files{file({"/u01/", "a.dbf", 10}, true), file({"/u02/", "a.dbf", 10}, true)};
    auto t = loaded(files);
    DataFileList edited = copies(files);
    // Matching by name alone would still find an a.dbf in the edited list and send no drop at all.
    edited.removeAt(1);
    EXPECT_EQ(alter(TablespaceFormOfModel(*t, 112040), edited, *t),
              QStringList({"ALTER TABLESPACE TS1 DROP DATAFILE '/u02/a.dbf'"}));
}

TEST_F(TablespaceRules, AFileBackToUnsetAutoextendWithNothingGivenSendsNoStatement)
{
    // d.dbf loaded with AUTOEXTEND ON NEXT 8192, edited back to unset with no NEXT or MAXSIZE: the
    // clause is empty, and ALTER DATABASE DATAFILE with nothing after its file is not sent.
    const DataFileList files{file({"/u01/", "d.dbf", 1000, "", false, 1, 8192}, true)};
    auto t = loaded(files);
    DataFileList edited = copies(files);
    // Both values have to be cleared for the clause to be empty; a NEXT left behind would bring
    // AUTOEXTEND ON back, as the second half shows.
    edited[0]->setAutoextend(0);
    edited[0]->setNextSize(0);
    EXPECT_EQ(alter(TablespaceFormOfModel(*t, 112040), edited, *t), QStringList());
    // Unset with a NEXT still given says AUTOEXTEND ON with it, as the file clause does.
    edited[0]->setNextSize(4096);
    EXPECT_EQ(alter(TablespaceFormOfModel(*t, 112040), edited, *t),
              QStringList({"ALTER DATABASE DATAFILE '/u01/d.dbf'  AUTOEXTEND ON NEXT 4096"}));
}

TEST_F(TablespaceRules, TemporaryAndUndoPropertiesAndTheirFileKeyword)
{
    const DataFileList files{file({"/u01/", "t.dbf", 10}, true)};
    auto temp = loaded(files, "TEMPORARY");
    temp->setName("TEMP2");
    temp->setTablespaceGroup("G1");
    TablespaceForm form = TablespaceFormOfModel(*temp, 112040);
    // Leaving a group is itself an edit: the cleared name is written as TABLESPACE GROUP '' and
    // not skipped as empty.
    form.group.clear();
    DataFileList edited = copies(files);
    edited[0]->setName("u.dbf"); // a temp file is not renamed
    edited[0]->setSize(20);
    edited << file({"/u01/", "n.dbf", 5, "M"});
    EXPECT_EQ(alter(form, edited, *temp),
              QStringList({"ALTER DATABASE TEMPFILE '/u01/u.dbf' RESIZE 20",
                           "ALTER TABLESPACE TEMP2 ADD TEMPFILE '/u01/n.dbf' SIZE 5M",
                           "ALTER TABLESPACE TEMP2 TABLESPACE GROUP ''"}));
    // The new name of a loaded temp file has no statement, so it is reported here instead; the
    // added file, the resize and the group are not listed, since each has one.
    EXPECT_EQ(TablespaceUnsavedEdits(form, edited, *temp, 112040, connection(112040).get()),
              QStringList({Localized("tempfilename")}));

    auto undo = loaded({}, "UNDO");
    undo->setRetention("NOGUARANTEE");
    TablespaceForm guarantee = TablespaceFormOfModel(*undo, 112040);
    // The form is read once at 11.2 and used for both releases. RETENTION GUARANTEE is sent at
    // 11.2 and left out at 9.2, as in CREATE.
    guarantee.retentionGuarantee = true;
    EXPECT_EQ(alter(guarantee, {}, *undo), QStringList({"ALTER TABLESPACE TS1 RETENTION GUARANTEE"}));
    EXPECT_EQ(alter(guarantee, {}, *undo, 92000), QStringList());
}

TEST_F(TablespaceRules, EditsNoStatementExpressesAreNamed)
{
    auto t = loaded({});
    const TablespaceForm was = TablespaceFormOfModel(*t, 112040);
    // The baseline has to be empty, otherwise each case below would carry an extra entry next to
    // its own.
    EXPECT_TRUE(TablespaceUnsavedEdits(was, {}, *t, 112040, connection(112040).get()).isEmpty());
    const struct
    {
        std::function<void(TablespaceForm &)> edit;
        // Serves both as the translation key of the expected entry and as the label of a failing
        // case.
        const char *key;
    } cases[] = {
        {[](TablespaceForm &f) { f.blockSize = "16384"; }, "blocksize"},
        {[](TablespaceForm &f) { f.type = "UNDO"; }, "type"},
        {[](TablespaceForm &f) { f.fileType = "BIGFILE"; }, "filetype"},
        {[](TablespaceForm &f) { f.extentManagement = "DICTIONARY"; }, "extentmanagement"},
        {[](TablespaceForm &f) { f.allocation = "UNIFORM"; }, "allocation"},
        {[](TablespaceForm &f) { f.uniformSize = "5"; }, "uniformsize"},
        {[](TablespaceForm &f) { f.segmentManual = !f.segmentManual; }, "segmentmanagement"},
        {[](TablespaceForm &f) { f.encryption = true; }, "encryption"},
    };
    for (const auto &c : cases) {
        // Each case starts again from the loaded form, so exactly one property differs and exactly
        // one entry is expected.
        TablespaceForm form = was;
        c.edit(form);
        EXPECT_EQ(TablespaceUnsavedEdits(form, {}, *t, 112040, connection(112040).get()),
                  QStringList({Localized(QString::fromLatin1(c.key))}))
            << c.key;
        // For the other seven edits the ALTER list must also be empty, so a property is either
        // sent or reported, not both. The type is left out of this second check.
        if (QString(c.key) != "type") {
            EXPECT_EQ(alter(form, {}, *t), QStringList()) << c.key;
        }
    }
}

TEST_F(TablespaceRules, SizesAreDigitsAndUnitsAreKMGT)
{
    // Empty sizes and units are no problem; they simply mean that the clause is not given.
    EXPECT_FALSE(TablespaceSizeProblem(TablespaceForm(), {}));
    TablespaceForm good;
    good.uniformSize = "10";
    good.uniformUnit = "M";
    good.minExtent = "64";
    good.minExtentUnit = "K";
    good.blockSize = "8192";
    EXPECT_FALSE(TablespaceSizeProblem(good, {file({"/", "a", 1, "T"})}));
    // Each entry spoils one value of an otherwise valid form. Sizes and units go into the
    // statement unquoted, so a size must be digits only and a unit one of the capital letters;
    // even "k" is refused.
    const std::function<void(TablespaceForm &, DataFileList &)> bad[] = {
        [](TablespaceForm &f, DataFileList &) { f.uniformSize = "1 DATAFILE 'x'"; },
        [](TablespaceForm &f, DataFileList &) { f.minExtent = "-1"; },
        [](TablespaceForm &f, DataFileList &) { f.blockSize = "8K"; },
        [](TablespaceForm &f, DataFileList &) { f.uniformUnit = "M OFFLINE"; },
        [](TablespaceForm &f, DataFileList &) { f.minExtentUnit = "k"; },
        [](TablespaceForm &, DataFileList &files) { files[0]->setSizeUnit("MB"); },
        [](TablespaceForm &, DataFileList &files) { files[0]->setNextSizeUnit("X"); },
        [](TablespaceForm &, DataFileList &files) { files[0]->setMaxSizeUnit("G;"); },
    };
    for (const auto &edit : bad) {
        TablespaceForm form = good;
        // A new file for each round, because the edits work through the pointer and would
        // otherwise carry a bad unit into the next case. The list needs this one entry, as some
        // edits reach for files[0].
        DataFileList files{file({"/", "a", 1, "M"})};
        edit(form, files);
        EXPECT_TRUE(TablespaceSizeProblem(form, files));
    }
}

TEST_F(TablespaceRules, TheTypeAndExtentManagementEnableTheirControls)
{
    const auto states = [](const char *type, const char *extent, int version, bool storage = false) {
        TablespaceForm f;
        f.type = type;
        f.extentManagement = extent;
        f.useStorage = storage;
        return TablespaceControlStatesFor(f, version);
    };
    // This follows the CREATE statement: at 9.2 a temporary tablespace is an ordinary one marked
    // TEMPORARY and keeps logging and offline, while from 10.2 both are disabled and the group is
    // enabled.
    const TablespaceControlStates temp92 = states("TEMPORARY", "", 92000);
    EXPECT_TRUE(temp92.logging && temp92.offline);
    const TablespaceControlStates temp10 = states("TEMPORARY", "", 102000);
    EXPECT_FALSE(temp10.logging || temp10.offline);
    EXPECT_TRUE(temp10.group);
    const TablespaceControlStates undo = states("UNDO", "", 112040);
    // Compares the whole structure: the three leading members are given by position and the others
    // stay at their defaults, so a control wrongly enabled elsewhere fails here too.
    EXPECT_EQ(undo, (TablespaceControlStates{true, false, true}));
    // The storage button needs dictionary management as well as the storage flag; with LOCAL the
    // flag alone does not enable it.
    EXPECT_FALSE(states("PERMANENT", "LOCAL", 112040, true).storageButton);
    EXPECT_TRUE(states("PERMANENT", "DICTIONARY", 112040, true).storageButton);
    EXPECT_TRUE(states("PERMANENT", "DICTIONARY", 112040).minExtent);
    EXPECT_FALSE(states("PERMANENT", "", 112040).minExtent);
    EXPECT_TRUE(states("PERMANENT", "LOCAL", 112040).allocation);

    // The first argument is the autoextend value and the second the unlimited flag. Off disables
    // all three details, unset leaves them enabled just as the file clause still honours NEXT, and
    // unlimited disables only the last.
    EXPECT_EQ(DataFileDetailStatesFor(2, false), (DataFileDetailStates{false, false, false}));
    EXPECT_EQ(DataFileDetailStatesFor(0, false), (DataFileDetailStates{true, true, true}));
    EXPECT_EQ(DataFileDetailStatesFor(1, true), (DataFileDetailStates{true, true, false}));

    // G and T come in at 100000 itself, so the boundary belongs to the newer releases.
    EXPECT_EQ(TablespaceSizeUnits(92000), QStringList({"K", "M"}));
    EXPECT_EQ(TablespaceSizeUnits(100000), QStringList({"K", "M", "G", "T"}));
    EXPECT_EQ(TablespaceTypeTitles(81700), QStringList({"PERMANENT", "TEMPORARY"}));
    EXPECT_EQ(TablespaceCompressionTitles(112040).size(), 5);
    EXPECT_EQ(TablespaceCompressionTitles(102000).size(), 3);
}

} // namespace
