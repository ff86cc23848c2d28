// The model import wizard as a new user reaches it: the program's whole install list, the demo
// connection as the demo set-up saves it (no saved password: the wizard asks), Import into Model…
// on the connection's and the schema's menu. With KORVANE_SCREENSHOT_DIR set, pictures of the steps
// are saved there.

#include "tools/DMImportWizard.h"
#include "KorvaneMainResourcesLookups.h"
#include "MainWindowFixture.h"
#include "SignedInWindowFixture.h"
#include "access/DBSocketAddress.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterDelegates.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "program/InstallHooks.h"
#include "support/CallBound.h"
#include "support/CloudAccount.h"
#include "support/GuiThreadWatched.h"
#include "support/InstallHooksOnce.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "ui/controls/ColorOutlineView.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QTreeWidget>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

// Opens the wizard through the call given and runs the script inside its modal run; the wizard is
// closed after it when still open.
void RunWizard(const std::function<void()> &open, const std::function<void(DMImportWizard &)> &script)
{
    // The flag is shared with the timer's handler. It tells afterwards whether the script was
    // reached at all, which the caller could not see otherwise when open() returns at once.
    bool ran = false;
    QTimer poll;
    // open() does not return before the modal wizard has ended, so the script has to be called
    // from inside that run. The timer does it: it keeps firing in the wizard's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null while no modal widget is up or another one, such as a message box,
        // is on top; that tick then does nothing and the next one, 10 ms later, looks again.
        auto *wizard = qobject_cast<DMImportWizard *>(QApplication::activeModalWidget());
        if (ran || !wizard || !wizard->isVisible())
            return;
        // Marked and stopped before the script runs. The script turns the event loop itself while
        // it waits, and a further tick there would start it a second time inside the first.
        ran = true;
        poll.stop();
        script(*wizard);
        // Without this close a script that returns early, as it does on a failed ASSERT, would
        // leave the modal run going and open() would never come back.
        if (wizard->isVisible())
            wizard->close();
    });
    // Started before open(), as nothing after that call runs until the wizard is gone.
    poll.start(10);
    open();
    EXPECT_TRUE(ran) << "no wizard ran";
}

// The fixture of the signed-out wizard tests. A test first prepares the database where it needs
// to, then calls start() for the window, then opens the wizard from a menu item or through
// runWizardForCode() and works on it in a script.
class ModelImportInProgram : public DemoMainWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        // The base fixture's arguments are kept and one is added, because the tests here steer the
        // server through setFaults().
        std::vector<std::string> args = DemoMainWindow::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void SetUp() override
    {
        // The base set-up comes first and the hooks after it, but still before start(), so the
        // window is created with the install list already run.
        DemoMainWindow::SetUp();
        InstallHooksOnce();
    }
    void TearDown() override
    {
        // Faults and delays are cleared first. A test that stopped at a failed ASSERT may have
        // left a statement delay of ten minutes behind, which would otherwise meet whatever the
        // closing window still asks the server.
        server->setFaults({});
        // The window goes before the base fixture takes down what it set up.
        main.reset();
        DemoMainWindow::TearDown();
    }
    // Kept out of SetUp() so that a test can run its own CREATE statements between the two, as
    // several do with runAsDemo().
    void start() { main = started(); }

    // The Import into Model… item of the row's menu (the connection or the schema row).
    QAction *importItemOf(const QModelIndex &row)
    {
        // The row is made current and the selection handler is called directly, so the window has
        // taken the row as chosen before its menu is built and validated.
        main->connectionTree()->setCurrentIndex(row);
        main->didSelectConnectionTree();
        const TAdmObjectPtr object = main->treeObjectAt(row);
        QMenu *menu = object ? ResourcesEntityMenu(main->resources(), object->contextForEntity(),
                                                   object->entityTypeId(), object.get())
                             : nullptr;
        if (!menu)
            return nullptr;
        // The items' enabled state is settled by this step. The first test asserts isEnabled() on
        // the returned item, so the validation has to come before the search.
        ValidateResourcesMenu(main->resources(), menu);
        // Compared by prefix, so whatever the menu text carries after the localized words does not
        // matter. Null when no item begins that way.
        for (QAction *item : menu->actions())
            if (item->text().startsWith(Localized("importtomodel")))
                return item;
        return nullptr;
    }
    // Valid for the signed-out tree, where the connection is a top row; the empty index passed to
    // ChildNamed() stands for the root.
    QModelIndex demoRow() const { return ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO"); }

    void runWizard(const std::function<void()> &open, const std::function<void(DMImportWizard &)> &script)
    {
        RunWizard(open, script);
    }
    // The code the wizard ended with, opened as the connection menu's item opens it.
    int runWizardForCode(const std::function<void(DMImportWizard &)> &script)
    {
        // Starts with a value that none of the tests expects (they compare with 0 and 1), so a run
        // that never set the code cannot be taken for a result.
        int code = -2;
        runWizard([&] { code = OpenModelImportWizard(); }, script);
        return code;
    }

    // Empty until start() has run; importItemOf() and demoRow() use it without a check, so start()
    // comes first in each test.
    std::unique_ptr<MainWindowUnderTest> main;
};

// Found by its object name, so renaming the control in the wizard breaks the tests here. The
// result is null when there is no such child.
KRVConnectionListView *PickerOf(DMImportWizard &wizard)
{
    return wizard.findChild<KRVConnectionListView *>("connectionListView");
}

// The wizard's buttons are reached by object name instead of by text, since texts change during a
// run: btn_Continue becomes Import on the last step and btn_Cancel becomes Close after the import.
QPushButton *Button(DMImportWizard &wizard, const char *name)
{
    return wizard.findChild<QPushButton *>(name);
}

// The picker's row showing the text, at any depth.
QModelIndex PickerRow(KRVConnectionListView *picker, const QString &text, const QModelIndex &parent = {})
{
    // Walks depth first and returns the first match, a row before the rows below it. Signed in,
    // "crm" is found by going down through the cloud group and its project. An invalid index means
    // that no row at any depth has the text.
    const QAbstractItemModel *model = picker->outlineView()->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex row = model->index(r, 0, parent);
        if (row.data().toString() == text)
            return row;
        if (const QModelIndex below = PickerRow(picker, text, row); below.isValid())
            return below;
    }
    return {};
}

// Sets the view's current index without a mouse click. A failed ASSERT here leaves only this
// helper; the script that called it goes on with the old selection.
void Pick(DMImportWizard &wizard, const QString &text)
{
    KRVConnectionListView *picker = PickerOf(wizard);
    const QModelIndex row = PickerRow(picker, text);
    ASSERT_TRUE(row.isValid()) << text.toStdString();
    picker->outlineView()->setCurrentIndex(row);
}

// The tree row of a node path under the wizard's tree: {"DEMO"}, {"DEMO", "Tables"}, ...
QModelIndex TreeRow(DMImportWizard &wizard, const QStringList &path)
{
    // Starts at the root, the invalid index, and goes down one level for each name. For {"DEMO",
    // "Tables", "EMP"} that is three searches, each among the children of the row found before.
    DMImportObjectTree *tree = wizard.objectTree();
    QModelIndex row;
    for (const QString &step : path) {
        QModelIndex found;
        for (int r = 0; r < tree->rowCount(row) && !found.isValid(); ++r) {
            const QModelIndex child = tree->index(r, 0, row);
            const ObjectTreeNode *node = tree->nodeOf(child);
            // Compared with the node's own name and not with the text shown, because a group's
            // title carries its counts, such as "Tables (3/10)", and would stop matching with
            // every click.
            if (node->getName() == step)
                found = child;
        }
        // A missing step gives an invalid index. Read through Title() it is an empty string, and
        // through Check() it is 0, the value of Qt::Unchecked.
        if (!found.isValid())
            return {};
        row = found;
    }
    return row;
}

QString Title(DMImportWizard &wizard, const QStringList &path)
{
    return TreeRow(wizard, path).data().toString();
}

Qt::CheckState Check(DMImportWizard &wizard, const QStringList &path)
{
    // The state comes from the model, so it is up to date even when the row is collapsed or
    // scrolled out of the view.
    return Qt::CheckState(TreeRow(wizard, path).data(Qt::CheckStateRole).toInt());
}

// The user's click on a row's check box, as the view hands it to the model.
void Click(DMImportWizard &wizard, const QStringList &path)
{
    const QModelIndex row = TreeRow(wizard, path);
    ASSERT_TRUE(row.isValid()) << path.join('/').toStdString();
    // Only a full check counts as checked: a partially checked group is set to checked by this
    // click, not cleared.
    const bool checked = row.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    wizard.objectTree()->setData(row, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void WaitForImportEnd(DMImportWizard &wizard, int ms = 20000)
{
    // Turns the event loop until the import has ended or the time is up. A timeout is recorded as
    // a failure, but the script goes on, so the checks after it still run.
    EXPECT_TRUE(RunEventsUntil([&] { return !wizard.isImporting(); }, ms)) << "the end of the import";
    RunPostedCalls(); // the end's queued updates of the steps and buttons
}

// The group nodes are named with localized words, so the paths and expected titles are built from
// the same lookup and hold in any language.
const QString kTables = Localized("tables");
const QString kViews = Localized("views");

// The demo connection picked, EMP checked, on the last step.
void ToLastStepOnEmp(DMImportWizard &wizard)
{
    // The caller must already hold a PasswordPromptAnswer, because Continue connects and the saved
    // connection has no password. The ASSERTs leave only this function, which is why some callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    Pick(wizard, "KORVANE_DEMO");
    Button(wizard, "btn_Continue")->click();
    ASSERT_EQ(wizard.currentStep(), 1);
    // One object has to be checked, as Continue stays disabled on this step while nothing is.
    Click(wizard, {"DEMO", kTables, "EMP"});
    Button(wizard, "btn_Continue")->click();
    ASSERT_EQ(wizard.currentStep(), 2);
}

// Eight tables more than the demo's two: ten in the schema.
QStringList EightMoreTables()
{
    QStringList statements;
    // Gives T1 to T8. With the demo's DEPT and EMP the Tables group then counts to 10, the total
    // in the titles the test expects.
    for (int i = 1; i <= 8; ++i)
        statements << QString("CREATE TABLE T%1 (ID NUMBER(5) PRIMARY KEY, NOTE VARCHAR2(20))").arg(i);
    return statements;
}

// Runs the wizard from both menus in turn. The first run is on a closed connection whose password
// prompt is cancelled, the second on one that is open, where no prompt may appear.
TEST_F(ModelImportInProgram, TheMenusOpenTheWizardAndACancelledPasswordKeepsStepZero)
{
    start();
    QAction *item = importItemOf(demoRow());
    ASSERT_TRUE(item) << "on the connection's menu";
    ASSERT_TRUE(item->isEnabled());
    // trigger() blocks for as long as the wizard is up, so it is handed over as the opening call
    // and everything else happens in the script.
    runWizard([&] { item->trigger(); },
              [&](DMImportWizard &wizard) {
                  // Signed out the saved connections stand at the top of the picker.
                  KRVConnectionListView *picker = PickerOf(wizard);
                  ASSERT_EQ(picker->outlineView()->model()->rowCount(), 1);
                  EXPECT_EQ(picker->outlineView()->model()->index(0, 0).data().toString(), "KORVANE_DEMO");
                  EXPECT_FALSE(Button(wizard, "btn_Continue")->isEnabled()) << "nothing picked yet";
                  Pick(wizard, "KORVANE_DEMO");
                  ASSERT_TRUE(Button(wizard, "btn_Continue")->isEnabled());
                  // An answer without a value stands for a cancelled prompt. The object has to be
                  // alive when Continue is clicked, and it counts how often the prompt was shown.
                  PasswordPromptAnswer cancelled(std::nullopt);
                  Button(wizard, "btn_Continue")->click();
                  EXPECT_EQ(cancelled.asked, 1);
                  EXPECT_EQ(wizard.currentStep(), 0);
                  EXPECT_FALSE(Button(wizard, "btn_Back")->isEnabled());
                  // Either no copy exists or it is not connected; both are right after a cancelled
                  // password.
                  EXPECT_FALSE(wizard.selectedServer() && wizard.selectedServer()->Active());
                  // The cancelled prompt must not take the wizard with it: it is still a top-level
                  // widget and still on its first step.
                  EXPECT_TRUE(QApplication::topLevelWidgets().contains(&wizard));
              });

    // The schema's menu offers it too, on the open connection.
    SelectDemoSchema(main.get());
    const QModelIndex schema = ChildNamed(main->connectionTreeModel(), demoRow(), "DEMO");
    QAction *schemaItem = importItemOf(schema);
    ASSERT_TRUE(schemaItem) << "on the schema's menu";
    runWizard([&] { schemaItem->trigger(); },
              [&](DMImportWizard &wizard) {
                  Pick(wizard, "KORVANE_DEMO");
                  // An answer is ready here only to be counted. Should the wizard ask after all,
                  // the prompt is answered and the test fails on the count, not on a step that was
                  // never reached.
                  PasswordPromptAnswer answer(QString("demo"));
                  Button(wizard, "btn_Continue")->click();
                  EXPECT_EQ(answer.asked, 0) << "the connection is open: its password is known";
                  EXPECT_EQ(wizard.currentStep(), 1);
              });
}

// Follows the object step through single clicks, select all, unselect all and a second visit. The
// title's count, the check states above a row and the Continue button have to agree after every
// change.
TEST_F(ModelImportInProgram, TheTreeCountsAndSelectsAndEveryVisitConnectsAgain)
{
    // Runs before start(), so the eight tables are in the schema before any window or wizard reads
    // it.
    runAsDemo(EightMoreTables());
    start();
    const int code = runWizardForCode([&](DMImportWizard &wizard) {
        // The copy's schemas and their tables and views are read on its worker, at each visit.
        const GuiThreadWatched watched;
        Pick(wizard, "KORVANE_DEMO");
        // Lives through both visits to the step; the count of 2 further down is the sum of one
        // prompt for each visit.
        PasswordPromptAnswer answer(QString("demo"));
        Button(wizard, "btn_Continue")->click();
        ASSERT_EQ(wizard.currentStep(), 1);
        // Watches the model from here to the end of the script and reports broken index or signal
        // rules as warnings while the clicks below change it.
        QAbstractItemModelTester tester(wizard.objectTree(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        // Kept to be compared after Back: the next visit has to come with another object, and this
        // one has to be closed by then.
        const TAdmServerPtr firstCopy = wizard.selectedServer();
        ASSERT_TRUE(firstCopy && firstCopy->Active());
        const QStringList tables{"DEMO", kTables};
        EXPECT_EQ(Title(wizard, tables), kTables + " (0/10)");
        EXPECT_FALSE(Button(wizard, "btn_Continue")->isEnabled());

        // The first through the outline's check box itself, as the user presses it.
        auto *outline = wizard.findChild<QTreeView *>("olv_ObjectTree");
        // A row below a collapsed parent has no rectangle in the view, and one out of sight has a
        // rectangle outside the viewport. Expanding and scrolling come first so that the click has
        // a place to land.
        outline->expand(TreeRow(wizard, tables));
        const QModelIndex dept = TreeRow(wizard, {"DEMO", kTables, "DEPT"});
        outline->scrollTo(dept);
        // The check box has no widget of its own, so its place is asked from the style. The option
        // needs the row's rectangle and the check indicator feature, or the style has no box to
        // place.
        QStyleOptionViewItem option;
        option.initFrom(outline);
        option.rect = outline->visualRect(dept);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            outline->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, outline);
        // Pressed in the middle of the box, since a click elsewhere on the row selects it without
        // changing its check. This covers the way from the mouse to the model, which Click()
        // skips.
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_EQ(Check(wizard, {"DEMO", kTables, "DEPT"}), Qt::Checked);
        // DEPT from the mouse click and these two make three of ten, so the group and the schema
        // above it are both partly checked.
        for (const char *table : {"T3", "T7"})
            Click(wizard, {"DEMO", kTables, table});
        EXPECT_EQ(Title(wizard, tables), kTables + " (3/10)");
        saveScreenshot(&wizard, "model-import-objects");
        EXPECT_EQ(Check(wizard, tables), Qt::PartiallyChecked);
        EXPECT_EQ(Check(wizard, {"DEMO"}), Qt::PartiallyChecked);
        EXPECT_TRUE(Button(wizard, "btn_Continue")->isEnabled());

        // Done twice to show that the button sets and does not toggle: a second press on a full
        // selection leaves 10/10.
        for (int twice = 0; twice < 2; ++twice) {
            Button(wizard, "btn_SelectAll")->click();
            EXPECT_EQ(Title(wizard, tables), kTables + " (10/10)");
            EXPECT_EQ(Check(wizard, {"DEMO"}), Qt::Checked);
            EXPECT_EQ(Check(wizard, {"DEMO", kViews}), Qt::Checked);
        }
        Button(wizard, "btn_UnselectAll")->click();
        EXPECT_EQ(Title(wizard, tables), kTables + " (0/10)");
        EXPECT_EQ(Check(wizard, {"DEMO", kTables, "EMP"}), Qt::Unchecked);
        EXPECT_FALSE(Button(wizard, "btn_Continue")->isEnabled());

        // The only checked table unchecked again leaves nothing checked above it.
        Click(wizard, {"DEMO", kTables, "EMP"});
        // With EMP alone, one of ten tables is checked, which is enough to make the schema at the
        // top partly checked.
        EXPECT_EQ(Check(wizard, {"DEMO"}), Qt::PartiallyChecked);
        Click(wizard, {"DEMO", kTables, "EMP"});
        EXPECT_EQ(Check(wizard, tables), Qt::Unchecked);
        EXPECT_EQ(Check(wizard, {"DEMO"}), Qt::Unchecked);
        EXPECT_FALSE(Button(wizard, "btn_Continue")->isEnabled());

        // Back and forward: a new copy, asked for again, and a fresh tree.
        Click(wizard, {"DEMO", kTables, "T1"});
        // Going back keeps the picker's selection, so Continue is enabled at once and leads to a
        // new connection without another pick.
        Button(wizard, "btn_Back")->click();
        ASSERT_EQ(wizard.currentStep(), 0);
        EXPECT_TRUE(Button(wizard, "btn_Continue")->isEnabled());
        Button(wizard, "btn_Continue")->click();
        ASSERT_EQ(wizard.currentStep(), 1);
        // The password typed at the first visit is not reused for the second copy, so the prompt
        // has come up once more.
        EXPECT_EQ(answer.asked, 2);
        EXPECT_NE(wizard.selectedServer(), firstCopy);
        EXPECT_FALSE(firstCopy->Active()) << "the old copy is closed";
        EXPECT_EQ(Title(wizard, tables), kTables + " (0/10)");
        EXPECT_EQ(Check(wizard, {"DEMO"}), Qt::Unchecked);
    });
    // The script ends with the wizard open, so RunWizard() closes it; that way out has to report
    // 0.
    EXPECT_EQ(code, 0) << "the window closed without an import is no finished import";
    // The typed password stayed with the wizard's copies.
    for (const TAdmServerPtr &saved : TAdmServer::servers())
        EXPECT_TRUE(saved->sqlConnection()->address()->password().isEmpty()) << saved->name().toStdString();
}

// Imports three tables and a view through all the steps and checks the outcome twice: as the
// wizard shows it, and in the model that is left when the wizard is gone.
TEST_F(ModelImportInProgram, TheImportReadsExactlyTheCheckedDefinitions)
{
    // BONUS brings a foreign key and an index of its own, DEPT_NAMES a view with a query. UNUSED
    // is never checked in the tree and must be absent from everything that follows.
    runAsDemo({"CREATE TABLE BONUS (ENAME VARCHAR2(10), DEPTNO NUMBER(2) REFERENCES DEPT (DEPTNO))",
               "CREATE INDEX BONUS_ENAME ON BONUS (ENAME)", "CREATE TABLE UNUSED (ID NUMBER)",
               "CREATE VIEW DEPT_NAMES AS SELECT DNAME FROM DEPT"});
    start();
    // Declared outside the script so that the design outlives the wizard and can be examined after
    // the run has returned its code.
    std::shared_ptr<DMModelDesign> design;
    const int code = runWizardForCode([&](DMImportWizard &wizard) {
        // Taken before any step is shown, as the measure for the long end text later on.
        const int width = wizard.width();
        Pick(wizard, "KORVANE_DEMO");
        PasswordPromptAnswer answer(QString("demo"));
        Button(wizard, "btn_Continue")->click();
        ASSERT_EQ(wizard.currentStep(), 1);
        for (const char *table : {"BONUS", "DEPT", "EMP"})
            Click(wizard, {"DEMO", kTables, table});
        Click(wizard, {"DEMO", kViews, "DEPT_NAMES"});
        Button(wizard, "btn_Continue")->click();
        ASSERT_EQ(wizard.currentStep(), 2);
        EXPECT_EQ(Button(wizard, "btn_Continue")->text(), Localized("import"));
        Button(wizard, "btn_Continue")->click();
        // Looked at right after the click, before the event loop has turned: Back has to be off
        // from the moment the import starts.
        EXPECT_FALSE(Button(wizard, "btn_Back")->isEnabled());
        WaitForImportEnd(wizard);
        EXPECT_EQ(wizard.findChild<QLabel *>("txf_CurrentStep")->text(), Localized("dmimportfinished"));
        // The bar has to stand at its end when the import does, however the steps in between were
        // counted.
        EXPECT_EQ(wizard.findChild<QProgressBar *>("pgi_ImportProgress")->value(), kDMImportProgressMaximum);
        // The end text says what was read: 2 + 3 + 8 columns, the keys of DEPT and EMP, the foreign keys
        // of BONUS and EMP, the view's one column with its query.
        const auto *read = dynamic_cast<const DMImportedModel *>(wizard.modelDesign().get());
        ASSERT_TRUE(read);
        // The indexes are summed from the model and not written as a number, because the server
        // may hold indexes besides BONUS_ENAME, such as those behind the primary keys.
        qsizetype indexes = 0;
        for (const DMImportedTable &table : read->tables)
            indexes += table.indexes.size();
        // In order: 3 tables, 13 columns (2 of BONUS, 3 of DEPT, 8 of EMP), 2 primary keys, the
        // indexes, 2 foreign keys, 1 view and its 1 column.
        EXPECT_EQ(wizard.findChild<QLabel *>("txf_ImportedCounts")->text(),
                  LocalizedWithArguments("dmimportedcounts",
                                         {"3", "13", "2", QString::number(indexes), "2", "1", "1"}));
        EXPECT_EQ(Button(wizard, "btn_Cancel")->text(), Localized("close"));
        EXPECT_TRUE(wizard.isPhysicalModel());
        // Lets the pending layout run first; a width read before it could still be the old one
        // even if the text were about to widen the window.
        QCoreApplication::processEvents();
        EXPECT_EQ(wizard.width(), width) << "the end text wraps in the wizard's width";
        // What was read is there to look at: each object with its columns and keys.
        auto *objects = wizard.findChild<QTreeWidget *>("olv_ImportedObjects");
        ASSERT_TRUE(objects);
        EXPECT_TRUE(objects->isVisible());
        QStringList listed;
        for (int i = 0; i < objects->topLevelItemCount(); ++i)
            listed << objects->topLevelItem(i)->text(0);
        // Tables come before views, each under its schema's name. The row at 0 is therefore BONUS,
        // which the next lines rely on.
        EXPECT_EQ(listed, QStringList({"DEMO.BONUS", "DEMO.DEPT", "DEMO.EMP", "DEMO.DEPT_NAMES"}));
        QStringList bonusRows;
        for (int i = 0; i < objects->topLevelItem(0)->childCount(); ++i)
            bonusRows << objects->topLevelItem(0)->child(i)->text(0);
        // The column was created as VARCHAR2(10); the type is shown with the length unit the
        // server reports for it.
        EXPECT_TRUE(bonusRows.contains("ENAME VARCHAR2(10 BYTE)")) << bonusRows.join(" | ").toStdString();
        // The localized text is filled with empty arguments and cut to its first 11 characters,
        // which leaves wording that marks a foreign key row. BONUS has one such row.
        EXPECT_EQ(bonusRows.filter(LocalizedWithArguments("dmimportedforeignkey", {"", "", "", ""}).left(11))
                      .size(),
                  1)
            << bonusRows.join(" | ").toStdString();
        // Help tells the steps.
        Button(wizard, "btn_Help")->click();
        auto *help = wizard.findChild<QMessageBox *>("DMImportHelp");
        ASSERT_TRUE(help);
        EXPECT_EQ(help->text(), Localized("dmimporthelp"));
        help->close();
        design = wizard.modelDesign();
        saveScreenshot(&wizard, "model-import-finished");
        // The same button that cancels before the import; after a finished one it closes the
        // wizard, and the run's code is then 1.
        Button(wizard, "btn_Cancel")->click();
    });
    EXPECT_EQ(code, 1);
    auto *model = dynamic_cast<DMImportedModel *>(design.get());
    ASSERT_TRUE(model);
    // One refresh of the diagram and one of the model for the whole import, not one for each of
    // the four objects.
    EXPECT_EQ(model->diagramRefreshes(), 1);
    EXPECT_EQ(model->modelRefreshes(), 1);
    QStringList names;
    for (const DMImportedTable &table : model->tables)
        names << table.name;
    EXPECT_EQ(names, QStringList({"BONUS", "DEPT", "EMP"}));
    const DMImportedTable &bonus = model->tables[0];
    ASSERT_EQ(bonus.columns.size(), 2);
    EXPECT_EQ(bonus.columns[0].name, "ENAME");
    EXPECT_EQ(bonus.columns[0].type, "VARCHAR2(10 BYTE)");
    ASSERT_EQ(bonus.foreignKeys.size(), 1);
    // The REFERENCES clause has to arrive complete: the column on this side, the table referred to
    // and the column on that side.
    EXPECT_EQ(bonus.foreignKeys[0].columns, QStringList{"DEPTNO"});
    EXPECT_EQ(bonus.foreignKeys[0].referencedTable, "DEPT");
    EXPECT_EQ(bonus.foreignKeys[0].referencedColumns, QStringList{"DEPTNO"});
    // Searched over all indexes of the table, since neither their number nor their order is fixed
    // by the test.
    bool indexed = false;
    for (const DMImportedIndex &index : bonus.indexes)
        indexed = indexed || (index.name == "BONUS_ENAME" && index.columns == QStringList{"ENAME"});
    EXPECT_TRUE(indexed);
    EXPECT_EQ(model->tables[1].primaryKey, QStringList{"DEPTNO"});
    EXPECT_EQ(model->tables[1].columns.size(), 3);
    ASSERT_EQ(model->views.size(), 1);
    EXPECT_EQ(model->views[0].name, "DEPT_NAMES");
    // Only the query is looked for, without regard to case, so text the server or the import puts
    // around it does no harm.
    EXPECT_TRUE(model->views[0].text.contains("SELECT DNAME FROM DEPT", Qt::CaseInsensitive))
        << model->views[0].text.toStdString();
    ASSERT_EQ(model->views[0].columns.size(), 1);
    EXPECT_EQ(model->views[0].columns[0].name, "DNAME");
}

// A definition's read cut by the stand-in's fault switch on that read's own statement: the object is named
// among the unread with the server's error where the import ends, and left out of the model instead of
// an empty table or view; the other object is read whole.
TEST_F(ModelImportInProgram, ACutDefinitionReadIsNamedAndLeftOutOfTheModel)
{
    // One table and one view are imported in each round, so that cutting either read leaves
    // exactly the other one in the model.
    runAsDemo({"CREATE VIEW DEPT_NAMES AS SELECT DNAME FROM DEPT"});
    start();
    // cutText picks the statement to be cut by a piece of its text, unread is how the object's
    // message has to begin, and kept is the one name that should remain in the model.
    struct Case
    {
        const char *cutText;
        const char *unread;
        const char *kept;
    } cases[] = {
        {"SYS.ALL_VIEWS V", "DEMO.DEPT_NAMES (ORA-01555", "DEPT"},
        {"ALL_TAB_COLUMNS", "DEMO.DEPT (ORA-01555", "DEPT_NAMES"},
    };
    // Each round has a wizard and a copy of its own, so nothing of the first cut reaches the
    // second.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cutText);
        std::shared_ptr<DMModelDesign> design;
        runWizardForCode([&](DMImportWizard &wizard) {
            Pick(wizard, "KORVANE_DEMO");
            PasswordPromptAnswer answer(QString("demo"));
            Button(wizard, "btn_Continue")->click();
            ASSERT_EQ(wizard.currentStep(), 1);
            Click(wizard, {"DEMO", kTables, "DEPT"});
            Click(wizard, {"DEMO", kViews, "DEPT_NAMES"});
            Button(wizard, "btn_Continue")->click();
            ASSERT_EQ(wizard.currentStep(), 2);
            // Set only here, after the object tree has been read. Set earlier, the cut could
            // strike a statement of the tree that reads the same dictionary view.
            standin::FaultSwitches cut;
            // With 0 fetches let through, the first fetch of a statement containing the text
            // fails, and 1555 is the error the message shows as ORA-01555.
            cut.dropAfterFetches = 0;
            cut.fetchText = c.cutText;
            cut.fetchFailCode = 1555;
            // The call answers with the number of times the switches it replaces have struck: 0
            // here, as none were set, and 1 after the import, which proves that the cut hit one
            // read and no more.
            ASSERT_EQ(server->setFaults(cut), 0);
            Button(wizard, "btn_Continue")->click();
            WaitForImportEnd(wizard);
            EXPECT_EQ(server->setFaults({}), 1) << "the definition's read was cut";
            const QString told = wizard.findChild<QLabel *>("txf_ImportedCounts")->text();
            EXPECT_TRUE(told.contains(c.unread)) << told.toStdString();
            // The sentence told after a full import begins with the localized text compared here;
            // its first 10 characters must not appear when an object was left out.
            EXPECT_FALSE(told.contains(Localized("dmimportedcounts").left(10))) << "not read fully";
            design = wizard.modelDesign();
            Button(wizard, "btn_Cancel")->click();
        });
        auto *model = dynamic_cast<DMImportedModel *>(design.get());
        ASSERT_TRUE(model);
        QStringList names;
        for (const DMImportedTable &table : model->tables)
            names << table.name;
        for (const DMImportedView &view : model->views)
            names << view.name;
        // Compared over tables and views together: a cut object that was added as an empty table
        // or view would show up as a second name.
        EXPECT_EQ(names, QStringList{c.kept}) << "the cut object is left out";
        ASSERT_EQ(model->unread.size(), 1);
        EXPECT_TRUE(model->unread.first().startsWith(c.unread)) << model->unread.first().toStdString();
    }
}

// Three ways to leave without a model, all ending with code 0: Cancel before the import, Cancel
// while it runs followed by Close, and closing the window while it runs.
TEST_F(ModelImportInProgram, CancellingEndsTheRunWithZero)
{
    start();
    // Takes the prompt's answer although it does not use it, so that the step cannot be called
    // where no answer stands ready.
    const auto toLastStep = [](DMImportWizard &wizard, PasswordPromptAnswer &) { ToLastStepOnEmp(wizard); };
    // One answer serves all three wizards of this test; each of them connects a copy of its own
    // and asks again.
    PasswordPromptAnswer answer(QString("demo"));
    EXPECT_EQ(runWizardForCode([&](DMImportWizard &wizard) {
                  toLastStep(wizard, answer);
                  Button(wizard, "btn_Cancel")->click();
              }),
              0)
        << "Cancel before the import";

    // The import started on a table whose columns' statement stalls.
    const auto stalledImport = [&](DMImportWizard &wizard) {
        toLastStep(wizard, answer);
        // Held for ten minutes: only a break ends the statement within the test's bounds.
        standin::StatementDelay slow;
        // 600000 ms are ten minutes, while the waits below give up after 60 seconds. The delay is
        // set after the tree was read and applies to statements that contain the text.
        slow.milliseconds = 600000;
        slow.text = "ALL_TAB_COLUMNS";
        ASSERT_EQ(server->setFaults({}, slow), 0);
        Button(wizard, "btn_Continue")->click();
        QTest::qWait(300); // the import reaches the stalled statement at the server
        // A failed ASSERT leaves only this lambda. The scripts that call it therefore look at
        // isImporting() again and return when nothing is running.
        ASSERT_TRUE(wizard.isImporting());
    };
    // Cancel stops the stalled import, the wizard says so, Close ends with 0.
    EXPECT_EQ(runWizardForCode([&](DMImportWizard &wizard) {
                  stalledImport(wizard);
                  if (!wizard.isImporting())
                      return;
                  // During an import this button ends the import but not the wizard, which stays
                  // open to say that it was cancelled.
                  Button(wizard, "btn_Cancel")->click();
                  WaitForImportEnd(wizard, 60000); // fails unless the cancel breaks the statement
                  // The delay is lifted before anything else is asked of the server, or the next
                  // matching statement would be held as well.
                  server->setFaults({});
                  EXPECT_EQ(wizard.findChild<QLabel *>("txf_CurrentStep")->text(),
                            Localized("dmimportcancelled"));
                  EXPECT_EQ(wizard.modelDesign(), nullptr) << "a cancelled import keeps no design";
                  EXPECT_EQ(Button(wizard, "btn_Cancel")->text(), Localized("close"));
                  // Pressed a second time, now as Close; the code has to stay 0 because no import
                  // was finished.
                  Button(wizard, "btn_Cancel")->click();
              }),
              0)
        << "Cancel during the import, then Close";

    // Closing the window during the import stops the worker before the copy goes.
    TAdmServerPtr copy;
    EXPECT_EQ(runWizardForCode([&](DMImportWizard &wizard) {
                  stalledImport(wizard);
                  if (!wizard.isImporting())
                      return;
                  copy = wizard.selectedServer();
                  {
                      // close() is a plain call that waits for the worker, so no event loop can
                      // time it out. Should it take longer than 60 seconds, the bound kills the
                      // server, which ends the statement and lets the test fail instead of
                      // hanging.
                      korvane::test::CallBound bound(60000, "the close to break the running statement",
                                                     [&] { server->kill(); });
                      // The inner block ends right after the close, so the bound covers this call
                      // alone and not the change of the faults that follows.
                      wizard.close();
                  }
                  server->setFaults({});
              }),
              0);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->Active()) << "the wizard closed its copy when it went";
    QTest::qWait(100); // whatever the worker posted finds no wizard
}

// The definitions are read on the wizard's thread: while the server is slow on them the loop keeps
// turning, the step buttons stay off so no second import begins, and the import ends as it would.
TEST_F(ModelImportInProgram, TheWizardAnswersWhileTheImportWaitsForTheServer)
{
    // The tree is read at full speed; the delay is set only when the last step is reached, so that
    // it falls into the import.
    start();
    PasswordPromptAnswer answer(QString("demo"));
    EXPECT_EQ(
        runWizardForCode([&](DMImportWizard &wizard) {
            ASSERT_NO_FATAL_FAILURE(ToLastStepOnEmp(wizard));
            // Each statement with this text takes 1500 ms longer. The answer is a count of
            // statements slowed so far, and a negative one would mean that the server did not take
            // the setting.
            ASSERT_GE(SlowStatements(*server, "ALL_TAB_COLUMNS", 1500), 0);
            // Created before the click so that it sees the import from its start. It counts turns
            // of the event loop only while isImporting() holds.
            LoopTurnsWhile served([&wizard] { return wizard.isImporting(); });
            Button(wizard, "btn_Continue")->click();
            // Checked directly after click(): had the definitions been read inside the click, the
            // import would be over by now.
            EXPECT_TRUE(wizard.isImporting()) << "Import came back before the definitions were read";
            EXPECT_FALSE(Button(wizard, "btn_Continue")->isEnabled());
            WaitForImportEnd(wizard, 60000);
            // Three turns within a delay of 1500 ms are a low bound, so a busy machine passes,
            // while a loop blocked for the whole wait does not.
            EXPECT_GE(served.turns(), 3) << "the loop turned while the server was slow";
            // An empty text and 0 ms end the delay, and the count returned shows that it really
            // struck; without that the turns above would prove nothing.
            EXPECT_GE(SlowStatements(*server, "", 0), 1) << "a statement of the import was the slow one";
            EXPECT_EQ(wizard.findChild<QLabel *>("txf_CurrentStep")->text(), Localized("dmimportfinished"));
            const auto *read = dynamic_cast<const DMImportedModel *>(wizard.modelDesign().get());
            ASSERT_TRUE(read);
            ASSERT_EQ(read->tables.size(), 1);
            // EMP has eight columns, so the slow statement has delivered all its rows.
            EXPECT_EQ(read->tables[0].columns.size(), 8);
            Button(wizard, "btn_Cancel")->click();
        }),
        1);
}

// Close pressed as soon as the end is shown, while the import's worker is still winding down: the
// import ended well, so the wizard reports it, never a cancel (the imported model would be dropped).
TEST_F(ModelImportInProgram, CloseRightAfterTheEndReportsTheImport)
{
    // The moment between the shown end and the worker's return is too short to hit by chance, so
    // the test stretches it with a worker that waits for a signal.
    start();
    PasswordPromptAnswer answer(QString("demo"));
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    // Reads as the usual worker does, which includes telling the wizard about the end, and then
    // does not return. The wizard shows the import as finished while its worker is still running.
    SetDMImportWorker([&](DMImportJob &job) {
        ReadDefinitionsIntoModel(job);
        std::unique_lock<std::mutex> held(lock);
        // The flag is the condition, so a release given before the worker gets here is not missed.
        // The 60 seconds keep a failed test from holding the worker for good.
        released.wait_for(held, std::chrono::seconds(60), [&] { return release; });
    });
    const auto letGo = [&] {
        // The flag changes under the lock the worker waits with. Calling this twice is harmless,
        // as the flag stays set.
        const std::lock_guard<std::mutex> held(lock);
        release = true;
        released.notify_all();
    };
    EXPECT_EQ(
        runWizardForCode([&](DMImportWizard &wizard) {
            ASSERT_NO_FATAL_FAILURE(ToLastStepOnEmp(wizard));
            Button(wizard, "btn_Continue")->click();
            WaitForImportEnd(wizard, 60000);
            ASSERT_EQ(wizard.findChild<QLabel *>("txf_CurrentStep")->text(), Localized("dmimportfinished"));
            Button(wizard, "btn_Cancel")->click(); // "Close", the worker still held
            // Released only after the click, so that Close has been pressed with the worker held.
            // The wizard may then wait for the worker before it goes.
            letGo();
            EXPECT_TRUE(RunEventsUntil([&] { return !wizard.isVisible(); }, 60000)) << "the wizard closed";
        }),
        1);
    // Repeated for a script that stopped at an ASSERT before its own release.
    letGo();
    // The replacement refers to this test's local variables, so the usual worker has to be back
    // before they go, and for the tests that follow.
    SetDMImportWorker(ReadDefinitionsIntoModel);
}

// The same fixture with a server that refuses the logon, for the one error that gets a sheet with
// a help link.
class ModelImportCharacterSetFailure : public ModelImportInProgram
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = ModelImportInProgram::serverArgs();
        // The argument gives the error number and the message, separated by a colon. Every other
        // argument of the fixture stays as it is.
        args.insert(
            args.end(),
            {"--fail-logon", "12737:ORA-12737: Instant Client Light: unsupported server character set WE8"});
        return args;
    }
};

// A connection that fails this way must leave the wizard on the picker without a copy, explain the
// error in a sheet over it, and still allow a normal Cancel.
TEST_F(ModelImportCharacterSetFailure, ShowsTheSheetWithTheHelpLinkAndStays)
{
    start();
    EXPECT_EQ(runWizardForCode([&](DMImportWizard &wizard) {
                  Pick(wizard, "KORVANE_DEMO");
                  PasswordPromptAnswer answer(QString("demo"));
                  Button(wizard, "btn_Continue")->click();
                  EXPECT_EQ(wizard.currentStep(), 0);
                  EXPECT_EQ(wizard.selectedServer(), nullptr);
                  // The sheet is up while click() has already returned, so it can be read here; a
                  // blocking box would have kept the script waiting.
                  auto *sheet = wizard.findChild<QMessageBox *>("linkedFailSheet");
                  ASSERT_TRUE(sheet);
                  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
                  EXPECT_TRUE(sheet->informativeText().contains("ORA-12737"));
                  // The address in the link is taken from the localized texts, so the test follows
                  // a change of the page and asks only for the https scheme.
                  EXPECT_TRUE(sheet->informativeText().contains("<a href=\"" + Localized("ora12737helppage") +
                                                                "\">"));
                  EXPECT_TRUE(Localized("ora12737helppage").startsWith("https://"));
                  // The sheet is ended first, so that the wizard is closed with nothing lying over
                  // it.
                  sheet->done(0);
                  Button(wizard, "btn_Cancel")->click();
              }),
              0);
}

// Signed in: the cloud group with a project and its connection, then the local group.
class ModelImportSignedIn : public ModelImportInProgram
{
protected:
    void TearDown() override
    {
        // Signs out and empties the project list before the window goes. The list is shared by the
        // whole program, and a project left in it would turn up in the next test.
        account.deactivate();
        TAdmProject::projects().clear();
        ModelImportInProgram::TearDown();
    }
    // Being a member does not sign anyone in: a test calls activate() once its projects and
    // connections are in place, and assigning false signs out again.
    CloudAccount account{"user-1", "kid-1", "Ada", true};
};

// Goes through the picker of a signed-in user: which rows can be continued from, how the sync
// notices drive the indicator and rebuild the list, and what Refresh asks for signed in and signed
// out.
TEST_F(ModelImportSignedIn, ProjectsAndGroupsDoNotContinue)
{
    start();
    auto project = std::make_shared<TAdmProject>();
    project->setName("Sales");
    // The project's id is what ties the connection to it: "crm" below gets the same "p-1" and so
    // belongs to Sales.
    project->setQcxProjectUUID("p-1");
    TAdmProject::projects() << project;
    // The window keeps a list of its own beside the program's, so the project is put into both.
    main->treeCloudProjects() = TAdmProject::projects();
    TAdmServerPtr cloud = TAdmServer::GetInstanceByServerType(3);
    cloud->setName("crm");
    // The values are set on the temporary fields first and put in force together by
    // qcxCommitTmp(). Without that call the connection would not yet belong to the project.
    cloud->setQcxSyncTmp(true);
    cloud->setQcxProjectUUIDTmp("p-1");
    cloud->qcxCommitTmp();
    TAdmServer::servers() << cloud;
    // Last of the preparations and before the wizard opens, so its picker is built for a signed-in
    // user with the project and connection already there.
    account.activate();

    runWizardForCode([&](DMImportWizard &wizard) {
        KRVConnectionListView *picker = PickerOf(wizard);
        const QAbstractItemModel *rows = picker->outlineView()->model();
        ASSERT_EQ(rows->rowCount(), 2);
        EXPECT_EQ(rows->index(0, 0).data().toString(), Localized("korvanecloud"));
        EXPECT_EQ(rows->index(1, 0).data().toString(), Localized("myconnections"));
        EXPECT_TRUE(PickerRow(picker, "crm").isValid());
        EXPECT_TRUE(PickerRow(picker, "KORVANE_DEMO").isValid());
        saveScreenshot(&wizard, "model-import-connections");

        for (const QString &item :
             {QString("Sales"), Localized("korvanecloud"), Localized("myconnections")}) {
            // The demo is picked again in each round so that Continue is known to be enabled; only
            // then does its being disabled say something about the project or group picked next.
            Pick(wizard, "KORVANE_DEMO");
            ASSERT_TRUE(Button(wizard, "btn_Continue")->isEnabled());
            Pick(wizard, item);
            EXPECT_FALSE(Button(wizard, "btn_Continue")->isEnabled()) << item.toStdString();
            // The double click handler is a second way to the next step and is called directly. It
            // has to refuse the same rows as the button.
            wizard.connectionListViewDidDoubleClicked(picker);
            EXPECT_EQ(wizard.currentStep(), 0) << item.toStdString();
        }

        // A connection sync shown by the indicator until it ends; its end rebuilds the picker.
        TAdmServerPtr added = TAdmServer::GetInstanceByServerType(3);
        added->setName("billing");
        added->setQcxSyncTmp(true);
        added->setQcxProjectUUIDTmp("p-1");
        added->qcxCommitTmp();
        TAdmServer::servers() << added;
        // Two syncs are announced, type 1 for the projects and type 2 for the connections. The
        // indicator has to go on when only the first has ended.
        NotificationCenter::defaultCenter().postNotification(QCXObjectWillSyncNotification, {},
                                                             {{QCX_NOTIFY_KEY_OBJECT_TYPE, 1}});
        NotificationCenter::defaultCenter().postNotification(QCXObjectWillSyncNotification, {},
                                                             {{QCX_NOTIFY_KEY_OBJECT_TYPE, 2}});
        // The wizard handles the notices through queued calls, so they have to be run before its
        // state is read.
        EXPECT_TRUE(RunPostedCalls());
        EXPECT_TRUE(wizard.isConnLoadingIndicatorSpinning());
        NotificationCenter::defaultCenter().postNotification(
            QCXObjectDidSyncNotification, {},
            {{QCX_NOTIFY_KEY_OBJECT_TYPE, 1}, {QCX_NOTIFY_KEY_SYNC_RESULT, 0}});
        EXPECT_TRUE(RunPostedCalls());
        EXPECT_TRUE(wizard.isConnLoadingIndicatorSpinning()) << "the connection sync still runs";
        EXPECT_FALSE(PickerRow(picker, "billing").isValid());
        // The thread is joined before the check, so the notice has surely been posted. What is
        // left is the queued call, and that runs on the test's own thread.
        std::thread([] {
            NotificationCenter::defaultCenter().postNotification(
                QCXObjectDidSyncNotification, {},
                {{QCX_NOTIFY_KEY_OBJECT_TYPE, 2}, {QCX_NOTIFY_KEY_SYNC_RESULT, 0}});
        }).join();
        EXPECT_TRUE(RunPostedCalls()) << "the notice from another thread reaches the wizard queued";
        EXPECT_FALSE(wizard.isConnLoadingIndicatorSpinning());
        EXPECT_TRUE(PickerRow(picker, "billing").isValid()) << "rebuilt after the connection sync";

        // Refresh signed in asks the centre for a project sync, then a connection sync.
        QList<int> syncs;
        // Stands for the listener in the notification centre; the handler writes into the list
        // above, so both have to outlive the observer.
        QObject listening;
        const quint64 observer = NotificationCenter::defaultCenter().addObserver(
            QCXObjectWillSyncNotification, &listening,
            [&](const Notification &n) { syncs << n.userInfo.value(QCX_NOTIFY_KEY_OBJECT_TYPE).toInt(); });
        // The picker's bar offers Refresh alone: the wizard changes no saved connection.
        using Action = KRVConnectionListView::ConnectionAction;
        QPushButton *refresh = picker->connectionButton(Action::Refresh);
        ASSERT_TRUE(refresh);
        EXPECT_TRUE(refresh->isVisible());
        EXPECT_GT(refresh->height(), 0);
        // The buttons exist but are hidden, so each is asked for its visibility and not for its
        // presence.
        for (Action hidden : {Action::Add, Action::Remove, Action::Edit, Action::Import})
            EXPECT_FALSE(picker->connectionButton(hidden)->isVisible()) << int(hidden);
        QTest::mouseClick(refresh, Qt::LeftButton);
        // The syncs are announced from the event loop after the click, so the test waits for two
        // of them, and then stops listening before comparing their order.
        EXPECT_TRUE(RunEventsUntil([&] { return syncs.size() >= 2; }, 30000));
        NotificationCenter::defaultCenter().removeObserver(observer);
        EXPECT_EQ(syncs, (QList<int>{1, 2})) << "the project list first, then the connections";
        // First the centre's work has to be over, then the event loop has to deliver the ends of
        // the syncs. Only after both is the indicator at rest and the sign-out below free of a
        // running sync.
        QCXCenter::defaultCenter()->operationQueue().waitUntilAllOperationsAreFinished();
        EXPECT_TRUE(RunEventsUntil([&] { return !wizard.isConnLoadingIndicatorSpinning(); }, 30000));

        // Refresh signed out: only the local items.
        account = false;
        // Signed out there is nothing to fetch, so the list is expected to be rebuilt within the
        // click itself. The groups are gone and the demo stands at the top again.
        QTest::mouseClick(refresh, Qt::LeftButton);
        ASSERT_EQ(rows->rowCount(), 1);
        EXPECT_EQ(rows->index(0, 0).data().toString(), "KORVANE_DEMO");
    });
}

} // namespace

namespace {

// The picker in the wizard: the left half keeps its 200 points and the right half takes the rest, so
// the selected connection's values are shown whole.
TEST_F(ModelImportInProgram, ThePickersValuesAreShownWhole)
{
    start();
    QAction *item = importItemOf(demoRow());
    ASSERT_TRUE(item);
    runWizard([&] { item->trigger(); },
              [&](DMImportWizard &wizard) {
                  KRVConnectionListView *picker = PickerOf(wizard);
                  // The sizes below are real only once the window has been shown and laid out.
                  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
                  const QModelIndex row = PickerRow(picker, "KORVANE_DEMO");
                  ASSERT_TRUE(row.isValid());
                  QTreeView *outline = picker->outlineView();
                  // A real click, which selects the row the way the user does and fills the right
                  // half with the connection's values.
                  QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                                    outline->visualRect(row).center());
                  ASSERT_EQ(outline->currentIndex(), row);
                  auto *split = picker->findChild<QSplitter *>();
                  ASSERT_TRUE(split);
                  // The first entry is the left half; the width of the whole picker is printed
                  // with a failure, because a narrow picker would squeeze both halves.
                  EXPECT_EQ(split->sizes().value(0), 200) << "of " << picker->width();
                  int shown = 0;
                  for (QLabel *value : picker->findChildren<QLabel *>()) {
                      // Only the value labels count. Hidden and empty ones are passed over, as
                      // their width says nothing about cut text.
                      if (!value->objectName().startsWith("propertyValue") || !value->isVisible() ||
                          value->text().isEmpty())
                          continue;
                      ++shown;
                      // The text's advance in the label's own font is the width it needs; a
                      // narrower label would cut it off.
                      EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text()))
                          << value->text().toStdString();
                  }
                  // At least three values must have been measured, or the loop would also pass
                  // with no label found.
                  EXPECT_GT(shown, 2);
              });
}

// Refresh rebuilds the picker's list and with it clears the selection: Continue follows, and no
// other way (the empty row's double click, the objects step's cell) goes on without a connection.
TEST_F(ModelImportInProgram, ContinueFollowsThePickersSelectionAfterRefresh)
{
    start();
    QAction *item = importItemOf(demoRow());
    ASSERT_TRUE(item);
    runWizard(
        [&] { item->trigger(); },
        [&](DMImportWizard &wizard) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
            KRVConnectionListView *picker = PickerOf(wizard);
            QTreeView *outline = picker->outlineView();
            QPushButton *continueButton = Button(wizard, "btn_Continue");
            QPushButton *refresh = picker->connectionButton(KRVConnectionListView::ConnectionAction::Refresh);
            ASSERT_TRUE(refresh);
            // The row is looked up at each call, because Refresh rebuilds the list and an index
            // taken before it would no longer be good.
            const auto clickDemo = [&] {
                const QModelIndex row = PickerRow(picker, "KORVANE_DEMO");
                QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(row).center());
            };
            // In the middle of the view and 4 pixels above its lower edge, below the last row. The
            // next line makes sure that no row lies there.
            const QPoint emptyRow(outline->viewport()->width() / 2, outline->viewport()->height() - 4);
            ASSERT_FALSE(outline->indexAt(emptyRow).isValid());
            PasswordPromptAnswer answer(QString("demo"));
            // Nothing may go on: Continue clicked, the empty row double-clicked, the
            // objects step's cell clicked once it was visited.
            const auto staysOnThePicker = [&](const char *when) {
                EXPECT_FALSE(continueButton->isEnabled()) << when;
                // The click is tried although the button is disabled, so that the step is proved
                // to stay and not just the look of the button.
                QTest::mouseClick(continueButton, Qt::LeftButton);
                EXPECT_EQ(wizard.currentStep(), 0) << when;
                QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, emptyRow);
                EXPECT_EQ(wizard.currentStep(), 0) << when;
                // The cell is enabled only after the objects step has been visited. On a fresh
                // wizard this part is passed over; after Back it is the way that has to be
                // refused.
                QAbstractButton *objectsCell = wizard.findChild<QAbstractButton *>("stepCell2");
                if (objectsCell->isEnabled())
                    QTest::mouseClick(objectsCell, Qt::LeftButton);
                EXPECT_EQ(wizard.currentStep(), 0) << when;
            };

            clickDemo();
            ASSERT_TRUE(continueButton->isEnabled());
            // The demo was chosen a moment ago, so what is tested is the loss of a selection and
            // not a wizard in which nothing was ever picked.
            QTest::mouseClick(refresh, Qt::LeftButton);
            ASSERT_FALSE(picker->selectedItem()) << "the rebuilt list has no selection";
            staysOnThePicker("on a fresh wizard");
            // None of the three tries may reach the connecting, which would have shown in a
            // password prompt.
            EXPECT_EQ(answer.asked, 0) << "nothing was connected";

            // After a visit to the objects and Back, the earlier copy's schemas stay behind.
            clickDemo();
            QTest::mouseClick(continueButton, Qt::LeftButton);
            ASSERT_EQ(wizard.currentStep(), 1);
            QTest::mouseClick(Button(wizard, "btn_Back"), Qt::LeftButton);
            ASSERT_EQ(wizard.currentStep(), 0);
            EXPECT_TRUE(continueButton->isEnabled()) << "the demo is still chosen";
            QTest::mouseClick(refresh, Qt::LeftButton);
            staysOnThePicker("after Back");

            // Chosen again, it goes on with a new copy.
            clickDemo();
            EXPECT_TRUE(continueButton->isEnabled());
            QTest::mouseClick(continueButton, Qt::LeftButton);
            EXPECT_EQ(wizard.currentStep(), 1);
            // One prompt for each real connection: the visit before Back and this one. The refused
            // tries in between added none.
            EXPECT_EQ(answer.asked, 2);
        });
}

} // namespace

namespace {

using nlohmann::json;

constexpr const char *kCloudPassword = "quiet river 40 stones";

// The program's window signed in to a sync service of the suite's own, a saved connection "db" beside
// the projects.
class ModelImportWithTheService : public SignedInMainWindow
{
protected:
    // One service is started for the whole suite; each test then gets its own window and sign-in
    // from SetUp().
    static void SetUpTestSuite() { StartService("model-import-cloud"); }
    void SetUp() override
    {
        // The plain window set-up is called by name, and the hooks go in before the start, so the
        // signed-in window comes up with the full install list.
        MainWindow::SetUp();
        InstallHooksOnce();
        StartBesideASavedConnection(kCloudPassword);
    }
    // Clicks the picker's Refresh and waits until the sync of the cloud connections it asks for has
    // ended and its end has been handled; false when it did not end.
    static bool RefreshInThePicker(DMImportWizard &wizard)
    {
        // Counts ended connection syncs. The end of the project sync that precedes them adds 0, so
        // the wait below cannot stop too early.
        int ended = 0;
        QObject listening;
        // Registered before the click, so that even a sync that ends very quickly is seen.
        NotificationCenter::defaultCenter().addObserver(
            QCXObjectDidSyncNotification, &listening, [&ended](const Notification &n) {
                ended += n.userInfo.value(QCX_NOTIFY_KEY_OBJECT_TYPE).toInt() == QCXObjectTypeConnection;
            });
        QTest::mouseClick(
            PickerOf(wizard)->connectionButton(KRVConnectionListView::ConnectionAction::Refresh),
            Qt::LeftButton);
        const bool done = RunEventsUntil([&ended] { return ended > 0; }, 30000);
        // The handler refers to the counter on this function's stack, so it has to be removed on
        // every path before the return, including a timeout.
        NotificationCenter::defaultCenter().removeObservers(&listening);
        RunPostedCalls(); // the wizard's own queued rebuild
        return done;
    }
    // The window's tree, every row indented by its depth.
    QStringList treeRows() const
    {
        // Expanded first, so that rows filled in only when their parent opens are in the model
        // before the walk.
        main->connectionTree()->expandAll();
        const QAbstractItemModel *model = main->connectionTreeModel();
        QStringList rows;
        // A std::function held by reference, so that the walk can call itself for the rows below.
        const std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
            // Three levels are enough for group, project and connection, and keep the contents of
            // an opened connection out. "db" in project P is at depth 2 and gets four spaces.
            for (int r = 0; r < model->rowCount(parent) && depth < 3; ++r) {
                rows << QString(depth * 2, u' ') + model->index(r, 0, parent).data().toString();
                walk(model->index(r, 0, parent), depth + 1);
            }
        };
        walk({}, 0);
        return rows;
    }
    // Clicks the saved connection's row under My Connections and opens its menu with a right click:
    // the menu's Import into Model… item, the menu closed again.
    QAction *importItemOfTheSavedConnection() const
    {
        ConnectionOutlineView *tree = main->connectionTree();
        const QAbstractItemModel *model = main->connectionTreeModel();
        // Searched under My Connections and not in the whole tree, since the copy in project P is
        // called "db" as well.
        const QModelIndex row = ChildNamed(model, ChildNamed(model, {}, Localized("myconnections")), "db");
        if (!row.isValid())
            return nullptr;
        // The row may lie outside the view after the tree was rebuilt; its rectangle is only good
        // for a click after scrolling.
        tree->scrollTo(row);
        const QPoint at = tree->visualRect(row).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        // Carries the place twice, for the row in viewport coordinates and for the menu on the
        // screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &event);
        // The menu may come up later than the event is handled, so the loop is turned until a
        // popup menu is there or 20 seconds have passed.
        RunEventsUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; },
                       20000);
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *found = nullptr;
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->isVisible() && item->text().startsWith(Localized("importtomodel")))
                found = item;
        // Closed before the return, because an open popup would take the input meant for the
        // wizard. The action is triggered by the caller afterwards, so the menu has to keep its
        // items alive when it closes.
        if (menu)
            menu->close();
        return found;
    }
};

// The same account changes a project's connections on another computer; Refresh in the wizard's
// picker syncs them here, and the window's tree and status line follow as the picker does.
TEST_F(ModelImportWithTheService, RefreshInThePickerBringsTheConnectionsChangedElsewhereToTheTree)
{
    // Puts a copy of the saved connection into a new project P, so two connections named "db"
    // exist from here on; server() tells them apart by the project's id.
    ASSERT_TRUE(main->_copyConnectionToNewProjectWithName(server("db"), "P"));
    const QString project = TAdmProject::projects().last()->qcxProjectUUID();
    const QString copyId = server("db", project)->qcxUUID();
    // The copy's own settings serve as the body of the uploads, so only the name has to be changed
    // to get a complete connection.
    json settings = json::parse(server("db", project)->qcxSaveJson().toStdString());
    // Carried from one upload to the next. Empty values make a new connection; the id and hash of
    // the last answer make the next upload a change to the same one.
    std::string id, hash;
    const auto upload = [&](const std::string &name) {
        settings["connectionname"] = name;
        const json answer = Post("/v1/connections/upload", {{"proj_id", project.toStdString()},
                                                            {"conn_id", id},
                                                            {"conn_name", name},
                                                            {"conn_type", "ORA"},
                                                            {"json", settings.dump()},
                                                            {"base_hash", hash}});
        EXPECT_TRUE(answer.contains("hash")) << answer.dump();
        // Falls back to the id already held when the answer does not repeat it, while the hash
        // must be the newest one or the next upload would build on an outdated state.
        id = answer.value("conn_id", id);
        hash = answer.value("hash", std::string());
    };
    const QString cloud = Localized("korvanecloud"), mine = Localized("myconnections");
    struct Change
    {
        const char *what;
        std::function<void()> make;
        QString pickerShows, pickerLost; // a row the rebuilt picker shows, one it no longer shows
        QStringList rows;
        int servers; // the status line's count with the saved connection selected
    };
    // The changes build on each other and have to stay in this order: "renamed" uses the id that
    // "added" got, and "removed" deletes the first copy and leaves "renamed". The counts follow:
    // two in P and the saved one make 3, then 2.
    const Change changes[] = {
        {"added",
         [&] { upload("added"); },
         "added",
         {},
         {cloud, "  P", "    db", "    added", mine, "  db"},
         3},
        {"renamed",
         [&] { upload("renamed"); },
         "renamed",
         "added",
         {cloud, "  P", "    db", "    renamed", mine, "  db"},
         3},
        // The project's copy of the saved connection, shown since the copy was made.
        {"removed",
         [&] {
             EXPECT_FALSE(Post("/v1/connections/delete",
                               {{"proj_id", project.toStdString()}, {"conn_id", copyId.toStdString()}})
                              .contains("error"));
         },
         "renamed",
         {},
         {cloud, "  P", "    renamed", mine, "  db"},
         2},
    };
    for (const Change &change : changes) {
        // Made at the service before the wizard opens, so the change can reach this window only
        // through the sync that Refresh asks for.
        change.make();
        // Fetched anew in each round, as the tree is rebuilt by the sync before and its rows and
        // menus are new.
        QAction *import = importItemOfTheSavedConnection();
        ASSERT_TRUE(import) << change.what;
        RunWizard(
            [import] { import->trigger(); },
            [&](DMImportWizard &wizard) {
                ASSERT_TRUE(RefreshInThePicker(wizard)) << change.what;
                KRVConnectionListView *picker = PickerOf(wizard);
                // An empty name in the table means that there is nothing to look for in this
                // round.
                EXPECT_TRUE(change.pickerShows.isEmpty() || PickerRow(picker, change.pickerShows).isValid())
                    << change.what;
                EXPECT_TRUE(change.pickerLost.isEmpty() || !PickerRow(picker, change.pickerLost).isValid())
                    << change.what;
            });
        // Compared when the wizard has gone: the window's tree has to have followed the same sync.
        // Joined into one string, a difference shows the whole tree.
        EXPECT_EQ(treeRows().join('|').toStdString(), change.rows.join('|').toStdString()) << change.what;
        // The space belongs to the comparison, so that "3 " does not also accept a count such as
        // 30.
        EXPECT_TRUE(main->statusString().startsWith(QString::number(change.servers) + ' '))
            << change.what << ": " << main->statusString().toStdString();
    }

    // The service fails the project list the syncs start from: the tree stays as it was.
    const QString before = treeRows().join('|');
    // Both are cleared so that "late" is created as a new connection; with the old id it would
    // rename the one in the tree.
    id.clear();
    hash.clear();
    upload("late");
    // The fault is set after the upload, so the service does hold "late" and only the project list
    // answers with 500. If the row stays away, the failed sync is the reason.
    ASSERT_EQ(
        service->post("/_test/fault", json{{"path", "/v1/projects/list"}, {"status", 500}}.dump()).first,
        200);
    const auto asked = [] { return RequestsSeen("/v1/projects/list"); };
    const int askedBefore = asked();
    QAction *import = importItemOfTheSavedConnection();
    ASSERT_TRUE(import);
    RunWizard([import] { import->trigger(); },
              [&](DMImportWizard &wizard) {
                  ASSERT_TRUE(RefreshInThePicker(wizard));
                  // Refresh starts a project sync and a connection sync, and each asks for the
                  // project list, so two more requests show that neither got past the fault.
                  EXPECT_GE(asked(), askedBefore + 2) << "the fault struck both syncs";
                  EXPECT_FALSE(PickerRow(PickerOf(wizard), "late").isValid());
              });
    // A failed list must not be read as an empty one, which would have removed P and its
    // connection from the tree.
    EXPECT_EQ(treeRows().join('|'), before);
    EXPECT_TRUE(server("renamed", project)) << "the project's connection stays";
}

} // namespace
