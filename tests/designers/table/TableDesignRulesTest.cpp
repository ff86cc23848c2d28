// The table designer's rules without a widget: categories, pages by table type, status marks and
// text, the Tab walk, the drop index, the type guess, the Edit menu rule and the field check.
#include "designers/table/TableDesignRules.h"

#include "designers/table/TableDesign.h"

#include "platform/Localized.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The page identifier has its own numbering and is not the category repeated: category 5 is on
// page 7 and category 6 on page 4.
TEST(TableDesignRules, CategoriesNameTheirKindAndUnknownOnesAreQuestionMarks)
{
    const struct
    {
        int category;
        const char *name;
        const char *page;
    } cases[] = {
        {1, "field", "1"}, {2, "index", "2"},   {3, "foreignkey", "3"}, {4, "unique", "6"},
        {5, "check", "7"}, {6, "trigger", "4"}, {401, "rule", "8"},     {402, "exclude", "13"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NameForDefinitionItemCategory(c.category), c.name) << c.category;
        ASSERT_TRUE(DefinitionCategoryNumbered(c.category)) << c.category;
        EXPECT_STREQ(DefinitionCategoryNumbered(c.category)->pageIdentifier, c.page) << c.category;
    }
    // 7, 400 and 403 lie next to known numbers, so the edges of both groups are checked. The
    // second lookup answers with a null pointer, which a caller has to test for.
    for (int unknown : {0, 7, 400, 403, -1}) {
        EXPECT_EQ(NameForDefinitionItemCategory(unknown), "?") << unknown;
        EXPECT_EQ(DefinitionCategoryNumbered(unknown), nullptr) << unknown;
    }
}

// Joining the pages makes their order count too. Type 2 keeps page 1 but none of 2 to 9, and type
// 6 has the common list with 10 and 11 put in before preview.
TEST(TableDesignRules, TheTableTypeChoosesThePages)
{
    const struct
    {
        int type;
        const char *pages;
    } cases[] = {
        {1, "1,2,3,4,5,6,7,9,preview"},
        {2, "1,10,11,preview"},
        {3, "1,2,3,4,5,6,7,9,preview"},
        // Temporary and clustered tables keep a heap table's pages.
        {4, "1,2,3,4,5,6,7,9,preview"},
        {5, "1,2,3,4,5,6,7,9,preview"},
        {6, "1,2,3,4,5,6,7,9,10,11,preview"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PagesForTableType(c.type).join(','), c.pages) << c.type;
}

// Identifiers without a help name of their own, such as 12 or nothing, fall back to FIELD, so a
// caller gets a name even for text that is no page.
TEST(TableDesignRules, HelpSubnamesFollowThePage)
{
    const struct
    {
        const char *page;
        const char *subname;
    } cases[] = {{"1", "FIELD"},   {"2", "INDEX"},      {"3", "FK"},      {"4", "TRIGGER"},
                 {"9", "COMMENT"}, {"10", "EXTERNAL"},  {"11", "ACCESS"}, {"preview", "SQL"},
                 {"12", "FIELD"},  {"nothing", "FIELD"}};
    for (const auto &c : cases)
        EXPECT_EQ(HelpSubnameOfPage(c.page), c.subname) << c.page;
}

// An edit moves unchanged to changed and leaves the other states alone: a new definition has to
// stay new, as there is nothing on the server to alter yet, and a deleted one must not come back.
TEST(TableDesignRules, StatusMarks)
{
    const struct
    {
        int before, field, other;
    } cases[] = {
        {kDefinitionUnchanged, kDefinitionChanged, kDefinitionChanged},
        {kDefinitionNew, kDefinitionNew, kDefinitionNew},
        {kDefinitionChanged, kDefinitionChanged, kDefinitionChanged},
        {kDefinitionDeleted, kDefinitionDeleted, kDefinitionDeleted},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FieldMark(c.before), c.field) << c.before;
        EXPECT_EQ(MarkChanged(c.before), c.other) << c.before;
    }
}

// A count of 0 or 1 takes the singular word and 2 or more the plural, so an empty index page reads
// 0 index. Pages 5, 9, 10 and preview give an empty text even with a count of 4.
TEST(TableDesignRules, StatusTextCountsTheKindOfThePage)
{
    // The expected words are looked up by key as well, so the cases are not tied to one language;
    // the literals at the end pin the English ones.
    const auto words = [](const char *key, qsizetype n) {
        return QStringLiteral("%1 %2").arg(n).arg(Localized(QString::fromLatin1(key)).toLower());
    };
    const struct
    {
        const char *page;
        qsizetype count;
        QString text;
    } cases[] = {
        {"1", 0, words("field", 0)},
        {"2", 0, words("index", 0)},
        {"3", 0, words("foreignkey", 0)},
        {"1", 1, words("field", 1)},
        {"1", 2, words("fields", 2)},
        {"2", 5, words("indexes", 5)},
        {"3", 1, words("foreignkey", 1)},
        {"4", 3, words("triggers", 3)},
        {"6", 1, words("unique", 1)},
        {"7", 2, words("checks", 2)},
        {"5", 4, QString()},
        {"9", 4, QString()},
        {"10", 4, QString()},
        {"preview", 4, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatusTextForPage(c.page, c.count), c.text) << c.page << " " << c.count;
    EXPECT_EQ(StatusTextForPage("1", 1), "1 field");
    EXPECT_EQ(StatusTextForPage("1", 2), "2 fields");
    EXPECT_EQ(StatusTextForPage("2", 0), "0 index");
    EXPECT_EQ(StatusTextForPage("3", 2), "2 foreign keys");
}

// Tab goes right, then to the first column of the next row; backwards it goes left, then to the
// last column of the row above. From the last cell the step is AddRow with target row 3, which
// does not exist until a row is added.
TEST(TableDesignRules, TabWalksTheFieldsGrid)
{
    // Six columns, three rows.
    const struct
    {
        GridCell from;
        bool backwards;
        TabStep::Kind kind;
        GridCell target;
    } cases[] = {
        {{0, 0}, false, TabStep::Move, {0, 1}}, {{0, 5}, false, TabStep::Move, {1, 0}},
        {{2, 4}, false, TabStep::Move, {2, 5}}, {{2, 5}, false, TabStep::AddRow, {3, 0}},
        {{1, 3}, true, TabStep::Move, {1, 2}},  {{1, 0}, true, TabStep::Move, {0, 5}},
        {{0, 0}, true, TabStep::None, {-1, 5}},
    };
    // The target is compared for None too. Going back from the first cell still yields row -1,
    // column 5, so the kind has to be looked at before the target is used.
    for (const auto &c : cases) {
        const TabStep step = FieldsGridTabStep(c.from, 6, 3, c.backwards);
        EXPECT_EQ(step.kind, c.kind) << c.from.row << "," << c.from.column << " " << c.backwards;
        EXPECT_EQ(step.target, c.target) << c.from.row << "," << c.from.column << " " << c.backwards;
    }
    // An external table's grid has four columns: Tab in the Scale cell leaves the row.
    EXPECT_EQ(FieldsGridTabStep({0, 3}, 4, 2, false).target, (GridCell{1, 0}));
}

// The second number is a gap between rows, counted while the dragged row is still in place. Moving
// row 0 to gap 3 gives index 2, because taking the row out shifts the later ones up by one; moving
// row 3 to gap 1 needs no such correction.
TEST(TableDesignRules, DropIndexOfADraggedField)
{
    const struct
    {
        int from, to;
        // Empty when the drop would change nothing: for row 2 the gaps 2 and 3 are the ones
        // directly before and after it.
        std::optional<int> index;
    } cases[] = {
        {2, 2, std::nullopt}, {2, 3, std::nullopt}, {0, 3, 2}, {3, 0, 0}, {3, 1, 1}, {1, 5, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FieldDropIndex(c.from, c.to), c.index) << c.from << "->" << c.to;
}

// Lower-case names are understood as well, and the place of a word matters: CUSTOMER_ID gives
// NUMBER but IDENTITY_CARD does not, and COUNT alone gives NUMBER while PAGE_COUNT falls back to
// VARCHAR2.
TEST(TableDesignRules, TypeGuessOfANewlyNamedField)
{
    const struct
    {
        const char *name;
        // One name gives different types on different servers: CUSTOMER_ID is NUMBER for 3 and int
        // for 1. Type 0 still has a text fallback, while 7 gives an empty guess.
        int serverType;
        const char *type;
    } cases[] = {
        {"CUSTOMER_ID", 3, "NUMBER"},
        {"ORDER_DATE", 3, "DATE"},
        {"UNIT_PRICE", 3, "NUMBER"},
        {"NOTE", 3, "VARCHAR2"},
        {"PAGE_COUNT", 3, "VARCHAR2"},
        {"COUNT", 3, "NUMBER"},
        {"age", 3, "NUMBER"},
        {"CASINO", 3, "NUMBER"},
        {"IDENTITY_CARD", 3, "VARCHAR2"},
        {"ORDER_QTY_X", 3, "NUMBER"},
        {"PHONE_NUMBER", 3, "NUMBER"},
        {"BOX_WIDTH", 3, "NUMBER"},
        {"START_TIME", 3, "DATE"},
        {"SALARY", 3, "NUMBER"},
        {"updated_at", 3, "DATE"},
        // The lists of the other server types.
        {"CUSTOMER_ID", 1, "int"},
        {"UNIT_PRICE", 5, "money"},
        {"BOX_WIDTH", 2, "float8"},
        {"ORDER_DATE", 4, "TEXT"},
        {"NOTE", 0, "VARCHAR"},
        {"NOTE", 7, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GuessedFieldType(c.name, c.serverType), c.type) << c.name << " " << c.serverType;
}

TEST(TableDesignRules, EditMenuItemsWorkOnTheirPage)
{
    // Page 2 is selected in the facts built here. The plain AddField: and Find: items show the
    // refusal that later cases start from, before one further fact enables the item.
    const auto item = [](int tag, const char *action, bool inEdit) {
        MenuItemFacts f;
        f.tag = tag;
        f.action = QString::fromLatin1(action);
        f.inEditMenu = inEdit;
        f.selectedPage = QStringLiteral("2");
        return f;
    };
    struct Case
    {
        const char *name;
        MenuItemFacts facts;
        bool enabled;
    };
    std::vector<Case> cases = {
        {"tag 100", item(100, "X", true), true},
        {"Save", item(5, "Save", true), true},
        {"New", item(5, "NewButton:", true), true},
        {"outside the Edit menu", item(5, "Cut", false), true},
        {"another page's submenu", item(5, "AddField:", true), false},
        {"Find on another page", item(5, "Find:", true), false},
    };
    MenuItemFacts find = item(5, "Find:", true);
    find.firstPageSelected = true;
    cases.push_back({"Find on the first page", find, true});
    MenuItemFacts own = item(5, "AddIndex:", true);
    own.editItemTag = 2;
    cases.push_back({"the page's own submenu", own, true});
    MenuItemFacts tagged0 = item(5, "Copy", true);
    tagged0.onEditItemTagged0 = true;
    cases.push_back({"under an Edit item tagged 0", tagged0, true});
    // Tags 101 and 102 have rules that outweigh the one for Edit items tagged 0. Copy is enabled
    // by that fact alone, yet MoveUp with the same fact is refused on a table that has a name.
    MenuItemFacts named = item(101, "MoveUp", true);
    named.tableHasName = true;
    named.onEditItemTagged0 = true;
    cases.push_back({"tag 101 on a saved table", named, false});
    MenuItemFacts unnamed = named;
    unnamed.tableHasName = false;
    cases.push_back({"tag 101 on a new table", unnamed, true});
    MenuItemFacts external = item(102, "PrimaryKey", true);
    external.externalTable = true;
    external.onEditItemTagged0 = true;
    cases.push_back({"tag 102 on an external table", external, false});
    for (const Case &c : cases)
        EXPECT_EQ(ValidateTableDesignMenuItem(c.facts), c.enabled) << c.name;
}

// Rows are checked from the top, and within a row the name comes before the type: row 2, with both
// empty, is reported for Name. A skip of -1 leaves no row out; skipping row 1 moves the report on
// to row 2.
TEST(TableDesignRules, TheFieldCheckFindsTheFirstIncompleteRow)
{
    const QList<FieldRowFacts> rows = {{"A", "NUMBER"}, {"B", ""}, {"", ""}, {"", "DATE"}};
    const struct
    {
        QList<FieldRowFacts> rows;
        int skip;
        std::optional<int> row;
        const char *column;
    } cases[] = {
        {{}, -1, std::nullopt, ""},
        {{{"A", "NUMBER"}}, -1, std::nullopt, ""},
        {rows, -1, 1, "Type"},
        {rows, 1, 2, "Name"},
        {{{"A", "NUMBER"}, {"", "DATE"}}, -1, 1, "Name"},
        // The row just moved to is left out.
        {{{"A", "NUMBER"}, {"", ""}}, 1, std::nullopt, ""},
    };
    for (const auto &c : cases) {
        const std::optional<IncompleteRow> found = FirstIncompleteField(c.rows, c.skip);
        ASSERT_EQ(found.has_value(), c.row.has_value()) << c.skip;
        if (found) {
            EXPECT_EQ(found->row, *c.row);
            EXPECT_EQ(found->column, c.column);
        }
    }
}

// The length rows of the character kinds need the newer server, 90000 against 81700, while a
// timestamp with zone has its row at 81700 too. Empty braces stand for a field with no extra rows.
TEST(TableDesignRules, TheFieldPaneRowsFollowTheFieldKindAndTheServerVersion)
{
    const struct
    {
        int kind, version;
        FieldPaneRows rows;
    } cases[] = {
        {kFieldKindVarchar, 90000, {true, false, false, false, ""}},
        {kFieldKindChar, 110000, {true, false, false, false, ""}},
        {kFieldKindVarchar, 81700, {}},
        {17 /* NVARCHAR2 */, 110000, {}},
        {16 /* NUMBER */, 110000, {}},
        {kFieldKindIntervalYearToMonth, 110000, {false, true, false, false, "yearprecision"}},
        {kFieldKindIntervalDayToSecond, 110000, {false, true, true, false, "dayprecision"}},
        {kFieldKindTimestamp, 110000, {false, false, true, false, ""}},
        {kFieldKindTimestampWithZone, 81700, {false, false, true, false, ""}},
        {kFieldKindUserDefined, 110000, {false, false, false, true, ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PaneRowsForField(c.kind, c.version), c.rows) << c.kind << " on " << c.version;
}

// The versions sit on either side of a limit: 80999 and 81000, 91999 and 92000 for heap tables,
// 89999 and 90000 for index-organized ones. The first three flags are set for heap tables and the
// last two for index-organized ones, and no layout here mixes them.
TEST(TableDesignRules, TheOptionsPageRowsFollowTheServerVersionAndTheTableType)
{
    struct Case
    {
        int version;
        bool indexOrganized;
        OptionsPageLayout layout;
    } cases[] = {
        {80999, false, {false, true, false, false, false}}, {81000, false, {false, true, true, false, false}},
        {91999, false, {false, true, true, false, false}},  {92000, false, {true, true, true, false, false}},
        {110200, false, {true, true, true, false, false}},  {89999, true, {false, false, false, true, false}},
        {90000, true, {false, false, false, true, true}},   {110200, true, {false, false, false, true, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OptionsPageLayoutFor(c.version, c.indexOrganized), c.layout)
            << c.version << (c.indexOrganized ? " index-organized" : " heap");
    EXPECT_EQ(CompressionItems(102000), (QStringList{"", "COMPRESS", "NOCOMPRESS"}));
    EXPECT_EQ(CompressionItems(110000).size(), 5);
}

// Reading stops at the first character that is no digit and gives 0 when there is no number, so
// 12x is 12 and x is 0. A leading blank is passed over and a minus sign kept.
TEST(TableDesignRules, DegreesReadTheirLeadingIntegerAndTheIncludingColumnsStartAtTheLastKeyColumn)
{
    const std::pair<const char *, qint64> degrees[] = {{"4", 4}, {"12x", 12}, {"x", 0},
                                                       {"", 0},  {" 3", 3},   {"-2", -2}};
    for (const auto &[text, degree] : degrees)
        EXPECT_EQ(LeadingInteger(QString::fromLatin1(text)), degree) << text;

    const QStringList fields = {"A", "B", "C", "D"};
    // The numbers are the places in the key, 0 for none. B has the highest place, 2, so it is
    // kept, and A, an earlier key column, drops out. In the next line D comes first in the key and
    // B last, so D is dropped and the others stay in table order. Without a key all four fields
    // are offered.
    EXPECT_EQ(LastIndexColumnChoices(fields, {1, 2, 0, 0}), (QStringList{"B", "C", "D"}));
    EXPECT_EQ(LastIndexColumnChoices(fields, {0, 2, 0, 1}), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(LastIndexColumnChoices(fields, {0, 0, 0, 0}), fields);
}

// Mode 0 tests the start row and then goes forward, mode 1 begins at the row after it and mode 2
// at the row before it. In modes 1 and 2 the start row comes last in the round, so a sole match
// there is still found.
TEST(TableDesignRules, FindingAFieldNameWalksFromTheStartRowInTheModesDirectionAndWrapsOnce)
{
    const QStringList names = {"ID", "CUSTOMER_ID", "NAME", "NOTE_ID_ID"};
    struct Case
    {
        int start;
        const char *text;
        int mode;
        bool matchCase;
        int row; // -1: no match
        // Offset of the match within the name, from 0. Going backwards takes the last occurrence
        // in a name: NOTE_ID_ID gives 8 in mode 2 and 5 in mode 1.
        qsizetype location;
    } cases[] = {
        {0, "id", 0, false, 0, 0},       // mode 0 looks at the start row itself
        {0, "id", 1, false, 1, 9},       // CUSTOMER_ID with match case off
        {0, "id", 1, true, -1, 0},       // match case on: no lower-case id anywhere
        {1, "ID", 1, true, 3, 5},        // NAME has none
        {3, "ID", 1, false, 0, 0},       // past the last row it wraps to the first
        {0, "ID", 2, false, 3, 8},       // previous from the first row starts at the last, last occurrence
        {2, "CUSTOMER", 0, false, 1, 0}, // mode 0 goes on past the start row when it does not hold it
        {1, "CUSTOMER", 1, false, 1, 0}, // the only match is found again after all the others
        {1, "CUSTOMER", 2, false, 1, 0}, {0, "XYZ", 1, false, -1, 0}, {0, "", 0, false, -1, 0},
        {9, "NOTE", 0, false, 3, 0}, // a start past the end reads as the last row
    };
    for (const Case &c : cases) {
        const std::optional<FieldNameMatch> match =
            FindFieldName(names, c.start, QString::fromLatin1(c.text), c.mode, c.matchCase);
        SCOPED_TRACE(testing::Message() << c.text << " from " << c.start << " mode " << c.mode);
        if (c.row < 0) {
            EXPECT_FALSE(match);
            continue;
        }
        ASSERT_TRUE(match);
        EXPECT_EQ(match->row, c.row);
        EXPECT_EQ(match->location, c.location);
        EXPECT_EQ(match->length, qsizetype(std::strlen(c.text)));
    }
    EXPECT_FALSE(FindFieldName({}, 0, QStringLiteral("ID"), 0, false));
    EXPECT_EQ(RowsMatchingFieldName(names, QStringLiteral("id"), false), (QList<int>{0, 1, 3}));
    EXPECT_EQ(RowsMatchingFieldName(names, QStringLiteral("id"), true), QList<int>());
}

// The base type ends at the first blank or opening parenthesis, but a parenthesis at the very
// start does not end it: (abc) stays whole and (a b) gives (a.
TEST(TableDesignTypeText, TakesATypedTypeApartByItsBaseType)
{
    const struct
    {
        const char *text;
        // The numbers are read by this type and not by the word in the text. float(7,4) read as
        // char gives length 7 and no decimals, and enum('a') read as varchar gives no value list.
        const char *fieldType;
        const char *type;
        int length;
        int decimals;
        // A parenthesis inside a quoted value does not end the list: set('x)','y') gives both
        // values with their quotes.
        const char *enumValue;
    } cases[] = {
        {"NUMBER(10,2)", "number", "NUMBER", 0, 0, ""},
        {"varchar(20)", "varchar", "varchar", 20, 0, ""},
        {"decimal(10,2)", "decimal", "decimal", 10, 2, ""},
        {"numeric( 8 , 3 )", "numeric", "numeric", 8, 3, ""},
        {"decimal(10)", "decimal", "decimal", 10, 0, ""},
        {"int unsigned", "int", "int", 0, 0, ""},
        {"int(11) unsigned", "int", "int", 11, 0, ""},
        {"(abc)", "varchar", "(abc)", 0, 0, ""},
        {"(a b)", "varchar", "(a", 0, 0, ""},
        {"char", "char", "char", 0, 0, ""},
        {"varchar(20", "varchar", "varchar", 0, 0, ""},
        {"float(7,4)", "char", "float", 7, 0, ""},
        {"enum('a','b')", "enum", "enum", 0, 0, "'a','b'"},
        {"set('x)','y')", "set", "set", 0, 0, "'x)','y'"},
        {"enum('a')", "varchar", "enum", 0, 0, ""},
        {"enum", "enum", "enum", 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text), fieldType = QString::fromLatin1(c.fieldType);
        EXPECT_EQ(TableDesign::ExtractType(text), c.type);
        EXPECT_EQ(TableDesign::ExtractLength(text, fieldType), c.length);
        EXPECT_EQ(TableDesign::ExtractLength(text, fieldType, 3), c.length);
        EXPECT_EQ(TableDesign::ExtractDecimals(text, fieldType), c.decimals);
        EXPECT_EQ(TableDesign::ExtractEnumValue(text, fieldType), c.enumValue);
    }
}

} // namespace

// Runs of blanks shrink to one and a blank at the end goes, but not inside quotes: the name B  C
// keeps both blanks, and so does the default, where a doubled quote does not end the literal.
// Trigger and comment statements come back untouched, trailing blanks included.
TEST(TableDesignRules, PreviewStatementsShowOneBlankBetweenClauses)
{
    const struct
    {
        const char *generated, *shown;
    } cases[] = {
        {"ALTER TABLE \"DEMO\".\"EMP\"   MODIFY \"ENAME\" VARCHAR2(20 BYTE) ",
         "ALTER TABLE \"DEMO\".\"EMP\" MODIFY \"ENAME\" VARCHAR2(20 BYTE)"},
        {"CREATE TABLE \"T\" (  \"A\" NUMBER,  \"B  C\" VARCHAR2(5) DEFAULT 'x  ''  y' )",
         "CREATE TABLE \"T\" ( \"A\" NUMBER, \"B  C\" VARCHAR2(5) DEFAULT 'x  ''  y' )"},
        // A trigger's body and a comment keep their own spacing.
        {"CREATE OR REPLACE TRIGGER \"TR\"  BEFORE INSERT",
         "CREATE OR REPLACE TRIGGER \"TR\"  BEFORE INSERT"},
        {"COMMENT ON TABLE \"T\" IS 'a  b'  ", "COMMENT ON TABLE \"T\" IS 'a  b'  "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TidyPreviewStatement(c.generated).toStdString(), c.shown);
}
