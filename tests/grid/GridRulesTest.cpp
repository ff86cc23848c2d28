/*
 * Checks the grid's pure rules and formatters by value: inputs go in, and the returned layout,
 * count, key or text is compared with a worked result. No server connection or window is opened;
 * where a database field is needed, it is built in memory from its type numbers. Most tests walk a
 * table of cases, so a new rule is usually covered by adding a row. The tests share no state,
 * apart from the number formatter, which is one instance for the whole process.
 */
#include "grid/GridRules.h"
#include "grid/GridFormatters.h"
#include "grid/GridTypes.h"

#include "access/FileObject.h"
#include "access/SQLDatasetField.h"
#include "platform/NullValue.h"

#include <gtest/gtest.h>

TEST(GridRules, ControlsEnabledPerState)
{
    // An unknown state such as 7 must give no value at all, which differs from a set of flags that
    // are all off. Browse is the state listed twice, because there the editable flag changes the
    // first two controls.
    struct Case
    {
        int state;
        bool editable;
        std::optional<GridControlEnables> expected;
    } cases[] = {
        {kGridBrowse, true, GridControlEnables{true, true, false, false, true, false, true}},
        {kGridBrowse, false, GridControlEnables{false, false, false, false, true, false, true}},
        {kGridEdit, true, GridControlEnables{false, false, true, true, false, false, false}},
        {kGridInsert, true, GridControlEnables{false, false, true, true, false, false, false}},
        {kGridBusy, true, GridControlEnables{false, false, false, false, false, true, false}},
        {kGridBatchEdit, true, GridControlEnables{false, true, true, true, false, false, false}},
        {7, true, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ControlEnablesForState(c.state, c.editable), c.expected) << "state " << c.state;
}

TEST(GridRules, PageArithmetic)
{
    // Pages round up: 2500 rows at 1000 a page fill two pages and leave 500 for a third, while
    // 3000 divide exactly and add none. No rows means zero pages, not one empty page.
    EXPECT_EQ(PageCountFor(2500, 1000), 3);
    EXPECT_EQ(PageCountFor(3000, 1000), 3);
    EXPECT_EQ(PageCountFor(0, 1000), 0);
    EXPECT_EQ(PageCountFor(250, 100), 3);
    // No positive records per page: everything on one page, never a division by zero.
    EXPECT_EQ(PageCountFor(2500, 0), 1);
    EXPECT_EQ(PageCountFor(2500, -1), 1);
    // Counts beyond what a float holds exactly still count exactly.
    EXPECT_EQ(PageCountFor(16777217, 1), 16777217);

    // The page is chosen so that the first record of the old page stays in view. Page 3 at 1000
    // has 2000 records before it, and 2000 / 300 = 6 whole pages, so page 7. Without a limit,
    // before or after the change, the answer is page 1.
    EXPECT_EQ(PageAfterLimitChange(3, 1000, 300), 7); // record 2,001 is on page 7
    EXPECT_EQ(PageAfterLimitChange(7, 300, 1000), 2); // record 1,801 is on page 2
    EXPECT_EQ(PageAfterLimitChange(3, 1000, -1), 1);
    EXPECT_EQ(PageAfterLimitChange(1, -1, 1000), 1);

    // An editor that is switched off gives -1, meaning no limit. Zero or unreadable text falls
    // back to the last argument, 1000, and not to the current value, as the "abc" row shows with a
    // current value of 300. Larger numbers are capped at the 32-bit maximum, and a fraction is cut
    // off.
    struct Limit
    {
        bool on;
        const char *text;
        bool fromField;
        int64_t current;
        int64_t expected;
    } limits[] = {
        {false, "300", false, 1000, -1},
        {true, "300", true, 1000, 300},
        {true, "0", true, 1000, 1000},
        {true, "abc", true, 300, 1000},
        {true, "5000000000", true, 1000, 2147483647},
        {true, "12.7", true, 1000, 12},
    };
    for (const Limit &l : limits)
        EXPECT_EQ(RecordsPerPageFromLimitEditor(l.on, l.text, l.fromField, l.current, 1000), l.expected)
            << l.text;
}

TEST(GridRules, StatusTextKeys)
{
    struct Case
    {
        int state;
        // The selected row counts from 0, with -1 for none, but the text counts from 1: selected 2
        // of 7 rows gives the arguments 3 and 7. A page and limit of -1 choose the keys that do
        // not mention a page.
        int64_t page, rpp, rows, selected;
        StatusText expected;
    } cases[] = {
        {kGridInsert, 1, 100, 5, 2, {"newrecord", {}}},
        {kGridEdit, 1, 100, 5, 2, {}},
        {kGridBusy, 1, 100, 5, 2, {}},
        {kGridBrowse, -1, -1, 0, -1, {"norecord", {}}},
        {kGridBrowse, -1, -1, 1, -1, {"numrecord", {1}}},
        {kGridBrowse, -1, -1, 7, -1, {"numrecords", {7}}},
        {kGridBrowse, -1, -1, 7, 2, {"recordof", {3, 7}}},
        {kGridBrowse, 1, 1000, 0, -1, {"norecordinpage", {1}}},
        {kGridBrowse, 2, 100, 1, -1, {"numrecordinpage", {1, 2}}},
        {kGridBrowse, 3, 100, 50, -1, {"numrecordsinpage", {50, 3}}},
        {kGridBrowse, 3, 100, 50, 9, {"recordofinpage", {10, 50, 3}}},
    };
    for (const Case &c : cases) {
        const StatusText got = PageStatusText(c.state, c.page, c.rpp, c.rows, c.selected);
        EXPECT_EQ(got.key, c.expected.key);
        EXPECT_EQ(got.args.size(), c.expected.args.size());
        // A differing argument count is reported above without ending the test, so the loop stops
        // at the shorter list to avoid reading past its end.
        for (qsizetype i = 0; i < std::min(got.args.size(), c.expected.args.size()); ++i)
            EXPECT_EQ(got.args[i].toLongLong(), c.expected.args[i].toLongLong());
    }
}

TEST(GridRules, ColumnWidthsAndPaneSplit)
{
    // The second argument is the default width: "query" gets three times that, "message" twice,
    // and other names keep it.
    EXPECT_EQ(DefaultWidthForColumn("query", 100), 300);
    EXPECT_EQ(DefaultWidthForColumn("message", 100), 200);
    EXPECT_EQ(DefaultWidthForColumn("NAME", 120), 120);
    EXPECT_EQ(PreferredDefaultColumnWidth(), 100);

    // The heights are grid, editor, old total, new total and divider. Here 422 - 1 leaves 421 for
    // the panes; of the 21 points gained the editor takes 10 and the grid 11, so both still add up
    // to 421.
    EXPECT_EQ(ResizeGridAndEditorPanes(300, 100, 401, 422, 1), (PaneHeights{311, 110}));
    // The editor pane never gets lower than 86 points.
    EXPECT_EQ(ResizeGridAndEditorPanes(300, 90, 391, 371, 1), (PaneHeights{284, 86}));
    // A grid pane of height 0 stays closed, and the editor takes the whole remainder, 150 - 1 =
    // 149.
    EXPECT_EQ(ResizeGridAndEditorPanes(0, 200, 201, 150, 1), (PaneHeights{0, 149}));
}

TEST(GridFormatters, NumberFormatterKeepsMarks)
{
    const CustomNumberFormatter &f = CustomNumberFormatter::shared();
    EXPECT_EQ(&f, &CustomNumberFormatter::shared());
    // Text that is not a number is shown unchanged, and a negative zero loses its sign. The last
    // row has more digits than a double can hold, so passing it through floating point would fail
    // here; just its final zero may go.
    struct Shown
    {
        QVariant value;
        QString text;
    } shown[] = {
        {QString("12.50"), "12.5"},
        {QString("[Null]"), "[Null]"},
        {QString(""), ""},
        {QString("-0.000"), "0"},
        {QString("007"), "7"},
        {QString("abc"), "abc"},
        {QString("1e3"), "1000"},
        {KNullValue(), "[Null]"},
        {QString("0.123456789012345678901234567890"), "0.12345678901234567890123456789"},
    };
    for (const Shown &s : shown)
        EXPECT_EQ(f.stringForObjectValue(s.value), s.text) << s.value.toString().toStdString();

    QVariant value;
    QString error;
    // Typing the null mark gives a real null, while empty text stays an empty string; the two must
    // not be merged. Text such as "x1" is refused as input, although display lets such text
    // through.
    ASSERT_TRUE(f.getObjectValue("[Null]", &value, &error));
    EXPECT_TRUE(IsNullValue(value));
    ASSERT_TRUE(f.getObjectValue("", &value, &error));
    EXPECT_EQ(value, QVariant(QString("")));
    ASSERT_TRUE(f.getObjectValue("3.140", &value, &error));
    EXPECT_EQ(value.toString(), "3.14");
    EXPECT_FALSE(f.getObjectValue("x1", &value, &error));
}

TEST(GridFormatters, ServerFilesShowAsTextAndAreNeverTyped)
{
    FileObjectFormatter f;
    // The third constructor argument decides the suffix: 2 adds the not-exists note and 1 leaves
    // it out.
    EXPECT_EQ(f.stringForObjectValue(QVariant::fromValue(FileObject("DOCS", "a.pdf", 2))),
              "[BFILE] (DOCS, a.pdf) (NOT EXISTS)");
    EXPECT_EQ(f.stringForObjectValue(QVariant::fromValue(FileObject("DOCS", "a.pdf", 1))),
              "[BFILE] (DOCS, a.pdf)");
    EXPECT_EQ(f.stringForObjectValue(QString("[Null]")), "[Null]");
    EXPECT_EQ(f.stringForObjectValue(QString("other")), "");
    QVariant value;
    QString error;
    EXPECT_FALSE(f.getObjectValue("x", &value, &error));
    EXPECT_EQ(error, "[Not supported]");
}

TEST(GridRules, FormControlKindHeightAndStepPerField)
{
    using K = FormControlLayout::Kind;
    using B = FormControlLayout::Button;
    // Enum, set and varchar share client type number 1 yet get different controls, so the
    // universal type has to decide. Each expected total height is the control's height plus 8.
    // With a line height of 17 a text field grows to 23 and a combo box to 27; smaller fonts keep
    // the minimums of 19 and 21.
    struct Case
    {
        const char *name;
        int code;        // universal type
        uint32_t oracle; // the client library's type number
        bool editable;
        int lineHeight;
        FormControlLayout expected;
    } cases[] = {
        {"blob", 37, 113, true, 0, {K::ImageView, B::None, 90, 98}},
        {"oracle raw is text, never an image", 38, 23, true, 0, {K::TextView, B::None, 72, 80}},
        {"clob", 33, 112, true, 0, {K::TextView, B::None, 72, 80}},
        {"long", 34, 8, false, 0, {K::TextView, B::None, 72, 80}},
        {"integer, read-only", 3, 2, false, 0, {K::TextField, B::None, 19, 27, true}},
        {"decimal without the number formatter", 7, 2, true, 0, {K::TextField, B::None, 19, 27, false}},
        {"enum", 24, 1, true, 0, {K::ComboBox, B::None, 21, 29}},
        {"enum read-only is a plain field", 24, 1, false, 0, {K::TextField, B::None, 19, 27}},
        {"set", 25, 1, true, 0, {K::TextFieldWithButton, B::Set, 19, 27}},
        {"server file", 43, 114, true, 0, {K::TextFieldWithButton, B::File, 19, 27}},
        {"date with the picker", 14, 12, true, 0, {K::TextFieldWithButton, B::Datetime, 19, 27}},
        {"varchar", 29, 1, true, 0, {K::TextField, B::None, 19, 27}},
        {"a tall preference font", 29, 1, true, 17, {K::TextField, B::None, 23, 31}},
        {"a small preference font keeps 19", 29, 1, true, 12, {K::TextField, B::None, 19, 27}},
        {"combo box with a tall font", 24, 1, true, 17, {K::ComboBox, B::None, 27, 35}},
        {"combo box with a font that fits", 24, 1, true, 9, {K::ComboBox, B::None, 21, 29}},
    };
    for (const Case &c : cases) {
        SQLDatasetField f(c.oracle, kServerTypeOracle, false);
        f.setTypeWithUDDTAndAPITypeID(c.code, c.oracle);
        EXPECT_EQ(FormControlLayoutForField(f, c.editable, true, c.lineHeight), c.expected) << c.name;
    }
    // Same type numbers as the date row above; the picker argument alone turns the button field
    // into a plain one.
    SQLDatasetField date(12, kServerTypeOracle, false);
    date.setTypeWithUDDTAndAPITypeID(14, 12);
    EXPECT_EQ(FormControlLayoutForField(date, true, false, 0).kind, K::TextField); // no picker
}

TEST(GridRules, ForeignKeyPickerButtonGoesOnPlainFieldsOnly)
{
    using K = FormControlLayout::Kind;
    using B = FormControlLayout::Button;
    // A field that already has a button keeps it, and the other controls come back unchanged. A
    // plain field changes kind and button but keeps its heights and its last flag.
    const struct
    {
        FormControlLayout layout, expected;
    } cases[] = {
        {{K::TextField, B::None, 19, 27, true}, {K::TextFieldWithButton, B::ForeignKey, 19, 27, true}},
        {{K::TextField, B::None, 23, 31}, {K::TextFieldWithButton, B::ForeignKey, 23, 31}},
        {{K::ComboBox, B::None, 21, 29}, {K::ComboBox, B::None, 21, 29}},
        {{K::TextFieldWithButton, B::Set, 19, 27}, {K::TextFieldWithButton, B::Set, 19, 27}},
        {{K::TextView, B::None, 72, 80}, {K::TextView, B::None, 72, 80}},
        {{K::ImageView, B::None, 90, 98}, {K::ImageView, B::None, 90, 98}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormControlLayoutWithForeignKeyPicker(c.layout), c.expected)
            << static_cast<int>(c.layout.kind);
}
