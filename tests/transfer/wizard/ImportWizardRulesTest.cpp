// The rules of the import wizard's pages: matching, the modes offered, check options, the type
// list, the locale scans, the chooser's nearest item and the file a profile name is saved as.

#include "transfer/wizard/ImportWizardRules.h"
#include "Common/ServerType.h"
#include "transfer/import/ImportFieldMapping.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A mapping of an existing table: sources and targets by name, linked as listed ("target=source").
struct MappingFixture
{
    // The steps run in a fixed order: source columns first, then targets, then links, because a
    // link looks up a target by name and a source by position. "T4=0" splits into target T4 and
    // source index 0. Neither lookup is checked, so a link must name a listed target and an index
    // inside the source list.
    MappingFixture(const QStringList &sources, const QStringList &targets, const QStringList &links = {})
        : mapping(kServerTypeOracle)
    {
        ImportSourceColumns columns;
        for (const QString &name : sources) {
            columns.names << name;
            columns.types << 3;
        }
        mapping._setupFromColumns(columns, true);
        for (const QString &name : targets)
            mapping.addTargetField(name, "VARCHAR2");
        for (const QString &link : links) {
            const QStringList parts = link.split('=');
            mapping.findTargetFieldWithName(parts[0])->setSourceField(sourceAt(parts[1].toInt()));
        }
    }
    // The pointer is borrowed from the mapping, so it holds only as long as the fixture does.
    ImportSourceField *sourceAt(int index) const { return mapping.getSourceFields()[index].get(); }
    // "ID=id NAME=NAME X=-": each target with the name of its source field.
    QString links() const
    {
        // Targets come out in the order they were added, and "-" stands for a target with no
        // source, so one string compare covers the whole mapping.
        QStringList out;
        for (const auto &target : mapping.getTargetFields())
            out << target->getName() + "=" +
                       (target->getSourceField() ? target->getSourceField()->getName() : QString("-"));
        return out.join(' ');
    }
    ImportFieldMapping mapping;
};

// Each row builds a mapping, runs one command on it and compares every target's link at once. The
// rows that start with links show that a command replaces earlier links instead of adding to them.
TEST(ImportWizardRules, MatchingCommandsLinkTargetFields)
{
    struct Case
    {
        const char *command;
        QStringList sources, targets, links;
        const char *expected;
    };
    // Smart matching ignores case but not blanks: " id" does not match ID, and the old link ID=1
    // is dropped although nothing takes its place. Direct matching pairs by position: with three
    // sources, T1 to T3 get a, b and c, while T4 and T5 lose the links they had. In the row with
    // T5=3, source d moves from T5 to T4.
    const QList<Case> cases = {
        // The last source field of an equal name wins; names are compared whole.
        {"smart", {"id", "Name", "NAME"}, {"ID", "NAME"}, {}, "ID=id NAME=NAME"},
        {"smart", {" id", "X"}, {"ID", "Y"}, {"ID=1"}, "ID=- Y=-"},
        {"direct",
         {"a", "b", "c"},
         {"T1", "T2", "T3", "T4", "T5"},
         {"T4=0", "T5=1"},
         "T1=a T2=b T3=c T4=- T5=-"},
        {"direct",
         {"a", "b", "c", "d"},
         {"T1", "T2", "T3", "T4", "T5"},
         {"T5=3"},
         "T1=a T2=b T3=c T4=d T5=-"},
        {"unmatch", {"a", "b"}, {"A", "B"}, {"A=0", "B=1"}, "A=- B=-"},
    };
    for (const Case &c : cases) {
        MappingFixture fixture(c.sources, c.targets, c.links);
        const QString command = c.command;
        if (command == "smart")
            SmartMatchAll(fixture.mapping);
        else if (command == "direct")
            DirectMatchAll(fixture.mapping);
        else
            UnmatchAll(fixture.mapping);
        EXPECT_EQ(fixture.links(), c.expected) << c.command;
    }
    // The losing source field of a smart match is no longer imported.
    MappingFixture fixture({"id", "Name", "NAME"}, {"ID", "NAME"});
    // "Name" and "NAME" both fit the target NAME. The later one gets the link, so index 1 ends
    // unused and index 2 stays used.
    SmartMatchAll(fixture.mapping);
    EXPECT_FALSE(fixture.sourceAt(1)->getUsed());
    EXPECT_TRUE(fixture.sourceAt(2)->getUsed());
}

// The rows fix how the two flags of each target combine. The first mode is on in each row. The
// fifth is on once at least one target has a false first flag. The second to fourth also need a
// true second flag on every target, so {false, true} with {true, false} leaves just the first and
// fifth.
TEST(ImportWizardRules, ModesFollowTheTargetsAndTheirKeys)
{
    struct Case
    {
        QList<ImportTargetState> targets;
        std::array<bool, 5> modes;
    };
    const QList<Case> cases = {
        {{{true, true}, {true, false}}, {true, false, false, false, false}},
        {{{false, true}, {true, true}}, {true, true, true, true, true}},
        {{{false, true}, {true, false}}, {true, false, false, false, true}},
        {{{false, false}}, {true, false, false, false, true}},
        {{{false, true}}, {true, true, true, true, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EnabledImportModes(c.targets), c.modes);
}

TEST(ImportWizardRules, CheckOptionsMarkAllOrTheSelectedRows)
{
    struct Case
    {
        // The low part of the tag picks the action: 0 marks, 1 clears, 2 inverts and 3 changes
        // nothing. Adding kCheckOptionSelectedOnly limits the action to the selected rows.
        int tag;
        QList<int> selected;
        const char *used; // before: "+-+-"
    };
    // Without the selected-only flag the empty selection does not matter. With it, inverting rows
    // 3 and 9 turns "+-+-" into "+-++": row 3 flips, and 9 lies past the four fields and is
    // ignored. The two adjacent literals in the clearing row join into "----".
    const QList<Case> cases = {
        {0, {}, "++++"},
        {1, {}, "----"},
        {2, {}, "-+-+"},
        {3, {}, "+-+-"},
        {kCheckOptionSelectedOnly | 0, {1}, "+++-"},
        {kCheckOptionSelectedOnly | 1,
         {0, 2},
         "---"
         "-"},
        {kCheckOptionSelectedOnly | 2, {3, 9}, "+-++"},
    };
    for (const Case &c : cases) {
        MappingFixture fixture({"a", "b", "c", "d"}, {});
        QList<ImportSourceField *> fields;
        for (int i = 0; i < 4; ++i) {
            fields << fixture.sourceAt(i);
            // Even rows start used and odd rows unused, giving the "+-+-" that each row of the
            // table starts from.
            fields.last()->setUsed(i % 2 == 0);
        }
        ApplyImportCheckOption(c.tag, fields, c.selected);
        QString used;
        for (ImportSourceField *field : fields)
            used += field->getUsed() ? '+' : '-';
        EXPECT_EQ(used, c.used) << c.tag;
    }
}

TEST(ImportWizardRules, TypeListAndLocaleScans)
{
    const QStringList types = {"BFILE", "BLOB", "NUMBER", "VARCHAR2"};
    // The Oracle list loses BFILE and keeps the rest in order, while the same input for MySQL
    // comes back unchanged.
    EXPECT_EQ(ImportFieldTypeList(types, kServerTypeOracle), (QStringList{"BLOB", "NUMBER", "VARCHAR2"}));
    EXPECT_EQ(ImportFieldTypeList(types, kServerTypeMySQL), types);

    struct DateCase
    {
        const char *format;
        const char *order;
        char delimiter;
    };
    // A scan yields an order only when day, month and year are told apart: "dd.MM" has no year and
    // "yyyyMMdd" has no break between its parts, so both give "". The delimiter is found
    // separately, so "dd.MM" still gives '.'. A blank is not taken as a delimiter, so "d MMM yyyy"
    // falls back to '/', and leading text as in "le dd/MM/yyyy" is skipped.
    const QList<DateCase> dates = {
        {"dd.MM.yy", "DMY", '.'},   {"M/d/yy", "MDY", '/'},        {"yyyy-MM-dd", "YMD", '-'},
        {"d MMM yyyy", "DMY", '/'}, {"le dd/MM/yyyy", "DMY", '/'}, {"yyyyMMdd", "", '/'},
        {"dd.MM", "", '.'},         {"d. MMM yyyy", "DMY", '.'},
    };
    for (const DateCase &c : dates) {
        const ImportDateFormatScan scan = ScanShortDateFormat(c.format);
        EXPECT_EQ(scan.order, c.order) << c.format;
        EXPECT_EQ(scan.delimiter, QChar(c.delimiter)) << c.format;
    }
    EXPECT_EQ(ScanShortTimeFormat("HH:mm"), QChar(':'));
    EXPECT_EQ(ScanShortTimeFormat("h.mm AP"), QChar('.'));
    // With nothing between hours and minutes the scan falls back to ':'.
    EXPECT_EQ(ScanShortTimeFormat("HHmm"), QChar(':'));
}

TEST(ImportWizardRules, TheChooserSelectsTheNearestItem)
{
    struct Case
    {
        QStringList items;
        const char *text;
        int index;
        bool exact;
    };
    // Both a shorter text ("b.") and a longer one ("b.csvx") land on b.csv without being exact. A
    // text like no item falls back to index 0, and an empty list gives -1.
    const QList<Case> cases = {
        {{"a.csv", "b.csv"}, "b.csv", 1, true},
        {{"a.csv", "b.csv"}, "b.", 1, false},
        {{"a.csv", "b.csv"}, "b.csvx", 1, false},
        {{"a.csv", "b.csv"}, "zz", 0, false},
        {{}, "x", -1, false},
    };
    for (const Case &c : cases) {
        // The flag starts true, so the inexact rows pass only if the function really writes false
        // to it.
        bool exact = true;
        EXPECT_EQ(NearestChooserItem(c.items, c.text, &exact), c.index) << c.text;
        EXPECT_EQ(exact, c.exact) << c.text;
    }
}

TEST(ImportWizardRules, AProfileNameNamesAFileInTheFolderOnly)
{
    QTemporaryDir home;
    // The DEMO folder is never created, so the path has to come from the names alone.
    const QString folder = home.path() + "/DEMO";
    struct Case
    {
        QString name;
        QString file; // empty: refused
    };
    // A final extension is replaced, whatever its case, but a dot inside a name is not always one:
    // "a.b.c" loses ".c", while "v1.2" and "v1.2 nightly" keep all their text. Path separators,
    // "..", control characters and blank names are refused. The null character is joined in as a
    // QChar because a plain literal would end at it.
    const QList<Case> cases = {
        {"daily", "daily.kopi"},
        {"daily.xml", "daily.kopi"},
        {"daily.kopi", "daily.kopi"},
        {"a.b.c", "a.b.kopi"},
        {"v1.2 nightly.xml", "v1.2 nightly.kopi"},
        {"weekly.KOPI", "weekly.kopi"},
        {"v1.2", "v1.2.kopi"},
        {"v1.2 nightly", "v1.2 nightly.kopi"},
        {"../../x", ""},
        {"..", ""},
        {"a/b", ""},
        {QString("a") + QChar(0) + "b", ""},
        {"two\nlines", ""},
        {"  ", ""},
    };
    for (const Case &c : cases) {
        const QString path = ImportProfileSavePath(folder, c.name, "kopi");
        EXPECT_EQ(path, c.file.isEmpty() ? QString() : folder + "/" + c.file) << c.name.toStdString();
    }
}

} // namespace
