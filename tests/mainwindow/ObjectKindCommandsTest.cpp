// The main window's commands on object kinds against the stand-in server: New and Design of the
// Oracle kinds reaching their designers, bodies made once, the immediate refresh of materialized
// views, routines, saved queries, new views and the import and export wizards, and what the user
// is told when a window is not installed.

#include "MainWindowFixture.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "app/TextFunctions.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/EntityActions.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainToolbar.h"
#include "mainwindow/OpenActions.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/ScreenshotIfAsked.h"
#include "mainwindow/TableDataOpener.h"
#include "mainwindow/TableDesignOpener.h"
#include "mainwindow/TransferWizardOpener.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/commands/MenuModel.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Localized.h"
#include "support/GuiThreadWatched.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>

namespace {

// What the designers were asked: "<class> <new|name> <holder>".
class RecordingDesignerHost : public OracleDesignerHost
{
public:
    // A non-null designer that does nothing: it agrees to be shown and ignores being closed, so a
    // command can go through its whole path without a real window.
    struct Tab : OracleDesignerTab
    {
        bool PrepareShow() override { return true; }
        void performCloseTab() override {}
    };
    // Writes each request down as one line instead of building a designer. A selected sequence
    // SEQ1 of schema SCOTT becomes "SequenceDesign SEQ1 SCOTT"; a new public link, which has no
    // named parent, becomes "DatabaseLinkDesign new -". The tests compare these lines literally,
    // so a change of the wording or of the separators here breaks their expectations.
    std::shared_ptr<OracleDesignerTab> makeDesigner(const OracleDesignerRequest &request) override
    {
        // The name and the place in the object tree come from different base types, so each needs
        // its own dynamic_cast. A cast of a null pointer gives null, so a request without an
        // object would be noted as "new" with the holder "-" instead of being dereferenced.
        auto *named = dynamic_cast<TAdmNamedObject *>(request.object.get());
        const auto *node = dynamic_cast<const DEMObject *>(request.object.get());
        auto *holder = node ? dynamic_cast<TAdmNamedObject *>(node->parentNode()) : nullptr;
        // An object counts as "new" when it has no name to ask for or is still marked as a new
        // design item, even if it carries a name by then. The holder is the parent node and not
        // the owner's name, which is why objects of the whole connection show KORVANE_DEMO here.
        opened << QString("%1 %2 %3")
                      .arg(request.className, named && !named->isNewDesignItem() ? named->name() : "new",
                           holder ? holder->name() : "-");
        objects << request.object;
        return std::make_shared<Tab>();
    }
    // Answering that no tab shows the object sends a repeated design on to makeDesigner again.
    // Tests that design the same thing twice therefore expect two equal lines.
    bool bringTabShowingEntityToFront(const QString &, TAdmObject *) override { return false; }
    void addTab(const std::shared_ptr<OracleDesignerTab> &) override {}
    // Grows in the order of the requests until a test clears it, so a test that checks several
    // commands clears it before each one.
    QStringList opened;
    // Shares ownership of the requested objects, which keeps them alive after the command that
    // made them has returned. Clearing opened does not release them.
    QList<TAdmObjectPtr> objects;
};

// Builds the path of the dictionary script from the environment, so KORVANE_SOURCE_DIR has to name
// the source tree when the tests run.
std::string seed()
{
    return qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() +
           "/tests/mainwindow/data/materialized-views.sql";
}

// Starts each test with the KORVANE_DEMO connection open as scott, a small set of objects on the
// server and the recording host installed. The helpers drive the tree and the object list, because
// the commands under test take their schema, kind and objects from what is selected there.
class KindCommands : public MainWindow
{
protected:
    // Extends the base fixture's arguments rather than replacing them. The dictionary script
    // supplies what SetUp does not create with SQL, and the extra system account is the one the
    // status line test logs in with to create public objects.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = MainWindow::serverArgs();
        args.insert(args.end(), {"--dictionary", seed(), "--user", "system:manager:dba"});
        return args;
    }
    void SetUp() override
    {
        // The base set-up comes first, since the statements, the saved connection and the window
        // that follow all build on it.
        MainWindow::SetUp();
        // The names matter to the tests. MV1, MV2 and O'NEIL are the tables behind the
        // materialized views, so the list of tables shows just DEPT and EMP. The apostrophe in
        // O'NEIL tries the quoting of names in the refresh block. PKG has no body, which the body
        // tests rely on, and EMP is the name that the refused rename collides with.
        runAsScott({"CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY)", "CREATE TABLE DEPT (DEPTNO NUMBER(2))",
                    "CREATE TABLE MV1 (EMPNO NUMBER(4))", "CREATE TABLE MV2 (DEPTNO NUMBER(2))",
                    "CREATE TABLE \"O'NEIL\" (EMPNO NUMBER(4))", "CREATE SEQUENCE SEQ1",
                    "CREATE PACKAGE PKG AS PROCEDURE RUN; END PKG;",
                    "CREATE PROCEDURE P1 AS BEGIN NULL; END;"});
        saveConnection("KORVANE_DEMO", "scott");
        main = started<KorvaneMain>();
        main->connectionTree()->setCurrentIndex(child({}, "KORVANE_DEMO"));
        // Created before the connection is opened, so that a password prompt raised inside
        // OpenConnection finds its answer waiting.
        PasswordPromptAnswer answer(QString("tiger"));
        main->OpenConnection(nullptr);
        // A fatal failure in SetUp skips the test's body but still runs TearDown, so TearDown has
        // to cope with a set-up that stopped here.
        ASSERT_TRUE(main->GetSelectedServer() && main->GetSelectedServer()->Active());
        // The host is handed over as a plain pointer to a member of this fixture. TearDown takes
        // it back before the fixture goes away.
        SetOracleDesignerHost(&host);
    }
    // Undoes SetUp in reverse: the pointer to the host is withdrawn first, then the window goes,
    // and the base fixture ends last. Resetting an empty main is harmless, so this also works
    // after a SetUp that failed early.
    void TearDown() override
    {
        SetOracleDesignerHost(nullptr);
        main.reset();
        MainWindow::TearDown();
    }
    // Finds a direct child row by its exact text in the first column. No match gives an invalid
    // index, and an invalid parent means the top level of the tree. In a chain such as
    // child(child({}, "KORVANE_DEMO"), "SCOTT") a missing first step would thus search the
    // connections for SCOTT, so callers check the result with isValid.
    QModelIndex child(const QModelIndex &parent, const QString &text) const
    {
        ConnectionTreeModel *tree = main->connectionTreeModel();
        for (int r = 0; r < tree->rowCount(parent); ++r)
            if (tree->index(r, 0, parent).data().toString() == text)
                return tree->index(r, 0, parent);
        return {};
    }
    // Selects the schema in the tree with the object list showing that kind; the list has the focus.
    void listKind(const QString &schema, int typeId)
    {
        // The kind is chosen before the row, so that the list loaded for the schema is already the
        // one of this kind. The kinds appear as numbers throughout these tests, for example 1 for
        // tables and 22 for sequences.
        main->setSelectedType(typeId);
        const QModelIndex row = child(child({}, "KORVANE_DEMO"), schema);
        // An ASSERT in a helper returns from the helper alone and needs it to return void. The
        // calling test is marked as failed but runs on.
        ASSERT_TRUE(row.isValid()) << schema.toStdString();
        main->connectionTree()->setCurrentIndex(row);
        // Qt signals no change when the row is already the current one. Calling the handler
        // directly loads the list in that case too, as when a test lists tables and then sequences
        // of the same schema.
        main->didSelectConnectionTree();
        main->majoroutlineview()->setFocus();
        QCoreApplication::processEvents();
    }
    // Selects the routine in the tree's functions group of SCOTT; the tree has the focus.
    void selectRoutineInTree(const QString &name)
    {
        // Walks connection, schema, functions group and routine from the top, expanding each level
        // so that the next one is loaded, and leaves the routine as the tree's current row with
        // the focus in the tree.
        ColorOutlineView *tree = main->connectionTree();
        tree->setFocus();
        QModelIndex at;
        // A group that loads its objects resets the tree once: walk again from the top.
        for (int attempt = 0; attempt < 3 && !at.isValid(); ++attempt) {
            at = child({}, "KORVANE_DEMO");
            for (const QString &step : {QString("SCOTT"), Localized("functions"), name}) {
                // Suppose expanding the functions group resets the tree: the search for P1 then
                // finds nothing, the index is invalid and the inner loop ends. The next attempt
                // starts again at the connection, now with the routines loaded, and reaches P1.
                // Indexes from before a reset must not be used again, which is why nothing is kept
                // between attempts.
                at = child(at, step);
                if (!at.isValid())
                    break;
                tree->expand(at);
            }
            // Lets pending loads and the reset they cause happen before the next walk, or before
            // the index found is used.
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(at.isValid()) << name.toStdString();
        tree->setCurrentIndex(at);
    }
    // Selects the listed rows of these names.
    void selectListed(const QStringList &names)
    {
        // Makes the selection exactly the rows with these names. They are chosen in the list's
        // order whatever the order of the argument, and this moves the selection without touching
        // the current index, which the rename tests therefore set themselves.
        ColorOutlineView *list = main->majoroutlineview();
        list->clearSelection();
        ObjectListModel *model = main->objectListModel();
        int found = 0;
        QStringList listed;
        // The name is added to listed before the comparison, so that a failed check can print the
        // whole list and not just the matches.
        for (int r = 0; r < model->rowCount(); ++r)
            if (listed << model->index(r, 0).data().toString(); names.contains(listed.last())) {
                // Select adds to what is selected already, which lets several names build up one
                // selection. This is why the old selection has to be cleared at the start.
                list->selectionModel()->select(model->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
                ++found;
            }
        // Fails for a missing name and also for one listed twice: asking for EMP with two EMP rows
        // gives 2 against 1.
        ASSERT_EQ(found, names.size())
            << names.join(',').toStdString() << " in " << listed.join(',').toStdString();
    }
    // The names the object list shows, in alphabetical order.
    QStringList sortedListedNames() const
    {
        // Sorting makes the comparisons independent of the order the list shows. Repeated names
        // are kept, so a test can still notice a name that is listed twice.
        QStringList names;
        for (int r = 0; r < main->objectListModel()->rowCount(); ++r)
            names << main->objectListModel()->index(r, 0).data().toString();
        names.sort();
        return names;
    }
    // Counts the message boxes of that object name anywhere below the window. A box stays counted
    // for as long as it exists, so an expected number is the total of the test so far and not that
    // of the last command.
    int sheets(const char *name) const { return main->window()->findChildren<QMessageBox *>(name).size(); }
    // With KORVANE_SCREENSHOT_DIR set, pictures of the window and of a popup or alert on it.
    void screenshot(const QString &name, QWidget *over = nullptr) const
    {
        const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // A popup or an alert is a window of its own and is missing from the main window's
        // picture, hence the second file. The result of save is not looked at, so a folder that
        // cannot be written to costs the pictures but fails no test.
        main->window()->grab().save(dir + "/kinds-" + name + ".png");
        if (over)
            over->grab().save(dir + "/kinds-" + name + "-popup.png");
    }
    // The object menu of the listed kind, shown over the list.
    QMenu *popUpMenu(int typeId)
    {
        // There may be no menu for a kind, and the null is passed on for the caller to check.
        QMenu *menu = main->resources()->GetEntityMenuByContext(nullptr, typeId, nullptr);
        if (menu) {
            // Unlike exec, popup returns at once, so the test can go on while the menu is showing.
            // The caller has to hide it again.
            menu->popup(main->window()->mapToGlobal(QPoint(320, 160)));
            QTest::qWait(50); // the menu's painting, for its picture
        }
        return menu;
    }

    // Declared before main, so that the window would be destroyed first even without TearDown,
    // while the host it may refer to still exists.
    RecordingDesignerHost host;
    std::unique_ptr<KorvaneMain> main;
};

} // namespace

// Runs one command per row against the recording host. What Design does without a selection
// depends on the kind: packages, links, synonyms and directories get a designer for a new object,
// while sequences, types and tablespaces open nothing and the command answers false.
TEST_F(KindCommands, NewAndDesignOpenTheKindsDesignerOrANewOneWhenNothingIsSelected)
{
    // Listing tables, with none of them chosen, makes the "none selected" rows true: there is no
    // selected object of the kinds the commands ask for.
    listKind("SCOTT", 1);
    struct Row
    {
        // The holder in the expected line shows where a new object is attached. Sequences,
        // packages, private links, private synonyms, types and triggers belong to SCOTT. Public
        // synonyms, tablespaces and directories hang directly below the connection, and a public
        // link has no named parent.
        const char *name;
        std::function<bool(KorvaneMain &)> command;
        const char *opened; // null: nothing opens
    } rows[] = {
        {"new sequence", [](KorvaneMain &m) { return MainActions::NewObjectOfKind(m, 22); },
         "SequenceDesign new SCOTT"},
        {"design sequence, none selected",
         [](KorvaneMain &m) { return MainActions::DesignObjectOfKind(m, 22); }, nullptr},
        {"design package, none selected",
         [](KorvaneMain &m) { return MainActions::DesignObjectOfKind(m, 51); }, "PackageDesign new SCOTT"},
        {"design link while tables are listed",
         [](KorvaneMain &m) { return MainActions::DesignObjectOfKind(m, 48); },
         "DatabaseLinkDesign new SCOTT"},
        {"new public link", [](KorvaneMain &m) { return MainActions::NewObjectOfKind(m, 50); },
         "DatabaseLinkDesign new -"},
        {"design synonym, none selected",
         [](KorvaneMain &m) { return MainActions::DesignObjectOfKind(m, 41); }, "SynonymDesign new SCOTT"},
        {"new public synonym", [](KorvaneMain &m) { return MainActions::NewObjectOfKind(m, 49); },
         "SynonymDesign new KORVANE_DEMO"},
        {"new collection type", [](KorvaneMain &m) { return MainActions::NewObjectType(m, false); },
         "CollectionTypeDesign new SCOTT"},
        {"new trigger", [](KorvaneMain &m) { return MainActions::NewObjectOfKind(m, 53); },
         "TriggerDesign new SCOTT"},
        {"design type, none selected", [](KorvaneMain &m) { return MainActions::DesignObjectOfKind(m, 23); },
         nullptr},
        {"new tablespace", [](KorvaneMain &m) { return MainActions::NewObjectOfKind(m, 19); },
         "TablespaceDesign_oracle new KORVANE_DEMO"},
        {"design tablespace, none selected",
         [](KorvaneMain &m) { return MainActions::DesignObjectOfKind(m, 19); }, nullptr},
        {"new directory", [](KorvaneMain &m) { return MainActions::NewObjectOfKind(m, 64); },
         "DirectoryDesign new KORVANE_DEMO"},
        {"design directory, none selected",
         [](KorvaneMain &m) { return MainActions::DesignObjectOfKind(m, 64); },
         "DirectoryDesign new KORVANE_DEMO"},
    };
    // The rows share one window and one selection. That works because the host merely records the
    // requests, so no designer comes up between two rows.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        host.opened.clear();
        const bool answered = row.command(*main);
        EXPECT_EQ(host.opened, row.opened ? QStringList{row.opened} : QStringList());
        // The returned value has to agree with what happened: true exactly when a designer was
        // asked for.
        EXPECT_EQ(answered, row.opened != nullptr);
    }

    // A selected object is designed itself.
    listKind("SCOTT", 22);
    // With SEQ1 selected, the same Design command that opened nothing above now has an object to
    // work on.
    selectListed({"SEQ1"});
    host.opened.clear();
    EXPECT_TRUE(MainActions::DesignObjectOfKind(*main, 22));
    EXPECT_EQ(host.opened, QStringList{"SequenceDesign SEQ1 SCOTT"});

    // A listed tablespace is designed by the command and by opening it.
    listKind("SCOTT", 19);
    selectListed({"USERS"});
    screenshot("tablespaces");
    host.opened.clear();
    EXPECT_TRUE(MainActions::DesignObjectOfKind(*main, 19));
    // A second route to the same designer. The two expected lines are equal, one from the Design
    // command and one from opening the tablespace.
    OpenActions::OpenAdmObjectOfType(*main, main->selection().GetSelectedTablespace(), 19);
    EXPECT_EQ(host.opened, QStringList({"TablespaceDesign_oracle USERS KORVANE_DEMO",
                                        "TablespaceDesign_oracle USERS KORVANE_DEMO"}));

    // Without the designers nothing opens and the user is told.
    SetOracleDesignerHost(nullptr);
    // With no host installed, New and Design both answer false instead of failing silently. Each
    // puts up one box, which makes two in total. TearDown withdraws the host once more, which
    // changes nothing.
    EXPECT_FALSE(MainActions::NewObjectOfKind(*main, 22));
    EXPECT_FALSE(MainActions::DesignObjectOfKind(*main, 51));
    EXPECT_EQ(sheets("windowNotAvailable"), 2);
    screenshot("designer-not-available", main->window()->findChild<QMessageBox *>("windowNotAvailable"));
}

// Designing the body of a package that has none makes a body object and attaches it to the
// package. A second design has to find that object instead of making another, or the first
// designer would be editing a body the package no longer has.
TEST_F(KindCommands, APackageWithoutABodyGetsOneOnceAndItsBodyIsDesigned)
{
    listKind("SCOTT", 51);
    selectListed({"PKG"});
    // The package is held by the test for its whole length, so that the body is read from the same
    // object before and after the commands.
    const auto package =
        std::dynamic_pointer_cast<TAdmPackage>(main->selection().GetSelectedAdmObjectOfType(51));
    ASSERT_TRUE(package);
    // The precondition: SetUp creates PKG with a specification alone. With a body already there,
    // the rest would not show that one is made.
    ASSERT_FALSE(package->body());
    EXPECT_TRUE(MainActions::DesignBodyOfKind(*main, 51));
    const std::shared_ptr<TAdmPackageBody> body = package->body();
    ASSERT_TRUE(body);
    // The comparison after this call is between shared pointers, so it asks for the very same
    // object and not for one that looks equal.
    EXPECT_TRUE(MainActions::DesignBodyOfKind(*main, 51));
    EXPECT_EQ(package->body(), body) << "the second design keeps the body";
    // Nameless: a body the server does not hold yet is saved before it runs.
    EXPECT_EQ(host.opened, QStringList({"PackageBodyDesign new SCOTT", "PackageBodyDesign new SCOTT"}));
    EXPECT_TRUE(body->isNewDesignItem());
    // The new body takes its owner from the package. Its designer needs the right schema although
    // the server does not know the body yet.
    EXPECT_EQ(body->owner(), package->owner());
}

// Restores a table together with its index. Both entries are selected, but the command runs for
// the table, and the index leaves the bin along with it.
TEST_F(KindCommands, FlashbackRestoresTheSelectedBinTablesOnlyAndReadsTheBinAgain)
{
    // Dropping ORDERS also puts ORDERS_ITEM into the bin, so the bin lists three entries after two
    // drops. ITEMS is there to show that an entry left unselected stays.
    runAsScott({"CREATE TABLE ORDERS (ID NUMBER PRIMARY KEY, ITEM VARCHAR2(20))",
                "CREATE INDEX ORDERS_ITEM ON ORDERS (ITEM)", "CREATE TABLE ITEMS (NAME VARCHAR2(20))",
                "DROP TABLE ORDERS", "DROP TABLE ITEMS"});
    listKind("SCOTT", 73);
    ASSERT_EQ(sortedListedNames(), QStringList({"ITEMS", "ORDERS", "ORDERS_ITEM"}));

    // Nothing of the bin selected: nothing runs.
    EXPECT_FALSE(main->PerformNamedAction("FlashbackRecycleBinObject:", nullptr));

    selectListed({"ORDERS_ITEM", "ORDERS"});
    EXPECT_TRUE(main->PerformNamedAction("FlashbackRecycleBinObject:", nullptr));
    EXPECT_EQ(sortedListedNames(), QStringList({"ITEMS"})) << "the bin was read again";
    // The result is checked in a session of its own, so that the answer comes from the server and
    // not from anything the window remembers.
    auto session = TAdmServer::GetInstanceByServerType(3);
    session->sqlConnection()->setAddressNoCopy(address());
    ASSERT_TRUE(session->Activate());
    // An empty second part means that the statement has to succeed. ORDERS can be read again,
    // while ITEMS still gives ORA-00942, the error for a table that does not exist, because it
    // remains in the bin.
    for (const auto &[statement, error] : {std::pair<QString, QString>{"SELECT ID FROM ORDERS", ""},
                                           {"SELECT NAME FROM ITEMS", "ORA-00942"}}) {
        session->sqlConnection()->queryString(statement);
        EXPECT_TRUE(error.isEmpty() ? session->sqlConnection()->getLastErrorMessage().isEmpty()
                                    : session->sqlConnection()->getLastErrorMessage().contains(error))
            << statement.toStdString() << ": "
            << session->sqlConnection()->getLastErrorMessage().toStdString();
    }
    session->Close();
}

// The table list read before the restore shows the table the Flashback button brought back.
TEST_F(KindCommands, ATableBroughtBackFromTheBinIsListedWithTheTables)
{
    runAsScott({"CREATE TABLE ORDERS (ID NUMBER)", "DROP TABLE ORDERS"});
    listKind("SCOTT", 1);
    // Reads the list of tables while ORDERS is still in the bin. Without this first reading the
    // check at the end would pass even if the restore never told the table list about its change.
    ASSERT_FALSE(sortedListedNames().contains("ORDERS"));
    ASSERT_TRUE(main->PerformNamedAction("RecycleBinButton:", nullptr));
    QCoreApplication::processEvents();
    selectListed({"ORDERS"});
    // The bottom bar's buttons follow the selection, so pending events are handled before the
    // button is expected to be enabled.
    QCoreApplication::processEvents();
    auto *flashback = qobject_cast<QAbstractButton *>(main->mainTab()->bottomBarButtonWithKey("flashback"));
    ASSERT_TRUE(flashback && flashback->isEnabled());
    // The button itself is clicked rather than the action called, which covers the path from the
    // bar to the command as well.
    flashback->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(sortedListedNames().contains("ORDERS")) << "the bin was read again";
    // Goes back with the kind's own button and asks for no refresh. If ORDERS shows up now, the
    // restore itself has made the earlier list out of date.
    ASSERT_TRUE(main->PerformNamedAction("TableButton:", nullptr));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sortedListedNames().contains("ORDERS")) << sortedListedNames().join(',').toStdString();
}

// The bin read before a table's Delete lists the table the delete put there.
TEST_F(KindCommands, ATableDeletedFromTheListIsListedInTheBinReadBefore)
{
    // The counterpart of the test above: here the bin is read first, while it is empty, and the
    // drop has to make that reading out of date.
    runAsScott({"CREATE TABLE ORDERS (ID NUMBER)"});
    listKind("SCOTT", 73);
    ASSERT_EQ(sortedListedNames(), QStringList());
    ASSERT_TRUE(main->PerformNamedAction("TableButton:", nullptr));
    QCoreApplication::processEvents();
    selectListed({"ORDERS"});
    QCoreApplication::processEvents();
    // Has to exist before the click: the confirmation is modal, so click does not return until the
    // box has been answered.
    ConfirmationAnswer answer("deleteConfirmation");
    auto *remove = qobject_cast<QAbstractButton *>(main->mainTab()->bottomBarButtonWithKey("remove"));
    ASSERT_TRUE(remove && remove->isEnabled());
    remove->click();
    QCoreApplication::processEvents();
    // Exactly one question was put. Without this check a delete that asks nothing could pass as
    // well.
    ASSERT_EQ(answer.confirmations.size(), 1);
    ASSERT_FALSE(sortedListedNames().contains("ORDERS")) << "the table was dropped";
    ASSERT_TRUE(main->PerformNamedAction("RecycleBinButton:", nullptr));
    QCoreApplication::processEvents();
    EXPECT_EQ(sortedListedNames(), QStringList({"ORDERS"}));
}

// Drives the rename through the list's own cell editor: the Rename action opens it, Return commits
// the text, and the list shows the new name once the worker has finished.
TEST_F(KindCommands, RenameInTheObjectListRenamesTheTableOnTheServer)
{
    // The rename runs on the connection's worker.
    const GuiThreadWatched watched;
    listKind("SCOTT", 1);
    selectListed({"DEPT"});
    ColorOutlineView *list = main->majoroutlineview();
    // Selecting the row has not made it current. The editor opens in one cell, so the current
    // index is set as well.
    list->setCurrentIndex(list->selectionModel()->selectedRows().value(0));
    list->setFocus();
    ASSERT_TRUE(main->PerformNamedAction("Rename:", nullptr));
    // An item view makes its cell editors children of its viewport, which is where the line edit
    // is found.
    auto *editor = list->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor) << "the name cell opens an editor";
    EXPECT_EQ(editor->text(), "DEPT");
    editor->setText("DEPARTMENTS");
    QTest::keyClick(editor, Qt::Key_Return);
    // Return merely starts the rename, so events are run until the new name is listed, for at most
    // five seconds. The result is not checked here; after a time-out the next line fails and
    // prints the names that were listed.
    RunEventsUntil([&] { return sortedListedNames().contains("DEPARTMENTS"); }, 5000);
    EXPECT_TRUE(sortedListedNames().contains("DEPARTMENTS")) << sortedListedNames().join(',').toStdString();
    EXPECT_FALSE(sortedListedNames().contains("DEPT"));
    runAsScott({"SELECT COUNT(*) FROM DEPARTMENTS"}); // the server knows the new name
}

// The rename ran inside the list model's setData on the GUI thread: it is a job on the connection's worker,
// the list refreshed in its done step.
TEST_F(KindCommands, ARenameTheServerRefusesIsToldOnceAndTheListKeepsTheOldName)
{
    const GuiThreadWatched watched;
    listKind("SCOTT", 1);
    ASSERT_TRUE(sortedListedNames().contains("EMP")) << sortedListedNames().join(',').toStdString();
    selectListed({"DEPT"});
    // The steps up to the editor are those of the successful rename; the difference lies in a new
    // name that is already taken.
    ColorOutlineView *list = main->majoroutlineview();
    list->setCurrentIndex(list->selectionModel()->selectedRows().value(0));
    list->setFocus();
    ASSERT_TRUE(main->PerformNamedAction("Rename:", nullptr));
    auto *editor = list->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    // This test expects no confirmation. The object is here for its alerts, where it gathers the
    // texts of the error boxes. It is created before the rename starts, so that an early refusal
    // is not missed.
    ConfirmationAnswer errors("none");
    // EMP is a table of the same schema, so the server answers ORA-00955, which says that the name
    // is already in use.
    editor->setText("EMP");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(RunEventsUntil([&] { return !errors.alerts.isEmpty(); }, 10000)) << "the refusal is told";
    // Nothing more comes for the one failure.
    RunEventsUntil([&] { return errors.alerts.size() > 1; }, 300);
    // For the short wait above, running out of time is the good case, since a second box would end
    // it early. This count is therefore what decides, and it prints the texts if there were more.
    ASSERT_EQ(errors.alerts.size(), 1) << errors.alerts.join('|').toStdString();
    EXPECT_TRUE(errors.alerts[0].startsWith("ORA-00955")) << errors.alerts[0].toStdString();
    // The edited text is not shown as if it had been saved.
    const QStringList listed = sortedListedNames();
    // Had the list kept the edited text, it would show EMP twice and DEPT not at all. The first
    // check catches the missing old name, the second the doubled new one.
    EXPECT_TRUE(listed.contains("DEPT")) << listed.join(',').toStdString();
    EXPECT_EQ(listed.count("EMP"), 1) << listed.join(',').toStdString();
    runAsScott({"SELECT COUNT(*) FROM DEPT"}); // the server kept the old name
}

TEST_F(KindCommands, AnObjectGroupOfTheTreeHasTheMenuOfItsKind)
{
    // The menu of a group row such as Tables has to offer what the object list offers for that
    // kind, so that the two places do not drift apart.
    ColorOutlineView *tree = main->connectionTree();
    const QModelIndex schema = child(child({}, "KORVANE_DEMO"), "SCOTT");
    ASSERT_TRUE(schema.isValid());
    // The group rows are loaded when the schema is expanded, so this comes before they are looked
    // up.
    tree->expand(schema);
    QCoreApplication::processEvents();
    for (const auto &[group, typeId] :
         {std::pair{Localized("tables"), 1}, std::pair{Localized("views"), 4}}) {
        SCOPED_TRACE(group.toStdString());
        // Looked up again from the top in each pass, because loading a group may reset the tree
        // and make an earlier index useless.
        const QModelIndex row = child(child(child({}, "KORVANE_DEMO"), "SCOTT"), group);
        ASSERT_TRUE(row.isValid());
        tree->setCurrentIndex(row);
        QMenu *menu = tree->colorDelegate().menuForRow(tree, tree->rowForIndex(row));
        ASSERT_TRUE(menu) << "a group row has a menu";
        QMenu *ofKind = main->resources()->GetEntityMenuByContext(main->GetSelectedServer()->sqlConnection(),
                                                                  typeId, nullptr);
        ASSERT_TRUE(ofKind);
        // The menus are compared by the texts of their items, in order. Separators take part as
        // well, since they are actions too, so the grouping has to match.
        QStringList items, expected;
        for (QAction *item : menu->actions())
            items << item->text();
        for (QAction *item : ofKind->actions())
            expected << item->text();
        EXPECT_EQ(items, expected);
    }
}

TEST_F(KindCommands, PurgingBinEntriesTakesTheIndexesBeforeTheirTables)
{
    // ORDERS and its index go into the bin together. Purging the table takes the index with it, so
    // a later purge of the index would meet an entry that no longer exists. Selecting both
    // therefore shows whether the index is purged first.
    runAsScott({"CREATE TABLE ORDERS (ID NUMBER PRIMARY KEY, ITEM VARCHAR2(20))",
                "CREATE INDEX ORDERS_ITEM ON ORDERS (ITEM)", "CREATE TABLE ITEMS (NAME VARCHAR2(20))",
                "DROP TABLE ORDERS", "DROP TABLE ITEMS"});
    ConfirmationAnswer answer("deleteConfirmation");

    listKind("SCOTT", 73);
    // The table's row stands above its index's.
    selectListed({"ORDERS", "ORDERS_ITEM"});
    // The rows are selected with the table first, so the command has to put them in another order
    // itself. Working down the list would end in an error from the server.
    EXPECT_TRUE(main->PerformNamedAction("PurgeRecycleBinObject:", nullptr));
    // There is one question for the whole selection, with the number 2 filled in, and not one for
    // each entry.
    EXPECT_EQ(answer.confirmations, QStringList{Localized("rysuretodeleteitems").replace("%d", "2")});
    EXPECT_EQ(answer.alerts, QStringList()) << "no entry was purged twice";
    EXPECT_EQ(sortedListedNames(), QStringList({"ITEMS"}));
}

TEST_F(KindCommands, DroppingOnlyTheBodyLeavesThePackagesAndThoseWithoutABody)
{
    // PKG gets a body and PKG2 has none, so one selection holds both cases: a body to drop and
    // nothing to drop.
    runAsScott({"CREATE PACKAGE BODY PKG AS PROCEDURE RUN IS BEGIN NULL; END; END PKG;",
                "CREATE PACKAGE PKG2 AS PROCEDURE GO; END PKG2;"});
    listKind("SCOTT", 51);
    selectListed({"PKG", "PKG2"});
    // The second argument names the choice made in the confirmation box, here to drop the body and
    // to keep the specification.
    ConfirmationAnswer answer("deleteConfirmation", "dropbodyonly");
    EntityActions::DeleteEntitiesForTag(*main, 3025);
    EXPECT_EQ(answer.confirmations, QStringList{Localized("rysuretodeleteitems").replace("%d", "2")});
    // One box of one text, naming PKG2 (its words: RowMenusOnDemo); no server error.
    EXPECT_EQ(answer.alerts, QStringList{QString()}) << "PKG2 has no body to drop";
    EXPECT_EQ(sortedListedNames(), QStringList({"PKG", "PKG2"})) << "both packages stay and are listed again";
    selectListed({"PKG"});
    // The package is selected and fetched anew after the drop, so that hasBody is asked of the
    // object the list holds now.
    const auto package =
        std::dynamic_pointer_cast<TAdmPackage>(main->selection().GetSelectedAdmObjectOfType(51));
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->hasBody()) << "the list read again knows the body is gone";
}

TEST_F(KindCommands, EachKindOfTheSchemaIsListedWhetherOrNotTheListIsFlattened)
{
    // SetUp makes no view, and without one the views' row would compare two empty lists.
    runAsScott({"CREATE VIEW EMPV AS SELECT * FROM EMP"});
    struct Row
    {
        // Each row gives a tool bar action, the kind it has to switch to and the names it has to
        // list.
        const char *action;
        int typeId;
        QStringList listed;
    } rows[] = {
        // The containers of the materialized views are not listed as tables.
        {"TableButton:", 1, {"DEPT", "EMP"}},
        {"ViewButton:", 4, {"EMPV"}},
        {"StoredProcButton:", 5, {"P1"}},
    };
    // Runs the three buttons in both settings, six passes in all, with the same names expected.
    // Flattening changes how the list is arranged, not what belongs to it.
    for (bool flat : {false, true}) {
        main->resources()->mainViewFlattenObjectListItem->setChecked(flat);
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.action) + (flat ? " flattened" : " by categories"));
            // Goes back to tables before each button, so that the views and routines buttons
            // really have to change the kind.
            listKind("SCOTT", 1);
            main->PerformNamedAction(row.action, nullptr);
            EXPECT_EQ(main->selectedType(), row.typeId);
            EXPECT_EQ(sortedListedNames(), row.listed);
        }
    }
}

// The connection can hold saved queries of its own, apart from those of its schemas. They are
// files in its save folder, and the name of a query is the file's name without ".sql".
TEST_F(KindCommands, TheConnectionsOwnSavedQueriesAreListedAndCounted)
{
    const TAdmServerPtr server = main->GetSelectedServer();
    server->setSavepath(QDir::homePath() + "/connection");
    ASSERT_TRUE(QDir().mkpath(server->savepath()));
    // The files are written straight to the disk, so the window learns of them when the list is
    // read.
    for (const char *name : {"daily", "hourly"}) {
        QFile file(server->savepath() + "/" + name + ".sql");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SELECT 1 FROM DUAL;\n");
    }
    main->setSelectedType(8);
    // Selects the connection's own row and no schema below it. This decides whose queries are
    // listed.
    main->connectionTree()->setCurrentIndex(child({}, "KORVANE_DEMO"));
    main->didSelectConnectionTree();
    ASSERT_FALSE(main->GetSelectedDatabase()) << "the connection itself holds these queries";
    main->refresh().RefreshByEntityId(8);
    EXPECT_EQ(sortedListedNames(), QStringList({"daily", "hourly"}));
    // The status line is built anew after the refresh. The check is on the number at its start, so
    // the words after it may vary.
    main->setupStatusBar(nullptr);
    EXPECT_TRUE(main->statusString().startsWith("2 ")) << main->statusString().toStdString();
}

TEST_F(KindCommands, SelectedSavedQueriesAreDeletedTogetherAfterOneConfirmation)
{
    // The kind is listed before any file exists, which is why the list is read again once the
    // queries have been written.
    listKind("SCOTT", 8);
    const TAdmObjectSpacePtr schema = main->GetSelectedDatabase();
    ASSERT_TRUE(schema);
    // The connection keeps its saved queries under its save folder (set in the connection dialog).
    main->GetSelectedServer()->setSavepath(QDir::homePath() + "/saved");
    // The folder depends on the connection's save folder, so it is asked for after that has been
    // set. Asking earlier would give a folder the commands do not use.
    const QString folder = TAdmQuery::folderOfHolder(schema.get());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The third query stays unselected, to show that the delete keeps to the selection.
    for (const char *name : {"weekly", "monthly", "kept"}) {
        QFile file(folder + "/" + name + ".sql");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SELECT 1 FROM DUAL;\n");
    }
    main->refresh().RefreshByEntityId(8);
    ASSERT_EQ(sortedListedNames(), QStringList({"kept", "monthly", "weekly"}));
    selectListed({"weekly", "monthly"});
    ConfirmationAnswer answer("deleteConfirmation");
    EntityActions::DeleteEntitiesForTag(*main, 3005);
    EXPECT_EQ(answer.confirmations, QStringList{Localized("rysuretodeleteitems").replace("%d", "2")});
    // Looks at the disk and not just at the list: a query that disappears from the list while its
    // file stays would come back with the next reading.
    for (const char *name : {"weekly", "monthly"})
        EXPECT_FALSE(QFile::exists(folder + "/" + name + ".sql")) << name;
    EXPECT_TRUE(QFile::exists(folder + "/kept.sql"));
    EXPECT_EQ(sortedListedNames(), QStringList{"kept"});
}

// Opening a log shows the rows of the table behind it, not those of the master table: the log
// listed as EMP opens MLOG$_EMP.
TEST_F(KindCommands, AMaterializedViewLogOpensTheRowsOfItsLogTable)
{
    runAsScott({"CREATE MATERIALIZED VIEW LOG ON EMP"});
    QStringList opened;
    // The opener is told about large objects through a pointer with three states: null leaves the
    // choice to the opener, true leaves them out and false keeps them. The recorded words name the
    // state.
    SetTableDataOpener([&](const std::shared_ptr<TAdmObject> &object, const bool *blobTable, bool) {
        const auto *named = dynamic_cast<const TAdmNamedObject *>(object.get());
        opened << QString("%1 %2").arg(named ? named->name() : "?",
                                       blobTable ? (*blobTable ? "without-lobs" : "with-lobs") : "default");
        return true;
    });
    // The opener writes into a local list. The guard is declared after that list and so is
    // destroyed before it, which removes the opener while the list still exists, also when an
    // ASSERT leaves the test early.
    const auto uninstall = qScopeGuard([] { SetTableDataOpener(nullptr); });
    listKind("SCOTT", 57);
    selectListed({"EMP"});
    // The command reads the wanted variant from the data of the action that sent it, so two bare
    // actions are enough here: 202 leaves large objects out and 201 keeps them. Without a sender
    // the default applies.
    QAction leaveLobsOut, keepLobs;
    leaveLobsOut.setData(202);
    keepLobs.setData(201);
    MainActions::OpenMaterializedViewLog(*main, &leaveLobsOut);
    MainActions::OpenMaterializedViewLog(*main, &keepLobs);
    MainActions::OpenMaterializedViewLog(*main, nullptr);
    EXPECT_EQ(opened, QStringList({"MLOG$_EMP without-lobs", "MLOG$_EMP with-lobs", "MLOG$_EMP default"}));

    // Without a selected log nothing opens.
    opened.clear();
    // EMP is selected here too, but as a table. The name alone must not be taken for a log.
    listKind("SCOTT", 1);
    selectListed({"EMP"});
    MainActions::OpenMaterializedViewLog(*main, &leaveLobsOut);
    EXPECT_EQ(opened, QStringList());
}

// Delete on a log's own menu asks about the log on its master table, not about the table.
TEST_F(KindCommands, DeletingAMaterializedViewLogAsksAboutTheLogOnItsTable)
{
    runAsScott({"CREATE MATERIALIZED VIEW LOG ON EMP"});
    listKind("SCOTT", 57);
    selectListed({"EMP"});
    QMenu *menu = main->resources()->GetEntityMenuByContext(nullptr, 57, nullptr);
    ASSERT_TRUE(menu);
    // The item is found by its tag and not by its text, so the test does not depend on the wording
    // of the menu.
    QAction *remove = MenuItemWithTag(menu, 1774);
    ASSERT_TRUE(remove);
    QString asked;
    QTimer poll;
    // The trigger below does not return while the box is open, so the box has to be answered from
    // inside its own event loop. The timer does that: it looks for the active modal box, passes
    // over boxes of other names, notes the text and presses the button that stands for Escape.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "deleteConfirmation")
            return;
        asked = box->text();
        box->escapeButton()->click();
    });
    // Has to run before the trigger, as nothing after the trigger is reached until the box is
    // closed.
    poll.start(10);
    remove->trigger();
    EXPECT_EQ(asked.toStdString(), "Are you sure you want to delete the materialized view log on EMP?");
    // Lists the kind again, so that the answer comes from a new selection of the schema and not
    // from the rows already on the screen.
    listKind("SCOTT", 57);
    EXPECT_EQ(sortedListedNames(), QStringList({"EMP"})) << "Cancel drops nothing";
}

// Refreshes the selected materialized views by one command. It answers true when the server ran
// the refresh and false when the server refused it or nothing suitable was selected.
TEST_F(KindCommands, MaterializedViewsRefreshAtOnceInOneBlockOrTheServersErrorIsShown)
{
    listKind("SCOTT", 56);
    // The third name has an apostrophe. If it were put into the block without proper quoting, it
    // would end a string early and the whole refresh would fail.
    selectListed({"MV1", "MV2", "O'NEIL"});
    EXPECT_EQ(main->selection().GetSelectedAdmObjectsOfType(56).size(), 3);
    EXPECT_TRUE(MainActions::ManualRefreshMaterializedView(*main))
        << "every name is a listed materialized view";
    QMenu *menu = popUpMenu(56);
    ASSERT_TRUE(menu);
    screenshot("materialized-view-menu", menu);
    // The texts are gathered while the menu is up and compared after it has been hidden, with
    // separators left out.
    QStringList items;
    for (QAction *item : menu->actions())
        if (!item->isSeparator())
            items << item->text();
    menu->hide();
    // These four titles stand in the menu as they are. The three below carry the form that
    // GetNeedPopupFormat gives a title.
    for (const char *key : {"openmaterializedview", "refreshmaterialview", "maintain", "refresh"})
        EXPECT_TRUE(items.contains(Localized(key))) << key;
    for (const char *key : {"designmaterializedview", "newmaterializedview", "deletematerializedview"})
        EXPECT_TRUE(items.contains(GetNeedPopupFormat(Localized(key)))) << key;

    // A view dropped since the list was read: the server's error in an alert, NO.
    selectListed({"MV2"});
    // Changes the name of the object in the window and nothing on the server. For the refresh this
    // looks like a view that was dropped after the list had been read.
    std::dynamic_pointer_cast<TAdmNamedObject>(main->selection().GetSelectedAdmObjectOfType(56))
        ->setName("GONE");
    QString alert;
    QTimer poll;
    // The failure box is modal, so it is closed from a timer while the command is still waiting
    // for it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "refreshFailure")
            return;
        alert = box->text();
        screenshot("refresh-failure", box);
        box->buttons().value(0)->click();
    });
    poll.start(10);
    EXPECT_FALSE(MainActions::ManualRefreshMaterializedView(*main));
    // ORA-23401 is the server's error for a materialized view that does not exist. The name in
    // quotes shows that the schema and the changed name were both sent.
    EXPECT_TRUE(alert.contains("ORA-23401")) << alert.toStdString();
    EXPECT_TRUE(alert.contains("\"SCOTT\".\"GONE\"")) << alert.toStdString();

    // Rows of other kinds send nothing.
    listKind("SCOTT", 1);
    // A selected row of another kind must not be refreshed by its name, so the command answers
    // false for the table EMP.
    selectListed({"EMP"});
    EXPECT_FALSE(MainActions::ManualRefreshMaterializedView(*main));
}

// Design, Run, Debug and New reach the same designer, which learns from a second argument how it
// has to start.
TEST_F(KindCommands, RoutinesOpenTheirDesignerRunOrSayTheDesignerIsMissing)
{
    QStringList asked;
    // Stands for the designer's window. Its address is a non-null answer, which tells the command
    // that a designer was opened.
    QObject window;
    TAdmStoredProc::setDesignerOpener(
        [&](const std::shared_ptr<TAdmStoredProc> &routine, TAdmStoredProc::DesignerRun run) {
            // The value of the run mode is used as an index, so these words have to stay in the
            // order of the enumeration: design, run, debug.
            const char *const runs[] = {"design", "run", "debug"};
            asked << QString("%1 %2 %3 %4")
                         .arg(routine->isNewDesignItem() ? "new" : routine->name(), routine->procedureType(),
                              routine->holder() ? routine->holder()->name() : "-", runs[int(run)]);
            return &window;
        });
    // The opener refers to the two locals above, so it has to be gone before they are.
    const auto uninstall = qScopeGuard([] { TAdmStoredProc::setDesignerOpener(nullptr); });
    selectRoutineInTree("P1");
    OpenActions::DesignAbstractFunction(*main, nullptr, false);
    OpenActions::ExecuteAbstractFunction(*main, nullptr, false);
    // Five commands are given but four lines are expected: of the two Debug calls, which differ in
    // the last argument, just one reaches the designer.
    OpenActions::DebugAbstractFunction(*main, nullptr, true);
    OpenActions::DebugAbstractFunction(*main, nullptr, false);
    OpenActions::NewAbstractFunction(*main, nullptr, false);
    EXPECT_EQ(asked, QStringList({"P1 PROCEDURE SCOTT design", "P1 PROCEDURE SCOTT run",
                                  "P1 PROCEDURE SCOTT debug", "new PROCEDURE SCOTT design"}));

    // Taking the opener away leaves the selection as it was, so the box that follows can only be
    // about the missing designer. The guard clears the opener a second time, which does no harm.
    TAdmStoredProc::setDesignerOpener(nullptr);
    OpenActions::DesignAbstractFunction(*main, nullptr, false);
    EXPECT_EQ(sheets("windowNotAvailable"), 1) << "no routine designer is installed";
}

// Follows New Query through an open schema, a closed schema and a closed connection. In the last
// two cases no tab may open, and the user is told which of them has to be opened first.
TEST_F(KindCommands, QueriesOpenInTabsForAnOpenHolderAndNewViewsInTheDesigner)
{
    QStringList tabs;
    // Notes the query's name, its holder and the mask that came with the request. A new query
    // arrives with the mask 0, a saved one that is opened arrives with 3.
    SetQueryTabOpener([&](const QueryTabRequest &request) {
        auto *holder = dynamic_cast<TAdmNamedObject *>(request.query->holder().get());
        tabs << QString("%1 %2 %3")
                    .arg(request.query->name().isEmpty() ? "new" : request.query->name(),
                         holder ? holder->name() : "-", QString::number(request.runQueryTypeMask));
        return true;
    });
    QStringList views;
    TAdmView::setDesignViewOpener([&](const std::shared_ptr<TAdmView> &view) {
        views << QString("%1 %2").arg(view->isNewDesignItem() ? "new" : view->name(),
                                      view->holder() ? view->holder()->name() : "-");
        return true;
    });
    // Removes both openers whichever way the test ends. They write into local lists that are
    // declared earlier and so are still there when this destructor runs.
    struct Uninstall
    {
        ~Uninstall()
        {
            SetQueryTabOpener(nullptr);
            TAdmView::setDesignViewOpener(nullptr);
        }
    } uninstall;

    listKind("SCOTT", 1);
    main->NewQuery(nullptr);
    OpenActions::NewView(*main, nullptr);
    // A saved query built in memory is enough here: a holder and a name, with no file behind it,
    // since the opener does no more than note them.
    auto saved = std::make_shared<TAdmQuery>();
    saved->init();
    saved->setHolder(main->GetSelectedDatabase());
    saved->setName("report");
    OpenActions::OpenAdmObjectOfType(*main, saved, 8);
    EXPECT_EQ(tabs, QStringList({"new SCOTT 0", "report SCOTT 3"}));
    EXPECT_EQ(views, QStringList({"new SCOTT"}));

    // The sheets from earlier steps are still children of the window. The last one found is the
    // newest and belongs to the command just run.
    const auto lastSheetText = [&] {
        const QList<QMessageBox *> sheets = main->window()->findChildren<QMessageBox *>("actionSheet");
        return sheets.isEmpty() ? QString() : sheets.last()->text();
    };
    // Another user's schema that is not open asks to be opened first.
    const QModelIndex others = child(child({}, "KORVANE_DEMO"), Localized("otherschemas"));
    ASSERT_TRUE(others.isValid());
    // The schemas in this group are loaded when it is expanded, so the first one can be reached
    // only after the events have been handled.
    main->connectionTree()->expand(others);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->connectionTreeModel()->index(0, 0, others).isValid());
    main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0, others));
    // The first argument allows a closed schema and the second keeps the question quiet. Asking in
    // the usual way would put up a sheet of its own and mix it with the one under test.
    const TAdmObjectSpacePtr closed = main->GetSelectedDatabase(false, false);
    ASSERT_TRUE(closed && !closed->Active());
    main->NewQuery(nullptr);
    EXPECT_EQ(tabs.size(), 2) << "a closed schema opens no query";
    EXPECT_EQ(lastSheetText(), Localized("msgOpenDatabaseFirst"));

    main->connectionTree()->setCurrentIndex(child({}, "KORVANE_DEMO"));
    // The selection is on the connection's row and the connection is closed now, which gives a
    // different text from the closed schema above.
    main->GetSelectedServer()->Close();
    main->NewQuery(nullptr);
    EXPECT_EQ(tabs.size(), 2) << "a closed connection opens no query";
    EXPECT_EQ(lastSheetText(), Localized("msgSelectConnFirst"));
}

// Notes for each command whether the table is new, its schema and its type. In the last number 1
// is an ordinary table, 2 an external one and 3 an index-organized one.
TEST_F(KindCommands, TablesAreDesignedOrCreatedOfTheirTypeInTheTableDesigner)
{
    QStringList designed;
    SetTableDesignOpener([&](const std::shared_ptr<TAdmTable> &table, bool newTable) {
        designed << QString("%1 %2 %3")
                        .arg(newTable ? "new" : table->name(),
                             table->holder() ? table->holder()->name() : "-",
                             QString::number(table->tableTypeID()));
        return true;
    });
    const auto uninstall = qScopeGuard([] { SetTableDesignOpener(nullptr); });
    struct Row
    {
        // The names under selected are the rows to choose before the command. The rows for tags
        // 203 and 204 both choose DEPT: the first designs it, the second makes a new table in
        // spite of the selection.
        const char *name;
        QStringList selected;
        std::function<void(KorvaneMain &)> command;
        const char *opened;
    } rows[] = {
        {"design the selected table",
         {"EMP"},
         [](KorvaneMain &m) { m.PerformNamedAction("DesignTable:", nullptr); },
         "EMP SCOTT 1"},
        {"design with none selected: a new table",
         {},
         [](KorvaneMain &m) { OpenActions::DesignTable(m, nullptr); },
         "new SCOTT 1"},
        {"tag 203 designs",
         {"DEPT"},
         [](KorvaneMain &m) { m.PerformMajorAction(203, nullptr); },
         "DEPT SCOTT 1"},
        {"tag 204 creates",
         {"DEPT"},
         [](KorvaneMain &m) { m.PerformMajorAction(204, nullptr); },
         "new SCOTT 1"},
        {"external",
         {},
         [](KorvaneMain &m) { m.PerformNamedAction("NewExternalTable:", nullptr); },
         "new SCOTT 2"},
        {"index-organized",
         {},
         [](KorvaneMain &m) { m.PerformNamedAction("NewIndexOrganizedTable:", nullptr); },
         "new SCOTT 3"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        listKind("SCOTT", 1);
        if (!row.selected.isEmpty())
            selectListed(row.selected);
        // Cleared after the selection and right before the command, so that the line compared
        // comes from the command alone.
        designed.clear();
        row.command(*main);
        EXPECT_EQ(designed, QStringList{row.opened});
    }

    // Without a designer the user is told, and no table is made.
    SetTableDesignOpener(nullptr);
    // The guard above will remove an opener that is gone already. Designing the selected table and
    // making a new one each put up one box, which makes two.
    listKind("SCOTT", 1);
    selectListed({"EMP"});
    OpenActions::DesignTable(*main, nullptr);
    EXPECT_FALSE(OpenActions::NewTableWithType(*main, 1, nullptr));
    EXPECT_EQ(sheets("windowNotAvailable"), 2);
}

// Import and Export hand over the selected table in different ways. Import lists it among its
// reference tables and leaves the object empty, while Export passes it as the object together with
// its kind.
TEST_F(KindCommands, WizardsStartForTheSelectionOrTheListedKind)
{
    QStringList started;
    // The tables stand in brackets, so that an empty list remains visible. Importing into EMP is
    // noted as "import SCOTT [EMP] - 0", exporting it as "export SCOTT [] EMP 1".
    SetTransferWizardOpener([&](const TransferWizardRequest &request) {
        QStringList tables;
        for (const auto &table : request.referenceTables)
            tables << table->name();
        auto *object = dynamic_cast<TAdmNamedObject *>(request.object.get());
        started << QString("%1 %2 [%3] %4 %5")
                       .arg(request.exporting ? "export" : "import",
                            request.database ? request.database->name() : "-", tables.join(','),
                            object ? object->name() : "-", QString::number(request.entityType));
        return true;
    });
    const auto uninstall = qScopeGuard([] { SetTransferWizardOpener(nullptr); });
    listKind("SCOTT", 1);
    selectListed({"EMP"});
    OpenActions::ImportWizard(*main, nullptr);
    OpenActions::ExportWizard(*main, nullptr);
    // The third command has nothing to export while sequences are listed, so the expected list has
    // two lines for three calls.
    listKind("SCOTT", 22);
    OpenActions::ExportWizard(*main, nullptr);
    EXPECT_EQ(started, QStringList({"import SCOTT [EMP] - 0", "export SCOTT [] EMP 1"}))
        << "sequences are not exported";

    SetTransferWizardOpener(nullptr);
    listKind("SCOTT", 1);
    selectListed({"EMP"});
    // Without an opener the wizard cannot start, and the one box counted below says so.
    OpenActions::ImportWizard(*main, nullptr);
    EXPECT_EQ(sheets("windowNotAvailable"), 1);
}

// Checks that a command's tag leads to the right designer. Some tags depend on what is listed:
// 1741 designs a trigger while triggers are listed and is not performed while tables are.
TEST_F(KindCommands, TagsAndDoubleClicksReachTheirCommands)
{
    QStringList asked;
    QObject window;
    TAdmStoredProc::setDesignerOpener(
        [&](const std::shared_ptr<TAdmStoredProc> &routine, TAdmStoredProc::DesignerRun) {
            asked << routine->name();
            return &window;
        });
    const auto uninstall = qScopeGuard([] { TAdmStoredProc::setDesignerOpener(nullptr); });
    struct Row
    {
        // The returned value and the request are expected separately, so a row shows both whether
        // the tag was taken as a command and what it opened.
        const char *name;
        int listed;
        QStringList selected;
        int tag;
        bool performed;
        const char *opened;
    } rows[] = {
        {"properties of the selected sequence", 22, {"SEQ1"}, 1501, true, "SequenceDesign SEQ1 SCOTT"},
        {"no sequence selected: a new one", 1, {}, 1501, true, "SequenceDesign new SCOTT"},
        {"triggers listed", 53, {}, 1741, true, "TriggerDesign new SCOTT"},
        {"1741 with tables listed", 1, {}, 1741, false, nullptr},
        {"202 is no action", 1, {}, 202, false, nullptr},
        {"a package body", 51, {"PKG"}, 1737, true, "PackageBodyDesign new SCOTT"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        listKind("SCOTT", row.listed);
        if (!row.selected.isEmpty())
            selectListed(row.selected);
        host.opened.clear();
        EXPECT_EQ(main->PerformMajorAction(row.tag, nullptr), row.performed);
        EXPECT_EQ(host.opened, row.opened ? QStringList{row.opened} : QStringList());
    }

    // A double click on a listed sequence opens its properties.
    listKind("SCOTT", 22);
    selectListed({"SEQ1"});
    host.opened.clear();
    // The handler of the double click is called directly. It works from the selection, so SEQ1 has
    // to be selected before.
    main->DoubleClickMajorView(main->majoroutlineview());
    EXPECT_EQ(host.opened, QStringList{"SequenceDesign SEQ1 SCOTT"});
    // The routine's tag designs it.
    selectRoutineInTree("P1");
    // The routine is taken from the tree here, as the helper has moved the focus there.
    EXPECT_TRUE(main->PerformMajorAction(401, nullptr));
    EXPECT_EQ(asked, QStringList{"P1"});
}

// Design on the routines list: each selected routine gets its designer, in the list's order; with
// none selected Design makes a new one.
TEST_F(KindCommands, DesignOpensADesignerForEachSelectedRoutineAndANewOneWithoutSelection)
{
    // Two procedures and a function are listed together in the routines list, so one selection can
    // hold both.
    runAsScott({"CREATE PROCEDURE P2 AS BEGIN NULL; END;",
                "CREATE FUNCTION F1 RETURN NUMBER AS BEGIN RETURN 1; END;"});
    QStringList asked;
    QObject window;
    TAdmStoredProc::setDesignerOpener(
        [&](const std::shared_ptr<TAdmStoredProc> &routine, TAdmStoredProc::DesignerRun) {
            asked << (routine->name().isEmpty() ? QString("(new)") : routine->name());
            return &window;
        });
    const auto uninstall = qScopeGuard([] { TAdmStoredProc::setDesignerOpener(nullptr); });
    listKind("SCOTT", 5);
    // P2 and F1 were created after the connection had been opened, so the list is read again
    // before they are selected.
    main->refresh().RefreshByEntityId(5);
    // Named as P1, P2, F1 but expected as F1, P1, P2. The designers open in the order of the list,
    // whatever order the rows were chosen in.
    selectListed({"P1", "P2", "F1"});
    ASSERT_TRUE(main->PerformNamedAction("DesignStoredProc:", nullptr));
    EXPECT_EQ(asked, QStringList({"F1", "P1", "P2"}));

    asked.clear();
    main->majoroutlineview()->clearSelection();
    ASSERT_TRUE(main->PerformNamedAction("DesignStoredProc:", nullptr));
    EXPECT_EQ(asked, QStringList{"(new)"});
}

namespace {

// Answers the modal box of that name with the button of that text, as often as it comes up.
class ModalAnswer
{
public:
    // Works from a timer, because a modal box keeps the code that opened it waiting while its own
    // event loop still serves timers. The object therefore has to exist before the command is
    // triggered. The name is kept as a pointer and not copied, so it must outlive the object, as a
    // literal does.
    ModalAnswer(const char *name, const QString &button)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, name, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != name)
                return;
            // Noted just before the box is answered, so the number of texts is the number of times
            // the box came up. The button's text has to match exactly, since a box without such a
            // button stays open.
            texts << box->text();
            // Returns right after the click, as the box and its buttons may not outlive it.
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button)
                    return b->click();
        });
        m_poll.start(10);
    }
    QStringList texts;

private:
    // Ends with the object, so an answer lasts no longer than the block it is declared in.
    QTimer m_poll;
};

// Finds an item by its key, with or without the marking of titles that lead to a popup. A null
// menu is treated as an empty one. Submenus are not searched, so their items have to be looked for
// in the submenu itself.
QAction *ItemTitled(QMenu *menu, const QString &key)
{
    for (QAction *item : menu ? menu->actions() : QList<QAction *>())
        if (item->text() == Localized(key) || item->text() == GetNeedPopupFormat(Localized(key)))
            return item;
    return nullptr;
}

} // namespace

TEST_F(KindCommands, TheTableMenusMaintenanceRunsOnTheSelectedTablesAndItsItemsFollowTheSelection)
{
    listKind("SCOTT", 1);
    // Reads the lock from the server's dictionary, so the checks see what the command did there
    // and not what the menu shows. A failed query gives an empty text, which matches neither
    // ENABLED nor DISABLED.
    const auto tableLock = [&](const char *name) {
        std::unique_ptr<SQLResult> result = main->GetSelectedServer()->sqlConnection()->queryString(
            QString("SELECT TABLE_LOCK FROM ALL_TABLES WHERE OWNER = 'SCOTT' AND TABLE_NAME = '%1'")
                .arg(name));
        return result ? result->fetchRowAsArray().toList().value(0).toString() : QString();
    };
    selectListed({"DEPT", "EMP"});
    // One table is handed to the menu, which takes from it which items to show. The command itself
    // still has to run on both selected tables.
    TAdmObjectPtr emp = main->selection().GetSelectedTable();
    ASSERT_TRUE(emp);
    QMenu *menu = main->resources()->GetEntityMenuByContext(nullptr, 1, emp.get());
    ASSERT_TRUE(menu);
    QAction *maintain = MenuItemWithTag(menu, 99);
    ASSERT_TRUE(maintain && maintain->menu() && maintain->isEnabled());
    // The menu offers the opposite of the present state, so this item exists because the lock is
    // on.
    QAction *disableLock = ItemTitled(maintain->menu(), "disabletablelock");
    ASSERT_TRUE(disableLock) << "a new table's lock is on";
    // Shown over the list, the submenu open; the items are validated as the menu opens.
    menu->popup(main->majoroutlineview()->mapToGlobal(QPoint(60, 40)));
    QTest::qWait(50); // the menu's painting
    // Places the submenu at the right edge of the menu and at the height of its item: the menu's
    // top on the screen plus the item's offset within the menu.
    maintain->menu()->popup(menu->geometry().topRight() + QPoint(0, menu->actionGeometry(maintain).top()));
    QTest::qWait(50); // the submenu's painting
    screenshot("table-maintenance-menu", menu);
    SaveScreenshotIfAsked(maintain->menu(), "kinds-table-maintenance-submenu");
    EXPECT_TRUE(ItemTitled(menu, "designtable")->isEnabled());
    EXPECT_TRUE(disableLock->isEnabled());
    maintain->menu()->hide();
    menu->hide();

    // An action can be triggered without its menu showing, but a disabled one would do nothing.
    // Its being enabled was checked above for that reason.
    disableLock->trigger();
    EXPECT_EQ(tableLock("DEPT"), "DISABLED");
    EXPECT_EQ(tableLock("EMP"), "DISABLED");
    EXPECT_EQ(tableLock("MV1"), "ENABLED") << "an unselected table stays";

    // Without a selected table the same items cannot be chosen, and a triggered one runs nothing.
    main->majoroutlineview()->clearSelection();
    // Validates the item directly, without opening the menu again. New Table stays available,
    // because it needs an open schema and no selected table.
    EXPECT_FALSE(main->resources()->validateMenuItem(disableLock));
    EXPECT_FALSE(main->resources()->validateMenuItem(ItemTitled(menu, "designtable")));
    EXPECT_TRUE(main->resources()->validateMenuItem(ItemTitled(menu, "newtable"))) << "the schema is open";
}

// Duplicate Query of a saved query's own menu, opened on its row, copies the query beside it and
// lists the copy, the source left as it was.
TEST_F(KindCommands, DuplicateQueryOfTheRowsMenuCopiesTheQueryAndListsTheCopy)
{
    listKind("SCOTT", 8);
    const TAdmObjectSpacePtr schema = main->GetSelectedDatabase();
    ASSERT_TRUE(schema);
    main->GetSelectedServer()->setSavepath(QDir::homePath() + "/saved-for-duplicates");
    const QString folder = TAdmQuery::folderOfHolder(schema.get());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The quotes and the line break show whether the text is copied byte for byte.
    const QByteArray text = "SELECT 'it''s' FROM DUAL;\n";
    {
        // The file is closed at the end of this block, so its text is on the disk before the list
        // is read.
        QFile file(folder + "/weekly.sql");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    main->refresh().RefreshByEntityId(8);
    selectListed({"weekly"});
    ColorOutlineView *list = main->majoroutlineview();
    // The event carries the same point twice, relative to the viewport and on the screen. The
    // first finds the row, the second places the menu.
    const QPoint at = list->visualRect(list->selectionModel()->selectedRows().value(0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &event);
    QMenu *menu = nullptr;
    // The menu may come up after the event has been sent, so events are run until a popup is
    // active. The condition stores the menu it finds.
    ASSERT_TRUE(RunEventsUntil(
        [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000));
    QAction *duplicate = ItemTitled(menu, "duplicatequery");
    ASSERT_TRUE(duplicate && duplicate->isEnabled());
    // Closes the popup first, so that the command runs without an open menu in front of the
    // window.
    menu->close();
    duplicate->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheets("windowNotAvailable"), 0);
    EXPECT_EQ(sortedListedNames().join(", ").toStdString(), "weekly, weekly_copy");
    // Checks both files: the copy has the text, and the source still has it too.
    for (const char *name : {"weekly", "weekly_copy"}) {
        QFile file(folder + "/" + name + ".sql");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll(), text) << name;
    }
}

// The connection's menu exists twice, once for the tree and once for the File menu. The colour
// entry belongs to the first alone, while the refresh entry is in both.
TEST_F(KindCommands, TheConnectionMenuHasItsColourBeforeRefreshAndItsFileCopyNone)
{
    const TAdmServerPtr server = main->GetSelectedServer();
    ASSERT_TRUE(server);
    QMenu *context = main->resources()->GetEntityMenuByContext(server->sqlConnection(), 38, server.get());
    // The last argument asks for the File menu's version. The two have to be separate menus, or an
    // entry could not be present in one and absent from the other.
    QMenu *file = main->resources()->GetEntityMenuByContext(server->sqlConnection(), 38, server.get(), true);
    ASSERT_TRUE(context && file);
    ASSERT_NE(context, file);
    const QList<QAction *> items = context->actions();
    // A missing entry gives -1 here and stops the test, so the positions after it are read from a
    // real one. With the colour at position n, a separator has to stand at n + 1 and the refresh
    // at n + 2.
    const qsizetype colour = items.indexOf(MenuItemWithTag(context, 30003));
    ASSERT_GE(colour, 0);
    EXPECT_TRUE(items.value(colour + 1)->isSeparator());
    EXPECT_EQ(MenuTag(items.value(colour + 2)), 106);
    EXPECT_FALSE(MenuItemWithTag(file, 30003));
    EXPECT_TRUE(MenuItemWithTag(file, 106));
    // Signed out: the cloud copy and move entries are hidden in both.
    for (QMenu *menu : {context, file})
        for (int tag : {1110, 1111})
            EXPECT_FALSE(MenuItemWithTag(menu, tag)->isVisible()) << tag;
    context->popup(main->connectionTree()->mapToGlobal(QPoint(40, 20)));
    QTest::qWait(50); // the menu's painting
    screenshot("connection-menu", context);
    context->hide();
}

TEST_F(KindCommands, PurgingTheRecycleBinAsksFirstAndACancelRunsNothing)
{
    runAsScott({"CREATE TABLE OLD_ORDERS (ID NUMBER)", "DROP TABLE OLD_ORDERS"});
    listKind("SCOTT", 73);
    // Asks the server how many entries the bin has, since the list on the screen might be out of
    // date.
    const auto binEntries = [&] {
        std::unique_ptr<SQLResult> result =
            main->GetSelectedServer()->sqlConnection()->queryString("SELECT COUNT(*) FROM USER_RECYCLEBIN");
        return result ? result->fetchRowAsArray().toList().value(0).toString() : QString();
    };
    ASSERT_EQ(binEntries(), "1");
    QMenu *menu = main->resources()->GetEntityMenuByContext(nullptr, 73, nullptr);
    QAction *purge = MenuItemWithTag(menu, 1813);
    ASSERT_TRUE(purge);
    {
        // The two answers stand in blocks of their own. Both wait for the same box, so the one
        // that cancels has to be gone before the one that agrees is made.
        ModalAnswer cancel("purgeConfirmation", Localized("cancel"));
        purge->trigger();
        EXPECT_EQ(cancel.texts, QStringList{Localized("rusuredelrecyclebin")});
    }
    EXPECT_EQ(binEntries(), "1") << "a cancelled purge runs nothing";
    {
        ModalAnswer ok("purgeConfirmation", Localized("ok"));
        purge->trigger();
        EXPECT_EQ(ok.texts.size(), 1);
    }
    // The server and the list are checked one after the other: first that the purge ran, then that
    // the window noticed it.
    EXPECT_EQ(binEntries(), "0");
    EXPECT_EQ(main->objectListModel()->rowCount(), 0) << "the bin's list is read again";
}

// The user's own bin is the login user's: listed from another schema, its purge is refused before
// anything is asked or run.
// The schema of the tree's selection, asked for with the prompt: a connection row says no schema is
// selected, a closed schema that it is to be opened first; an open one (or any, open or not, when
// closed ones do) is answered without a word.
TEST_F(KindCommands, TheSelectedSchemaIsAnsweredOrTheSheetSaysWhatIsMissing)
{
    const QModelIndex connection = child({}, "KORVANE_DEMO");
    const QModelIndex others = child(connection, "Other Schemas");
    ASSERT_TRUE(others.isValid());
    // The closed schema HR stands in this group, and its row exists once the group has been
    // expanded and the events handled.
    main->connectionTree()->expand(others);
    QCoreApplication::processEvents();
    const TAdmObjectSpacePtr hr = main->GetSelectedServer()->FindDatabase("HR");
    const TAdmObjectSpacePtr scott = main->GetSelectedServer()->FindDatabase("SCOTT");
    ASSERT_TRUE(hr && scott);
    ASSERT_FALSE(hr->Active());
    const struct
    {
        // Each case pairs a row of the tree with the way of asking. The closed schema HR gives
        // nothing and a sheet when an open one is wanted, but gives HR itself, without a sheet,
        // when closed ones will do.
        const char *what;
        QModelIndex row;
        bool openOnly;
        TAdmObjectSpacePtr answer;
        QString sheet;
    } cases[] = {
        {"the connection row", connection, true, nullptr, Localized("noseldatabase")},
        {"a closed schema", child(others, "HR"), true, nullptr, Localized("msgOpenDatabaseFirst")},
        {"a closed schema, closed ones do", child(others, "HR"), false, hr, QString()},
        {"the open schema", child(connection, "SCOTT"), true, scott, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.row.isValid());
        main->connectionTree()->setFocus();
        main->connectionTree()->setCurrentIndex(c.row);
        QCoreApplication::processEvents();
        // Removes the sheets of earlier cases, so that the count below belongs to this one.
        // findChildren returned a list of its own, which makes it possible to delete the boxes
        // while going through it.
        for (QMessageBox *box : main->window()->findChildren<QMessageBox *>("selectionPrompt"))
            delete box;
        EXPECT_EQ(main->GetSelectedDatabase(c.openOnly, true), c.answer);
        const QList<QMessageBox *> sheets = main->window()->findChildren<QMessageBox *>("selectionPrompt");
        EXPECT_EQ(sheets.size(), c.sheet.isEmpty() ? 0 : 1);
        if (!sheets.isEmpty()) {
            // The reason stands in the informative text of the box and not in its main text.
            EXPECT_EQ(sheets.first()->informativeText(), c.sheet);
        }
    }
}

TEST_F(KindCommands, PurgingTheOwnBinFromAnotherSchemaIsRefusedAndRunsNothing)
{
    runAsScott({"CREATE TABLE OLD_ORDERS (ID NUMBER)", "DROP TABLE OLD_ORDERS"});
    const TAdmObjectSpacePtr hr = main->GetSelectedServer()->FindDatabase("HR");
    ASSERT_TRUE(hr);
    // The schema is opened first, so that the refusal is about whose bin it is and not about a
    // closed schema.
    main->OpenDatabase(hr.get());
    ASSERT_TRUE(hr->Active());
    // Another user's schema stands in the group of the other schemas.
    const QModelIndex others = child(child({}, "KORVANE_DEMO"), "Other Schemas");
    ASSERT_TRUE(others.isValid());
    main->connectionTree()->expand(others);
    QCoreApplication::processEvents();
    // The steps of listKind written out, because that helper looks for a schema directly below the
    // connection and HR stands in the group.
    main->setSelectedType(73);
    main->connectionTree()->setCurrentIndex(child(others, "HR"));
    main->didSelectConnectionTree();
    main->majoroutlineview()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->GetSelectedDatabase(true, true), hr);
    QAction *purge = MenuItemWithTag(main->resources()->GetEntityMenuByContext(nullptr, 73, nullptr), 1813);
    ASSERT_TRUE(purge);
    // The text on a standard button depends on the platform and the language, so it is read from a
    // box that is never shown.
    QMessageBox probe;
    probe.setStandardButtons(QMessageBox::Ok);
    {
        // Both answers wait during the same trigger, each for a box of its own name. Should the
        // confirmation come up after all, it is cancelled and noted, so the test fails instead of
        // hanging.
        ModalAnswer refused("purgeRefused", probe.button(QMessageBox::Ok)->text());
        ModalAnswer asked("purgeConfirmation", Localized("cancel"));
        purge->trigger();
        EXPECT_EQ(refused.texts, QStringList{Localized("purgeownrecyclebinonly")});
        EXPECT_TRUE(asked.texts.isEmpty()) << "no purge is offered";
    }
    const std::unique_ptr<SQLResult> left =
        main->GetSelectedServer()->sqlConnection()->queryString("SELECT COUNT(*) FROM USER_RECYCLEBIN");
    ASSERT_TRUE(left);
    // The query runs in the login session, so it counts scott's entries although HR is the
    // selected schema.
    EXPECT_EQ(left->fetchRowAsArray().toList().value(0).toString(), "1") << "scott's bin is kept";
}

// The whole server's bin needs DBA rights: the server's refusal is shown as it came, and the list is
// not read again.
TEST_F(KindCommands, ARefusedPurgeOfTheServersBinShowsTheServersMessageAndLeavesTheList)
{
    // Scott has no DBA rights, and the entry dropped here is what a refused purge has to leave in
    // place.
    runAsScott({"CREATE TABLE OLD_ORDERS (ID NUMBER)", "DROP TABLE OLD_ORDERS"});
    listKind("SCOTT", 73);
    ASSERT_EQ(main->objectListModel()->rowCount(), 1);
    QAction *purge = MenuItemWithTag(main->resources()->GetEntityMenuByContext(nullptr, 73, nullptr), 1814);
    ASSERT_TRUE(purge);
    {
        // Two boxes follow each other within one trigger, first the question and then the failure.
        // Both answers therefore have to be in place before it.
        ModalAnswer ok("purgeConfirmation", Localized("ok"));
        ModalAnswer failure("purgeFailure", Localized("ok"));
        purge->trigger();
        EXPECT_EQ(ok.texts.size(), 1);
        ASSERT_EQ(failure.texts.size(), 1) << "the refusal is shown";
        // ORA-01031 is the server's error for missing privileges. It has to stand at the very
        // start, with no text of the window's own before it.
        EXPECT_TRUE(failure.texts[0].startsWith("ORA-01031")) << failure.texts[0].toStdString();
    }
    const std::unique_ptr<SQLResult> left =
        main->GetSelectedServer()->sqlConnection()->queryString("SELECT COUNT(*) FROM USER_RECYCLEBIN");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->fetchRowAsArray().toList().value(0).toString(), "1") << "nothing was purged";
    EXPECT_EQ(main->objectListModel()->rowCount(), 1);
}

TEST_F(KindCommands, TheFileMenuIsTheListedOrSelectedKindsWhileTheListIsInFrontAndKeepsQuit)
{
    QWidget *window = main->window();
    window->activateWindow();
    // The File menu depends on which window is in front, so the test cannot begin before the main
    // window really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    main->setMainMenuSource(main.get());
    QMenu *mainFile = main->resources()->fileMenu();
    QAction *quit = nullptr;
    // Quit is found by its text with the application's name filled in. The action found here is
    // later compared by its address, which shows that it is the same one in each menu.
    for (QAction *item : mainFile->actions())
        if (item->text() == Localized("quitapp").replace("%@", KorvaneMain::applicationName()))
            quit = item;
    ASSERT_TRUE(quit);
    // Asks the menu bar each time for the menu of its first item. The bar may exchange that menu,
    // so a pointer from an earlier step could be the wrong one.
    const auto barFile = [&] { return main->mainMenuBar()->menuOf(main->mainMenuBar()->items().value(0)); };

    const struct
    {
        // The same entry is expected with no table, one table or two tables selected: the menu
        // depends on the listed kind, not on the number of rows.
        int listed;
        QStringList selected;
        const char *ownItem;
    } cases[] = {
        {1, {}, "designtable"},
        {1, {"EMP"}, "designtable"},
        {1, {"DEPT", "EMP"}, "designtable"},
        {22, {}, "designsequence"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.listed << " " << c.selected.join(',').toStdString());
        listKind("SCOTT", c.listed);
        if (c.selected.isEmpty()) {
            main->majoroutlineview()->clearSelection();
            main->refreshMainMenu(); // clearing an empty selection signals nothing
        } else {
            selectListed(c.selected);
        }
        QMenu *file = barFile();
        ASSERT_TRUE(file);
        // The bar shows a menu made for the kind under the usual title, not the main File menu
        // with items added to it.
        EXPECT_NE(file, mainFile);
        EXPECT_EQ(file->title(), Localized("file"));
        QAction *own = ItemTitled(file, c.ownItem);
        ASSERT_TRUE(own);
        // After the kind's own items, Quit last but for the tabs' close items.
        const QList<QAction *> items = file->actions();
        // The kind's own items come before Quit. What follows Quit may be separators or close
        // entries and nothing else.
        EXPECT_GT(items.indexOf(quit), items.indexOf(own));
        for (QAction *item : items.mid(items.indexOf(quit) + 1))
            EXPECT_TRUE(item->isSeparator() || item->text().startsWith(Localized("close")))
                << item->text().toStdString();
        EXPECT_EQ(file->actions().count(quit), 1) << "the application's items are not repeated";
    }

    barFile()->popup(window->mapToGlobal(QPoint(0, 0)));
    QTest::qWait(50); // the menu's painting
    screenshot("file-menu-of-a-kind", barFile());
    barFile()->hide();

    // Another window in front: the main File menu again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    main->refreshMainMenu();
    EXPECT_EQ(barFile(), mainFile);
    // The main File menu still has its Quit entry once, after the menus of the kinds have used the
    // same action.
    EXPECT_EQ(mainFile->actions().count(quit), 1);
}

// Whichever route lists a kind while no row is selected, the File menu is that kind's: the list's reload
// clears no selection, so nothing else tells the menu. The routes: the tool bar's kind button where the
// tree has no group row of the kind, the same button where it has one (the tree's selection moves onto
// the group row), a click on a group row, and the button on a closed schema under the other schemas.
TEST_F(KindCommands, TheFileMenuFollowsTheListedKindWhicheverRouteListsIt)
{
    QWidget *window = main->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    main->setMainMenuSource(main.get());
    const auto barFile = [&] { return main->mainMenuBar()->menuOf(main->mainMenuBar()->items().value(0)); };
    ColorOutlineView *tree = main->connectionTree();
    // Clicks the real button on the tool bar, so the route is the user's own. The ASSERT leaves
    // the lambda alone, and the missing menu then fails the check after it.
    const auto clickToolbar = [&](const char *identifier) {
        QAction *item = main->mainToolbar().toolbarItemWithIdentifier(identifier);
        auto *bar = main->window()->findChild<QToolBar *>();
        QWidget *button = item && bar ? bar->widgetForAction(item) : nullptr;
        ASSERT_TRUE(button) << identifier << " is on the tool bar";
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // Expands each parent and handles the events before looking for the next step. For the path
    // SCOTT, Tables it expands the connection, finds SCOTT, expands that and then finds the group.
    const auto clickTreeRow = [&](const QStringList &path) {
        QModelIndex at = child({}, "KORVANE_DEMO");
        for (const QString &step : path) {
            tree->expand(at);
            QCoreApplication::processEvents();
            at = child(at, step);
            ASSERT_TRUE(at.isValid()) << step.toStdString();
        }
        // The row has to be in view before the click, as a point outside the viewport would hit
        // nothing.
        tree->scrollTo(at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
    };
    const QString scott = "SCOTT", tables = Localized("tables");
    // Sequences listed first, tables after.
    const struct
    {
        const char *route;
        // Says whether the schema is expanded before the route is taken, which decides whether the
        // tool bar finds a group row to move the selection to.
        bool groupRowsShown;
        std::function<void()> act;
    } routes[] = {
        {"tool bar, no group row", false, [&] { clickToolbar("Table"); }},
        {"tool bar onto the group row", true, [&] { clickToolbar("Table"); }},
        {"click on a group row", true,
         [&] {
             clickTreeRow({scott, tables});
         }},
        {"tool bar on a closed schema of the other schemas", true,
         [&] {
             // The schema SYSTEM is selected but not opened, so the button has to change the kind
             // on a closed schema.
             clickTreeRow({Localized("otherschemas"), "SYSTEM"});
             clickToolbar("Table");
         }},
    };
    for (const auto &r : routes) {
        SCOPED_TRACE(r.route);
        // Each route starts from the same state: the schema collapsed, sequences listed and no row
        // selected. The rows of the previous route would otherwise already be showing.
        tree->collapse(child(child({}, "KORVANE_DEMO"), scott));
        listKind(scott, 22);
        if (r.groupRowsShown) {
            tree->expand(child(child({}, "KORVANE_DEMO"), scott));
            QCoreApplication::processEvents();
            ASSERT_TRUE(child(child(child({}, "KORVANE_DEMO"), scott), tables).isValid());
        }
        main->majoroutlineview()->clearSelection();
        main->refreshMainMenu();
        // The File menu has to be that of the sequences first, or the later change to tables would
        // prove nothing.
        ASSERT_TRUE(ItemTitled(barFile(), "designsequence"));
        r.act();
        // The change may come after the click, so events are run until the entry for tables
        // appears, for at most ten seconds.
        EXPECT_TRUE(RunEventsUntil([&] { return ItemTitled(barFile(), "designtable") != nullptr; }, 10000))
            << "the File menu of the tables listed now";
        // Still nothing is selected, so it was the route and not a change of selection that
        // brought the menu.
        EXPECT_FALSE(main->majoroutlineview()->selectionModel()->hasSelection());
        EXPECT_FALSE(ItemTitled(barFile(), "designsequence"));
    }
}

// The status line counts the lists the connection itself holds: a click on the one listed object of each
// says "1 of 1 selected", never a count of another list.
TEST_F(KindCommands, TheStatusLineCountsEachListTheConnectionHolds)
{
    // Public synonyms, public links and directories are created by the system account, as they
    // belong to no schema of scott's.
    runAs("system", "manager",
          {"CREATE PUBLIC SYNONYM P_EMP FOR SCOTT.EMP", "CREATE PUBLIC DATABASE LINK L_PUB USING 'remote'",
           "CREATE DIRECTORY D_ONE AS '/tmp/d_one'"});
    const struct
    {
        const char *kindButton, *name;
    } cases[] = {{"PublicSynonymButton:", "P_EMP"},
                 {"PublicDatabaseLinkButton:", "L_PUB"},
                 {"DirectoryButton:", "D_ONE"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kindButton);
        const QString name = c.name;
        // Each case starts from the tables, so a count left over from them would show up in the
        // status line.
        listKind("SCOTT", 1);
        // The kind as the tool bar's menu item chooses it.
        ASSERT_TRUE(main->PerformNamedAction(c.kindButton, nullptr));
        QCoreApplication::processEvents();
        ObjectListModel *model = main->objectListModel();
        // Stays at -1 when the name is not listed, which the check after the loop turns into a
        // failure naming the object.
        int row = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name)
                row = r;
        ASSERT_GE(row, 0) << c.name;
        ColorOutlineView *list = main->majoroutlineview();
        list->clearSelection();
        // A real click instead of a selection made in code, since the status line has to follow
        // what the user does.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(model->index(row, 0)).center());
        // Built from the localized format and the number of rows in the list. With one synonym
        // listed it reads "1 of 1 selected".
        const QString expected =
            FillFormat(Localized("numberofselected"), {"1", QString::number(model->rowCount())});
        EXPECT_TRUE(RunEventsUntil([&] { return main->statusString() == expected; }, 5000))
            << main->statusString().toStdString() << " instead of " << expected.toStdString();
    }
}

// One menu serves procedures and functions: opened on a routine's row, its items name that row's kind;
// New names both, as the new routine's kind is chosen in its designer.
TEST_F(KindCommands, TheRoutineMenuNamesTheKindOfTheRowItIsOpenedOn)
{
    // SetUp makes a procedure but no function, and the menu has to be tried on both.
    runAsScott({"CREATE FUNCTION F1 RETURN NUMBER AS BEGIN RETURN 1; END;"});
    listKind("SCOTT", 5);
    main->refresh().RefreshByEntityId(5);
    const struct
    {
        // The keys are those of the titles expected for the row. Both rows share the one for a new
        // routine, and the last two members are the words that tell the kinds apart.
        const char *row;
        QStringList titles;
        const char *kind, *otherKind;
    } rows[] = {
        {"P1",
         {"designprocedure", "newstoredproc", "deleteprocedure", "duplicateprocedure", "executeprocedure",
          "debugprocedure"},
         "Procedure",
         "Function"},
        {"F1",
         {"designstoredproc", "newstoredproc", "deletestoredproc", "duplicatestoredproc", "executestoredproc",
          "debugstoredproc"},
         "Function",
         "Procedure"},
    };
    ColorOutlineView *list = main->majoroutlineview();
    ObjectListModel *model = main->objectListModel();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        QModelIndex index;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == row.row)
                index = model->index(r, 0);
        ASSERT_TRUE(index.isValid());
        // The menu is asked for on the row itself, because its titles depend on the routine under
        // the pointer.
        const QPoint at = list->visualRect(index).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = nullptr;
        ASSERT_TRUE(RunEventsUntil(
            [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000));
        QStringList shown;
        for (QAction *item : menu->actions())
            if (!item->isSeparator())
                shown << item->text();
        // The texts were gathered before, so the popup can be closed ahead of the checks and is
        // not in the way of the next row.
        menu->close();
        for (const QString &key : row.titles)
            EXPECT_TRUE(ItemTitled(menu, key))
                << key.toStdString() << " in " << shown.join('|').toStdString();
        // A title may name the other kind only if it names the row's own as well. On the row P1 a
        // title with "Function" alone fails, while one with both "Procedure" and "Function", as
        // for a new routine, passes.
        for (const QString &text : shown)
            EXPECT_TRUE(!text.contains(row.otherKind) || text.contains(row.kind)) << text.toStdString();
    }
}

// Focus moving from the tree into the object list clears the list's old selection first: a Ctrl-click into
// the list after working in the tree selects the clicked row alone, and within the list it adds.
TEST_F(KindCommands, FocusComingFromTheTreeClearsTheListsOldSelection)
{
    QWidget *window = main->window();
    window->activateWindow();
    // Focus changes are what this test is about, and they are delivered to an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    listKind("SCOTT", 1);
    selectListed({"DEPT"});
    ColorOutlineView *list = main->majoroutlineview();
    ColorOutlineView *tree = main->connectionTree();
    ObjectListModel *model = main->objectListModel();
    // Gives the point to click on and not the number of the row. A name that is not listed gives a
    // point outside the list, so the click selects nothing and the next check fails.
    const auto rowOf = [&](const QString &name) {
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name)
                return list->visualRect(model->index(r, 0)).center();
        return QPoint(-1, -1);
    };
    const auto selected = [&] {
        QStringList names;
        for (const QModelIndex &index : list->selectionModel()->selectedRows())
            names << index.data().toString();
        names.sort();
        return names;
    };
    // Clicks the row that is current already, so the schema stays the same and the focus is what
    // moves.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->currentIndex()).center());
    ASSERT_TRUE(tree->hasFocus());
    ASSERT_EQ(selected(), QStringList{"DEPT"}) << "a click in the tree leaves the list's selection";
    // Holding Ctrl would normally add EMP to DEPT. EMP is expected alone, because the old
    // selection is dropped as the focus enters the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowOf("EMP"));
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(selected(), QStringList{"EMP"});
    // The list has the focus by now, so nothing is dropped and the same kind of click adds DEPT to
    // EMP.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowOf("DEPT"));
    EXPECT_EQ(selected(), (QStringList{"DEPT", "EMP"}));
}

// The tree's and the list's selection handlers install the main window's own File menu only while it has
// one (the object list in front of the main window); otherwise the bar keeps the menu it shows.
TEST_F(KindCommands, ASelectionChangeBehindAnotherWindowLeavesTheFileMenu)
{
    QWidget *window = main->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    main->setMainMenuSource(main.get());
    const auto barFile = [&] { return main->mainMenuBar()->menuOf(main->mainMenuBar()->items().value(0)); };
    listKind("SCOTT", 1);
    selectListed({"EMP"});
    // Kept as a pointer, so that the last check can tell whether the bar still shows this very
    // menu and not merely one like it.
    QMenu *kinds = barFile();
    ASSERT_TRUE(ItemTitled(kinds, "designtable"));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The selection is changed in code, as a click would bring the main window to the front again.
    // The handlers run while the window has no File menu of its own to install.
    selectListed({"DEPT"});
    QCoreApplication::processEvents();
    EXPECT_EQ(barFile(), kinds) << "not the main File menu while another window is in front";
}

// The server drops only the login user's own private links: the link menu offers Delete on those alone.
TEST_F(KindCommands, DeleteIsOfferedOnlyForTheLoginUsersOwnDatabaseLinks)
{
    // The two links have different owners: one is the login user's own, the other belongs to HR.
    runAsScott({"CREATE DATABASE LINK OWN_L USING 'far'"});
    runAs("hr", "hr", {"CREATE DATABASE LINK OTHER_L USING 'far'"});
    const struct
    {
        const char *schema, *link;
        bool offered;
    } rows[] = {{"SCOTT", "OWN_L", true}, {"HR", "OTHER_L", false}};
    ColorOutlineView *list = main->majoroutlineview();
    ObjectListModel *model = main->objectListModel();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.link);
        // Scott's schema stands directly below the connection, where listKind finds it. The other
        // schema needs the longer way through its group.
        if (QString(row.schema) == "SCOTT") {
            listKind(row.schema, 48);
        } else {
            // Another schema, from the tree's Other Schemas, opened.
            const QModelIndex others = child(child({}, "KORVANE_DEMO"), "Other Schemas");
            main->connectionTree()->expand(others);
            QCoreApplication::processEvents();
            const QModelIndex schemaRow = child(others, row.schema);
            ASSERT_TRUE(schemaRow.isValid());
            main->setSelectedType(48);
            main->connectionTree()->setCurrentIndex(schemaRow);
            // Opened before the handler runs, so that the list is filled from an open schema.
            ASSERT_TRUE(main->GetSelectedServer()->FindDatabase(row.schema)->Activate());
            main->didSelectConnectionTree();
            list->setFocus();
            QCoreApplication::processEvents();
        }
        main->refresh().RefreshByEntityId(48);
        QModelIndex index;
        // Waits until the link is listed and stores its index on the way. The index is taken from
        // the list as it stands now, not from before the refresh.
        ASSERT_TRUE(RunEventsUntil(
            [&] {
                for (int r = 0; r < model->rowCount(); ++r)
                    if (model->index(r, 0).data().toString() == row.link)
                        index = model->index(r, 0);
                return index.isValid();
            },
            10000));
        const QPoint at = list->visualRect(index).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = nullptr;
        ASSERT_TRUE(RunEventsUntil(
            [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000));
        // The entry has to be there in both cases. What differs is whether it can be chosen, so a
        // missing entry is not taken for a disabled one.
        QAction *remove = MenuItemWithTag(menu, 1713);
        ASSERT_TRUE(remove);
        EXPECT_EQ(remove->isEnabled(), row.offered);
        menu->close();
    }
}
