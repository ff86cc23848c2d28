// The bottom bar's enabled buttons by listed kind, connection state, selection and server.

#include "mainwindow/BottomBarEnabling.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using F = BottomBarFacts;

// "on" and "off" lists of the keys a rule decides, each sorted; the refresh segment as "seg".
std::string states(const F &facts)
{
    QStringList on, off;
    const QMap<QString, bool> decided = BottomBarEnabling(facts);
    for (auto it = decided.cbegin(); it != decided.cend(); ++it) {
        const QString key = it.key() == QLatin1String(kRefreshSegmentKey) ? QStringLiteral("seg") : it.key();
        (it.value() ? on : off) << key;
    }
    on.sort();
    off.sort();
    return ("on: " + on.join(' ') + " | off: " + off.join(' ')).toStdString();
}

F facts(int type, bool connected, F::Selection selection = F::Nothing)
{
    F f;
    f.listedType = type;
    f.connected = connected;
    f.selection = selection;
    f.serverType = 3;
    f.serverVersion = 112000;
    return f;
}

struct Row
{
    F facts;
    const char *expected;
};

void check(const std::vector<Row> &rows)
{
    for (const Row &row : rows)
        EXPECT_EQ(states(row.facts), row.expected)
            << "type " << row.facts.listedType << " selection " << row.facts.selection;
}

} // namespace

TEST(BottomBarEnabling, TablesAndTheirProfiles)
{
    check({
        {facts(1, false), "on:  | off: add addWithArrow edit export import open refresh remove seg"},
        {facts(1, true), "on: add addWithArrow import refresh seg | off: edit export open remove"},
        {facts(96, true, F::Object),
         "on: add addWithArrow edit export import open refresh remove seg | off: "},
        {facts(1, true, F::ImportProfile),
         "on: import open refresh remove seg | off: add addWithArrow edit export"},
        {facts(1, true, F::ExportProfile),
         "on: export open refresh remove seg | off: add addWithArrow edit import"},
        // A selection of a closed schema enables nothing.
        {facts(1, false, F::Object),
         "on:  | off: add addWithArrow edit export import open refresh remove seg"},
    });
}

TEST(BottomBarEnabling, ViewsMaterializedViewsAndQueries)
{
    F sqlite = facts(4, true, F::Object);
    sqlite.serverType = 4;
    sqlite.serverVersion = 2999999;
    sqlite.holderIsMain = false;
    F sqliteNewer = sqlite;
    sqliteNewer.serverVersion = 3000000;
    check({
        {facts(4, false), "on:  | off: add edit export open refresh remove seg"},
        {facts(4, true), "on: add refresh seg | off: edit export open remove"},
        {facts(56, true, F::Object), "on: add edit export open refresh remove seg | off: "},
        {facts(97, true, F::ImportProfile), "on: open refresh remove seg | off: add edit export"},
        {facts(56, true, F::ExportProfile), "on: export open refresh remove seg | off: add edit"},
        // SQLite before 3: an attached database neither adds nor changes, and profiles count as objects.
        {sqlite, "on: export open refresh seg | off: add edit remove"},
        {sqliteNewer, "on: add edit export open refresh remove seg | off: "},
        {facts(8, false, F::Object), "on:  | off: add edit export open refresh remove seg"},
        {facts(100, true, F::Object), "on: add edit export open refresh remove seg | off: "},
        {facts(8, true, F::ImportProfile), "on: open refresh remove seg | off: add edit export"},
    });
}

TEST(BottomBarEnabling, RoutinesPackagesAndTheBasicRule)
{
    check({
        {facts(6, true), "on: add refresh seg | off: edit execute remove"},
        {facts(51, true, F::Object), "on: add edit execute refresh remove seg | off: "},
        {facts(5, false, F::Object), "on:  | off: add edit execute refresh remove seg"},
        {facts(7, true, F::Object), "on: add edit refresh remove seg | off: "},
        {facts(113, false), "on:  | off: add edit refresh remove seg"},
        // The kinds of the language family switch the add button with its arrow.
        {facts(22, true), "on: add addWithArrow refresh seg | off: edit remove"},
        {facts(55, true, F::Object), "on: add addWithArrow edit refresh remove seg | off: "},
        {facts(144, false), "on:  | off: add addWithArrow edit refresh remove seg"},
    });
}

TEST(BottomBarEnabling, TablespacesAddFrom80000AndRemoveAChosenOne)
{
    F old = facts(19, true);
    old.serverVersion = 79999;
    F from = old;
    from.serverVersion = 80000;
    F oldSelected = facts(64, true, F::Object);
    oldSelected.serverVersion = 79999;
    check({
        {old, "on: refresh seg | off: add edit remove"},
        {from, "on: add refresh seg | off: edit remove"},
        {oldSelected, "on: add edit refresh remove seg | off: "},
        {facts(49, false, F::Object), "on:  | off: add edit refresh remove seg"},
    });
}

TEST(BottomBarEnabling, KindsWithRulesOfTheirOwn)
{
    F current = facts(48, true);
    current.holderIsCurrentSchema = true;
    F javaSource = facts(70, true, F::Object);
    javaSource.objectKind = "JAVA SOURCE";
    F javaClass = javaSource;
    javaClass.objectKind = "JAVA CLASS";
    F xmlOld = facts(72, true, F::Object);
    xmlOld.serverVersion = 91999;
    F xml = xmlOld;
    xml.serverVersion = 92000;
    F table = facts(73, true, F::Object);
    table.objectKind = "TABLE";
    F index = table;
    index.objectKind = "INDEX";
    F lob = table;
    lob.objectKind = "LOB";
    F sqlServerRole = facts(114, true, F::Object);
    sqlServerRole.serverType = 5;
    check({
        {facts(48, true, F::Object), "on: edit refresh remove seg | off: add"},
        {current, "on: add refresh seg | off: edit remove"},
        {javaSource, "on: add edit refresh remove seg | off: "},
        {javaClass, "on: add refresh remove seg | off: edit"},
        {xmlOld, "on:  | off: add edit refresh remove seg"},
        {xml, "on: add edit refresh remove seg | off: "},
        {table, "on: flashback purge refresh seg | off: "},
        {index, "on: purge refresh seg | off: flashback"},
        {lob, "on: refresh seg | off: flashback purge"},
        {facts(73, false, F::Object), "on:  | off: flashback purge refresh seg"},
        {facts(114, true, F::Object), "on: add edit refresh remove seg | off: "},
        {sqlServerRole, "on: edit refresh seg | off: add remove"},
    });
}

TEST(BottomBarEnabling, ListsOfConnectionsAndRedisplayOnlyKindsChangeNothing)
{
    for (int type : {36, 37, 38, 122, 123, 127, 0})
        EXPECT_TRUE(BottomBarEnabling(facts(type, true, F::Object)).isEmpty()) << type;
}

TEST(BottomBarEnabling, EachKindLooksAtItsHolder)
{
    using H = BottomBarHolder;
    const QList<QPair<int, H>> rows = {{1, H::Schema},           {56, H::Schema},  {8, H::SchemaOrServer},
                                       {20, H::SchemaOrCatalog}, {22, H::Schema},  {19, H::Server},
                                       {64, H::Server},          {114, H::Server}, {124, H::Catalog},
                                       {115, H::Database},       {36, H::None}};
    for (const auto &[type, holder] : rows)
        EXPECT_EQ(BottomBarHolderOfType(type), holder) << type;
}
