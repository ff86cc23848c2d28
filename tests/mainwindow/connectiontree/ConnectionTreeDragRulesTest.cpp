// The drag, drop, copy and paste rules as tables over fake holders: identities are addresses of
// local tokens, so no model object or window is needed.

#include "mainwindow/connectiontree/ConnectionTreeDragRules.h"

#include <gtest/gtest.h>

namespace {

// Two connections (Oracle and another type), Oracle schemas without catalogs and two schemas of
// one catalog on the other connection.
int oraToken, ora2Token, otherToken, scottToken, hrToken, devToken, catToken, pubToken, salesToken;

// The braces fill DragHolder by position: kind, identity, heading, catalog, connection, server
// type. A connection is its own connection, so one token goes into both the identity and the
// connection slot. The order here has to follow the member order of the struct.
DragHolder Server(const int *token, int type)
{
    return {DragHolder::Server, token, {}, nullptr, token, type};
}
// The catalog slot stays null for schemas that sit directly under a connection, such as scott and
// hr. pub and sales both pass &catToken, and that shared address is what lets them reduce to one
// catalog.
DragHolder Schema(const int *token, const int *server, int type, const int *catalog = nullptr)
{
    return {DragHolder::Schema, token, {}, catalog, server, type};
}
// The token fills the catalog slot as well as the identity, so cat and pub agree in that slot
// although their identities differ.
DragHolder Catalog(const int *token, const int *server, int type)
{
    return {DragHolder::Catalog, token, {}, token, server, type};
}
// Headings carry no token. Sections are told apart by their text alone, and the remaining fields
// keep the defaults of the struct.
DragHolder Heading(const QString &text)
{
    DragHolder h;
    h.kind = DragHolder::Heading;
    h.heading = text;
    return h;
}

// ora and ora2 share type 3 but not a token, so a case can cross connections without crossing
// server types. other, with type 2, differs in both.
const DragHolder ora = Server(&oraToken, 3), ora2 = Server(&ora2Token, 3), other = Server(&otherToken, 2);
const DragHolder scott = Schema(&scottToken, &oraToken, 3), hr = Schema(&hrToken, &oraToken, 3);
const DragHolder dev = Schema(&devToken, &ora2Token, 3);
const DragHolder cat = Catalog(&catToken, &otherToken, 2);
const DragHolder pub = Schema(&pubToken, &otherToken, 2, &catToken),
                 sales = Schema(&salesToken, &otherToken, 2, &catToken);

} // namespace

TEST(DragRules, TypeIdsGiveTheirBitsAndOthersCannotBeDragged)
{
    const struct
    {
        // Several type ids fold into one bit: 4, 129 and 130 all give 2. Each nonzero answer is a
        // power of two, so kinds combine by OR, as 1 and 16 make the mask 17 in later tables. An
        // answer of 0 means that the id cannot be dragged.
        int typeId, bit;
    } cases[] = {{1, 1}, {2, 1},  {3, 1},    {153, 1},  {4, 2}, {129, 2}, {130, 2}, {5, 4}, {6, 4},
                 {7, 8}, {8, 16}, {134, 16}, {38, 128}, {0, 0}, {9, 0},   {132, 0}, {-1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(DragTypeMaskForTypeId(c.typeId), c.bit) << c.typeId;
    EXPECT_EQ(DragTypeMaskForItem(nullptr), 0);
}

TEST(DragRules, ItemsReduceToOneCommonHolderOrRefuse)
{
    const struct
    {
        const char *name;
        // The number in each item is a bit, not a type id, so {2, scott} is a view and {16, pub} a
        // query.
        QList<DragItemFacts> items;
        bool accepted;
        // The mask is the OR of the item bits, 1 | 2 = 3 for a table and a view. It is checked for
        // refused lists too, where it still holds the bits gathered.
        int mask;
        // The expected holder is the one that covers all items. pub and sales differ but share
        // catToken, which gives cat; pub together with cat gives the schema pub. scott and ora are
        // refused although scott belongs to ora. Only connections may come without a holder: bit
        // 128 passes with {}, bit 1 does not.
        DragHolder holder;
    } cases[] = {
        {"table and view of one schema", {{1, scott}, {2, scott}}, true, 3, scott},
        {"objects of two Oracle schemas", {{1, scott}, {1, hr}}, false, 1, {}},
        {"two schemas of one catalog", {{1, pub}, {16, sales}}, true, 17, cat},
        {"a schema's query and its catalog's", {{16, pub}, {16, cat}}, true, 16, pub},
        {"an item that cannot drag", {{1, scott}, {0, scott}}, false, 1, {}},
        {"connections signed out", {{128, {}}, {128, {}}}, true, 128, {}},
        {"holderless tables", {{1, {}}}, false, 1, {}},
        {"connections of one section",
         {{128, Heading("local")}, {128, Heading("local")}},
         true,
         128,
         Heading("local")},
        {"a local and a cloud connection",
         {{128, Heading("local")}, {128, Heading("cloud")}},
         false,
         128,
         {}},
        {"a schema and a connection", {{16, scott}, {16, ora}}, false, 16, {}},
    };
    for (const auto &c : cases) {
        // Both outputs start with values that no row expects, so a call that accepts the items but
        // leaves an output unwritten fails. The signed-out connections need this most, since their
        // expected holder is the default one.
        int mask = -1;
        DragHolder holder = Heading("stale");
        EXPECT_EQ(ResetDragItems(c.items, &mask, &holder), c.accepted) << c.name;
        EXPECT_EQ(mask, c.mask) << c.name;
        // After a refusal the holder is not compared, so its content is left open there. Only the
        // return value and the mask are fixed in that case.
        if (c.accepted) {
            EXPECT_EQ(holder.kind, c.holder.kind) << c.name;
            EXPECT_EQ(holder.identity, c.holder.identity) << c.name;
            EXPECT_EQ(holder.heading, c.holder.heading) << c.name;
        }
    }
}

TEST(DragRules, DropsAnswerTheirOperation)
{
    // Builds a row that groups one kind of object under a schema. nodeType is a type id while the
    // dragged mask holds bits: row(4, hr) takes views, so mask 1 is refused there and accepted on
    // row(1, hr).
    const auto row = [](int type, const DragHolder &schema) {
        DropTarget t;
        t.kind = DropTarget::NodeRow;
        t.nodeType = type;
        t.holder = schema;
        return t;
    };
    // tree tells the connection tree from the object list. It matters for connections: mask 128 on
    // ora answers 16 in the tree and 0 in the list.
    const auto target = [](DropTarget::Kind kind, const DragHolder &holder, bool tree = true) {
        DropTarget t;
        t.kind = kind;
        t.holder = holder;
        t.toConnectionTree = tree;
        return t;
    };
    // The list has no holder of its own. What is selected beside it takes that part, so tables
    // from scott dropped here count as dropped on hr. Without either selection the same drop
    // answers 0.
    DropTarget listOnSchema = target(DropTarget::Other, {}, false);
    listOnSchema.selectedDatabase = hr;
    DropTarget listOnServer = target(DropTarget::Other, {}, false);
    listOnServer.selectedServer = ora;

    const struct
    {
        const char *name;
        DropTarget target;
        // A childIndex of -1 is a drop on the target itself; 0 or more is a gap between its
        // children, which refuses even where the row would accept. The mask may mix kinds, and on
        // a connection one query is enough: 17 onto ora2 answers 1, while 1 alone answers 0.
        int childIndex, mask;
        DragHolder holder;
        // 0 refuses the drop, 1 is the answer for objects and queries, and 16 the one for
        // connections. Crossing server types is open to tables but not to views: scott onto pub
        // gives 1 for mask 1 and 0 for mask 2.
        int operation;
    } cases[] = {
        {"a table onto the views row", row(4, hr), -1, 1, scott, 0},
        {"a table onto the tables row", row(1, hr), -1, 1, scott, 1},
        {"a table between rows", row(1, hr), 0, 1, scott, 0},
        {"a table onto its own schema", target(DropTarget::Schema, scott), -1, 1, scott, 1},
        {"tables across server types", target(DropTarget::Schema, pub), -1, 1, scott, 1},
        {"views across server types", target(DropTarget::Schema, pub), -1, 2, scott, 0},
        {"table and view onto a schema", target(DropTarget::Schema, hr), -1, 3, scott, 1},
        {"queries of a catalog onto a schema", target(DropTarget::Schema, hr), -1, 16, cat, 1},
        {"queries of a connection onto a schema", target(DropTarget::Schema, hr), -1, 16, ora2, 1},
        {"connections onto a schema", target(DropTarget::Schema, hr), -1, 128, {}, 0},
        {"queries onto a catalog", target(DropTarget::Catalog, cat), -1, 16, scott, 1},
        {"tables onto a catalog", target(DropTarget::Catalog, cat), -1, 1, scott, 0},
        {"connections onto a connection", target(DropTarget::Server, ora), -1, 128, {}, 16},
        {"connections onto the list's connection", target(DropTarget::Server, ora, false), -1, 128, {}, 0},
        {"queries onto a connection", target(DropTarget::Server, ora2), -1, 17, pub, 1},
        {"tables onto a connection", target(DropTarget::Server, ora2), -1, 1, scott, 0},
        {"connections onto the local heading", target(DropTarget::LocalHeading, {}), -1, 128, {}, 16},
        {"connections onto a project", target(DropTarget::Project, {}), -1, 128, {}, 16},
        {"tables onto a project", target(DropTarget::Project, {}), -1, 1, scott, 0},
        {"the list stands for its schema", listOnSchema, -1, 1, scott, 1},
        {"the list stands for its connection", listOnServer, -1, 16, scott, 1},
        {"the list without a selection", target(DropTarget::Other, {}, false), -1, 1, scott, 0},
        {"an object row of the tree", target(DropTarget::Other, {}), -1, 1, scott, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidateItemDrop(c.target, c.childIndex, c.mask, c.holder), c.operation) << c.name;
}

TEST(DragRules, DropHandlersShowTheMenuOrCopyConnections)
{
    const auto target = [](DropTarget::Kind kind, const DragHolder &holder) {
        DropTarget t;
        t.kind = kind;
        t.holder = holder;
        return t;
    };
    // The same text serves as the heading of the dragged connections and as the last argument of
    // DecideItemDrop, which makes those rows stand for connections of the local section.
    const QString local = "My Connections";
    const struct
    {
        const char *name;
        DropTarget target;
        int mask;
        DragHolder holder;
        bool firstIsCloud;
        // The projects only matter for cloud connections dropped on a project. From p1 to p2 the
        // connection is copied, from p1 to p1 it is only selected. A local connection leaves
        // firstProject empty and is copied.
        QString firstProject, targetProject;
        DropAction action;
        int menuMask;
    } cases[] = {
        {"table and view onto a schema",
         target(DropTarget::Schema, hr),
         3,
         scott,
         false,
         {},
         {},
         DropAction::DropMenu,
         3},
        {"queries of a connection onto a schema",
         target(DropTarget::Schema, dev),
         16,
         ora,
         false,
         {},
         {},
         DropAction::DropMenu,
         16},
        {"views of another connection's schema",
         target(DropTarget::Schema, dev),
         2,
         other,
         false,
         {},
         {},
         DropAction::Refuse,
         0},
        {"connections onto a connection",
         target(DropTarget::Server, ora),
         128,
         Heading(local),
         false,
         {},
         {},
         DropAction::ConnectionDrop,
         128},
        {"a cloud connection onto the local heading",
         target(DropTarget::LocalHeading, {}),
         128,
         Heading("Cloud"),
         true,
         "p1",
         {},
         DropAction::CopyToLocal,
         128},
        {"a local connection onto the local heading",
         target(DropTarget::LocalHeading, {}),
         128,
         Heading(local),
         false,
         {},
         {},
         DropAction::Refuse,
         0},
        {"a local connection onto a project",
         target(DropTarget::Project, {}),
         128,
         Heading(local),
         false,
         {},
         "p1",
         DropAction::CopyToProject,
         128},
        {"a cloud connection onto another project", target(DropTarget::Project, {}), 128, Heading("Cloud"),
         true, "p1", "p2", DropAction::CopyToProject, 128},
        {"a cloud connection onto its own project", target(DropTarget::Project, {}), 128, Heading("Cloud"),
         true, "p1", "p1", DropAction::SelectFirst, 128},
    };
    for (const auto &c : cases) {
        const DropDecision d = DecideItemDrop(c.target, c.mask, c.holder, c.firstIsCloud, c.firstProject,
                                              c.targetProject, local);
        EXPECT_EQ(d.action, c.action) << c.name;
        // menuMask is compared for the menu action only. The 128 and 0 in the other rows are never
        // checked, so they say nothing about what the function returns there.
        if (d.action == DropAction::DropMenu) {
            EXPECT_EQ(d.menuMask, c.menuMask) << c.name;
        }
    }
}

TEST(DragRules, TheMenuOffersStructureCopiesForTablesAndCopyOrMoveOtherwise)
{
    using Entries = QList<QPair<QString, int>>;
    // The lists are compared with their order, so swapping two entries fails as well. Tag 1
    // appears in both menus, and means a copy with data in each.
    EXPECT_EQ(DropMenuEntries(true), (Entries{{"copystructure", 0}, {"copystructuredata", 1}}));
    EXPECT_EQ(DropMenuEntries(false), (Entries{{"copyhere", 1}, {"movehere", 3}}));
    const struct
    {
        // A tag is all the handler needs to know what was chosen: 0 copies the structure alone, 1
        // adds the data, and 3 moves, which includes the data.
        int tag;
        bool moves, withData;
    } tags[] = {{0, false, false}, {1, false, true}, {3, true, true}};
    for (const auto &t : tags) {
        EXPECT_EQ(DropMenuTagMoves(t.tag), t.moves) << t.tag;
        EXPECT_EQ(DropMenuTagWithData(t.tag), t.withData) << t.tag;
    }
}

TEST(DragRules, CopiesGoBetweenSchemasOfOneConnectionAndQueriesAnywhere)
{
    const struct
    {
        const char *name;
        // Only a mask of queries may leave the connection: from scott to dev, 16 is allowed and 1
        // is not. Other kinds need a schema on both ends, so tables onto ora are refused although
        // scott lives there. A heading has no connection to copy from and is refused even for
        // queries.
        int mask;
        DragHolder source, target;
        bool allowed;
    } cases[] = {
        {"tables between schemas of one connection", 1, scott, hr, true},
        {"tables to another connection", 1, scott, dev, false},
        {"queries to another connection's schema", 16, scott, dev, true},
        {"views between schemas of one catalog", 2, pub, sales, true},
        {"queries from a catalog to a connection", 16, cat, ora, true},
        {"tables onto a connection", 1, scott, ora, false},
        {"no connection behind the holder", 16, Heading("x"), scott, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CopyItemsAllowed(c.mask, c.source, c.target), c.allowed) << c.name;
}

TEST(DragRules, PasteGoesToTheListedKindOnly)
{
    const struct
    {
        // selectedType is a type id and mask holds bits, so the pairs match through
        // DragTypeMaskForTypeId: 5 and 6 both take 4, and 8 takes 16. The mask must equal that
        // bit, hence 17 is refused on the queries list. Connections are refused although 38 and
        // 128 do match.
        int selectedType, mask;
        PasteTarget target;
    } cases[] = {
        {1, 1, PasteTarget::Database},
        {1, 2, PasteTarget::Refuse},
        {4, 2, PasteTarget::Database},
        {5, 4, PasteTarget::Database},
        {6, 4, PasteTarget::Database},
        {7, 8, PasteTarget::Database},
        {8, 16, PasteTarget::DatabaseCatalogOrServer},
        {8, 17, PasteTarget::Refuse},
        {1, 3, PasteTarget::Refuse},
        {38, 128, PasteTarget::Refuse},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PasteTargetFor(c.selectedType, c.mask), c.target) << c.selectedType << "/" << c.mask;
}

TEST(DragRules, DroppedFilesCountAsScriptsByTheirLowerCasedExtensions)
{
    // Four files give three extensions, because SQL and sql fall together once lower-cased. A name
    // without a dot adds the empty string instead of being skipped, so such a file still counts
    // against a drop.
    EXPECT_EQ(ExtensionsSetFromFiles({"/a/x.SQL", "/b/y.sql", "/c/README", "/d/z.Txt"}),
              (QSet<QString>{"sql", "", "txt"}));
    // selectedType and open are only given for the object list, where they name the listed kind
    // and whether its schema is open. Listed queries answer 17 when open and 0 when closed.
    const auto target = [](FileDropTarget::Kind kind, int selectedType = 0, bool open = false) {
        return FileDropTarget{kind, selectedType, open};
    };
    const QStringList scripts{"/t/a.SQL", "/t/b.sql"}, mixed{"/t/a.sql", "/t/notes.txt"};
    // Data files the import wizard reads go to a schema, a table, the tables row or the listed tables.
    const QStringList data{"/t/a.CSV", "/t/b.json", "/t/c.txt", "/t/d.xml"};
    const struct
    {
        const char *name;
        FileDropTarget target;
        int childIndex;
        QStringList files;
        int operation;
    } cases[] = {
        {"scripts onto a connection", target(FileDropTarget::Server), -1, scripts, 4},
        {"scripts onto a schema", target(FileDropTarget::Schema), -1, scripts, 4},
        {"scripts onto a catalog", target(FileDropTarget::Catalog), -1, scripts, 4},
        {"scripts between rows", target(FileDropTarget::Schema), 2, scripts, 0},
        {"scripts onto the queries row", target(FileDropTarget::QueriesRow), -1, scripts, 17},
        {"scripts onto other rows and tables", target(FileDropTarget::Other), -1, scripts, 0},
        {"scripts onto the listed queries", target(FileDropTarget::ObjectList, 8, true), -1, scripts, 17},
        {"scripts onto listed queries of a closed schema", target(FileDropTarget::ObjectList, 8, false), -1,
         scripts, 0},
        {"scripts onto the listed tables", target(FileDropTarget::ObjectList, 1, true), -1, scripts, 0},
        {"scripts onto a table", target(FileDropTarget::Table), -1, scripts, 0},
        {"scripts onto the tables row", target(FileDropTarget::TablesRow), -1, scripts, 0},
        {"data onto a schema", target(FileDropTarget::Schema), -1, data, 4},
        {"data onto a catalog", target(FileDropTarget::Catalog), -1, data, 4},
        {"data onto a table", target(FileDropTarget::Table), -1, data, 1},
        {"data onto the tables row", target(FileDropTarget::TablesRow), -1, data, 1},
        {"data between rows", target(FileDropTarget::Table), 0, data, 0},
        {"data onto the listed tables", target(FileDropTarget::ObjectList, 1, true), -1, data, 1},
        {"data onto listed tables of a closed schema", target(FileDropTarget::ObjectList, 1, false), -1, data,
         0},
        {"data onto a connection", target(FileDropTarget::Server), -1, data, 0},
        {"data onto the queries row", target(FileDropTarget::QueriesRow), -1, data, 0},
        {"data onto the listed queries", target(FileDropTarget::ObjectList, 8, true), -1, data, 0},
        {"a worksheet onto a schema", target(FileDropTarget::Schema), -1, {"/t/a.csv", "/t/b.xlsx"}, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ValidateFileDrop(c.target, c.childIndex, c.files), c.operation) << c.name;
        // A single file of the wrong sort spoils the whole drop. The mixed pair joins a script
        // with a data file, so it fails on targets that accept either sort alone.
        EXPECT_EQ(ValidateFileDrop(c.target, c.childIndex, mixed), 0) << c.name << " with a text file";
    }
}

TEST(DragRules, DroppedDataFilesAreGroupedByImportTypeInTheOrderGiven)
{
    // Groups come in a fixed order, csv, txt, xml, json, so b.JSON is last although it was given
    // first. Within a group the given order stays, and paths keep their letter case. The worksheet
    // lands in no group.
    EXPECT_EQ(ImportFileGroups({"/t/b.JSON", "/t/a.csv", "/t/n.txt", "/t/c.csv", "/t/x.xml", "/t/w.xlsx"}),
              (QList<QStringList>{{"/t/a.csv", "/t/c.csv"}, {"/t/n.txt"}, {"/t/x.xml"}, {"/t/b.JSON"}}));
    EXPECT_TRUE(ImportFileGroups({"/t/a.sql"}).isEmpty());
}

TEST(DragRules, ReorderingMovesTheDraggedConnectionToTheTargetsPlace)
{
    const struct
    {
        int64_t from, to;
        // Each entry is the place of the connection at that index, not a list of connections in
        // sequence. Moving 0 to 2 gives connection 0 the place 2 and shifts 1 and 2 down to 0 and
        // 1, hence {2, 0, 1, 3}. Connections outside the span keep their places.
        QList<int64_t> orders;
        bool changed;
    } cases[] = {
        {0, 2, {2, 0, 1, 3}, true},
        {3, 1, {0, 2, 3, 1}, true},
        {1, 1, {0, 1, 2, 3}, false},
    };
    for (const auto &c : cases) {
        QList<int64_t> orders{0, 1, 2, 3};
        EXPECT_EQ(ReorderServerOrders(orders, c.from, c.to), c.changed) << c.from << "->" << c.to;
        EXPECT_EQ(orders, c.orders) << c.from << "->" << c.to;
    }
}
