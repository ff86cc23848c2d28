// The privilege manager's rules over server types and versions: the tree's groups, the filter's
// kinds, the add panel's columns and check boxes, the click cycle and the filter list's reordering.

#include "designers/privileges/PrivilegeManagerRules.h"

#include <gtest/gtest.h>

namespace {

using namespace PrivilegeGroup;

// Type 1 gains Views and Routines between versions 50000 and 50001, and type 2 gets table columns
// between 80399 and 80400, so the paired rows hold each threshold from both sides. Root groups,
// catalog groups and the routine flag are asked for by server type alone, so the version in a row
// has no effect on them.
TEST(PrivilegeManagerRules, TreeGroupsPerServerType)
{
    struct Case
    {
        int serverType, version;
        QList<int> root, catalog, schema;
        bool tableColumns, routineColumns;
    };
    // The lists are compared in order, so swapping two groups fails even when the set stays the
    // same. Type 4 shows that an empty root list does not empty the other levels: it still has
    // Schemas for the catalog and Tables and Views for the schema.
    const Case cases[] = {
        {1, 50000, {Schemas}, {Schemas}, {Tables}, true, false},
        {1, 50001, {Schemas}, {Schemas}, {Tables, Views, Routines}, true, false},
        {6, 50001, {Schemas}, {Schemas}, {Tables, Views, Routines}, true, false},
        {2,
         80399,
         {Databases, Tablespaces},
         {Schemas, Languages},
         {Tables, Views, Routines, Sequences, TriggerFunctions, MaterializedViews},
         false,
         false},
        {2,
         80400,
         {Databases, Tablespaces},
         {Schemas, Languages},
         {Tables, Views, Routines, Sequences, TriggerFunctions, MaterializedViews},
         true,
         false},
        {3,
         110200,
         {Schemas, Directories},
         {Schemas},
         {Tables, Views, Routines, Java, MaterializedViews, Packages, Sequences, Types},
         true,
         false},
        {5, 9000000, {Databases}, {Schemas}, {Tables, Views, Routines}, true, true},
        {4, 0, {}, {Schemas}, {Tables, Views}, false, false},
    };
    for (const Case &c : cases) {
        // The checks below carry on after a failure and carry no message of their own; the trace
        // adds the row's type and version to each failure.
        SCOPED_TRACE(testing::Message() << c.serverType << " " << c.version);
        EXPECT_EQ(PrivilegeRootGroups(c.serverType), c.root);
        EXPECT_EQ(PrivilegeCatalogGroups(c.serverType), c.catalog);
        EXPECT_EQ(PrivilegeSchemaGroups(c.serverType, c.version), c.schema);
        EXPECT_EQ(PrivilegeTableHasColumns(c.serverType, c.version), c.tableColumns);
        EXPECT_EQ(PrivilegeRoutineHasColumns(c.serverType), c.routineColumns);
    }
}

// In these rows Routines is the group whose answer depends on the server: its key differs between
// type 3, type 2 and types 1 and 5, while its icon changes on type 2 alone. The unknown id 99
// gives an empty key and icon instead of falling back to some group.
TEST(PrivilegeManagerRules, GroupKeysAndIcons)
{
    struct Case
    {
        int id, serverType;
        const char *key, *icon;
    };
    const Case cases[] = {
        {System, 3, "system", "OV_Connection_On"},
        {Schemas, 3, "schemas", "OV_OtherSchemas"},
        {Directories, 3, "directories", "OV_Directory"},
        {Routines, 3, "procedureandfunction", "OV_Procedure"},
        {Routines, 2, "functions", "OV_Function"},
        {Routines, 1, "routines", "OV_Procedure"},
        {Routines, 5, "routines", "OV_Procedure"},
        {Types, 3, "types", "OV_ObjectType"},
        {Java, 3, "java", "OV_Java"},
        {MaterializedViews, 3, "materializedviews", "OV_MaterializedView"},
        {99, 3, "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PrivilegeGroupKey(c.id, c.serverType), c.key) << c.id << " on " << c.serverType;
        EXPECT_EQ(PrivilegeGroupIcon(c.id, c.serverType), c.icon) << c.id << " on " << c.serverType;
    }
}

// Type 5 changes at 9000000: one version number lower, System and Schema are absent and the other
// kinds keep their order. The filter is not a copy of the tree: on type 5 the single Routines
// group becomes three kinds, and type 4 has no kinds at all although its tree has groups.
TEST(PrivilegeManagerRules, FilterKindsPerServerType)
{
    struct Case
    {
        int serverType, version;
        QStringList titles;
    };
    const Case cases[] = {
        {1, 50000, {"System", "Schema", "Table", "Column"}},
        {6, 50001, {"System", "Schema", "Table", "View", "Stored Routine", "Column"}},
        {2,
         90000,
         {"Catalog", "Tablespace", "Schema", "Language", "Table", "View", "Function", "Sequence",
          "Trigger Function", "Column"}},
        {3,
         110200,
         {"System", "Directory", "Table", "View", "Procedure and Function", "Java", "Materialized View",
          "Package", "Sequence", "Type", "Column"}},
        {5,
         8999999,
         {"Catalog", "Table", "View", "Stored Procedure", "Scalar-Valued Function", "Table-Valued Function",
          "Column"}},
        {5,
         9000000,
         {"System", "Catalog", "Schema", "Table", "View", "Stored Procedure", "Scalar-Valued Function",
          "Table-Valued Function", "Column"}},
        {4, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrivilegeFilterKindTitles(c.serverType, c.version), c.titles)
            << c.serverType << " " << c.version;
}

TEST(PrivilegeManagerRules, AddPanelColumnsAndCheckBoxes)
{
    struct ColumnCase
    {
        int serverType, version;
        bool catalog;
        QStringList columns;
    };
    // The catalog flag matters for type 5 below 9000000, where a catalog has no GrantOption column
    // but other objects do. From 9000000 the catalog has it as well.
    const ColumnCase columnCases[] = {
        {1, 50001, false, {"Privilege", "Grant"}},
        {3, 110200, false, {"Privilege", "Grant", "GrantOption"}},
        {2, 90000, true, {"Privilege", "Grant", "GrantOption"}},
        {5, 8999999, true, {"Privilege", "Grant", "Deny"}},
        {5, 8999999, false, {"Privilege", "Grant", "GrantOption", "Deny"}},
        {5, 9000000, true, {"Privilege", "Grant", "GrantOption", "Deny"}},
    };
    for (const ColumnCase &c : columnCases)
        EXPECT_EQ(PrivilegeAddColumns(c.serverType, c.version, c.catalog), c.columns) << c.serverType;

    // Deny then Grant makes 1; unchecking Grant Option keeps the grant; unchecking Grant or Deny clears.
    struct CheckCase
    {
        const char *column;
        bool checked;
        int state;
    };
    // Each row is a separate call that gets the column and the new check mark but not the state
    // before it, so unchecking GrantOption gives 1 whatever was held. Privilege stands for no
    // state, so even a check there gives 0.
    const CheckCase checks[] = {
        {"Deny", true, 3},   {"Grant", true, 1}, {"GrantOption", true, 2}, {"GrantOption", false, 1},
        {"Grant", false, 0}, {"Deny", false, 0}, {"Privilege", true, 0},
    };
    for (const CheckCase &c : checks)
        EXPECT_EQ(PrivilegeAddStateForCheck(c.column, c.checked), c.state) << c.column << " " << c.checked;

    struct ShownCase
    {
        const char *column;
        std::optional<int> state;
        bool shown;
    };
    // This is the opposite direction, from a state to the marks drawn. State 2 marks Grant as well
    // as GrantOption, since the option includes the grant, while 3 marks Deny and leaves Grant
    // blank.
    const ShownCase shown[] = {
        {"Grant", 1, true},       {"Grant", 2, true},
        {"Grant", 3, false},      {"Grant", std::nullopt, false},
        {"GrantOption", 2, true}, {"GrantOption", 1, false},
        {"Deny", 3, true},        {"Deny", 0, false},
        {"Privilege", 1, false},
    };
    for (const ShownCase &c : shown)
        EXPECT_EQ(PrivilegeAddCheckShown(c.column, c.state), c.shown)
            << c.column << " " << c.state.value_or(-1);
}

TEST(PrivilegeManagerRules, AClickCyclesTheState)
{
    // Repeated clicks from an absent state run 1, 2, 0 and then 1 again. State 3 maps to itself,
    // so clicking neither reaches a denial nor removes one.
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 1}, {0, 1}, {1, 2}, {2, 0}, {3, 3}};
    for (const auto &[state, next] : cases)
        EXPECT_EQ(PrivilegeNextClickState(state), next) << state.value_or(-1);
}

TEST(PrivilegeManagerRules, DraggingAFilterRow)
{
    // The row travels as eight bytes even for a small value, the width of the quint64 it is read
    // back into.
    EXPECT_EQ(PrivilegeDragData(5).size(), 8);
    // The last value needs more than 32 bits, so passing the row through an int on either side
    // would lose it.
    for (quint64 row : {quint64(0), quint64(7), quint64(1) << 40})
        EXPECT_EQ(PrivilegeDragRow(PrivilegeDragData(row)), row);
    // Four bytes are refused outright, neither padded to eight nor parsed as the decimal number
    // they spell.
    EXPECT_EQ(PrivilegeDragRow(QByteArray("1234")), std::nullopt) << "not a row index";

    struct Case
    {
        int from, to;
        std::optional<int> index;
    };
    // The index counts rows after the dragged one has been taken out. Moving 2 above 5 gives 4,
    // because removing row 2 shifts row 5 up to 4; moving 5 above 2 gives 2, as nothing before the
    // target shifts. A row dropped above itself or above its next neighbour would stay where it
    // is, so {2, 2} and {2, 3} give no index, and neither does a negative source row.
    const Case cases[] = {
        {2, 5, 4}, {2, 2, std::nullopt},  {2, 3, std::nullopt}, {5, 2, 2}, {0, 1, std::nullopt},
        {3, 0, 0}, {-1, 2, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrivilegeDropIndex(c.from, c.to), c.index) << c.from << " dropped above " << c.to;
}

} // namespace
