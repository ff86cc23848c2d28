// The server monitor's rules without a window: its statements, the rows it makes of the answers,
// the sort, pinned and focus rows, the grid search and the saved settings.

#include "platform/NullValue.h"
#include "tools/ProcessListOrdering.h"
#include "tools/ServerMonitorSettings.h"
#include "tools/ServerMonitorSplitView.h"
#include "tools/ServerMonitorStatements.h"
#include "tools/ServerMonitorToolbar.h"

#include <gtest/gtest.h>

using namespace ServerMonitorSQL;
using namespace ProcessListOrdering;

namespace {

// Builds a row as the ordering functions see it, with integer ids. It has no ProjectUUID, so rows
// from here are matched by kOracleIdentity below.
QVariantMap Process(const QString &connection, int id, int serial,
                    const QVariant &user = QStringLiteral("SCOTT"), int time = 0)
{
    return {{"Connection", connection}, {"Id", id}, {"Serial", serial}, {"User", user}, {"Time", time}};
}

// The keys that together tell one session from another. The serial is needed because a session id
// can come back under a new serial, and the connection because two servers can use the same id.
const QStringList kOracleIdentity{"Connection", "Id", "Serial"};

// Gives the row order as short texts such as "a:1". The serial is left out, so rows that differ in
// nothing else look alike here.
QStringList Ids(const Rows &rows)
{
    QStringList ids;
    for (const QVariantMap &row : rows)
        ids << row.value("Connection").toString() + ":" + row.value("Id").toString();
    return ids;
}

} // namespace

TEST(ServerMonitorStatements, OracleTextsAndNoneForOtherTypes)
{
    const QString withoutInfo =
        "SELECT S.SID \"Id\", S.SERIAL# \"Serial\", S.USERNAME \"User\", S.MACHINE \"Host\", A.NAME \"Command\", "
        "S.LAST_CALL_ET \"Time\", S.STATUS \"State\" FROM V$SESSION S, AUDIT_ACTIONS A WHERE A.ACTION = "
        "S.COMMAND ORDER BY S.SID";
    const QString withInfo =
        "SELECT S.SID \"Id\", S.SERIAL# \"Serial\", S.USERNAME \"User\", S.MACHINE \"Host\", A.NAME \"Command\", "
        "S.LAST_CALL_ET \"Time\", S.STATUS \"State\", S.EVENT \"Info\" FROM V$SESSION S, AUDIT_ACTIONS A WHERE "
        "A.ACTION = S.COMMAND ORDER BY S.SID";
    // The version number decides whether the Info column is fetched: 99999 still gets the text
    // without S.EVENT, and 100000 is the first value that gets it.
    EXPECT_EQ(GetProcessListQuery(3, 92080), withoutInfo);
    EXPECT_EQ(GetProcessListQuery(3, 99999), withoutInfo);
    EXPECT_EQ(GetProcessListQuery(3, 100000), withInfo);
    EXPECT_EQ(GetProcessListQuery(3, 112040), withInfo);
    EXPECT_EQ(GetVariablesListQuery(3), "SELECT NAME, VALUE FROM V$SYSTEM_PARAMETER2 ORDER BY NAME");
    EXPECT_EQ(GetStatusListQuery(3), "SELECT NAME \"db\", VALUE \"status\" FROM V$SYSSTAT ORDER BY NAME");
    EXPECT_EQ(GetSetVariableQuery(3, "open_cursors", "500"), "ALTER SYSTEM SET open_cursors=500");
    // The value goes into the statement exactly as given. A text value therefore has to bring its
    // own quotes, while 500 above needs none.
    EXPECT_EQ(GetSetVariableQuery(3, "nls_date_format", "'YYYY'"), "ALTER SYSTEM SET nls_date_format='YYYY'");
    // Each builder answers an unsupported type with an empty text, which callers have to check
    // before running it. The row passed to GetEndProcessQuery has a valid id and serial, so the
    // refusal comes from the type alone.
    for (const int type : {0, 1, 2, 5, 6}) {
        EXPECT_TRUE(GetProcessListQuery(type, 112040).isEmpty()) << type;
        EXPECT_TRUE(GetVariablesListQuery(type).isEmpty()) << type;
        EXPECT_TRUE(GetStatusListQuery(type).isEmpty()) << type;
        EXPECT_TRUE(GetSetVariableQuery(type, "a", "b").isEmpty()) << type;
        EXPECT_TRUE(GetEndProcessQuery(type, Process("c", 17, 3)).isEmpty()) << type;
    }
}

// Id and serial must each be a whole, non-negative number before they are put between the quotes
// of the statement. 17.0 and " 3 " are accepted and written as 17 and 3. 17.5 is refused, not
// rounded, and a text that merely starts with a digit is refused as a whole, so nothing after the
// 3 can reach the statement.
TEST(ServerMonitorStatements, KillStatementTakesOnlyWholeNumbers)
{
    struct Case
    {
        const char *name;
        QVariant id, serial;
        QString statement; // empty: refused
    } cases[] = {
        {"integers", 17, 3, "ALTER SYSTEM KILL SESSION '17,3'"},
        {"fetched doubles", 17.0, 3.0, "ALTER SYSTEM KILL SESSION '17,3'"},
        {"digit texts", QStringLiteral("17"), QStringLiteral(" 3 "), "ALTER SYSTEM KILL SESSION '17,3'"},
        {"quote in the serial", 17, QStringLiteral("3' IMMEDIATE --"), ""},
        {"fraction", 17.5, 3, ""},
        {"negative", -1, 3, ""},
        {"null id", KNullValue(), 3, ""},
        {"missing serial", 17, QVariant(), ""},
        {"letters", QStringLiteral("x"), 3, ""},
    };
    for (const Case &c : cases) {
        QVariantMap row{{"Id", c.id}};
        // An invalid variant leaves the key out altogether. "missing serial" thus tests an absent
        // key, while "null id" tests a key that is present and holds the null value.
        if (c.serial.isValid())
            row.insert("Serial", c.serial);
        EXPECT_EQ(GetEndProcessQuery(3, row), c.statement) << c.name;
    }
}

TEST(ServerMonitorStatements, RowsAreTaggedWithTheirConnectionAndSortableNumbers)
{
    // The fields are the project's id, name and owner. ModifyProcessList looks the project up by
    // the id "p1" to fill the two project columns.
    const QList<ProjectInfo> projects{{"p1", "Team", "owner@x"}};
    const QVariantMap fetched{
        {"Id", 17.0}, {"Serial", QStringLiteral("9")}, {"Time", 12.0}, {"User", KNullValue()}};
    const QVariantMap cloud = ModifyProcessList(3, fetched, "prod", "p1", true, projects);
    EXPECT_EQ(cloud.value("Connection"), "prod");
    EXPECT_EQ(cloud.value("ProjectUUID"), "p1");
    EXPECT_EQ(cloud.value("QCXSync"), true);
    EXPECT_EQ(cloud.value("ProjectName"), "Team");
    EXPECT_EQ(cloud.value("ProjectOwnerKorvaneID"), "owner@x");
    // The fetched row has no Db at all, yet the result holds an explicit null for it.
    EXPECT_TRUE(IsNullValue(cloud.value("Db")));
    // The serial arrived as the text "9" and must leave as an integer, because two texts are
    // compared by character and "10" would then sort before "9".
    EXPECT_EQ(cloud.value("Serial").typeId(), QMetaType::LongLong);
    EXPECT_EQ(cloud.value("Serial").toLongLong(), 9);
    EXPECT_EQ(cloud.value("Time").toLongLong(), 12);
    EXPECT_TRUE(IsNullValue(cloud.value("User")));

    const QVariantMap local =
        ModifyProcessList(3, {{"Serial", KNullValue()}, {"Time", 1.0}}, "dev", "", false, projects);
    // The project list is passed here as well, so it is the false cloud flag that keeps the
    // project columns out.
    EXPECT_FALSE(local.contains("ProjectName"));
    EXPECT_EQ(local.value("QCXSync"), false);
    // A null serial stays null; turning it into 0 would make it look like a real number.
    EXPECT_TRUE(IsNullValue(local.value("Serial")));
}

// The column set, the Time heading and the identity keys all follow from which types are
// monitored, not from how many connections there are: {3, 3} gives the same layout as one Oracle
// connection. Cloud use adds the two project columns right after Connection. Changing the identity
// keys affects which rows count as the same process after a refresh.
TEST(ServerMonitorStatements, ColumnsAndIdentityFollowTheMonitoredTypes)
{
    struct Case
    {
        const char *name;
        QList<int> types;
        bool cloud;
        QStringList columns;
        QString timeHeader;
        QStringList identity;
    } cases[] = {
        {"nothing monitored",
         {},
         false,
         {"Connection", "Id", "User", "Host", "db", "Command", "Time", "State", "Info"},
         "CPU Time",
         {"Connection", "ProjectUUID", "Id"}},
        {"Oracle",
         {3, 3},
         false,
         {"Connection", "Id", "Serial", "User", "Host", "Command", "Time", "State", "Info"},
         "time",
         {"Connection", "ProjectUUID", "Id", "Serial"}},
        {"Oracle in the cloud",
         {3},
         true,
         {"Connection", "ProjectName", "ProjectOwnerKorvaneID", "Id", "Serial", "User", "Host", "Command",
          "Time", "State", "Info"},
         "time",
         {"Connection", "ProjectUUID", "Id", "Serial"}},
        {"SQL Server alone",
         {5},
         false,
         {"Connection", "Id", "User", "Host", "Command", "Time", "State"},
         "CPU Time",
         {"Connection", "ProjectUUID", "Id"}},
        {"PostgreSQL and MySQL",
         {2, 6},
         false,
         {"Connection", "Id", "User", "Host", "db", "Command", "Time", "State", "Info"},
         "time",
         {"Connection", "ProjectUUID", "Id", "State", "Info"}},
    };
    for (const Case &c : cases) {
        ConnectionCounts counts;
        for (const int type : c.types)
            counts.add(type);
        QStringList identifiers;
        QString timeHeader;
        for (const ProcessColumn &column : ProcessListColumns(counts, c.cloud)) {
            identifiers << column.identifier;
            if (column.identifier == "Time") {
                timeHeader = column.headerKey;
                // The width goes with the heading: the longer "CPU Time" gets 80 and "time" gets
                // 50.
                EXPECT_EQ(column.defaultWidth, timeHeader == "CPU Time" ? 80 : 50) << c.name;
            }
        }
        EXPECT_EQ(identifiers, c.columns) << c.name;
        EXPECT_EQ(timeHeader, c.timeHeader) << c.name;
        // Serial is part of the identity for the Oracle cases, and State and Info for the
        // PostgreSQL and MySQL case. ProjectUUID is in each list, so equally named connections of
        // two projects stay apart.
        EXPECT_EQ(KeysIdentifyProcessList(counts), c.identity) << c.name;
    }
}

// Cell 0 holds the variable's name and cell n the value from the nth checked connection, so the
// last argument is the number of connections plus one: 4 for three of them. A new name appends a
// row at full width, and a known name fills a cell in its existing row.
TEST(ServerMonitorStatements, ParameterRowsHoldOneCellPerCheckedConnection)
{
    QList<VariableRow> rows;
    // Three checked connections: "only_here" is known to the first and the third.
    MergeVariableValue(rows, "open_cursors", "300", 1, 4);
    MergeVariableValue(rows, "only_here", "a", 1, 4);
    MergeVariableValue(rows, "open_cursors", "500", 2, 4);
    MergeVariableValue(rows, "open_cursors", "50", 3, 4);
    MergeVariableValue(rows, "only_here", "c", 3, 4);
    // Names are matched with case, so this makes a third row instead of filling the gap in
    // "only_here".
    MergeVariableValue(rows, "ONLY_HERE", "other name", 2, 4);
    // Has to be an ASSERT, because the lines below index into the rows.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (VariableRow{"open_cursors", "300", "500", "50"}));
    EXPECT_EQ(rows[1], (VariableRow{"only_here", "a", "", "c"}));
    EXPECT_EQ(rows[2], (VariableRow{"ONLY_HERE", "", "other name", ""}));
    // A later row of the same name overwrites the cell.
    MergeVariableValue(rows, "only_here", "c2", 3, 4);
    EXPECT_EQ(rows[1][3], "c2");
}

// Null equals null and comes before anything else, even 0. Two texts compare by character code, so
// "B" precedes "a" and "10" precedes "9". As soon as one side is a number, the text side is read
// as its leading integer: "12abc" counts as 12, and "x" as 0, which is greater than -1. Pairs of
// other kinds compare as equal.
TEST(ProcessListOrdering, NullAwareComparison)
{
    struct Case
    {
        const char *name;
        QVariant left, right;
        int order;
    } cases[] = {
        {"null and null", KNullValue(), KNullValue(), 0},
        {"null first", KNullValue(), QStringLiteral("A"), -1},
        {"null before a number", KNullValue(), 0, -1},
        {"anything after null", 5, KNullValue(), 1},
        {"texts by case", QStringLiteral("a"), QStringLiteral("B"), 1},
        {"texts of digits as texts", QStringLiteral("10"), QStringLiteral("9"), -1},
        {"numbers as numbers", 9, 10, -1},
        {"fetched double and integer", 10.0, 10LL, 0},
        {"number against a text's integer", 12, QStringLiteral("12abc"), 0},
        {"text's integer against a number", QStringLiteral("3"), 20, -1},
        {"text without digits is 0", QStringLiteral("x"), -1, 1},
        {"other pairs are the same", QVariantList{}, 1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(compareWithNullHandling(c.left, c.right), c.order) << c.name;
        // Swapping the sides must flip the sign, or a sort built on this comparison would have no
        // consistent order.
        EXPECT_EQ(compareWithNullHandling(c.right, c.left), -c.order) << c.name << " (swapped)";
    }
}

TEST(ProcessListOrdering, SortKeysAndTheirText)
{
    SortKeys keys;
    EXPECT_EQ(seqPlSortDescriptor(keys), "");
    // Keys keep the order in which they were added, and the first is the main one. Setting a key
    // again changes its direction but not its rank, so User stays ahead of Time.
    setupPlSortDescriptor(keys, kDescending, "User");
    setupPlSortDescriptor(keys, kDescending, "Time");
    EXPECT_EQ(seqPlSortDescriptor(keys), "User Desc, Time Desc");
    setupPlSortDescriptor(keys, kAscending, "User"); // in place
    EXPECT_EQ(seqPlSortDescriptor(keys), "User Asc, Time Desc");
    setupPlSortDescriptor(keys, kRemoveKey, "User");
    // Removing a key that is not in the list changes nothing.
    setupPlSortDescriptor(keys, kRemoveKey, "Absent");
    EXPECT_EQ(seqPlSortDescriptor(keys), "Time Desc");
}

// The flag in a key is true for ascending. Rows equal under the given keys keep the statement's
// order: by user descending, 1 and 4 are both SCOTT and stay 1, 4, followed by HR and the null. By
// time and then user, the 9s come first as 2 (null) and 4, then the 10s as 3 (HR) and 1 (SCOTT).
TEST(ProcessListOrdering, SortsNullsFirstNumbersAsNumbersAndKeepsStatementOrderWithoutKeys)
{
    const Rows fetched{Process("a", 1, 1, QStringLiteral("SCOTT"), 10), Process("a", 2, 1, KNullValue(), 9),
                       Process("a", 3, 1, QStringLiteral("HR"), 10),
                       Process("a", 4, 1, QStringLiteral("SCOTT"), 9)};
    struct Case
    {
        const char *name;
        SortKeys keys;
        QStringList order;
    } cases[] = {
        {"no keys", {}, {"a:1", "a:2", "a:3", "a:4"}},
        {"user ascending: null first", {{"User", true}}, {"a:2", "a:3", "a:1", "a:4"}},
        {"user descending: null last", {{"User", false}}, {"a:1", "a:4", "a:3", "a:2"}},
        {"time numerically, then user", {{"Time", true}, {"User", true}}, {"a:2", "a:4", "a:3", "a:1"}},
        {"user and time descending", {{"User", false}, {"Time", false}}, {"a:1", "a:4", "a:3", "a:2"}},
    };
    for (const Case &c : cases) {
        // Sorting works in place, so each case starts from its own copy of the fetched rows.
        Rows rows = fetched;
        Entries pinned;
        // The return value is the number of pinned rows at the top, which is 0 with nothing
        // pinned.
        EXPECT_EQ(sortProcessList(rows, c.keys, pinned, kOracleIdentity), 0) << c.name;
        EXPECT_EQ(Ids(rows), c.order) << c.name;
    }
}

TEST(ProcessListOrdering, PinnedRowsLeadInPinOrderAndEndedOnesAreDropped)
{
    Rows rows{Process("x", 1, 5), Process("x", 2, 5), Process("x", 3, 5), Process("x", 4, 5)};
    Entries pinned;
    // A above B in the grid, pinned together; C later.
    storeHighlightedRows(pinned, {rows[1], rows[2]}, kOracleIdentity);
    // A later pin goes in front of the earlier ones, while rows pinned in one call keep their grid
    // order: 2 and 3 first, then 4, gives 4, 2, 3. Pinning 2 again neither adds an entry nor moves
    // it.
    storeHighlightedRows(pinned, {rows[3]}, kOracleIdentity);
    storeHighlightedRows(pinned, {rows[1]}, kOracleIdentity); // pinned already
    ASSERT_EQ(pinned.size(), 3);
    // The sort key orders just the rows below the pinned ones; ascending by Id would otherwise put
    // 1 first.
    EXPECT_EQ(sortProcessList(rows, {{"Id", true}}, pinned, kOracleIdentity), 3);
    EXPECT_EQ(Ids(rows), (QStringList{"x:4", "x:2", "x:3", "x:1"}));

    // A's session ended (a new serial under its id is another process).
    Rows refreshed{Process("x", 1, 5), Process("x", 2, 6), Process("x", 3, 5), Process("x", 4, 5)};
    // Session 2 now has serial 6, which no longer matches the stored 5, so it is treated as an
    // ordinary row. Without sort keys, 1 and 2 follow the pinned rows in the order they were
    // fetched.
    EXPECT_EQ(sortProcessList(refreshed, {}, pinned, kOracleIdentity), 2);
    EXPECT_EQ(Ids(refreshed), (QStringList{"x:4", "x:3", "x:1", "x:2"}));
    // Sorting also changes the pinned list: the entry without a matching row is removed, so the
    // next refresh does not look for it again.
    EXPECT_EQ(pinned.size(), 2);

    // The sort above reordered the rows, so index 0 is now x:4. Unpinning it leaves 3 as the one
    // pinned row.
    removeRowInStoredRows(pinned, {refreshed[0]}, kOracleIdentity);
    EXPECT_EQ(sortProcessList(refreshed, {{"Id", true}}, pinned, kOracleIdentity), 1);
    EXPECT_EQ(Ids(refreshed).first(), "x:3");
}

TEST(ProcessListOrdering, SameIdOnTwoConnectionsAreTwoProcesses)
{
    Rows rows{Process("one", 17, 1), Process("two", 17, 1)};
    Entries pinned;
    // Id and serial are the same in both rows, so the connection name alone decides which one is
    // pinned.
    storeHighlightedRows(pinned, {rows[1]}, kOracleIdentity);
    EXPECT_EQ(sortProcessList(rows, {}, pinned, kOracleIdentity), 1);
    EXPECT_EQ(Ids(rows), (QStringList{"two:17", "one:17"}));
}

TEST(ProcessListOrdering, FocusFollowsTheProcessThroughAResort)
{
    const Rows before{Process("x", 1, 1), Process("x", 2, 1), Process("x", 3, 1)};
    Entries focus;
    storeHighlightedRows(focus, {before[0], before[2]}, kOracleIdentity);
    // The refresh sorts descending and session 1 has ended.
    const Rows after{Process("x", 4, 1), Process("x", 3, 1), Process("x", 2, 1)};
    // The result holds row positions in the new order, not session ids: session 3 now sits at
    // index 1. Session 1 has no row any more and is skipped, and the new session 4 does not take
    // over its focus.
    EXPECT_EQ(retrieveFocusRows(after, focus, kOracleIdentity), (QList<int>{1}));
    EXPECT_TRUE(retrieveFocusRows(after, {}, kOracleIdentity).isEmpty());
}

TEST(ProcessListOrdering, GridSearchWrapsBothWays)
{
    const QList<QStringList> cells{{"alpha", "beta"}, {"gamma", "ab ab"}, {"delta", "eps"}};
    // The lambda reads cells by reference, so cells must outlive the grid.
    const GridText grid{3, 2, [&](int row, int column) { return cells[row][column]; }};
    struct Case
    {
        const char *name;
        // A CellMatch is row, column, offset in the text and length. In "ab ab" the matches are
        // {1, 1, 0, 2} and {1, 1, 3, 2}.
        CellMatch start;
        QString text;
        int mode;
        bool matchCase;
        std::optional<CellMatch> match;
    } cases[] = {
        {"first match from the start", {0, 0}, "ga", kFindAgain, false, CellMatch{1, 0, 0, 2}},
        {"ignoring case", {0, 0}, "GAM", kFindNext, false, CellMatch{1, 0, 0, 3}},
        {"matching case misses", {0, 0}, "GAM", kFindNext, true, std::nullopt},
        {"next within the same cell", {1, 1, 0, 2}, "ab", kFindNext, false, CellMatch{1, 1, 3, 2}},
        {"again keeps the current match", {1, 1, 0, 2}, "ab", kFindAgain, false, CellMatch{1, 1, 0, 2}},
        {"previous within the same cell", {1, 1, 3, 2}, "ab", kFindPrevious, false, CellMatch{1, 1, 0, 2}},
        {"single match found again", {2, 1, 0, 3}, "eps", kFindNext, false, CellMatch{2, 1, 0, 3}},
        {"next wraps to the first row", {2, 0, 0, 5}, "alp", kFindNext, false, CellMatch{0, 0, 0, 3}},
        {"previous from the first cell wraps to the last row",
         {0, 0},
         "del",
         kFindPrevious,
         false,
         CellMatch{2, 0, 0, 3}},
        {"previous takes the last match of a cell",
         {2, 0},
         "ab",
         kFindPrevious,
         false,
         CellMatch{1, 1, 3, 2}},
        {"no match anywhere", {0, 0}, "zzz", kFindNext, false, std::nullopt},
    };
    // The search runs cell by cell along each row and continues from the other end when it runs
    // out. kFindNext starts behind the current match, kFindAgain may return that match itself, and
    // kFindPrevious walks back and takes a cell's last match first. After a full round the start
    // is tried too, so the single "eps" is found again from its own position.
    for (const Case &c : cases)
        EXPECT_EQ(FindInGrid(grid, c.start, c.text, c.mode, c.matchCase), c.match) << c.name;
    // A grid without rows must give no match, and its cell function has no valid index to be
    // called with.
    EXPECT_FALSE(FindInGrid(GridText{0, 2, grid.cell}, {}, "a", kFindNext, false));

    const QStringList titles{"Connection", "Id", "User", "Host"};
    // The title search follows the same modes, with a plain column index. From "Connection", next
    // skips the column itself and finds the "o" in "Host", again stays at 0, and previous wraps
    // round to 3. No match gives -1.
    EXPECT_EQ(FindColumnTitle(titles, 0, "o", kFindNext, false), 3);
    EXPECT_EQ(FindColumnTitle(titles, 0, "o", kFindAgain, false), 0);
    EXPECT_EQ(FindColumnTitle(titles, 0, "o", kFindPrevious, false), 3);
    EXPECT_EQ(FindColumnTitle(titles, 3, "U", kFindNext, true), 2);
    EXPECT_EQ(FindColumnTitle(titles, 1, "x", kFindNext, false), -1);
    // Lists matching cells in row order, here "beta" and "delta". The -1 and 0 stand where a
    // search result has its offset and length, so such an entry tells the cell but not the place
    // in its text.
    EXPECT_EQ(MatchedCells(grid, "TA", false), (QList<CellMatch>{{0, 1, -1, 0}, {2, 0, -1, 0}}));
    EXPECT_TRUE(MatchedCells(grid, "TA", true).isEmpty());
}

// A stored rate that is absent, unreadable, zero or negative is read as 1, so the refresh interval
// never becomes 0. Digits stored as text still count: "7" gives 7.
TEST(ServerMonitorSettings, StoredValuesAndTheirBounds)
{
    using namespace ServerMonitorSettings;
    struct Case
    {
        const char *name;
        QVariant rate;
        int read;
    } rates[] = {
        {"absent", QVariant(), 1}, {"zero", 0, 1},
        {"negative", -4, 1},       {"letters", QStringLiteral("soon"), 1},
        {"fifteen", 15, 15},       {"digits as text", QStringLiteral("7"), 7},
    };
    for (const Case &c : rates) {
        QVariantMap stored;
        if (c.rate.isValid())
            stored.insert("autorefreshrate", c.rate);
        EXPECT_EQ(Read(stored).autoRefreshRate, c.read) << c.name;
    }
    const Settings settings = Read({{"fieldwidth", QVariantMap{{"Id", 60}, {"User", QStringLiteral("wide")}}},
                                    {"isautorefresh", false}});
    // An entry whose width is not a number is dropped by itself, and the valid width beside it is
    // kept.
    EXPECT_EQ(settings.fieldwidth, (QVariantMap{{"Id", 60}}));
    EXPECT_FALSE(settings.isAutoRefresh);
    // Auto refresh is on unless the stored settings turn it off.
    EXPECT_TRUE(Read({}).isAutoRefresh);

    // Unlike Read, the parser reports unusable input as 0 and leaves the fallback to its caller.
    // It skips leading blanks and stops at the first character that is not a digit, so " 15s"
    // gives 15.
    for (const auto &[text, rate] : std::initializer_list<std::pair<const char *, int>>{
             {"0", 0}, {"abc", 0}, {"-3", 0}, {"15", 15}, {" 15s", 15}, {"", 0}})
        EXPECT_EQ(ParseRefreshRate(text), rate) << text;
}

TEST(ServerMonitorSettings, CheckBoxesSavedApartAndOtherKeysSurvive)
{
    using namespace ServerMonitorSettings;
    Settings settings;
    // An entry of another account is put in first to show that saving replaces the whole cloud map
    // instead of adding to it.
    settings.selectedcloudconnection = {{"old-account", QVariantMap{{"p", QVariantMap{{"x", "x"}}}}}};
    // A checked connection is its name, the cloud flag and the project id. "prod" appears both as
    // a local and as a cloud connection, and the two must not be mixed up.
    const QList<CheckedConnection> checked{{"prod", false, ""}, {"prod", true, "p1"}, {"stage", true, "p1"}};
    SaveCheckBoxes(settings, checked, "me", "me@korvane");
    EXPECT_EQ(settings.selectedconnection, (QVariantMap{{"prod", "prod"}}));
    const QVariantMap account = settings.selectedcloudconnection.value("me").toMap();
    // The one remaining entry is "me"; "old-account" is gone.
    EXPECT_EQ(settings.selectedcloudconnection.size(), 1);
    EXPECT_EQ(account.value("korvaneid"), "me@korvane");
    // Cloud names are grouped by project under the account, beside its korvaneid, and each name is
    // stored as both key and value.
    EXPECT_EQ(account.value("p1").toMap(), (QVariantMap{{"prod", "prod"}, {"stage", "stage"}}));
    EXPECT_TRUE(WasChecked(settings, {"prod", false, ""}, "me"));
    EXPECT_TRUE(WasChecked(settings, {"stage", true, "p1"}, "me"));
    // A lookup must match account, project and name together. The local "stage" below is not
    // checked either, although the cloud one is.
    EXPECT_FALSE(WasChecked(settings, {"stage", true, "p1"}, "someone else"));
    EXPECT_FALSE(WasChecked(settings, {"stage", false, ""}, "me"));

    // Closing with no cloud connection checked removes the key; other keys survive.
    SaveCheckBoxes(settings, {{"prod", false, ""}}, "me", "me@korvane");
    const QVariantMap written =
        Write({{"selectedcloudconnection", QVariantMap{{"a", 1}}}, {"kept", 7}}, settings);
    // The map passed to Write still held this key, so leaving it out of the result takes an
    // explicit removal. Keys that the settings do not know, such as "kept", pass through
    // unchanged.
    EXPECT_FALSE(written.contains("selectedcloudconnection"));
    EXPECT_EQ(written.value("kept"), 7);
    EXPECT_EQ(written.value("autorefreshrate"), 1);
    EXPECT_EQ(written.value("isautorefresh"), true);
    // Signed out: cloud check boxes are not saved.
    SaveCheckBoxes(settings, checked, "", "");
    // The checked list still contains two cloud connections, so the empty map shows they were left
    // out.
    EXPECT_TRUE(settings.selectedcloudconnection.isEmpty());
}

// The first number is the page and the second the server type. Type 5 loses the Variables and
// Status buttons on whichever page is shown. EndProcess, AutoRefresh and the custom sort belong to
// page 0, the process list.
TEST(ServerMonitorToolbar, EachPageOffersItsItemsAndTypeFiveHasNoOtherPages)
{
    const struct
    {
        int listtype, serverType;
        QString allowed;
    } cases[] = {
        {0, 3, "ProcessList Variables Status separator EndProcess AutoRefresh Refresh separator sort-custom"},
        {0, 5, "ProcessList separator EndProcess AutoRefresh Refresh separator sort-custom"},
        {1, 3, "ProcessList Variables Status separator Refresh"},
        {2, 3, "ProcessList Variables Status separator Refresh"},
        {1, 5, "ProcessList separator Refresh"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.listtype << "/" << c.serverType);
        const QStringList allowed = ServerMonitorToolbar::AllowedItems(c.listtype, c.serverType);
        EXPECT_EQ(allowed.join(' '), c.allowed);
        // The default bar pushes the custom sort to the far end; otherwise the same items.
        QString defaults = c.allowed;
        // The replaced text includes "sort-custom", so the separator before EndProcess stays as it
        // is.
        if (c.listtype == 0)
            defaults.replace("separator sort-custom", "flexible-space sort-custom");
        EXPECT_EQ(ServerMonitorToolbar::DefaultItems(c.listtype, c.serverType).join(' '), defaults);
        // Each name except the plain separator must have an item behind it, or the toolbar would
        // offer a button that cannot be looked up.
        for (const QString &item : allowed)
            EXPECT_TRUE(item == "separator" || ServerMonitorToolbar::FindItem(item)) << item.toStdString();
    }
    EXPECT_EQ(ServerMonitorToolbar::FindItem("Kill"), nullptr);
    const ServerMonitorToolbar::Item *autoRefresh = ServerMonitorToolbar::FindItem("AutoRefresh");
    // The pointer is dereferenced below, so a failed lookup has to end the test here.
    ASSERT_TRUE(autoRefresh);
    EXPECT_EQ(ServerMonitorToolbar::LabelKey(*autoRefresh, true), "stopautorefresh");
    EXPECT_EQ(ServerMonitorToolbar::LabelKey(*autoRefresh, false), "autorefresh");
    // The flag picks the label for AutoRefresh alone; Refresh keeps its label even when it is
    // true.
    EXPECT_EQ(ServerMonitorToolbar::LabelKey(*ServerMonitorToolbar::FindItem("Refresh"), true), "refresh");
}

// Widths are the outline and then the grid, and the divider takes 3 of the total. From {200, 697},
// a total of 1200 leaves 1197 for both panes: the outline keeps 200 and the grid gets 997. A pane
// at width 0 is collapsed and stays so, and the other takes the full 1197.
TEST(ServerMonitorSplitView, ResizesKeepTheOutlineAndCollapsedPanes)
{
    struct Case
    {
        const char *what;
        MonitorPaneWidths before;
        int newTotal;
        MonitorPaneWidths after;
    };
    // At a total of 300 there is room for 297. An outline of 400 is cut to that and leaves the
    // grid 0, and one of exactly 297 gives the same result. A total of 2 is less than the divider,
    // and the widths must stop at 0 instead of going negative.
    const Case cases[] = {
        {"wider: the grid takes the room", {200, 697}, 1200, {200, 997}},
        {"narrower: the grid gives the room back", {200, 697}, 500, {200, 297}},
        {"collapsed grid stays collapsed", {897, 0}, 1200, {1197, 0}},
        {"collapsed outline stays collapsed", {0, 897}, 500, {0, 497}},
        {"outline wider than the room: narrowed, grid collapses", {400, 497}, 300, {297, 0}},
        {"outline exactly the room", {297, 600}, 300, {297, 0}},
        {"nothing left", {200, 697}, 2, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResizedMonitorPanes(c.before, c.newTotal, 3), c.after) << c.what;
}
