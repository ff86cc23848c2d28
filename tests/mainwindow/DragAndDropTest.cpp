// Dragging, dropping, copying and pasting in the main window against the stand-in server: the
// rules on real rows, drops of SQL files, the shortcut files of a drag, pastes that do not fit, and
// SQL files handed to the program.

#include "DragWithTheMouse.h"
#include "MainWindowFixture.h"
#include "app/ApplicationFolders.h"
#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/SQLTextWindowsHook.h"
#include "mainwindow/ShortcutFiles.h"
#include "mainwindow/SqlFileDialog.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "platform/Localized.h"
#include "platform/PropertyList.h"
#include "platform/SingleInstance.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <thread>

namespace {

class DragAndDrop : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        runAsScott({"CREATE TABLE EMP (EMPNO NUMBER(4))", "CREATE VIEW EMPS AS SELECT * FROM EMP"});
        saveConnection("drag demo", "scott");
        main = started<KorvaneMain>();
        dd = main->dragAndDrop();
        ASSERT_TRUE(dd);
        dd->beep = [this] { ++beeps; };
        dd->confirm = [this](const QString &, const QString &message) {
            questions << message;
            return true;
        };
        dd->chooseFromMenu = [this](const QList<QPair<QString, int>> &entries, int cancelTag,
                                    const QPoint &) {
            offered = entries;
            return choice < 0 ? cancelTag : choice;
        };
        InstallExecuteSQLFileWindow([this](const SQLTextWindowRequest &request) { windows << request; });

        server = main->selection().FindServer("drag demo");
        ASSERT_TRUE(server);
        main->connectionTree()->setCurrentIndex(main->treeIndexOf(ConnectionTreeItem::forObject(server)));
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
        ASSERT_TRUE(server->Active());
        scott = std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase("SCOTT"));
        ASSERT_TRUE(scott && scott->Active());
        scott->GetTables();
        scott->GetViews();
        emp = scott->FindTable("EMP");
        emps = scott->FindView("EMPS", scott->views());
        ASSERT_TRUE(emp && emps);
    }
    void TearDown() override
    {
        InstallExecuteSQLFileWindow(nullptr);
        // The saved connection is not left to the tests that follow.
        if (server)
            TAdmServer::dropOneServerFromPlist(server.get());
        main.reset();
        MainWindow::TearDown();
    }
    ColorOutlineView *tree() const { return main->connectionTree(); }
    QModelIndex rowOf(const TAdmObjectPtr &object) const
    {
        return main->treeIndexOf(ConnectionTreeItem::forObject(object));
    }
    // The object-group row of the schema with the label.
    QModelIndex groupRow(const TAdmObjectPtr &schema, const QString &key) const
    {
        ConnectionTreeModel *model = main->connectionTreeModel();
        const QModelIndex parent = rowOf(schema);
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if (model->index(row, 0, parent).data().toString() == Localized(key))
                return model->index(row, 0, parent);
        }
        return {};
    }
    std::unique_ptr<QMimeData> files(const QStringList &paths) const
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
    QString script(const QString &name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SELECT 1 FROM DUAL;\n");
        return path;
    }
    // The drag data of the objects as if dragged from the object list.
    std::unique_ptr<QMimeData> dragged(const QList<TAdmObjectPtr> &objects)
    {
        dd->objectAt = [objects](ColorOutlineView *, const QModelIndex &index) {
            return objects.value(index.row());
        };
        QModelIndexList rows;
        QStandardItemModel rowsModel(int(objects.size()), 1);
        for (int row = 0; row < objects.size(); ++row)
            rows << rowsModel.index(row, 0);
        return std::unique_ptr<QMimeData>(dd->writeItems(main->majoroutlineview(), rows));
    }

    std::unique_ptr<KorvaneMain> main;
    ConnectionTreeDragDrop *dd = nullptr;
    TAdmServerPtr server;
    std::shared_ptr<TAdmSchema> scott;
    TAdmObjectPtr emp, emps;
    QTemporaryDir folder;
    int beeps = 0, choice = -1;
    QStringList questions;
    QList<QPair<QString, int>> offered;
    QList<SQLTextWindowRequest> windows;
};

using Entries = QList<QPair<QString, int>>;

// Every entry of a drop menu has a text of its own in the strings table.
void ExpectTexts(const Entries &entries)
{
    for (const auto &[key, tag] : entries)
        EXPECT_NE(Localized(key), key) << key.toStdString() << " has no text";
}

} // namespace

TEST_F(DragAndDrop, ThreeScriptsOnASchemaAskOnceAndOpenAWindowEach)
{
    tree()->expand(rowOf(scott));
    const QStringList scripts{script("a.SQL"), script("b.sql"), script("c.sql")};
    const auto data = files(scripts);
    ASSERT_EQ(dd->validateDrop(tree(), data.get(), rowOf(scott), -1), Qt::CopyAction);
    EXPECT_EQ(dd->validateDrop(tree(), data.get(), rowOf(scott), 0), Qt::IgnoreAction) << "between rows";
    ASSERT_TRUE(dd->acceptDrop(tree(), data.get(), rowOf(scott), -1, {}));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains("3") && questions.first().contains(Localized("executebatchfile")))
        << "the question names how many windows of which kind: " << questions.first().toStdString();
    ASSERT_EQ(windows.size(), 3);
    for (qsizetype i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(windows[i].server, server);
        EXPECT_EQ(windows[i].databaseName, "SCOTT") << "an Oracle schema is the database";
        EXPECT_EQ(windows[i].schemaName, "");
        EXPECT_EQ(windows[i].batchFile, scripts[i]);
    }

    const auto one = files({script("d.sql")});
    ASSERT_TRUE(dd->acceptDrop(tree(), one.get(), rowOf(server), -1, {}));
    EXPECT_EQ(questions.size(), 1) << "one file opens without asking";
    EXPECT_EQ(windows.last().databaseName, "");

    const auto mixed = files({script("e.sql"), script("notes.txt")});
    for (const QModelIndex &target : {rowOf(scott), rowOf(server), groupRow(scott, "queries")})
        EXPECT_EQ(dd->validateDrop(tree(), mixed.get(), target, -1), Qt::IgnoreAction);
    EXPECT_FALSE(dd->acceptDrop(tree(), mixed.get(), rowOf(scott), -1, {}));
    EXPECT_EQ(windows.size(), 4);
}

TEST_F(DragAndDrop, ScriptsCopiedOntoTheQueriesRowStayWhereTheyWereAndBecomeQueries)
{
    tree()->expand(rowOf(scott));
    const QModelIndex queries = groupRow(scott, "queries");
    ASSERT_TRUE(queries.isValid());
    server->setSavepath(folder.filePath("saved"));
    const QStringList scripts{script("weekly.sql"), script("monthly.sql")};
    const auto data = files(scripts);
    EXPECT_EQ(dd->validateDrop(tree(), data.get(), queries, -1), Qt::CopyAction);
    EXPECT_EQ(dd->validateDrop(tree(), data.get(), groupRow(scott, "tables"), -1), Qt::IgnoreAction);
    choice = 1;
    ASSERT_TRUE(dd->acceptDrop(tree(), data.get(), queries, -1, {}));
    EXPECT_EQ(offered, (Entries{{"move", 0}, {"copy", 1}}));
    ExpectTexts(offered);
    const QString folderOfSchema = TAdmQuery::folderOfHolder(scott.get());
    for (const QString &path : scripts) {
        EXPECT_TRUE(QFile::exists(path)) << "copied, not moved";
        EXPECT_TRUE(QFile::exists(folderOfSchema + "/" + QFileInfo(path).fileName()));
    }
    EXPECT_TRUE(TAdmQuery::FindQueryFile(scott.get(), "weekly"));

    // An existing query file is never replaced.
    QFile changed(scripts[0]);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("DELETE FROM EMP;\n");
    changed.close();
    EXPECT_FALSE(dd->moveOrCopySQLFiles({scripts[0]}, scott, false));
    QFile kept(folderOfSchema + "/weekly.sql");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "SELECT 1 FROM DUAL;\n");
}

// "move" takes the dropped scripts out of their folder into the schema's queries, in order, and stops
// at the first whose name the schema has already: that one and the ones after it stay where they were.
TEST_F(DragAndDrop, ScriptsMovedOntoTheQueriesRowLeaveTheirFolderUpToANameTaken)
{
    tree()->expand(rowOf(scott));
    const QModelIndex queries = groupRow(scott, "queries");
    ASSERT_TRUE(queries.isValid());
    server->setSavepath(folder.filePath("saved"));
    const QString folderOfSchema = TAdmQuery::folderOfHolder(scott.get());
    ASSERT_TRUE(QDir().mkpath(folderOfSchema));
    QFile taken(folderOfSchema + "/monthly.sql");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("SELECT 2 FROM DUAL;\n");
    taken.close();
    const QStringList scripts{script("weekly.sql"), script("monthly.sql"), script("yearly.sql")};
    const auto data = files(scripts);
    choice = 0; // "move"
    dd->acceptDrop(tree(), data.get(), queries, -1, {});
    EXPECT_EQ(offered, (Entries{{"move", 0}, {"copy", 1}}));
    EXPECT_FALSE(QFile::exists(scripts[0])) << "moved";
    EXPECT_TRUE(QFile::exists(folderOfSchema + "/weekly.sql"));
    for (const QString &path : scripts.mid(1))
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString() << " stays";
    EXPECT_FALSE(QFile::exists(folderOfSchema + "/yearly.sql")) << "not handled after the refusal";
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "SELECT 2 FROM DUAL;\n") << "the schema's own query is never replaced";
}

// A saved query dragged onto another schema and moved there: asked once, its file goes to that
// schema's folder and leaves the lists with it; dropped onto the schema that holds it, nothing moves.
TEST_F(DragAndDrop, AQueryMovedOntoAnotherSchemaTakesItsFileThereButNotOntoItsOwn)
{
    server->setSavepath(folder.filePath("saved"));
    ASSERT_TRUE(dd->moveOrCopySQLFiles({script("weekly.sql")}, scott, false));
    scott->GetQueries();
    const std::shared_ptr<TAdmQuery> query = scott->FindQuery("weekly");
    ASSERT_TRUE(query);
    const QString before = query->path();
    auto hr = std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase("HR"));
    ASSERT_TRUE(hr);
    ConnectionTreeItem others;
    others.kind = ConnectionTreeItem::OtherSchemas;
    others.group = server->otherSchemasGroup();
    tree()->expand(main->treeIndexOf(others));
    main->connectionTreeModel()->rowCount(main->treeIndexOf(others));
    ASSERT_TRUE(rowOf(hr).isValid());
    // The model's own question before a move, answered "ok".
    MoveQuestionAnswer moveQuestion;

    choice = 3; // "movehere"
    auto data = dragged({query});
    ASSERT_TRUE(data);
    ASSERT_EQ(dd->validateDrop(tree(), data.get(), rowOf(hr), -1), Qt::CopyAction);
    EXPECT_TRUE(dd->acceptDrop(tree(), data.get(), rowOf(hr), -1, {}));
    EXPECT_EQ(moveQuestion.asked, 1);
    const QString moved = TAdmQuery::folderOfHolder(hr.get()) + "/weekly.sql";
    EXPECT_TRUE(QFile::exists(moved));
    EXPECT_FALSE(QFile::exists(before));
    EXPECT_EQ(query->holder(), hr);
    EXPECT_FALSE(scott->FindQuery("weekly"));
    EXPECT_TRUE(hr->FindQuery("weekly"));
    EXPECT_EQ(beeps, 0);

    data = dragged({query});
    dd->acceptDrop(tree(), data.get(), rowOf(hr), -1, {});
    EXPECT_EQ(moveQuestion.asked, 1) << "nothing to ask for its own schema";
    EXPECT_TRUE(QFile::exists(moved));
    EXPECT_EQ(query->holder(), hr);
}

// A saved query dragged with the mouse from its schema's Queries row onto another schema or onto the
// connection and moved there: the tree lists it under the target and no longer under the schema it
// left, and the object list shows the target's queries with it. Where the target holds a query of that
// name already, nothing moves and every list stays as it was.
TEST_F(DragAndDrop, AQueryMovedWithTheMouseLeavesTheTreeRowsOfItsSchemaAtOnce)
{
    server->setSavepath(folder.filePath("saved"));
    auto hr = std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase("HR"));
    ASSERT_TRUE(hr);
    ASSERT_TRUE(QDir().mkpath(TAdmQuery::folderOfHolder(hr.get())));
    QFile taken(TAdmQuery::folderOfHolder(hr.get()) + "/taken.sql");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("SELECT 2 FROM DUAL;\n");
    taken.close();
    ASSERT_TRUE(dd->moveOrCopySQLFiles({script("weekly.sql"), script("monthly.sql"), script("taken.sql")},
                                       scott, false));
    // Listed as an opened schema lists the queries saved in its folder.
    scott->GetQueries();
    main->reloadConnectionTreeItem(nullptr);
    ConnectionTreeModel *model = main->connectionTreeModel();
    const auto names = [&](const QModelIndex &parent) {
        QStringList listed;
        for (int row = 0; row < model->rowCount(parent); ++row)
            listed << model->index(row, 0, parent).data().toString();
        return listed;
    };
    const auto listedInTheObjectList = [&] {
        QStringList listed;
        for (int row = 0; row < main->objectListModel()->rowCount(); ++row)
            listed << main->objectListModel()->index(row, 0).data().toString();
        return listed;
    };
    ConnectionTreeItem others;
    others.kind = ConnectionTreeItem::OtherSchemas;
    others.group = server->otherSchemasGroup();
    tree()->expand(rowOf(scott));
    tree()->expand(main->treeIndexOf(others));
    main->OpenDatabase(hr.get());
    ASSERT_TRUE(hr->Active());
    MoveQuestionAnswer moveQuestion;
    choice = 3; // "movehere"
    const struct
    {
        const char *query;
        TAdmObjectPtr onto;
        bool moves;
    } cases[] = {
        {"weekly", hr, true},
        {"monthly", server, true},
        {"taken", hr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const QString before = TAdmQuery::folderOfHolder(scott.get()) + "/" + c.query + ".sql";
        // The schema's Queries row clicked: the tree opens it and the object list lists its queries.
        tree()->expand(groupRow(scott, "queries"));
        tree()->scrollTo(groupRow(scott, "queries"));
        tree()->doItemsLayout();
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualRect(groupRow(scott, "queries")).center());
        ASSERT_TRUE(RunEventsUntil([&] { return listedInTheObjectList().contains(c.query); }, 10000));
        tree()->expand(groupRow(scott, "queries"));
        ASSERT_TRUE(names(groupRow(scott, "queries")).contains(c.query));
        const QModelIndex from = ChildNamed(model, groupRow(scott, "queries"), c.query);
        ASSERT_TRUE(from.isValid() && rowOf(c.onto).isValid());
        const int beepsBefore = beeps;

        EXPECT_TRUE(DragWithTheMouse(tree(), from, rowOf(c.onto)));
        EXPECT_EQ(QFile::exists(before), !c.moves);
        EXPECT_EQ(beeps, beepsBefore + (c.moves ? 0 : 1));
        EXPECT_EQ(names(groupRow(scott, "queries")).contains(c.query), !c.moves)
            << "the row under the schema";
        if (!c.moves)
            continue;
        EXPECT_TRUE(QFile::exists(TAdmQuery::folderOfHolder(c.onto.get()) + "/" + c.query + ".sql"));
        EXPECT_EQ(tree()->currentIndex(), rowOf(c.onto)) << "the target selected";
        // A connection's own queries are listed in the object list alone; a schema's in the tree too.
        if (c.onto != server) {
            EXPECT_TRUE(names(groupRow(c.onto, "queries")).contains(c.query)) << "the row under the target";
        }
        EXPECT_TRUE(listedInTheObjectList().contains(c.query))
            << listedInTheObjectList().join(", ").toStdString();
    }
    EXPECT_EQ(moveQuestion.asked, 3);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "SELECT 2 FROM DUAL;\n") << "the target's own query is never replaced";
}

TEST_F(DragAndDrop, TablesDropOnTheirOwnKindsRowAndMixedObjectsOfferCopyOrMove)
{
    tree()->expand(rowOf(scott));
    const auto table = dragged({emp});
    ASSERT_TRUE(table);
    EXPECT_EQ(dd->validateDrop(tree(), table.get(), groupRow(scott, "views"), -1), Qt::IgnoreAction);
    EXPECT_EQ(dd->validateDrop(tree(), table.get(), groupRow(scott, "tables"), -1), Qt::CopyAction);
    EXPECT_EQ(dd->validateDrop(tree(), table.get(), groupRow(scott, "tables"), 1), Qt::IgnoreAction);
    EXPECT_TRUE(dd->acceptDrop(tree(), table.get(), groupRow(scott, "tables"), -1, {}));
    EXPECT_EQ(offered, (Entries{{"copystructure", 0}, {"copystructuredata", 1}}));
    ExpectTexts(offered);

    auto hr = server->FindDatabase("HR");
    ASSERT_TRUE(hr);
    ConnectionTreeItem others;
    others.kind = ConnectionTreeItem::OtherSchemas;
    others.group = server->otherSchemasGroup();
    tree()->expand(main->treeIndexOf(others));
    main->connectionTreeModel()->rowCount(main->treeIndexOf(others));
    ASSERT_TRUE(rowOf(hr).isValid());
    const auto mixed = dragged({emp, emps});
    ASSERT_TRUE(mixed);
    EXPECT_EQ(dd->validateDrop(tree(), mixed.get(), rowOf(hr), -1), Qt::CopyAction);
    EXPECT_TRUE(dd->acceptDrop(tree(), mixed.get(), rowOf(hr), -1, {}));
    EXPECT_EQ(offered, (Entries{{"copyhere", 1}, {"movehere", 3}}));
    ExpectTexts(offered);
    EXPECT_EQ(beeps, 0) << "cancelled";
    offered.clear();
    EXPECT_FALSE(dd->acceptDrop(tree(), mixed.get(), QModelIndex(), -1, {}))
        << "the tree's empty area takes nothing";
    EXPECT_EQ(offered, Entries());
}

TEST_F(DragAndDrop, ADraggedTableLeavesAShortcutFileInAPrivateFolder)
{
    const auto data = dragged({emp});
    ASSERT_TRUE(data && data->hasUrls());
    ASSERT_EQ(data->urls().size(), 1);
    const QString path = data->urls().first().toLocalFile();
    EXPECT_EQ(QFileInfo(path).fileName(), "EMP.kosc");
    EXPECT_NE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath())
        << "not in the shared temporary folder itself";
    EXPECT_EQ(
        QFileInfo(QFileInfo(path).absolutePath()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(ShortcutContentFromFile(path), ShortcutContentForEntity(emp.get()));
    EXPECT_EQ(ShortcutContentForEntity(emp.get()).value("DatabaseName"), "SCOTT");
    EXPECT_EQ(ShortcutContentForEntity(emp.get()).value("SchemaName"), "");
    EXPECT_EQ(ShortcutContentForEntity(emps.get()).value("Type"), "View");

    // The shortcut opens the table again.
    EXPECT_EQ(main->openShortcutFile(path, ServerTypeByShortcutExtension("kosc")), emp);
}

// A drop target or a clipboard manager may keep only the path and read the file later: the shortcut is
// still there after the window and its program are gone, in the user's own caches folder.
TEST_F(DragAndDrop, ADraggedTablesShortcutFileOutlivesTheWindow)
{
    const auto data = dragged({emp});
    ASSERT_TRUE(data && data->hasUrls());
    const QString path = data->urls().first().toLocalFile();
    EXPECT_TRUE(path.startsWith(KorvaneCachesFolder() + "/")) << path.toStdString();
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              0);
    const QVariantMap content = ShortcutContentForEntity(emp.get());
    main.reset();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ShortcutContentFromFile(path), content);
}

TEST_F(DragAndDrop, PastesThatDoNotFitTheListedKindBeepTwice)
{
    ASSERT_TRUE(DragController::defaultCopyController().resetItems({emps}, false));
    auto *marker = new QMimeData;
    marker->setData(CopyTypeForKorvaneMain, QByteArray());
    QApplication::clipboard()->setMimeData(marker);
    main->setSelectedType(1);
    dd->paste();
    EXPECT_EQ(beeps, 2) << "views pasted while tables are listed";

    QApplication::clipboard()->setMimeData(new QMimeData);
    dd->paste();
    EXPECT_EQ(beeps, 3) << "nothing of ours on the pasteboard: one beep";
}

namespace {

// Hands more files to the program while its question is open, the first time it asks.
class HandingDialog : public SqlFileDialog
{
public:
    HandingDialog(KorvaneMain *main, QStringList *asked, const QStringList &handed)
        : m_main(main), m_asked(asked), m_handed(handed)
    {
    }
    std::optional<SqlFileTarget> run() override
    {
        *m_asked << QString::number(m_asked->size());
        if (m_asked->size() == 1) {
            for (int i = 0; i < 3; ++i)
                for (const QString &file : m_handed)
                    m_main->openFile(file);
        }
        return std::nullopt;
    }

private:
    KorvaneMain *m_main;
    QStringList *m_asked;
    QStringList m_handed;
};

// Answers the handed-file dialog from a list, one answer a run.
class ScriptedSqlFileDialog : public SqlFileDialog
{
public:
    ScriptedSqlFileDialog(QList<std::optional<SqlFileTarget>> *answers, int *runs)
        : m_answers(answers), m_runs(runs)
    {
    }
    std::optional<SqlFileTarget> run() override
    {
        ++*m_runs;
        return m_answers->isEmpty() ? std::nullopt : m_answers->takeFirst();
    }

private:
    QList<std::optional<SqlFileTarget>> *m_answers;
    int *m_runs;
};

} // namespace

TEST_F(DragAndDrop, AHandedSQLFileOpensInTheChosenSchemaAndAsksAgainWhenItDoesNotLoad)
{
    QList<std::optional<SqlFileTarget>> answers;
    int runs = 0;
    SetSqlFileDialogFactory([&] { return std::make_unique<ScriptedSqlFileDialog>(&answers, &runs); });
    QList<QueryTabRequest> requests;
    QList<bool> loads;
    SetQueryTabOpener([&](const QueryTabRequest &request) {
        requests << request;
        return loads.isEmpty() || loads.takeFirst();
    });
    const QString path = script("handed.sql");
    const SqlFileTarget scottInLatin1{server, "SCOTT", QString(), kStringEncodingISOLatin1};

    struct Case
    {
        const char *what;
        QList<std::optional<SqlFileTarget>> answers;
        QList<bool> loads;
        bool answer;
        int runs;
        int tabs;
    };
    const Case cases[] = {
        {"cancelled", {std::nullopt}, {}, true, 1, 0},
        {"unknown schema", {SqlFileTarget{server, "NOPE", QString(), kStringEncodingUTF8}}, {}, false, 1, 0},
        {"opens", {scottInLatin1}, {true}, true, 1, 1},
        {"fails to decode, then cancelled", {scottInLatin1, std::nullopt}, {false}, true, 2, 1},
        {"fails to decode, then opens", {scottInLatin1, scottInLatin1}, {false, true}, true, 2, 2},
    };
    for (const Case &c : cases) {
        answers = c.answers;
        loads = c.loads;
        runs = 0;
        requests.clear();
        EXPECT_EQ(main->openFile(path), c.answer) << c.what;
        EXPECT_EQ(runs, c.runs) << c.what;
        ASSERT_EQ(requests.size(), c.tabs) << c.what;
        for (const QueryTabRequest &request : requests) {
            EXPECT_EQ(request.filePath, path) << c.what;
            EXPECT_EQ(request.fileEncoding, kStringEncodingISOLatin1) << c.what;
            EXPECT_EQ(request.query->holder(), scott) << c.what;
            EXPECT_EQ(request.query->name(), QString()) << c.what;
        }
        // Only the query of a tab that opened saves back to the file.
        if (!requests.isEmpty()) {
            EXPECT_EQ(requests.last().query->path(), c.loads.last() ? path : QString()) << c.what;
        }
    }
    // A text file is no SQL file: nothing asks.
    runs = 0;
    EXPECT_FALSE(main->openFile(folder.filePath("notes.txt")));
    EXPECT_EQ(runs, 0);
    SetSqlFileDialogFactory(nullptr);
    SetQueryTabOpener(nullptr);
}

TEST_F(DragAndDrop, ObjectsOfTwoOracleSchemasDoNotDragTogether)
{
    auto asHr = TAdmServer::GetInstanceByServerType(3);
    asHr->sqlConnection()->setAddressNoCopy(address("hr", "hr"));
    ASSERT_TRUE(asHr->Activate());
    asHr->sqlConnection()->queryString("CREATE TABLE DEPTS (ID NUMBER)");
    ASSERT_EQ(asHr->sqlConnection()->getLastErrorMessage(), "");
    asHr->Close();

    auto hr = std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase("HR"));
    ASSERT_TRUE(hr);
    main->OpenDatabase(hr.get());
    ASSERT_TRUE(hr->Active());
    hr->GetTables();
    const TAdmObjectPtr depts = hr->FindTable("DEPTS");
    ASSERT_TRUE(depts);
    EXPECT_FALSE(dragged({emp, depts})) << "no common holder";
    EXPECT_TRUE(dragged({depts}));
    EXPECT_TRUE(dragged({emp, emps}));
}

TEST_F(DragAndDrop, AShortcutOpensOnlyWhatItsValuesSelect)
{
    const QVariantMap good = ShortcutContentForEntity(emp.get());
    ASSERT_FALSE(good.isEmpty());
    const auto with = [&good](const QString &key, const QVariant &value) {
        QVariantMap changed = good;
        if (value.isValid())
            changed.insert(key, value);
        else
            changed.remove(key);
        return changed;
    };
    const struct
    {
        const char *name;
        QVariant content;
        TAdmObjectPtr opened;
    } cases[] = {
        {"the table", good, emp},
        {"the view", ShortcutContentForEntity(emps.get()), emps},
        {"a table's name as a view", with("Type", "View"), nullptr},
        {"an unknown connection", with("ConnectionName", "nowhere"), nullptr},
        {"a connection of a project", with("ProjectUUID", "p1"), nullptr},
        {"an unknown schema", with("DatabaseName", "NOBODY"), nullptr},
        {"an unknown table", with("ObjectName", "NOPE"), nullptr},
        {"a kind shortcuts do not name", with("Type", "Procedure"), nullptr},
        {"a missing key", with("Type", QVariant()), nullptr},
        {"not a dictionary", QVariantList{good}, nullptr},
    };
    for (const auto &c : cases) {
        const QString path = folder.filePath("case.kosc");
        ASSERT_TRUE(WritePlistFile(path, c.content)) << c.name;
        EXPECT_EQ(main->openShortcutFile(path, 3), c.opened) << c.name;
    }
}

// Files handed while the question is open (a second start, a job each minute) are asked after it,
// each once however often it came; the program's window is never under two questions at once.
TEST_F(DragAndDrop, FilesHandedWhileTheQuestionIsOpenAreAskedAfterItEachOnce)
{
    SetQueryTabOpener([](const QueryTabRequest &) { return true; });
    QStringList asked;
    const QStringList others = {script("other.sql"), script("third.sql")};
    for (int round = 0; round < 2; ++round) {
        asked.clear();
        SetSqlFileDialogFactory([&] { return std::make_unique<HandingDialog>(main.get(), &asked, others); });
        EXPECT_TRUE(main->openFile(script("handed.sql"))) << "cancelled";
        EXPECT_EQ(asked.size(), 3) << "the first file, then each waiting one once; round " << round;
    }
    SetSqlFileDialogFactory(nullptr);
    SetQueryTabOpener(nullptr);
}

// A second start hands its files to the running program over the single-instance socket; one without
// files brings the running window to the front, out of the dock when it was minimised, and opens
// nothing.
TEST_F(DragAndDrop, ASecondStartWithoutFilesBringsTheRunningWindowForward)
{
    const QString name =
        SingleInstanceServerName("korvane-test-" + QUuid::createUuid().toString(QUuid::Id128));
    SingleInstanceServer running(name, [this](const QStringList &files) { main->openHandedFiles(files); });
    ASSERT_TRUE(running.listen());
    int runs = 0;
    QList<std::optional<SqlFileTarget>> answers;
    SetSqlFileDialogFactory([&] { return std::make_unique<ScriptedSqlFileDialog>(&answers, &runs); });
    SetQueryTabOpener([](const QueryTabRequest &) { return true; });
    const auto secondStart = [&](const QStringList &files, const std::function<bool()> &until) {
        std::atomic<int> answer{-1};
        std::thread second([&] { answer = HandFilesToRunningInstance(name, files) ? 1 : 0; });
        RunEventsUntil([&] { return answer >= 0 && until(); }, 5000);
        second.join();
        return answer == 1;
    };
    QWidget *window = main->window();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    EXPECT_TRUE(secondStart({}, [&] { return !window->isMinimized(); }));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(runs, 0) << "nothing to open";
    // Files go on being opened.
    EXPECT_TRUE(secondStart({script("handed.sql")}, [&] { return runs == 1; }));
    EXPECT_EQ(runs, 1);
    SetSqlFileDialogFactory(nullptr);
    SetQueryTabOpener(nullptr);
}
