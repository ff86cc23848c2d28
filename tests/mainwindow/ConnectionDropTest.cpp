// Connections dragged in the connection tree: reordered by a drop onto another connection, and,
// while signed in, copied between the local list and cloud projects (through a fake sync client).

#include "DragWithTheMouse.h"
#include "FakeConnectionCloud.h"
#include "MainWindowFixture.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/KorvaneMain.h"
#include "model/TAdmProject.h"

#include <QMimeData>

namespace {

// Runs drops on the connection tree of a started main window against a fake cloud client that
// records the copy calls it gets and answers with a preset result. The helpers turn model objects
// into tree rows, rows into drag data or mouse drags, and the tests then compare the answer, the
// recorded calls, the orders and the server list. Servers and projects sit in static lists that
// outlive a test, so rounds with copies start from a saved baseline and TearDown removes added
// projects. For the signed-in tests, showSignedIn has to run after projects and connections are
// added and before a row is looked up.
class ConnectionDrops : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // These four exist before the window starts. The tests look them up by name as local
        // connections and do not create them.
        for (const char *name : {"a", "b", "c", "d"})
            saveConnection(name, "scott");
        main = started<KorvaneMain>();
        dd = main->dragAndDrop();
        // A fatal failure in SetUp makes googletest skip the test body, so no test gets to use a
        // null dd.
        ASSERT_TRUE(dd);
        cloud = std::make_shared<FakeConnectionCloud>();
        main->setConnectionCloudOperations(cloud);
        // The mark TearDown cuts the project list back to, taken before a test can add a project.
        projectsBefore = TAdmProject::projects().size();
    }
    void TearDown() override
    {
        // addProject appends, so a test's projects are the last ones and removing from the back
        // keeps those that were there before. With Team and Other added, the loop runs twice.
        while (TAdmProject::projects().size() > projectsBefore)
            TAdmProject::projects().removeLast();
        // The window goes before the base fixture tears down what it was started on.
        main.reset();
        MainWindow::TearDown();
    }
    static TAdmServerPtr server(const QString &name, const QString &project = QString())
    {
        // A copy carries the name of its source, so the name alone is ambiguous and the project
        // has to match too. A null and an empty QString compare equal in Qt, so the default
        // argument finds local connections in either form. The answer is null when nothing
        // matches.
        for (const TAdmServerPtr &s : TAdmServer::servers()) {
            if (s->name() == name && s->qcxProjectUUID() == project)
                return s;
        }
        return nullptr;
    }
    // Positions 0, 1, 2, ... in the order of the names.
    static void numberInOrder(const QStringList &names)
    {
        // Each name must belong to a local connection, as the pointer found is used without a
        // check. This changes the objects in memory and leaves the stored order to
        // SaveServerOrder.
        for (qsizetype i = 0; i < names.size(); ++i)
            server(names[i])->order = i;
    }
    static QVariantMap storedLocal()
    {
        // Reads the settings rather than the objects in memory, so a test can tell an order that
        // was also saved from one that was merely changed. The map goes from a connection's name
        // to its own map of settings.
        return GetAllServersSettingsByServerTypeAndUUID(3, QString()).value("MyConnections").toMap();
    }
    QModelIndex rowOf(const TAdmObjectPtr &object) const
    {
        return main->treeIndexOf(ConnectionTreeItem::forObject(object));
    }
    QModelIndex localHeading() const
    {
        // The heading stands for no model object, so forObject cannot make its item. It is
        // described by its kind and its title, which goes through the same localization key
        // whatever the language.
        ConnectionTreeItem heading;
        heading.kind = ConnectionTreeItem::Heading;
        heading.heading = Localized("myconnections");
        return main->treeIndexOf(heading);
    }
    // The top-level rows' texts.
    QStringList topRows() const
    {
        QStringList names;
        const QAbstractItemModel *model = main->connectionTreeModel();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        return names;
    }
    // The drag of the connections' tree rows.
    std::unique_ptr<QMimeData> dragged(const TAdmServerList &connections)
    {
        // The rows keep the order of the connections given. That matters for a drag of several,
        // where the test below expects the first one alone to be copied.
        QModelIndexList rows;
        for (const TAdmServerPtr &connection : connections)
            rows << rowOf(connection);
        // The unique_ptr takes over the raw pointer from writeItems, so the drag data lives until
        // the caller's scope ends. Callers assert that it is not null before they drop it.
        return std::unique_ptr<QMimeData>(dd->writeItems(main->connectionTree(), rows));
    }
    // The mouse drags the row and lets go over the other one; answers whether the tree took the drop.
    // The test platform ends a drag at once and delivers no drop: what the mouse's drag carries comes
    // to the tree where the mouse lets go, as the window system delivers a drop.
    bool dragWithTheMouse(const QModelIndex &from, const QModelIndex &onto)
    {
        return DragWithTheMouse(main->connectionTree(), from, onto);
    }
    TAdmProjectPtr addProject(const QString &uuid, const QString &name)
    {
        const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
        project->setQcxProjectUUID(uuid);
        project->setName(name);
        // This fills the static list alone. The tree's data source gets its own copy of the list
        // in showSignedIn.
        TAdmProject::projects() << project;
        return project;
    }
    static TAdmServerPtr addCloudConnection(const QString &name, const QString &project)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->setName(name);
        // The sync flag and the project are first set as temporary values, and qcxCommitTmp then
        // makes them the connection's own. It has to come after both setters, since server() and
        // the checks on copies read the committed project.
        s->setQcxSyncTmp(true);
        s->setQcxProjectUUIDTmp(project);
        s->qcxCommitTmp();
        TAdmServer::servers() << s;
        return s;
    }
    // Signed in: the headings, the projects and their connections, all expanded.
    void showSignedIn()
    {
        // The login state and the projects are set before the refresh, which builds the rows from
        // them. Expanding comes last because it works on the rows the refresh has made.
        main->treeDataSource().isLogin = [] { return true; };
        main->treeDataSource().m_cloudProjects = TAdmProject::projects();
        main->refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
        main->connectionTree()->expandAll();
    }

    std::unique_ptr<KorvaneMain> main;
    ConnectionTreeDragDrop *dd = nullptr;
    // Shared with the window, so a test can preset the result before a drop and read the calls
    // after it.
    std::shared_ptr<FakeConnectionCloud> cloud;
    qsizetype projectsBefore = 0;
};

} // namespace

TEST_F(ConnectionDrops, SignedOutADropOntoAConnectionTakesItsPlaceAndSavesTheOrder)
{
    // The dragged connection takes the target's position and those between close the gap. For a
    // onto c, a goes from 0 to 2, b and c move up to 0 and 1, and d stays at 3. For d onto b, d
    // goes from 3 to 1 while b and c move down to 2 and 3. A drop onto itself answers false and
    // moves nothing.
    const struct
    {
        const char *dragged, *target;
        bool answer;
        QList<int> orders; // of a, b, c, d
        QStringList rows;
    } cases[] = {
        {"a", "c", true, {2, 0, 1, 3}, {"b", "c", "a", "d"}},
        {"d", "b", true, {0, 2, 3, 1}, {"a", "d", "b", "c"}},
        {"b", "b", false, {0, 1, 2, 3}, {"a", "b", "c", "d"}},
    };
    const QStringList names{"a", "b", "c", "d"};
    for (const auto &c : cases) {
        const std::string name = std::string(c.dragged) + " onto " + c.target;
        // Every round starts again from 0 to 3, in memory and in the settings, because the round
        // before moved the connections. Without the save, the stored orders checked below could be
        // left over from that round.
        numberInOrder(names);
        main->SaveServerOrder();
        main->refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
        const auto data = dragged({server(c.dragged)});
        ASSERT_TRUE(data) << name;
        // The answer while hovering is a move even for b onto b, which acceptDrop then refuses. A
        // move cursor therefore does not promise that the drop will be taken.
        EXPECT_EQ(dd->validateDrop(main->connectionTree(), data.get(), rowOf(server(c.target)), -1),
                  Qt::MoveAction)
            << name;
        EXPECT_EQ(dd->acceptDrop(main->connectionTree(), data.get(), rowOf(server(c.target)), -1, {}),
                  c.answer)
            << name;
        for (qsizetype i = 0; i < names.size(); ++i) {
            EXPECT_EQ(server(names[i])->order, c.orders[i]) << name << " " << names[i].toStdString();
            EXPECT_EQ(storedLocal().value(names[i]).toMap().value("order").toInt(), c.orders[i])
                << name << " saved " << names[i].toStdString();
        }
        EXPECT_EQ(topRows(), c.rows) << name;
        EXPECT_EQ(main->GetSelectedServer(), server(c.dragged)) << name << ": the dragged one stays selected";
        EXPECT_TRUE(cloud->calls.isEmpty()) << name;
    }
}

TEST_F(ConnectionDrops, SignedInDropsCopyBetweenTheLocalListAndProjects)
{
    const TAdmProjectPtr team = addProject("p1", "Team"), other = addProject("p2", "Other");
    const TAdmServerPtr shared = addCloudConnection("shared", "p1");
    const TAdmServerPtr peer = addCloudConnection("peer", "p1");
    const TAdmServerPtr remote = addCloudConnection("remote", "p2");
    // Copies the list but shares the objects. Assigning it back drops the copy an earlier round
    // added, while shared, peer and remote stay the very same objects. Their orders are not part
    // of it and are set anew in each round.
    const TAdmServerList baseline = TAdmServer::servers();
    const QStringList local{"a", "b", "c", "d"};

    enum Target { ProjectTeam, ProjectOther, LocalHeading, ConnectionC, ConnectionShared, ConnectionPeer };
    const struct
    {
        const char *name;
        QStringList dragged; // names; "shared" is the cloud connection of Team
        Target target;
        // With 0 the copy succeeds. The one case with 1 expects the call to be made, the drop to
        // be refused, no connection to be added and one failure sheet.
        int result; // the sync client's answer
        // Taken does not mean copied. Local a onto local c and shared onto its own project answer
        // true without a call, while shared onto peer, a connection of the same project, answers
        // false without one.
        bool answer;
        QStringList calls;
        // An empty copyName means the server list must not grow. With a copyName, an empty
        // copyProject asks for a local copy with the sync flag off, and a filled one for a synced
        // copy in that project.
        QString copyName, copyProject; // the new connection, if one is expected
    } cases[] = {
        {"a local connection onto a project is copied there",
         {"a"},
         ProjectTeam,
         0,
         true,
         {"copyToProject a p1"},
         "a",
         "p1"},
        {"only the first of three is copied",
         {"a", "b", "c"},
         ProjectOther,
         0,
         true,
         {"copyToProject a p2"},
         "a",
         "p2"},
        {"a failed copy answers NO and adds nothing",
         {"a"},
         ProjectTeam,
         1,
         false,
         {"copyToProject a p1"},
         "",
         ""},
        {"a cloud connection onto its own project copies nothing and is taken",
         {"shared"},
         ProjectTeam,
         0,
         true,
         {},
         "",
         ""},
        {"a cloud connection onto another project",
         {"shared"},
         ProjectOther,
         0,
         true,
         {"copyToProject shared p2"},
         "shared",
         "p2"},
        {"a cloud connection onto the local heading is copied to the local list",
         {"shared"},
         LocalHeading,
         0,
         true,
         {"copyToLocal shared"},
         "shared",
         ""},
        {"a local connection onto the local heading is refused", {"a"}, LocalHeading, 0, false, {}, "", ""},
        {"a local connection onto a cloud one goes into its project",
         {"a"},
         ConnectionShared,
         0,
         true,
         {"copyToProject a p1"},
         "a",
         "p1"},
        {"a local connection onto a local one copies nothing", {"a"}, ConnectionC, 0, true, {}, "", ""},
        {"a cloud connection onto a local one is copied to the local list",
         {"shared"},
         ConnectionC,
         0,
         true,
         {"copyToLocal shared"},
         "shared",
         ""},
        {"a cloud connection onto one of its own project copies nothing",
         {"shared"},
         ConnectionPeer,
         0,
         false,
         {},
         "",
         ""},
    };
    for (const auto &c : cases) {
        TAdmServer::servers() = baseline;
        numberInOrder(local);
        shared->order = 4;
        peer->order = 5;
        remote->order = 6;
        showSignedIn();
        // Cleared after the refresh and right before the drop, so the comparison sees the calls of
        // this drop alone and none of an earlier round.
        cloud->calls.clear();
        cloud->result = c.result;

        TAdmServerList connections;
        // By default server() finds connections without a project. The connection named shared is
        // in p1, so it is taken from the variable instead.
        for (const QString &name : c.dragged)
            connections << (name == "shared" ? shared : server(name));
        const auto data = dragged(connections);
        ASSERT_TRUE(data) << c.name;
        // Looked up after this round's refresh, because a QModelIndex must not be kept across a
        // rebuild of the model.
        const QModelIndex target = [&] {
            switch (c.target) {
            case ProjectTeam:
                return rowOf(team);
            case ProjectOther:
                return rowOf(other);
            case LocalHeading:
                return localHeading();
            case ConnectionC:
                return rowOf(server("c"));
            case ConnectionShared:
                return rowOf(shared);
            case ConnectionPeer:
                return rowOf(peer);
            }
            // The switch handles all six targets, so this is reached by no case. It gives every
            // path a return value, and the assertion below would stop an invalid index.
            return QModelIndex();
        }();
        ASSERT_TRUE(target.isValid()) << c.name;
        EXPECT_EQ(dd->validateDrop(main->connectionTree(), data.get(), target, -1), Qt::MoveAction) << c.name;
        EXPECT_EQ(dd->acceptDrop(main->connectionTree(), data.get(), target, -1, {}), c.answer) << c.name;
        EXPECT_EQ(cloud->calls, c.calls) << c.name;
        // A copy the service failed while online is told, once.
        EXPECT_EQ(TakeShownSheets("QCXFailure", c.result != 0 ? 1 : 0).size(), c.result != 0 ? 1 : 0)
            << c.name;

        const qsizetype added = TAdmServer::servers().size() - baseline.size();
        if (c.copyName.isEmpty()) {
            EXPECT_EQ(added, 0) << c.name;
            continue;
        }
        ASSERT_EQ(added, 1) << c.name;
        TAdmServerPtr copy;
        for (const TAdmServerPtr &s : TAdmServer::servers()) {
            // The copy has its source's name, so it is told apart by pointer, as the entry that is
            // not in the baseline. The assertion that exactly one was added comes first and keeps
            // the pointer from being null below.
            if (!baseline.contains(s))
                copy = s;
        }
        EXPECT_EQ(copy->name(), c.copyName) << c.name;
        EXPECT_EQ(copy->qcxProjectUUID(), c.copyProject) << c.name;
        EXPECT_EQ(copy->qcxSync(), !c.copyProject.isEmpty()) << c.name;
        EXPECT_TRUE(rowOf(copy).isValid()) << c.name << ": the copy is listed";
    }
    // A local connection dropped on a local one takes its place.
    TAdmServer::servers() = baseline;
    numberInOrder(local);
    showSignedIn();
    const auto data = dragged({server("a")});
    ASSERT_TRUE(data);
    EXPECT_TRUE(dd->acceptDrop(main->connectionTree(), data.get(), rowOf(server("c")), -1, {}));
    // The same numbers as when signed out: a goes from 0 to 2 and b moves up from 1 to 0. The
    // cloud projects in the tree do not change how local connections are reordered.
    EXPECT_EQ(server("a")->order, 2);
    EXPECT_EQ(server("b")->order, 0);
}

TEST_F(ConnectionDrops, SignedInTheCopyInAProjectEndsSelectedThere)
{
    const TAdmProjectPtr team = addProject("p1", "Team");
    showSignedIn();
    const auto data = dragged({server("b")});
    ASSERT_TRUE(data);
    ASSERT_TRUE(dd->acceptDrop(main->connectionTree(), data.get(), rowOf(team), -1, {}));
    // Two connections are named b now, and the project argument picks the new one. Comparing it
    // with the local b makes sure that the source was copied and not moved.
    const TAdmServerPtr copy = server("b", "p1");
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, server("b"));
    EXPECT_EQ(main->GetSelectedServer(), copy);
    EXPECT_TRUE(main->connectionTree()->isExpanded(rowOf(team)));
}

// Signed in, a cloud connection dragged with the mouse onto the project it is in is there already: the
// tree takes the drop and copies nothing, where a drop it refuses is not taken.
TEST_F(ConnectionDrops, SignedInADropOntoTheConnectionsOwnProjectIsTakenAndCopiesNothing)
{
    const TAdmProjectPtr team = addProject("p1", "Team"), other = addProject("p2", "Other");
    const TAdmServerPtr shared = addCloudConnection("shared", "p1");
    const TAdmServerList baseline = TAdmServer::servers();
    const struct
    {
        const char *name;
        TAdmServerPtr dragged;
        TAdmObjectPtr onto; // null: the local heading
        // Tells apart the two outcomes that leave the calls empty: the drop onto its own project
        // is taken, the one onto the local heading is refused.
        bool taken;
        QStringList calls;
    } cases[] = {
        {"onto its own project", shared, team, true, {}},
        {"onto another project", shared, other, true, {"copyToProject shared p2"}},
        {"a local one onto the local heading", server("a"), nullptr, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TAdmServer::servers() = baseline;
        showSignedIn();
        cloud->calls.clear();
        const QModelIndex onto = c.onto ? rowOf(c.onto) : localHeading();
        ASSERT_TRUE(rowOf(c.dragged).isValid() && onto.isValid());
        EXPECT_EQ(dragWithTheMouse(rowOf(c.dragged), onto), c.taken);
        EXPECT_EQ(cloud->calls, c.calls);
        // Checked only where no copy is expected. A copy would add a connection and, as the test
        // before this one shows for a project, take the selection from the dragged one.
        if (c.calls.isEmpty()) {
            EXPECT_EQ(TAdmServer::servers().size(), baseline.size()) << "nothing copied";
            EXPECT_EQ(main->GetSelectedServer(), c.dragged) << "the dragged connection stays selected";
        }
    }
}
