// The import wizard's connection items without a window: what the main window's lists make of them
// signed in and out, in-place updates, and the loading indicator's sync names.

#include "tools/DMImportConnectionList.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

namespace {

// With a project UUID the connection belongs to that cloud project; without one it is a local
// connection. The project values are set as temporary ones and take effect together through the
// commit.
TAdmServerPtr Server(const QString &name, const QString &projectUUID = {})
{
    TAdmServerPtr server = TAdmServer::GetInstanceByServerType(3);
    server->setName(name);
    if (!projectUUID.isEmpty()) {
        server->setQcxSyncTmp(true);
        server->setQcxProjectUUIDTmp(projectUUID);
        server->qcxCommitTmp();
    }
    return server;
}

TAdmProjectPtr Project(const QString &name, const QString &uuid)
{
    auto project = std::make_shared<TAdmProject>();
    project->setName(name);
    project->setQcxProjectUUID(uuid);
    return project;
}

// The shown outline, one line per item with its depth: "Cloud", " Sales", "  crm", ...
QStringList Outline(DMImportConnectionList &list, KRVConnectionListViewItem *item = nullptr, int depth = 0)
{
    // A null item stands for the top level, so the default arguments walk the whole list. Each
    // level adds one space, and an item's line comes before those of its children.
    QStringList lines;
    for (qint64 i = 0; i < list.connectionListViewNumberOfChildrenOfItem(nullptr, item); ++i) {
        KRVConnectionListViewItem *child = list.connectionListViewChild(nullptr, i, item);
        lines << QString(depth, ' ') + list.connectionListViewObjectValue(nullptr, 0, child).toString();
        lines << Outline(list, child, depth + 1);
    }
    return lines;
}

// What a reload takes besides the signed-in flag, kept together so that a test can change it and
// reload with the same objects.
struct Lists
{
    QList<TAdmProjectPtr> projects;
    TAdmServerList servers;
};

TEST(DMImportConnectionList, SignedOutTheLocalConnectionsStandAtTheTop)
{
    Lists lists{{Project("Sales", "p1")}, {Server("local b"), Server("crm", "p1"), Server("local a")}};
    DMImportConnectionList list;
    list.reloadServerList(lists.projects, lists.servers, false);
    // "crm" belongs to a project and is left out while signed out. The local connections keep the
    // order they were given in, "local b" before "local a", and have no group heading.
    EXPECT_EQ(Outline(list), QStringList({"local b", "local a"}));
}

TEST(DMImportConnectionList, SignedInTheCloudGroupComesFirst)
{
    Lists lists{{Project("Zeta", "p2"), Project("Sales", "p1")},
                {Server("local"), Server("crm", "p1"), Server("books", "p1"), Server("z", "p2")}};
    DMImportConnectionList list;
    list.reloadServerList(lists.projects, lists.servers, true);
    // Projects and the connections inside them are sorted by name, whatever order they came in:
    // Sales before Zeta, books before crm. The local group follows the cloud group.
    EXPECT_EQ(Outline(list), QStringList({Localized("korvanecloud"), " Sales", "  books", "  crm", " Zeta",
                                          "  z", Localized("myconnections"), " local"}));
    EXPECT_TRUE(list.connectionListViewIsItemExpandable(nullptr, list.cloudNode().get()));
    EXPECT_TRUE(list.connectionListViewIsItemExpandable(nullptr, list.localNode().get()));
    // The first child of the cloud group is a project, which can be opened; the first child of the
    // local group is a connection, which cannot.
    EXPECT_TRUE(list.connectionListViewIsItemExpandable(nullptr, list.cloudNode()->children()[0].get()));
    EXPECT_FALSE(list.connectionListViewIsItemExpandable(nullptr, list.localNode()->children()[0].get()));
}

TEST(DMImportConnectionList, RebuildsInPlace)
{
    // Kept in variables because the second reload must be given the same server objects as the
    // first.
    TAdmServerPtr crm = Server("crm", "p1"), books = Server("books", "p1"), ads = Server("ads", "p1");
    TAdmServerPtr one = Server("one"), two = Server("two"), three = Server("three");
    Lists lists{{Project("Sales", "p1"), Project("Gone", "p2")},
                {crm, books, ads, Server("old", "p2"), one, two, three}};
    DMImportConnectionList list;
    list.reloadServerList(lists.projects, lists.servers, true);
    // A plain pointer, used later to tell whether the reload kept this very item or built another
    // with the same name.
    KRVConnectionListViewItem *shownSales = list.cloudNode()->children()[1].get();
    ASSERT_EQ(shownSales->displayName(), "Sales") << "sorted after Gone";

    // The project removed elsewhere, two stale neighbours in a project and among the local ones, and
    // a new connection that sorts first: the new one goes at the end, the shown items stay.
    lists.projects.removeIf([](const TAdmProjectPtr &p) { return p->name() == "Gone"; });
    TAdmServerPtr added = Server("aaa", "p1");
    // "three" now comes before "one", yet the outline below still shows "one" first: items already
    // shown keep their places. In the project, ads and books go, crm stays, and "aaa" is appended
    // after it although it sorts first.
    lists.servers = {crm, added, three, one};
    list.reloadServerList(lists.projects, lists.servers, true);
    EXPECT_EQ(Outline(list), QStringList({Localized("korvanecloud"), " Sales", "  crm", "  aaa",
                                          Localized("myconnections"), " one", " three"}));
    // The item moved from index 1 to 0 only because "Gone" before it was removed.
    EXPECT_EQ(list.cloudNode()->children()[0].get(), shownSales);

    // Signed out the projects go as well.
    list.reloadServerList(lists.projects, lists.servers, false);
    // The local connections move back to the top level, without their heading and still in the
    // shown order.
    EXPECT_EQ(Outline(list), QStringList({"one", "three"}));
}

TEST(DMImportConnectionList, TheIndicatorSpinsWhileAnySyncName)
{
    struct Step
    {
        bool start;
        const char *name;
        // Expected both as the return value of the start or stop and from isLoading() after it.
        bool spinning;
    };
    // Names act as a set, not as a counter: after two starts of "conn" a single end stops the
    // indicator. Ending "project" when only "conn" was started changes nothing, so it keeps
    // spinning.
    const struct
    {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"a project and a connection sync",
         {{true, "project", true}, {true, "conn", true}, {false, "project", true}, {false, "conn", false}}},
        {"two starts of one name, one end",
         {{true, "conn", true}, {true, "conn", true}, {false, "conn", false}}},
        {"an end of a name never started", {{true, "conn", true}, {false, "project", true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, so that no name left started by one case, as in the last,
        // reaches another.
        DMImportConnectionList list;
        for (const Step &step : c.steps) {
            const bool spinning = step.start ? list.startLoading(step.name) : list.stopLoading(step.name);
            EXPECT_EQ(spinning, step.spinning) << step.name;
            EXPECT_EQ(list.isLoading(), step.spinning);
        }
    }
}

} // namespace
