// The connection tree's rows over saved connections and a connection opened on the stand-in
// server, through the item model as the tree view uses it.

#include "ConnectionTreeFixture.h"
#include "app/ApplicationFolders.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

TEST_F(ConnectionTree, SignedOutTheRootListsLocalConnectionsByOrderThenName)
{
    saved("zeta", 2);
    saved("Alpha 10", 1);
    saved("alpha 9", 1);
    saved("shared", 0, true);
    model->reloadItem(nullptr);
    EXPECT_EQ(texts(), (QStringList{"alpha 9", "Alpha 10", "zeta"})) << "cloud connections are never local";
    EXPECT_FALSE(model->hasChildren(model->index(0, 0))) << "a closed connection does not expand";
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
}

TEST_F(ConnectionTree, SignedInTheRootHoldsTheTwoHeadingsCloudFirst)
{
    signedIn = true;
    saved("local", 1);
    model->reloadItem(nullptr);
    EXPECT_EQ(texts(), (QStringList{Localized("korvanecloud"), Localized("myconnections")}));
    EXPECT_TRUE(model->hasChildren(model->index(0, 0))) << "an empty cloud heading still expands";
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_EQ(texts(model->index(1, 0)), QStringList{"local"});
}

TEST_F(ConnectionTree, AnOpenConnectionShowsItsCurrentSchemaThenTheOtherSchemas)
{
    opened();
    const QModelIndex server = model->index(0, 0);
    ASSERT_TRUE(model->hasChildren(server));
    EXPECT_EQ(texts(server), (QStringList{"SCOTT", Localized("otherschemas")}));
    const QModelIndex others = model->index(1, 0, server);
    const QStringList otherNames = texts(others);
    EXPECT_TRUE(otherNames.contains("HR"));
    EXPECT_FALSE(otherNames.contains("SCOTT"));
    QStringList sorted = otherNames;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(otherNames, sorted) << "by name";
    EXPECT_EQ(texts(model->index(0, 0, server)), (QStringList{Localized("tables"), Localized("views"),
                                                              Localized("functions"), Localized("queries")}));
    EXPECT_EQ(model->index(0, 0, model->index(0, 0, server)).data(ConnectionTreeTagRole).toInt(), 1);
}

TEST_F(ConnectionTree, TheTablesGroupLoadsOnceAndStaysExpandedAfterTheReload)
{
    auto s = saved("demo", 1);
    s->sqlConnection()->setAddressNoCopy(address());
    ASSERT_TRUE(s->Activate());
    s->sqlConnection()->queryString("CREATE TABLE ORDERS (ID NUMBER)");
    s->GetDatabases(true);
    auto scott = std::dynamic_pointer_cast<TAdmSchema>(s->currentSchema());
    ASSERT_TRUE(scott);
    scott->Activate();
    model->reloadItem(nullptr);

    view.expand(model->index(0, 0));
    view.expand(child(model->index(0, 0), "SCOTT"));
    const QModelIndex tables = child(child(model->index(0, 0), "SCOTT"), Localized("tables"));
    ASSERT_TRUE(tables.isValid());
    EXPECT_TRUE(model->hasChildren(tables));
    view.expand(tables);
    EXPECT_TRUE(scott->IsObjectGottenForSelectedType(1));
    EXPECT_EQ(reloads, 1);
    QCoreApplication::processEvents();

    const QModelIndex reloaded = child(child(model->index(0, 0), "SCOTT"), Localized("tables"));
    ASSERT_TRUE(reloaded.isValid());
    EXPECT_TRUE(view.isExpanded(reloaded)) << "the reset restores the expansion";
    EXPECT_TRUE(view.isExpanded(child(model->index(0, 0), "SCOTT")));
    EXPECT_TRUE(texts(reloaded).contains("ORDERS"));

    view.collapse(reloaded);
    view.expand(reloaded);
    QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 1) << "loaded kinds are not loaded again";
}

TEST_F(ConnectionTree, WithShowTablesOffASchemaDoesNotExpand)
{
    SetUserDefaultValue("preferences", QVariantMap{{"ShowTablesInConnectionsTree", false}});
    opened();
    const QModelIndex scott = model->index(0, 0, model->index(0, 0));
    ASSERT_EQ(scott.data().toString(), "SCOTT");
    EXPECT_FALSE(model->hasChildren(scott));
    EXPECT_EQ(model->rowCount(scott), 0);
    SetUserDefaultValue("preferences", QVariantMap{{"ShowTablesInConnectionsTree", true}});
    EXPECT_TRUE(model->hasChildren(scott));
}

TEST_F(ConnectionTree, RenamingRefusesInvalidNamesAndIgnoresBlanks)
{
    saved("sales", 1);
    model->reloadItem(nullptr);
    const QModelIndex row = model->index(0, 0);
    EXPECT_FALSE(model->setData(row, "sales:2024", Qt::EditRole));
    EXPECT_EQ(alerts, QStringList{Localized("warning") + ": " + Localized("connnamehasinvalidchars")});
    EXPECT_EQ(row.data().toString(), "sales");
    EXPECT_FALSE(model->setData(row, "   \n", Qt::EditRole));
    EXPECT_EQ(alerts.size(), 1) << "blanks only: nothing happens";
}

TEST_F(ConnectionTree, ALocalSavedQueryRenamedWithSlashesKeepsItsFileInItsFolder)
{
    auto holder = saved("local", 1);
    const QString folder = QDir::homePath() + "/queries";
    QDir().mkpath(folder);
    QFile file(folder + "/report.sql");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SELECT 1 FROM DUAL");
    file.close();
    auto query = TAdmQuery::queryAtPath(holder, folder + "/report.sql");
    ASSERT_TRUE(query);
    const bool renamed = ds->setObjectValue("../../escape/x", ConnectionTreeItem::forObject(query), false);
    EXPECT_TRUE(alerts.isEmpty()) << "names of local queries are not checked like cloud names";
    ASSERT_TRUE(renamed);
    EXPECT_EQ(QFileInfo(query->path()).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(QFile::exists(query->path()));
    EXPECT_FALSE(QFile::exists(folder + "/report.sql"));
    // Its open tab and the list read back from the folder show one name.
    EXPECT_EQ(query->displayName(), TAdmQuery::queryAtPath(holder, query->path())->displayName());
}

TEST_F(ConnectionTree, TheFilterKeepsSchemasWithMatchingObjectsFirstAndTheOpenOnlySwitchDropsClosedOnes)
{
    saved("closed", 2);
    auto s = opened();
    s->sqlConnection()->queryString("CREATE TABLE ZEBRA_T (ID NUMBER)");
    ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "");
    auto scott = std::dynamic_pointer_cast<TAdmSchema>(s->currentSchema());
    ASSERT_TRUE(scott->GetTablesWithDetailsAndReloadCategories(false, true));
    auto hr = std::dynamic_pointer_cast<TAdmSchema>(s->FindDatabase("HR"));
    ASSERT_TRUE(hr);

    ds->useConnectionTreeFilter = true;
    ds->connectionTreeSearchText = "r";
    EXPECT_EQ(ds->filterSchemaArray({hr, scott}), (QList<std::shared_ptr<TAdmSchema>>{scott, hr}))
        << "a loaded table matches before a name";
    ds->connectionTreeSearchText = "zEbRa";
    model->reloadItem(nullptr);
    EXPECT_EQ(texts(), QStringList({"demo"})) << "kept by its schema's table, any case";
    EXPECT_EQ(texts(model->index(0, 0)).value(0), "SCOTT");
    ds->connectionTreeSearchText = "nothing like it";
    model->reloadItem(nullptr);
    EXPECT_EQ(texts(), QStringList());

    ds->useConnectionTreeFilter = false;
    ds->useActiveConnectionInFilter = true;
    model->reloadItem(nullptr);
    EXPECT_EQ(texts(), QStringList({"demo"})) << "the closed connection is left out";
    ds->useActiveConnectionInFilter = false;
    model->reloadItem(nullptr);
    EXPECT_EQ(texts(), QStringList({"demo", "closed"}));
}

TEST_F(ConnectionTree, AProjectPassesTheFilterByItsNameOrByAConnectionThatDoes)
{
    const TAdmServerPtr closed = saved("closed", 2);
    const TAdmServerPtr open = opened();
    ASSERT_TRUE(open->Active());
    const auto project = [](const char *name, const char *uuid) {
        auto p = TAdmProject::initWithAdmObject();
        p->setName(name);
        p->setQcxProjectUUID(uuid);
        return p;
    };
    const TAdmProjectPtr alpha = project("Alpha", "U-1"), beta = project("Beta", "U-2"),
                         empty = project("Gamma", "U-3");
    ds->filteredProjectsTableData = {{"U-1", {closed}}, {"U-2", {open}}};
    const QList<TAdmProjectPtr> all{alpha, beta, empty};
    struct Row
    {
        const char *text;
        bool openOnly;
        QList<TAdmProjectPtr> kept;
    } rows[] = {
        {"", false, all},
        {"", true, {beta}},
        {"alp", false, {alpha}},
        // Open-only: a matching name alone does not keep a project without an open connection.
        {"alp", true, {}},
        {"dem", false, {beta}},
    };
    for (const Row &row : rows) {
        ds->useConnectionTreeFilter = *row.text;
        ds->connectionTreeSearchText = row.text;
        ds->useActiveConnectionInFilter = row.openOnly;
        EXPECT_EQ(ds->filterProjectArray(all), row.kept) << row.text << row.openOnly;
    }
    ds->useConnectionTreeFilter = ds->useActiveConnectionInFilter = false;
}
