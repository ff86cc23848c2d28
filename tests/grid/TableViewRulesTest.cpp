// The table data window's state rules and the row header's marks as tables: the record limit at
// opening and at close, the widths kept, the record written at close, and the mark of each row.

#include "grid/TableViewRules.h"
#include "grid/RowSelectionAuxController.h"

#include <gtest/gtest.h>

namespace {

// Feeds literal inputs to the rule functions behind the table window and its row header and
// compares the results; no window, grid or server is involved. Most tests hold a local array of
// cases and loop over it with EXPECT_EQ, which lets the remaining cases run after one fails. The
// closing-record test is different: it changes one state object step by step, so its assertions
// depend on their order. The limit below is shared by the opening and closing tests and has to
// stay equal to the limit of 1000 they expect.
const QVariantMap kLimitOn1000{{"fLimitRecords", true}, {"rpp", 1000}};

// A source is taken whole or not at all. Preferences with fLimitRecords false but no rpp give
// {true, 1000}, not {false, 1000}, and a record holding just uselimit is passed over in the same
// way.
TEST(TableWindowRules, RecordLimitAtOpeningPrefersTheRecordThenThePreferencesThenTheDefault)
{
    // The number is an integer in the preferences but text in the record: "250" has to come back
    // as 250.
    const struct
    {
        const char *what;
        QVariantMap preferences;
        QVariant limitrecord;
        RecordLimit expected;
    } cases[] = {
        {"nothing stored", {}, {}, {true, 1000}},
        {"preferences", {{"fLimitRecords", false}, {"rpp", 300}}, {}, {false, 300}},
        {"one preference missing", {{"fLimitRecords", false}}, {}, {true, 1000}},
        {"the record", kLimitOn1000, QVariantMap{{"uselimit", false}, {"rpp", "250"}}, {false, 250}},
        {"a record without rpp", kLimitOn1000, QVariantMap{{"uselimit", false}}, {true, 1000}},
    };
    // The preferences are first reduced to one RecordLimit, with 1000 as the number to use when
    // they are incomplete. That result is then the fallback for reading the record.
    for (const auto &c : cases)
        EXPECT_EQ(RecordLimitAtOpening(c.limitrecord, DefaultRecordLimit(c.preferences, 1000)), c.expected)
            << c.what;
}

// An invalid QVariant as the result means that nothing is to be written.
TEST(TableWindowRules, TheLimitIsWrittenOnlyWhenTheGridDiffersFromThePreferences)
{
    // A gridRpp of -1 stands for a grid without a limit. It therefore matches defaults whose limit
    // is off, whatever number they carry: {false, 1000} against -1 writes nothing, while {false,
    // 1000} against 1000 does.
    const struct
    {
        const char *what;
        RecordLimit defaults;
        int64_t gridRpp;
        QVariant expected;
    } cases[] = {
        {"same number", {true, 1000}, 1000, {}},
        {"another number", {true, 1000}, 500, QVariantMap{{"uselimit", true}, {"rpp", "500"}}},
        {"switched off", {true, 1000}, -1, QVariantMap{{"uselimit", false}, {"rpp", "750"}}},
        {"off and unlimited", {false, 1000}, -1, {}},
        {"off but limited", {false, 1000}, 1000, QVariantMap{{"uselimit", true}, {"rpp", "1000"}}},
    };
    // The last argument supplies the number to store when the grid has none of its own: -1 is
    // written as uselimit false with rpp "750", whereas a grid at 500 is written with "500" and
    // the 750 is ignored.
    for (const auto &c : cases)
        EXPECT_EQ(LimitRecordToWrite(c.defaults, c.gridRpp, "750"), c.expected) << c.what;
}

TEST(TableWindowRules, TheClosingRecordKeepsOnlyWhatDiffersFromThePreferences)
{
    // This object is carried through the whole test, so a value set in one step stays in force in
    // later ones until it is set again.
    TableWindowClosingState state;
    state.framestring = "10 20 900 560";
    state.fieldwidth = {{"A", 100}, {"B", 140}};
    state.rowHeight = 22;
    state.gridRpp = 1000;
    state.showcolumns = {{"A", true}, {"B", true}};

    // These preferences hold nothing but the record limit, so widths, height and display switches
    // have no stored preference to be compared with.
    QVariantMap record = TableWindowStateAtClose(state, kLimitOn1000, 1000);
    EXPECT_EQ(record.value("fieldwidth").toMap(), state.fieldwidth) << "no DefaultColumnWidth: all kept";
    EXPECT_EQ(record.value("rowheight"), 22.0) << "no DefaultRowHeight: unlike its default, 17";
    // The grid's 1000 equals the preferred limit, so no limit is recorded.
    EXPECT_FALSE(record.contains("limitrecord"));
    EXPECT_FALSE(record.contains("showtextingrid")) << "shown as when not stored";
    EXPECT_FALSE(record.contains("showcolumns")) << "every column shown";
    EXPECT_FALSE(record.contains("foreignkeys"));
    EXPECT_EQ(record.value("framestring"), "10 20 900 560");
    // The test has not set these three fields. They pin the initial values of the closing state
    // and show that such values are written even when untouched.
    EXPECT_EQ(record.value("showeditor"), -1);
    EXPECT_EQ(record.value("showgridview"), true);
    EXPECT_EQ(record.value("previewbfile"), false);
    // Without the preferences their defaults stand in.
    state.rowHeight = 17;
    // Both switches are now the opposite of what applies without a preference, so both must appear
    // in the record.
    state.showtextingrid = false;
    state.showimageingrid = true;
    record = TableWindowStateAtClose(state, kLimitOn1000, 1000);
    EXPECT_FALSE(record.contains("rowheight")) << "the default height";
    state.rowHeight = 18;
    // A height of 18 would differ from the default 17, but it equals the height the grid got from
    // the defaults, so it does not count as the user's own.
    state.rowHeightFromDefaults = 18;
    EXPECT_FALSE(TableWindowStateAtClose(state, kLimitOn1000, 1000).contains("rowheight"))
        << "the default as the grid shows it";
    // Cleared so that the later steps compare the height with the preferences alone.
    state.rowHeightFromDefaults.reset();
    // This reads the record made at height 17; the call at height 18 used a temporary result and
    // did not replace it.
    EXPECT_EQ(record.value("showtextingrid"), false) << "unlike the defaults of the switches";
    EXPECT_EQ(record.value("showimageingrid"), true);
    state.rowHeight = 22;
    state.showtextingrid = true;
    state.showimageingrid = false;

    QVariantMap preferences = kLimitOn1000;
    // With both switch preferences off, shown text differs and is written, while hidden images
    // match and are left out. Likewise column A at 100 equals the default width and is dropped,
    // and B at 140 stays.
    preferences.insert({{"DefaultColumnWidth", 100},
                        {"DefaultRowHeight", 18},
                        {"fDefaultShowText", false},
                        {"fDefaultShowImage", false}});
    // Inserting under an existing key replaces its value, so the map still has two entries, A true
    // and B false, and both are expected in the record.
    state.showcolumns.insert("B", false);
    state.gridRpp = 500;
    record = TableWindowStateAtClose(state, preferences, 1000);
    EXPECT_EQ(record.value("fieldwidth").toMap(), QVariantMap({{"B", 140}})) << "the default width dropped";
    EXPECT_EQ(record.value("rowheight"), 22.0);
    EXPECT_EQ(record.value("showtextingrid"), true);
    EXPECT_FALSE(record.contains("showimageingrid")) << "same as its preference";
    EXPECT_EQ(record.value("showcolumns").toMap(), state.showcolumns) << "one hidden: all listed";
    EXPECT_EQ(record.value("limitrecord").toMap(), QVariantMap({{"uselimit", true}, {"rpp", "500"}}));

    // Preferences changed while the window was open: a grid still at the limit it took from the old
    // preferences writes none; one the user changed, or one read from a record, keeps its own.
    const struct
    {
        // The preferences now say 500. A grid at 1000 that took 1000 from the earlier preferences
        // writes nothing, although 1000 differs from 500; at 200 it has left that limit and is
        // written. No fromDefaults value means the limit was read from a record, so 1000 is
        // compared with 500 and written.
        const char *what;
        std::optional<RecordLimit> fromDefaults;
        int64_t gridRpp;
        bool written;
    } cases[] = {
        {"untouched", RecordLimit{true, 1000}, 1000, false},
        {"untouched, unlimited", RecordLimit{false, 1000}, -1, false},
        {"changed in the window", RecordLimit{true, 1000}, 200, true},
        {"read from the record", std::nullopt, 1000, true},
    };
    for (const auto &c : cases) {
        state.limitFromDefaults = c.fromDefaults;
        state.gridRpp = c.gridRpp;
        // Just the presence of the entry is checked here; its contents are covered by the steps
        // above.
        EXPECT_EQ(TableWindowStateAtClose(state, {{"fLimitRecords", true}, {"rpp", 500}}, 1000)
                      .contains("limitrecord"),
                  c.written)
            << c.what;
    }
}

} // namespace

namespace {

// Selection takes precedence over a pending row, and the editing mark replaces the current mark
// when exactly one row is selected. With 2, 5 and 7 selected, the edited row 5 keeps the plain
// mark.
TEST(RowHeaderMarks, SelectedEditedAndPendingRows)
{
    const QString current = QString(QChar(0x2023)), other = QString(QChar(0x2022)),
                  editing = QString(QChar(0xA024));
    const struct
    {
        const char *what;
        int row;
        QList<int> selected;
        int currentRow;
        QSet<int> editingRows;
        QString expected;
    } cases[] = {
        {"the one selected row", 3, {3}, 3, {}, current},
        {"the one selected row, edited", 3, {3}, 3, {3}, editing},
        {"another row is edited", 3, {3}, 3, {4}, current},
        {"two rows edited, this one among them", 3, {3}, 3, {4, 3}, editing},
        {"several: the current one", 7, {2, 5, 7}, 7, {}, current},
        {"several: another one", 2, {2, 5, 7}, 7, {}, other},
        {"several: an edited one keeps its dot", 5, {2, 5, 7}, 7, {5}, other},
        {"unselected, pending", 9, {2}, 2, {}, "+"},
        {"unselected", 8, {2}, 2, {}, ""},
        {"selected and pending", 2, {2}, 2, {}, current},
    };
    // Rows 2 and 9 are pending in every case. Row 9 is unselected and gets "+", while row 2 is
    // selected wherever it is asked about and gets a selection mark instead.
    for (const auto &c : cases)
        EXPECT_EQ(RowHeaderMark(c.row, c.selected, c.currentRow, c.editingRows, {2, 9}), c.expected)
            << c.what;

    // The table's typed-into row and the grid's edited row both count.
    const struct
    {
        // Here -1 means no row. The table's row counts by itself, but the grid's row needs
        // fieldEdited as well: (4, 3) gives {4, 3} with it and {4} without.
        int tableRow, gridRow;
        bool fieldEdited;
        QSet<int> rows;
    } sources[] = {
        {-1, -1, false, {}}, {4, -1, false, {4}},  {-1, 3, true, {3}},
        {-1, 3, false, {}},  {4, 3, true, {4, 3}}, {4, 3, false, {4}},
    };
    for (const auto &s : sources)
        EXPECT_EQ(RowHeaderEditingRows(s.tableRow, s.gridRow, s.fieldEdited), s.rows)
            << s.tableRow << " " << s.gridRow << " " << s.fieldEdited;
}

} // namespace

namespace {

TEST(TableWindowTransactions, ValidatorsFollowTheConnectionAndTheGrid)
{
    // Fields not named in a case keep the defaults of TransactionContext. Designated initializers
    // must follow the order in which the struct declares its fields, so a new one has to be put in
    // its place.
    const struct
    {
        const char *what;
        TransactionContext c;
        bool commit, rollback, begin, importExport;
    } cases[] = {
        {"autocommit, nothing begun", {}, false, false, true, true},
        {"autocommit over an HTTP tunnel", {.httpTunnel = true}, false, false, false, true},
        {"begun, nothing saved", {.transactionInAutoCommit = true}, false, true, false, true},
        {"begun, saved", {.transactionInAutoCommit = true, .needCommit = true}, true, true, false, false},
        {"no autocommit, saved", {.autoCommit = false, .needCommit = true}, true, true, false, false},
        {"no autocommit, nothing saved", {.autoCommit = false}, false, false, false, true},
        {"an edit is pending",
         {.editPending = true, .autoCommit = false, .needCommit = true},
         false,
         false,
         false,
         true},
        {"a table without transactions",
         {.nonTransactionalTable = true, .autoCommit = false, .needCommit = true},
         false,
         false,
         false,
         true},
    };
    // Commit needs something saved, while a begun transaction can be rolled back with nothing
    // saved. Unsaved commits also block import and export, except in the last two cases: a pending
    // edit or a table without transactions turns off all three transaction commands and leaves
    // import and export available.
    for (const auto &c : cases) {
        EXPECT_EQ(ValidateCommit(c.c), c.commit) << c.what;
        EXPECT_EQ(ValidateRollBack(c.c), c.rollback) << c.what;
        EXPECT_EQ(ValidateBeginTransaction(c.c), c.begin) << c.what;
        EXPECT_EQ(ValidateImportAndExport(c.c), c.importExport) << c.what;
    }
}

TEST(TableWindowToolbar, IdentifierAndItemsByTransactionMode)
{
    // Of these combinations, just 3 with false gives the non-autocommit toolbar; changing either
    // argument gives the other one.
    EXPECT_EQ(TableToolbarIdentifier(3, false), "tableviewtoolbar_non_autocommit");
    EXPECT_EQ(TableToolbarIdentifier(3, true), "tableviewtoolbar_supporttransaction");
    EXPECT_EQ(TableToolbarIdentifier(1, false), "tableviewtoolbar_supporttransaction");
    const QStringList rest{"text", "import", "export", "sort-custom", "separator", "space", "flexible-space"};
    // Begin stands in for commit and rollback, so the two sets are not offered together. It takes
    // the second flag set and the third clear; the next two calls each change one of these and get
    // commit and rollback.
    EXPECT_EQ(TableToolbarAllowedItems(true, true, false),
              QStringList({"begin-transaction", "separator"}) + rest);
    EXPECT_EQ(TableToolbarAllowedItems(true, true, true),
              QStringList({"commit", "rollback", "separator"}) + rest);
    EXPECT_EQ(TableToolbarAllowedItems(true, false, false),
              QStringList({"commit", "rollback", "separator"}) + rest);
    EXPECT_EQ(TableToolbarAllowedItems(false, false, false), rest) << "a view has no transaction items";
    EXPECT_EQ(TableToolbarDefaultItems(false, true, false),
              QStringList({"text", "flexible-space", "import", "export", "space", "sort-custom"}));
    // This list holds begin-transaction but not commit, which is why the saved commit item
    // disappears below. The fallback {"d"} is returned as given, although "d" is not an allowed
    // item.
    const QStringList allowed = TableToolbarAllowedItems(true, true, false);
    EXPECT_EQ(TableToolbarItems(QVariant(), allowed, {"d"}), QStringList{"d"}) << "nothing saved";
    EXPECT_EQ(TableToolbarItems(QVariantMap{{"TB Item Identifiers",
                                             QStringList{"sort-custom", "commit", "begin-transaction"}}},
                                allowed, {"d"}),
              QStringList({"sort-custom", "begin-transaction"}))
        << "saved items in their order, those of the other mode left out";
}

} // namespace

// An empty list means there is nothing to ask. Several pages or a filter each add the current page
// as a choice, and having both adds it once; selected rows add their own choice after it.
TEST(TableWindowExport, TheAmountIsAskedOnlyWhenThereIsMoreThanTheWholeObject)
{
    const struct
    {
        bool manyPages, filtered, selected;
        QStringList choices;
    } cases[] = {
        {false, false, false, {}},
        {true, false, false, {"alldata", "datainthispage"}},
        {false, true, false, {"alldata", "datainthispage"}},
        {false, false, true, {"alldata", "dataofselectedrows"}},
        {true, true, true, {"alldata", "datainthispage", "dataofselectedrows"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExportAmountChoices(c.manyPages, c.filtered, c.selected), c.choices)
            << c.manyPages << c.filtered << c.selected;
    EXPECT_EQ(EditorKindTitleKey(0), "image");
    EXPECT_EQ(EditorKindTitleKey(2), "hex");
    EXPECT_EQ(EditorKindTitleKey(7), "text");
}

namespace {

TEST(TableWindowMenus, ItemsAreEnabledByTheGridsStateAndControls)
{
    // Builds a context from the defaults and applies one change to it, so each context below
    // states just how it differs from a grid that is being browsed.
    const auto with = [](auto change) {
        TableMenuContext c;
        change(c);
        return c;
    };
    const TableMenuContext browse;
    const TableMenuContext editing = with([](TableMenuContext &c) { c.browse = false; });
    // Clearing browse alone leaves the filter wizard available; a waiting batch on a table closes
    // it too.
    const TableMenuContext batchTable = with([](TableMenuContext &c) {
        c.browse = false;
        c.batchState = true;
    });
    const TableMenuContext batchView = with([](TableMenuContext &c) {
        c.browse = false;
        c.batchState = true;
        c.isTable = false;
    });
    const TableMenuContext columns = with([](TableMenuContext &c) { c.columnsSelectedOrEdited = true; });
    const TableMenuContext sorted = with([](TableMenuContext &c) { c.hasSortings = true; });
    const TableMenuContext filtered = with([](TableMenuContext &c) { c.hasFilters = true; });
    // Every other segment is switched on so that a mixed-up index shows. Delete and Cancel follow
    // edit segments 1 and 3, while Add and Apply stay off; Stop follows reload segment 1, and
    // Reload stays off.
    const TableMenuContext segments = with([](TableMenuContext &c) {
        c.editSegmentEnabled[1] = true;
        c.editSegmentEnabled[3] = true;
        c.reloadSegmentEnabled[1] = true;
    });
    const TableMenuContext searchingData = with([](TableMenuContext &c) { c.searchBarInData = true; });
    // A grid that refuses disables the width and copy commands, but Select All stays enabled.
    const TableMenuContext noGrid = with([](TableMenuContext &c) { c.gridAllows = false; });
    // The names must match the action strings exactly, trailing colon included.
    const TableMenuContext noWizard = with([](TableMenuContext &c) {
        c.withoutOpener = {"Import:", "Export:"};
    });
    // With autocommit off and changes to commit, Commit and Rollback are enabled, and Begin
    // Transaction and Export are disabled.
    const TableMenuContext saved = with([](TableMenuContext &c) {
        c.transaction.autoCommit = false;
        c.transaction.needCommit = true;
    });
    // Several commands need two conditions at once, so they appear with one missing: sorting needs
    // columns and the browse state, and removing filters needs a filter and the browse state.
    const struct
    {
        const char *action;
        TableMenuContext c;
        bool enabled;
    } cases[] = {
        {"Ascending:", browse, false},
        {"Ascending:", columns, true},
        {"Descending:", with([](TableMenuContext &c) { c.columnsSelectedOrEdited = true, c.browse = false; }),
         false},
        {"RemoveSorting:", browse, false},
        {"RemoveSorting:", sorted, true},
        {"CustomSort:", browse, true},
        {"CustomSort:", editing, false},
        {"CustomSort:", batchTable, false},
        {"CustomSort:", batchView, false},
        {"ToggleFilterWizard:", batchTable, false},
        {"FilterApply:", browse, true},
        {"FilterApply:", editing, false},
        {"ToggleFilterWizard:", editing, true},
        {"FilterIncludeMatchingFocusedValue", editing, false},
        {"FilterCustomValue", browse, true},
        {"RemoveAllFilters:", browse, false},
        {"RemoveAllFilters:", filtered, true},
        {"RemoveAllFilters:", with([](TableMenuContext &c) { c.hasFilters = true, c.browse = false; }),
         false},
        {"AddRowButton:", segments, false},
        {"DeleteRowButton:", segments, true},
        {"ApplyButton:", segments, false},
        {"CancelButton:", segments, true},
        {"ReloadDataButton:", segments, false},
        {"StopButton:", segments, true},
        {"Raw:", browse, false},
        {"Raw:", with([](TableMenuContext &c) { c.rowSelected = true; }), true},
        {"JumpToRow:", editing, false},
        {"Find:", browse, true},
        {"FindNext:", editing, false},
        {"FindAndReplace:", browse, false},
        {"FindAndReplace:", searchingData, true},
        {"SetNULL:", browse, false},
        {"SetNULL:", with([](TableMenuContext &c) { c.setNullAllowed = true; }), true},
        {"SetColumnWidth:", noGrid, false},
        {"CopyAsInsertStatement:", noGrid, false},
        {"CopyAsValuesWithData:", browse, true},
        {"Commit:", browse, false},
        {"Commit:", saved, true},
        {"Rollback:", saved, true},
        {"BeginTransaction:", saved, false},
        {"Export:", saved, false},
        {"Export:", noWizard, false},
        {"Import:", browse, true},
        {"ShowTextInGrid:", editing, true},
        {"SelectAll:", noGrid, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidateTableMenuItem(c.action, c.c), c.enabled) << c.action;
}

} // namespace

// The text holds x, y, width and height. Exactly four numbers are required; extra blanks are
// accepted and the position may be negative, but width and height must be above zero, so "0 0 0
// 10" gives no frame.
TEST(TableViewRules, SavedFrameStrings)
{
    const struct
    {
        const char *text;
        std::optional<QRect> frame;
    } cases[] = {
        {"10 20 300 400", QRect(10, 20, 300, 400)},
        {"-5 -6 100 100", QRect(-5, -6, 100, 100)},
        {" 1  2 3 4 ", QRect(1, 2, 3, 4)},
        {"1 2 3", std::nullopt},
        {"1 2 3 4 5", std::nullopt},
        {"a b c d", std::nullopt},
        {"0 0 0 10", std::nullopt},
        {"0 0 10 -1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FrameFromSavedString(c.text), c.frame) << c.text;
}
