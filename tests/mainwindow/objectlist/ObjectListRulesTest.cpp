// The object list's rules without a window: cell texts per kind, icons, selection families, the
// search filter, the header-click cycle, comparators, the detail-column settings, the item model
// and the colour picker.

#include "mainwindow/objectlist/ObjectListRules.h"
#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "mainwindow/CustomizeColumns.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "mainwindow/objectlist/ObjectListingState.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "ui/controls/MyColorPickerView.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

// The null context leaves the table without a server connection, so cells and comparisons have to
// work from the fields set on the object alone. A field a test does not set keeps the model's
// initial value, and several expectations rest on that.
std::shared_ptr<TAdmTable> Table(const QString &name)
{
    auto table = TAdmTable::GetInstanceByContext(nullptr);
    table->setName(name);
    return table;
}

} // namespace

TEST(ObjectListCells, MarksAndServerVersions)
{
    auto table = Table("EMP");
    // A degree of -1 reads DEFAULT instead of a number, and the log further down uses the same
    // value. The 4 instances are printed as they are.
    table->setDegree(-1);
    table->setInstances(4);
    table->setCache(true);
    table->setTableLock(false);
    table->setDependencies(true);
    table->setOwner("SCOTT");
    // Asked for under type id 1, this view checks that an object of another class gives an empty
    // cell, even for a column as common as "name".
    auto view = TAdmView::GetInstanceByContext(nullptr);
    view->setName("V");
    auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(nullptr));
    // The factory hands out the base type, and setValid and setEnabled are called through the
    // Oracle pointer right after. A failed cast has to end the test here, or the next statement
    // would go through a null pointer.
    ASSERT_TRUE(trigger);
    trigger->setName("TRG");
    trigger->setValid(false);
    trigger->setEnabled(true);
    auto mview = NewModelObject<TAdmMaterializedView_oracle>(nullptr);
    mview->setName("MV");
    auto profile = NewModelObject<TAdmProfile>(nullptr);
    profile->setName("saved");
    auto index = NewModelObject<TAdmIndex_oracle>(nullptr);
    index->setName("IX");
    // One value feeds two cells: the prefix length reads "2" and the compression column turns it
    // into ENABLED.
    index->setCompress(2);
    index->setValid(false);
    // Neither the row count nor the prefix length is set here, and both cells are expected to be
    // empty rather than show 0 or -1.
    auto unanalysed = NewModelObject<TAdmIndex_oracle>(nullptr);
    unanalysed->setName("IX2");
    auto tablespace = NewModelObject<TAdmTablespace_oracle>(nullptr);
    tablespace->setName("USERS");
    // Percentages carry two decimals, so 45.5 is expected as "45.50". The -1 for the maximum size
    // gives an empty cell, unlike the -1 of a degree, which has a word of its own.
    tablespace->setUsedPercent(45.5);
    tablespace->setMaxSize(-1);
    tablespace->setEncrypted(true);
    tablespace->setPluggedIn("NO");
    // The DBA flag sits on the server, so a tablespace without one cannot show the DBA columns.
    // USERS and SYSTEM both hold "NO" for pluggedin, but the cell is filled just for SYSTEM, which
    // is linked to this server.
    auto dbaServer = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    ASSERT_TRUE(dbaServer);
    dbaServer->setDBAUser(true);
    auto dbaTablespace = NewModelObject<TAdmTablespace_oracle>(nullptr);
    dbaTablespace->setName("SYSTEM");
    dbaTablespace->setServer(dbaServer);
    dbaTablespace->setPluggedIn("NO");
    dbaTablespace->setFlashback("YES");
    // PKG has no body and reads N/A in the body status column. PKG2 shows the status of the body
    // object attached to it, so both the flag and the body are set.
    auto package = NewModelObject<TAdmPackage>(nullptr);
    package->setName("PKG");
    auto withBody = NewModelObject<TAdmPackage>(nullptr);
    withBody->setName("PKG2");
    withBody->setHasBody(true);
    auto body = NewModelObject<TAdmPackageBody>(nullptr);
    body->setStatus("INVALID");
    withBody->setBody(body);
    auto schema = NewModelObject<TAdmXMLSchema>(nullptr);
    schema->setName("http://example.org/po.xsd");
    schema->setSchemaID("0A1B");
    // No status is set, and the status cell still expects INVALID: an object not marked valid
    // counts as invalid.
    auto java = NewModelObject<TAdmJava>(nullptr);
    java->setName("Hello");
    auto role = NewModelObject<TAdmRole_oracle>(nullptr);
    role->setName("APP");
    role->setAuthentication("PASSWORD");
    auto binned = NewModelObject<TAdmRecycleBinObject>(nullptr);
    binned->setName("EMP");
    binned->setDropScn("1000010");
    auto log = NewModelObject<TAdmMaterializedViewLog>(nullptr);
    log->setName("EMP");
    log->setDegree(-1);

    // One cell to look up. The object is a raw pointer, kept alive by the shared pointers above
    // for the whole test, and an expected "" means the cell stays empty. The version is the number
    // that version-dependent columns are checked against; rows that pass 0 expect the same kind of
    // text a connection without a known version would give.
    struct Row
    {
        const TAdmObject *object;
        int typeId;
        const char *identifier;
        int version;
        const char *expected;
    };
    // Columns that depend on the server version come in pairs around their threshold: dependencies
    // is empty at 90000 and filled at 100000, encrypted is empty at 100000 and filled at 110000,
    // and schemaid is empty at 102000 and filled at 110000. Unknown columns differ by kind: type 1
    // gives an empty cell, while types 53 and 114 fall back to the object's name.
    const Row rows[] = {
        {table.get(), 1, "name", 0, "EMP"},
        {table.get(), 96, "owner", 0, "SCOTT"},
        {table.get(), 1, "degree", 0, "DEFAULT"},
        {table.get(), 1, "instances", 0, "4"},
        {table.get(), 1, "cache", 0, "YES"},
        {table.get(), 1, "temporary", 0, "NO"},
        {table.get(), 1, "tablelock", 0, "DISABLED"},
        {table.get(), 1, "dependencies", 90000, ""},
        {table.get(), 1, "dependencies", 100000, "ENABLED"},
        {table.get(), 1, "nosuchcolumn", 0, ""},
        {view.get(), 1, "name", 0, ""}, // not of the kind's class
        {trigger.get(), 53, "valid", 0, "INVALID"},
        {trigger.get(), 53, "enable", 0, "ENABLED"},
        {trigger.get(), 53, "nosuchcolumn", 0, "TRG"}, // other kinds show the name
        {nullptr, 1, "name", 0, ""},
        {mview.get(), 56, "usenoindex", 0, "NO"},
        {mview.get(), 56, "updatable", 0, "NO"},
        {profile.get(), 56, "name", 0, "saved"},
        {profile.get(), 56, "refreshmode", 0, ""},
        {index.get(), 55, "prefixlength", 0, "2"},
        {index.get(), 55, "compression", 0, "ENABLED"},
        {index.get(), 55, "valid", 0, "UNUSABLE"},
        {index.get(), 55, "uniqueness", 0, "NONUNIQUE"},
        {unanalysed.get(), 55, "numrows", 0, ""},
        {unanalysed.get(), 55, "prefixlength", 0, ""},
        {tablespace.get(), 19, "usedpercent", 0, "45.50"},
        {tablespace.get(), 19, "maxsize", 0, ""},
        {tablespace.get(), 19, "encrypted", 100000, ""},
        {tablespace.get(), 19, "encrypted", 110000, "YES"},
        {tablespace.get(), 19, "pluggedin", 0, ""}, // no DBA rights without a connection
        {dbaTablespace.get(), 19, "pluggedin", 0, "NO"},
        {dbaTablespace.get(), 19, "flashback", 90000, ""},
        {dbaTablespace.get(), 19, "flashback", 100000, "YES"},
        {package.get(), 51, "bodystatus", 0, "N/A"},
        {withBody.get(), 51, "bodystatus", 0, "INVALID"},
        {schema.get(), 72, "schemaid", 102000, ""},
        {schema.get(), 72, "schemaid", 110000, "0A1B"},
        {schema.get(), 72, "local", 0, "NO"},
        {java.get(), 70, "status", 0, "INVALID"},
        {role.get(), 114, "authentication", 0, "PASSWORD"},
        {role.get(), 114, "profile", 0, "APP"}, // any other column shows the name
        {binned.get(), 73, "dropscn", 0, "1000010"},
        {log.get(), 57, "degree", 0, "DEFAULT"},
        {log.get(), 56, "name", 0, ""}, // not of the kind's class
    };
    for (const Row &row : rows)
        EXPECT_EQ(ObjectListCellText(row.object, row.typeId, row.identifier, row.version), row.expected)
            << row.typeId << " " << row.identifier << " " << row.version;

    // Number cells of the recycle bin, tablespaces, sequences and indexes stand right-aligned.
    for (const auto &[kind, identifier] : {std::pair{73, "space"}, std::pair{19, "maxsize"},
                                           std::pair{22, "last_number"}, std::pair{55, "numrows"}}) {
        // Starts at false for each pair, so a column missing from its kind's list fails just like
        // one that is present but not right-aligned.
        bool right = false;
        for (const ObjectListColumn &column : ObjectListColumnsOfKind(kind))
            right = right || (column.identifier == QLatin1String(identifier) && column.rightAligned);
        EXPECT_TRUE(right) << kind << " " << identifier;
    }
}

// The icon id is the type id unless the object's state replaces it: an invalid table goes from 1
// to 65, an invalid trigger from 53 to 54. The second argument says whether the server is Oracle.
TEST(ObjectListCells, IconsOfInvalidAndDisabledObjects)
{
    auto table = Table("T");
    auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(nullptr));
    // No status has been set yet, and the table keeps its normal icon, so a missing status does
    // not count as invalid here.
    EXPECT_EQ(ObjectListIconTypeId(*table, true), 1);
    table->setStatus("INVALID");
    EXPECT_EQ(ObjectListIconTypeId(*table, true), 65);
    EXPECT_EQ(ObjectListIconTypeId(*table, false), 1) << "only Oracle marks invalid tables";
    trigger->setValid(true);
    EXPECT_EQ(ObjectListIconTypeId(*trigger, true), 53);
    trigger->setValid(false);
    EXPECT_EQ(ObjectListIconTypeId(*trigger, true), 54);
}

TEST(ObjectListSelection, FamiliesForExtendingAndSelectAll)
{
    // t, first, last, may extend
    const int extend[][4] = {{1, 1, 1, 1}, {4, 1, 1, 0}, {3, 2, 2, 1}, {2, 3, 3, 0},
                             {5, 6, 5, 1}, {6, 5, 6, 1}, {1, 1, 4, 0}};
    // Both ends of the existing selection have to accept the new type: {1, 1, 4} is refused
    // because of the last one alone. Types 5 and 6 mix in either order, whereas 3 may join a
    // selection of 2 but 2 may not join a selection of 3.
    for (const auto &row : extend)
        EXPECT_EQ(ObjectListMayExtendSelection(row[0], row[1], row[2]), bool(row[3]))
            << row[0] << " " << row[1] << " " << row[2];
    // a (selected), b (candidate), taken: profiles pair the other way round.
    const int all[][3] = {{1, 1, 1}, {1, 4, 0}, {3, 2, 1}, {2, 3, 0}, {6, 5, 1}, {5, 6, 1}, {-1, 1, 0}};
    // The first value is the type already selected, so 3 takes 2 along but 2 does not take 3. A
    // selected type of -1 takes nothing.
    for (const auto &row : all)
        EXPECT_EQ(ObjectListSelectAllTakes(row[0], row[1]), bool(row[2])) << row[0] << " " << row[1];
}

// The rows pin down the mode numbers: 0 keeps names containing the text, 1 those starting with it,
// 2 those equal to it and 3 those ending with it. An empty text wins over the mode, which is why
// mode 7 keeps the name there while mode 4 with a text drops it.
TEST(ObjectListFilter, ModesAndCase)
{
    struct Row
    {
        const char *name, *text;
        int mode;
        bool ignoreCase, kept;
    };
    const Row rows[] = {
        {"EMPLOYEES", "", 7, true, true}, // no text: everything
        {"EMPLOYEES", "ploy", 0, true, true},      {"EMPLOYEES", "ploy", 0, false, false},
        {"EMPLOYEES", "emp", 1, true, true},       {"EMPLOYEES", "emp", 1, false, false},
        {"EMPLOYEES", "EMP", 1, false, true},      {"EMPLOYEES", "LOYEES", 1, true, false},
        {"EMPLOYEES", "employees", 2, true, true}, {"EMPLOYEES", "EMPLOYEE", 2, true, false},
        {"EMPLOYEES", "yees", 3, true, true},      {"EMPLOYEES", "EMP", 3, true, false},
        {"EMPLOYEES", "EMP", 4, true, false}, // unknown mode keeps nothing
    };
    for (const Row &row : rows)
        EXPECT_EQ(ObjectListNameMatches(row.name, row.text, row.mode, row.ignoreCase), row.kept)
            << row.text << " mode " << row.mode;

    const QList<TAdmObjectPtr> list{Table("DEPT"), Table("EMP"), Table("EMP_HIST")};
    const auto names = [](const QList<TAdmObjectPtr> &l) {
        QStringList out;
        for (const TAdmObjectPtr &o : l)
            out << std::static_pointer_cast<TAdmNamedObject>(o)->name();
        return out;
    };
    // FilterArray gets the name through this callback and so needs no knowledge of the element
    // type. The static cast holds because the list contains nothing but tables made by Table().
    const auto nameOf = [](const TAdmObjectPtr &o) {
        return std::static_pointer_cast<TAdmNamedObject>(o)->name();
    };
    EXPECT_EQ(names(FilterArray<TAdmObjectPtr>(list, "emp", 1, true, nameOf)),
              QStringList({"EMP", "EMP_HIST"}));
    // The same text under mode 2 loses EMP_HIST, as the whole name has to match and not just its
    // start.
    EXPECT_EQ(names(FilterArray<TAdmObjectPtr>(list, "emp", 2, true, nameOf)), QStringList({"EMP"}));
}

TEST(ObjectListSorting, HeaderClicksCycleAscendingDescendingDefault)
{
    // The tag is read and written by each call and carries the column's position in the cycle from
    // one click to the next. The first argument is false for the opening click and true for those
    // that follow on the same column: tag 0 gives Descending and becomes -1, then -1 gives Default
    // and returns to 0.
    int tag = 0;
    EXPECT_EQ(HeaderClickDirection(false, &tag), SortDirection::Ascending);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(HeaderClickDirection(true, &tag), SortDirection::Descending);
    EXPECT_EQ(tag, -1);
    EXPECT_EQ(HeaderClickDirection(true, &tag), SortDirection::Default);
    EXPECT_EQ(tag, 0);
    // A tag of 1 leads to Descending just as 0 does, so a column put in ascending order by the
    // menu is reversed by the next click instead of being sorted ascending again.
    tag = 1; // set by the Sort By menu
    EXPECT_EQ(HeaderClickDirection(true, &tag), SortDirection::Descending);
}

TEST(ObjectListSorting, KindsStartInTheirDefaultOrderAndShareTheOtherState)
{
    ObjectListingState state;
    // Id 96 resolves to the table list, so the group and its tables show the same entities.
    EXPECT_EQ(state.listing(96).listName, "tableEntities");
    EXPECT_EQ(state.listing(1).comparator, "SortTableBy_default");
    EXPECT_EQ(state.listing(98).comparator, "SortObjectInsensitivelyBy_default") << "routines";
    EXPECT_EQ(state.listing(6).listName, "storedprocEntities");
    EXPECT_EQ(state.listing(100).defaultComparator, "SortQueryBackupBy_default");
    EXPECT_TRUE(state.listing(22).byNameComparators.contains("SortObjectInsensitivelyBy_name"));
    EXPECT_TRUE(state.listing(113).byNameComparators.isEmpty());
    // Comparing addresses proves that both ids reach one object: what is written through
    // listing(999) is seen through listing(7). Code that stores something for an id without a
    // state of its own changes it for the others as well.
    EXPECT_EQ(&state.listing(999), &state.listing(7)) << "kinds without a state share one";
    EXPECT_FALSE(state.listing(1).descending);

    // The names are chosen so that case matters. By character code "Beta" sorts before "alpha",
    // because B is 66 and a is 97, so the negative result below needs a comparison that ignores
    // case.
    auto a = Table("b"), b = Table("Beta"), c = Table("alpha");
    a->setOwner("Z");
    b->setOwner("A");
    EXPECT_LT(CompareListedObjects("SortTableBy_name", 1, *c, *b, false, 0), 0);
    // The fifth argument is the descending flag; it turns the sign of the result for the same pair
    // of objects.
    EXPECT_GT(CompareListedObjects("SortTableBy_name", 1, *c, *b, true, 0), 0);
    // By name this pair would come out the other way, "b" before "Beta". A negative result can
    // therefore come from the owners alone, A before Z.
    EXPECT_LT(CompareListedObjects("SortTableBy_owner", 1, *b, *a, false, 0), 0);
}

// A closed schema still passes as the holder, so what it listed while open must not stay on show.
TEST(ObjectListSorting, ClosedOrMissingHoldersListNothing)
{
    ObjectListSource closed;
    closed.schema = NewModelObject<TAdmSchema_oracle>(nullptr);
    // The case below rests on a freshly made schema being closed; an active one would test
    // something else.
    ASSERT_FALSE(closed.schema->Active());
    // Expected outcome per holder. A missing holder fails holderPasses, but the closed schema
    // passes it, so that check alone cannot keep old rows off the screen and rebuild has to empty
    // the list itself.
    const struct
    {
        const char *holder;
        int typeId;
        ObjectListSource source;
        bool passes;
    } cases[] = {{"no schema selected", 1, ObjectListSource(), false},
                 {"no schema selected, sequences", 22, ObjectListSource(), false},
                 {"a closed schema", 1, closed, true}};
    for (const auto &c : cases) {
        ObjectListingState state;
        // A leftover row is planted first, because a new state is empty anyway and the check would
        // pass even if rebuild did nothing.
        state.listing(c.typeId).entities = {Table("LISTED WHILE OPEN")};
        EXPECT_EQ(state.rebuild(c.typeId, c.source), 0) << c.holder;
        EXPECT_TRUE(state.listing(c.typeId).entities.isEmpty()) << c.holder;
        EXPECT_EQ(ObjectListingState::holderPasses(c.typeId, c.source), c.passes) << c.holder;
    }
}

// A cloud connection's saved queries: in the cloud part of the tree only those of its own project.
TEST(ObjectListSorting, ACloudConnectionsQueriesAreThoseOfItsProject)
{
    // Declared before the server, so the folder and its files are still there for as long as the
    // server may read them; the destructor removes them.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *name : {"mine.sql", "theirs.sql", "local.sql"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SELECT 1 FROM DUAL");
    }
    const TAdmServerPtr server = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    // The order counts: the save path has to be set before the queries are read from it. The
    // project id is first stored as a temporary value and takes effect with qcxCommitTmp.
    server->setSavepath(folder.path());
    server->setQcxProjectUUIDTmp("p1");
    server->qcxCommitTmp();
    server->setActive(true);
    server->GetQueriesLocalAndReloadCategories(false);
    // One query per file is a precondition for the assignment below, which goes by the query's
    // name: the file name without ".sql".
    ASSERT_EQ(server->queries().size(), 3);
    // One query belongs to the server's own project p1, one to the foreign p2, and "local" has no
    // project, so the cloud part has two different reasons to leave a query out.
    for (const auto &query : server->queries())
        query->setQcxProjectUUID(query->name() == "mine" ? "p1" : query->name() == "theirs" ? "p2" : "");

    // Each call builds its own state, so a list left by one combination cannot pass for the result
    // of the next.
    const auto listed = [&](bool cloud, bool flat) {
        ObjectListingState state;
        ObjectListSource source;
        source.server = server;
        source.cloudGroupSelected = cloud;
        source.flattenObjectList = flat;
        state.rebuild(8, source);
        QStringList names;
        for (const TAdmObjectPtr &object : state.listing(8).entities)
            names << std::dynamic_pointer_cast<TAdmQuery>(object)->name();
        return names;
    };
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flattened" : "grouped");
        EXPECT_EQ(listed(true, flat), QStringList{"mine"});
        // The files were created as mine, theirs, local; the list is expected in name order
        // whether it is flattened or not.
        EXPECT_EQ(listed(false, flat), (QStringList{"local", "mine", "theirs"})) << "the local part";
    }
}

TEST(ObjectListDetailColumns, LoadPutsNameFirstAndFallsBackToTheKindsDefaults)
{
    // The callback supplies every column a kind can show, each with width 100, so that a width
    // read from the settings can be told from the initial one.
    ObjectListDetailColumns columns;
    columns.initialDetailColumns([](int typeId) {
        DetailColumnSet set;
        for (const ObjectListColumn &column : ObjectListColumnsOfKind(typeId))
            set << QVariantMap{{identifierKey, column.identifier}, {preferredWidthKey, 100}};
        return set;
    });
    QVariantMap detailViews{
        {"korvanemain viewdetailview", QVariantMap{{"selectedfield", QStringList{"status", "comment"}}}},
        {"korvanemain tabledetailview",
         QVariantMap{{"fieldwidth", QVariantMap{{"owner", 321}, {"gone", 5}}}, {"visibleatlaunch", 1}}},
    };
    // The settings have to be in place before loading. They mix the interesting cases: a view
    // selection without "name", a table entry with no selection at all, and widths for a known and
    // an unknown column.
    SetDetailViewsSettingsByServerType(kServerTypeOracle, detailViews);
    bool detail = false, diagram = false;
    columns.LoadTableDetailViewSettings(true, &detail, &diagram);
    EXPECT_TRUE(detail);
    EXPECT_FALSE(diagram);
    // The stored selection was status and comment; loading adds "name" in front, so the name
    // column is there even if the settings lost it.
    EXPECT_EQ(*columns.getSelectedFieldArray(4), QStringList({"name", "status", "comment"}));
    EXPECT_EQ(columns.getSelectedFieldArray(1)->size(), 8) << "tables show 8 until chosen";
    EXPECT_EQ(columns.getSelectedFieldArray(5)->size(), 9) << "routines show 9";
    EXPECT_EQ(columns.getSelectedFieldArray(8)->size(), ObjectListColumnsOfKind(8).size()) << "queries: all";
    // Widths are stored under the table key but fetched here through id 96, which shares the
    // columns of type 1. The stored 321 has replaced the initial 100.
    const DetailColumnSet &tables = *columns.getSelectedDetailColumn(96);
    EXPECT_EQ(tables.at(ObjectListDetailColumns::indexOfColumn(tables, "owner")).value(preferredWidthKey),
              321);
    // A missing column is reported as the largest qsizetype, not as -1. Callers have to compare
    // with that value before using the result as an index; a test for a negative number would let
    // it through.
    EXPECT_EQ(ObjectListDetailColumns::indexOfColumn(tables, "gone"), std::numeric_limits<qsizetype>::max());
    // The two fallbacks differ: id 7 gives a null pointer, which the caller has to check, while
    // the unknown id 999 gives a usable set with just the name column.
    EXPECT_EQ(columns.getSelectedDetailColumn(7), nullptr) << "other server types' kinds";
    EXPECT_EQ(ObjectListDetailColumns::getIdentifierArray(*columns.getSelectedDetailColumn(999)),
              QStringList({"name"}));

    // Saving writes widths of every key, the launch state, and drops keys it does not know.
    columns.SaveTableDetailView(false, true);
    const QVariantMap saved = GetDetailViewsSettingsByServerType(kServerTypeOracle).toMap();
    const QVariantMap table = saved.value("korvanemain tabledetailview").toMap();
    // The state was 1 before saving and is now off. Off is written by leaving the key out, not by
    // storing 0, whereas the diagram state that is on appears as 1.
    EXPECT_FALSE(table.contains("visibleatlaunch"));
    EXPECT_EQ(table.value("diagramatlaunch"), 1);
    EXPECT_FALSE(table.value("fieldwidth").toMap().contains("gone"));
    EXPECT_EQ(table.value("fieldwidth").toMap().value("owner"), 321);
    EXPECT_FALSE(saved.contains("korvanemain querydetailview")) << "saved queries live in commondetailviews";
    EXPECT_TRUE(GetCommonDetailViewsSettings().toMap().contains("korvanemain querydetailview"));
    EXPECT_EQ(ObjectListDetailColumns::preferenceKeys().size(), 22);
}

TEST(ObjectListModelTest, RowsColumnsAndIconsPassTheModelTester)
{
    ObjectListModel model;
    // Attached before the first reload, so it follows each row and column change made below. In
    // Fatal mode an inconsistent signal or index aborts the program instead of failing one
    // expectation. It is declared after the model and so is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto emp = Table("EMP");
    emp->setRows(14);
    model.setIconProvider([](const TAdmObject &) { return QIcon(); });
    model.reload({Table("DEPT"), emp}, 1, 0);
    EXPECT_EQ(model.rowCount(), 2);
    // Even before setColumns the model offers one column, so rows can be shown without any detail
    // columns.
    EXPECT_EQ(model.columnCount(), 1);
    model.setColumns({{"name", "Name", false}, {"rows", "Rows", true}});
    EXPECT_EQ(model.index(1, 1).data().toString(), "14");
    EXPECT_EQ(model.index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Rows");
    EXPECT_EQ(model.rowOf(emp.get()), 1);
    EXPECT_EQ(model.columnOf("rows"), 1);
    // Passing a valid index as parent has to give an invalid one, because rows of a flat list have
    // no children.
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid()) << "flat";
    // Going back to no rows is the other half of a reload: the tester watches the removal too.
    model.reload({}, 1, 0);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ColorPicker, CellsLayoutAndExactColourMatch)
{
    MyColorPickerView picker;
    // Clear and seven colours make eight; the Other cell is counted just when hasOther is set.
    EXPECT_EQ(picker.numberOfColorCells(), 8);
    picker.selectedColor = {1.0, 0.4, 0.4, 1};
    EXPECT_EQ(picker.selectedColorCellID(), 3) << "red";
    // The green part differs from the palette value by 0.00000001, and that already means no
    // match.
    picker.selectedColor = {1.0, 0.40000001, 0.4, 1};
    EXPECT_EQ(picker.selectedColorCellID(), MyColorPickerView::NoCell) << "no tolerance";
    picker.hasOther = true;
    // The colour has not changed since the last check. With the Other cell present, a colour
    // outside the palette belongs to it instead of to no cell.
    EXPECT_EQ(picker.selectedColorCellID(), 10);
    picker.selectedColor = PickerColor::clear();
    EXPECT_EQ(picker.selectedColorCellID(), 1);

    // Ids and positions are different things: id 2 is left out, so index 1 is id 3. Clear starts
    // at x 20, the seven colours run from 44 to 146 in steps of 17, and Other stands apart at 170,
    // a gap of 24 like the one after Clear.
    const qint64 ids[] = {1, 3, 4, 5, 6, 7, 8, 9, 10};
    const double xs[] = {20, 44, 61, 78, 95, 112, 129, 146, 170};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(picker.colorCellIDAtIndex(i), ids[i]);
        EXPECT_EQ(picker.rectForColorCellID(ids[i]).x(), xs[i]) << ids[i];
    }
    // An index past the last cell gives id 0, which is not NoCell.
    EXPECT_EQ(picker.colorCellIDAtIndex(9), 0);
    EXPECT_EQ(picker.indexOfColorCellID(2), MyColorPickerView::NoCell) << "no Default cell";

    // A stored 8-bit colour reads back as the palette colour it was chosen from.
    const QColor stored(
        QString::fromUtf8(picker.colorForColorCellID(3).toQColor().name(QColor::HexArgb).toUtf8()));
    // This works because 0.4 is exactly 102 of 255, so eight bits hold it without loss. A palette
    // value between two such steps would come back slightly changed and, as there is no tolerance,
    // find no cell.
    EXPECT_TRUE(NSEqualColors(PickerColor::fromQColor(stored), picker.colorForColorCellID(3)));

    // Records which callback ran and in what order. The numbers are fixed per callback, 3 for a
    // colour and 1 for Clear, so three clicks with two entries mean that the one in the gap
    // reported nothing.
    QList<qint64> reported;
    picker.didSelectColor = [&](MyColorPickerView *, const PickerColor &) { reported << 3; };
    picker.didSelectClearColor = [&](MyColorPickerView *) { reported << 1; };
    picker.clickAt(picker.rectForColorCellID(3).center());
    picker.clickAt(picker.rectForColorCellID(1).center());
    picker.clickAt(QPointF(38, 30)); // between Clear and the colours
    EXPECT_EQ(reported, QList<qint64>({3, 1}));
}

TEST(ColorPicker, TheFooterNamesTheCellUnderThePointerAndAnyClickClosesTheMenu)
{
    QMenu menu;
    // Not a leak: setDefaultWidget hands the picker to the action, and the action is a child of
    // the menu, which deletes both. A picker on the stack would be deleted twice.
    auto *picker = new MyColorPickerView;
    picker->hasOther = true;
    auto *item = new QWidgetAction(&menu);
    item->setDefaultWidget(picker);
    menu.addAction(item);
    // popup returns at once, unlike exec, which would block until the menu closes and leave no
    // chance to send events.
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The event goes straight to the picker and is handled before sendEvent returns, so the footer
    // can be checked on the next statement, wherever the real pointer is. No button is pressed, as
    // in plain hovering.
    const auto moveTo = [&](const QPointF &at) {
        QMouseEvent move(QEvent::MouseMove, at, picker->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(picker, &move);
    };
    moveTo(picker->rectForColorCellID(3).center());
    EXPECT_EQ(picker->footerText(), QString("\u201c%1\u201d").arg(MyColorPickerView::nameForColorCellID(3)));
    moveTo(picker->rectForColorCellID(10).center());
    EXPECT_EQ(picker->trackedColorCellID(), 10) << "the Other cell";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(picker, &leave);
    EXPECT_EQ(picker->footerText(), QString()) << "leaving empties the footer";

    int reported = 0;
    picker->didSelectColor = [&](MyColorPickerView *, const PickerColor &) { ++reported; };
    picker->clickAt(QPointF(38, 30)); // between Clear and the colours
    EXPECT_EQ(reported, 0);
    // Closing does not depend on a colour being reported: this click hit no cell, the counter
    // stayed at 0, and the menu is still gone.
    EXPECT_FALSE(menu.isVisible()) << "a click between the cells closes the menu too";
}

TEST(MainWindowCommands, DeleteActionsByTypeIdAndWebAddresses)
{
    // Several ids share one action, such as 1 and 3 or 48 and 50. Ids without an action, 0
    // included, give an empty string, which callers can test for.
    const std::pair<int, const char *> rows[] = {
        {1, "DeleteTable:"},
        {3, "DeleteTable:"},
        {96, "DeleteVirtualGroup:"},
        {38, "RemoveConnection:"},
        {80, "DeleteProject:"},
        {48, "DropDatabaseLink"},
        {50, "DropDatabaseLink"},
        {73, "PurgeRecycleBinObject:"},
        {32, "DeleteAbstractFunction:isTrigger:"},
        {999, ""},
        {0, ""},
    };
    for (const auto &[typeId, action] : rows)
        EXPECT_EQ(DeleteActionForTypeId(typeId), action) << typeId;
    // The scheme decides and its case does not matter: http and https pass, while file, javascript
    // and a plain word without a scheme are refused.
    EXPECT_TRUE(IsWebAddress("https://example.org/feedback"));
    EXPECT_TRUE(IsWebAddress("HTTP://example.org"));
    EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(IsWebAddress("javascript:alert(1)"));
    EXPECT_FALSE(IsWebAddress("feedbacklink")) << "a missing key answers itself";
}

TEST(CustomizeColumns, PagesStoreDefaultsOnOpeningAndOKStoresTheVisibleColumns)
{
    // Settings live outside the objects of a test, so whatever another test stored would still be
    // read here. Both stores are emptied to start from the defaults.
    SetDetailViewsSettingsByServerType(kServerTypeOracle, QVariantMap());
    SetCommonDetailViewsSettings(QVariantMap());
    ObjectListDetailColumns columns;
    columns.initialDetailColumns([](int typeId) {
        DetailColumnSet set;
        for (const ObjectListColumn &column : ObjectListColumnsOfKind(typeId))
            set << QVariantMap{{identifierKey, column.identifier}, {headerKey, column.identifier}};
        return set;
    });
    // With false and null pointers the launch states are not asked for; just the columns are
    // loaded.
    columns.LoadTableDetailViewSettings(false, nullptr, nullptr);
    EXPECT_EQ(columns.getSelectedFieldArray(5)->size(), 9) << "routines before the dialog opened";
    // Constructing the dialog already writes settings, before OK is pressed. The columns object
    // takes notice only when it loads again, hence the reload before the count drops from 9 to 8.
    CustomizeColumns dialog(columns);
    columns.LoadTableDetailViewSettings(false, nullptr, nullptr);
    EXPECT_EQ(columns.getSelectedFieldArray(5)->size(), 8)
        << "the dialog stored its default for routines, eight, even unconfirmed";

    // Functions share the routines' page; a type without a page leaves the pop-up where it was.
    const std::pair<int, const char *> pages[] = {
        {5, "korvanemain proceduredetailview"},    {38, "korvanemain proceduredetailview"},
        {19, "korvanemain tablespacedetailview"},  {6, "korvanemain proceduredetailview"},
        {113, "korvanemain serveruserdetailview"}, {38, "korvanemain serveruserdetailview"},
    };
    // The rows build on each other and have to stay in order. Id 38 has no page, so it expects the
    // page of the row before it: the routines' page after 5, the server users' page after 113.
    for (const auto &[typeId, key] : pages) {
        dialog.SetViewPopupButton(typeId);
        EXPECT_EQ(dialog.currentProxy()->ownkey(), key) << typeId;
    }

    dialog.SetViewPopupButton(97);
    CustomizeTableColumnsProxy *views = dialog.currentProxy();
    // Watches the proxy through the check, drag and reset steps below and aborts on an
    // inconsistent model change.
    QAbstractItemModelTester tester(views, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(views->ownkey(), "korvanemain viewdetailview");
    EXPECT_EQ(views->tableRows().first(), "name");
    EXPECT_TRUE(views->isShown("comment"));
    EXPECT_FALSE(views->isShown("viewtype")) << "views show four";
    // Row 0 is the name. Its check box refuses the change in column 0 as well, so the name stays
    // shown whichever column is used.
    EXPECT_FALSE(views->setData(views->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    views->setData(views->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(views->isShown("name")) << "the name column cannot be hidden";

    // Rows 1 and 2 dragged behind row 3; nothing goes in front of "name".
    const QStringList before = views->tableRows();
    // mimeData returns a new object that belongs to the caller, so it is held by a unique_ptr.
    std::unique_ptr<QMimeData> drag(views->mimeData({views->index(1, 1), views->index(2, 1)}));
    ASSERT_TRUE(drag);
    // Row 0 would put the dragged rows in front of the name. In the next check, row and column -1
    // with a valid parent is how Qt describes a drop onto an item rather than between two.
    EXPECT_FALSE(views->canDropMimeData(drag.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(views->canDropMimeData(drag.get(), Qt::MoveAction, -1, -1, views->index(3, 0)))
        << "onto a row";
    // The target row 4 is counted while the dragged rows are still in place. Taking 1 and 2 out of
    // 0, 1, 2, 3 and putting them in before the old row 4 gives 0, 3, 1, 2.
    ASSERT_TRUE(views->dropMimeData(drag.get(), Qt::MoveAction, 4, 0, {}));
    EXPECT_EQ(views->tableRows().mid(0, 4), QStringList({before[0], before[3], before[1], before[2]}));
    EXPECT_EQ(views->mimeData({views->index(0, 1)}), nullptr) << "the name row is not dragged";

    views->deselectAll();
    dialog.OKButton();
    // The stored selection really is empty, without even the name. An empty selection is not the
    // same as none: loading it gives just "name" and not the default columns of the kind.
    const QVariantMap stored = StoredDetailView("korvanemain viewdetailview");
    EXPECT_EQ(stored.value("selectedfield").toStringList(), QStringList());
    columns.LoadTableDetailViewSettings(false, nullptr, nullptr);
    EXPECT_EQ(*columns.getSelectedFieldArray(4), QStringList({"name"})) << "name comes back in front";
    // The proxy can still be used after OK, and setDefault brings back the default selection, to
    // which "comment" belongs.
    views->setDefault();
    EXPECT_TRUE(views->isShown("comment"));
}
