// The result grids' cell value pane in the query window on the stand-in: showing, switching and
// hiding it on every result grid, the notifications, the Edit menu's checks, and new grids of the
// next run showing what the old ones showed.

#include "support/RunEventsUntil.h"
#include "tests/query/window/QueryWindowFixture.h"

#include "grid/Editor.h"
#include "grid/EditorViewers.h"
#include "grid/GridTypes.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/TextEditorController.h"
#include "platform/NotificationCenter.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneScintillaView.h"
#include "tests/grid/GridLookups.h"

#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace {

// Runs SQL in a query window and checks that the cell value pane follows one window-wide choice on
// every result grid. Tests open the window, run statements and then switch the pane, through the
// window's methods or its Edit menu; without a result grid a switch is refused. The fixture
// records this window's pane notifications in posted, while panes() and checkedItems() read the
// grids and the menu back, so window state, grids, menu checks and notifications can be compared
// after one action. Later tests cover neighbouring Edit menu commands, leaving a grid with a new
// row, and the splitter's size limit.
class ResultAccessoryEditor : public QueryWindowOnStandin
{
protected:
    void SetUp() override
    {
        // The base fixture comes first. The window itself is opened later by each test, so the
        // observers below look it up only when a notification arrives.
        QueryWindowOnStandin::SetUp();
        InstallEditorViewers();
        auto &center = NotificationCenter::defaultCenter();
        for (const QString &name : {QueryBuildViewDidShowResultAccessoryEditorNotification,
                                    QueryBuildViewDidHideResultAccessoryEditorNotification,
                                    QueryBuildViewDidSwitchResultAccessoryEditorNotification})
            tokens << center.addObserver(name, nullptr, [this](const Notification &n) {
                // The observers are registered without a sender, so the sender is compared here
                // and notifications of other windows are left out. Entries have the form "name
                // state", for example the show notification's name followed by " 1".
                if (n.object.value<QObject *>() == window.get())
                    posted << QString("%1 %2").arg(n.name).arg(
                        n.userInfo.value("accessoryEditorState").toInt());
            });
    }
    void TearDown() override
    {
        // The callbacks capture this fixture, so they are removed before the base class tears the
        // window down and the fixture goes away.
        for (quint64 token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
        QueryWindowOnStandin::TearDown();
    }

    // The kind each result grid's pane shows (-1 none).
    QList<int> panes() const
    {
        // One entry per result tab, in tab order: two grids without a pane give {-1, -1}. An empty
        // list means there is no result tab, which is different from a hidden pane.
        QList<int> kinds;
        for (QWidget *item : tabs("result"))
            kinds << GridEditorState(qobject_cast<KRVSQLDatasetView *>(item)->datasetViewObject());
        return kinds;
    }
    // The checked accessory items of the Edit menu by tag.
    QList<int> checkedItems() const
    {
        QList<int> tags;
        bool ignored = true;
        // Only the menu's own items are walked. The placement submenu uses 1001 and 1002 as tags
        // too, and its checked item would otherwise be counted as a pane kind.
        for (QAction *item : window->editMenu(&ignored)->actions())
            if (item->isChecked() && item->data().toInt() >= 1001 && item->data().toInt() <= 1003)
                tags << item->data().toInt();
        return tags;
    }
    // Observer registrations made in SetUp, kept so that TearDown can remove them.
    QList<quint64> tokens;
    // Notifications of this window in the order they arrived. Tests clear it before an action to
    // see only what that action posted.
    QStringList posted;
};

TEST_F(ResultAccessoryEditor, WithoutAResultNothingChanges)
{
    openWindow();
    EXPECT_FALSE(window->validateSwitchAccessoryEditor());
    EXPECT_FALSE(window->switchAccessoryEditorToState(1));
    EXPECT_FALSE(window->accessoryEditorShown());
    // The state has a value even while nothing is shown: it starts as 1, the text viewer, and the
    // refused switch leaves it there.
    EXPECT_EQ(window->accessoryEditorState(), 1);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(checkedItems().isEmpty());
}

TEST_F(ResultAccessoryEditor, ShowsSwitchesAndHidesThePaneOfEveryResultGrid)
{
    openWindow();
    run("select 1 A from dual; select 'x' B from dual");
    ASSERT_EQ(tabs("result").size(), 2);
    EXPECT_TRUE(window->validateSwitchAccessoryEditor());
    EXPECT_EQ(panes(), QList<int>({-1, -1}));

    const QString kShow = QueryBuildViewDidShowResultAccessoryEditorNotification;
    const QString kHide = QueryBuildViewDidHideResultAccessoryEditorNotification;
    const QString kSwitch = QueryBuildViewDidSwitchResultAccessoryEditorNotification;
    // One menu action with everything it must leave behind. The tag is the menu item's, while
    // panes holds viewer kinds, and the two number the viewers differently: tag 1002 gives kind 0,
    // tag 1003 kind 2.
    struct Step
    {
        int tag;
        bool shown;
        QList<int> panes;
        QList<int> checked;
        QStringList posted;
    };
    // The steps build on each other and can't be reordered. Asking for the kind already showing
    // hides the pane, so the second 1001 hides what the first one showed. The first 1001 posts no
    // switch because the state was already 1; 1003 then shows the pane and also changes the state
    // from 1 to 2, so it posts both. Tag 77 hides because it counts as text and 1004 had just left
    // text showing.
    const Step steps[] = {
        {1001, true, {1, 1}, {1001}, {kShow + " 1"}},
        {1001, false, {-1, -1}, {}, {kHide + " 1"}},
        {1003, true, {2, 2}, {1003}, {kShow + " 2", kSwitch + " 2"}},
        // Another kind while one shows replaces it: only the switch is posted.
        {1002, true, {0, 0}, {1002}, {kSwitch + " 0"}},
        // The dynamic column asks for the text viewer.
        {1004, true, {1, 1}, {1001}, {kSwitch + " 1"}},
        // A tag of no choice is text too.
        {77, false, {-1, -1}, {}, {kHide + " 1"}},
    };
    for (const Step &step : steps) {
        // The expected list is exact, so what the previous step posted must not remain.
        posted.clear();
        window->action_switchAccessoryEditor(step.tag);
        EXPECT_EQ(window->accessoryEditorShown(), step.shown) << step.tag;
        EXPECT_EQ(panes(), step.panes) << step.tag;
        EXPECT_EQ(checkedItems(), step.checked) << step.tag;
        EXPECT_EQ(posted, step.posted) << step.tag;
    }
}

TEST_F(ResultAccessoryEditor, TheNextRunsGridsShowThePaneAgain)
{
    openWindow();
    run("select 1 A from dual");
    // Shows the pane with kind 2 on the only grid. The next run replaces that grid, so the new
    // ones can take the kind only from what the window remembers.
    ASSERT_TRUE(window->switchAccessoryEditorToState(2));
    posted.clear();
    run("select 1 A from dual; select 2 B from dual; select 3 C from dual");
    ASSERT_EQ(tabs("result").size(), 3);
    // Three grids where there was one: the pane is put on each new grid, not just on the selected
    // one.
    EXPECT_EQ(panes(), QList<int>({2, 2, 2}));
    EXPECT_TRUE(window->accessoryEditorShown());
    EXPECT_EQ(window->accessoryEditorState(), 2);
    // The first result tab is selected and its grid is the current one.
    EXPECT_EQ(window->tabViewForSQLResult()->currentWidget(), tabs("result").first());

    // A run without results has no grid to show it on: the pane is hidden for the runs after it.
    run("begin null; end;");
    EXPECT_TRUE(tabs("result").isEmpty());
    EXPECT_FALSE(window->accessoryEditorShown());
    // The refused switch must not mark the pane as shown either, or the grid of the following run
    // would come up with it.
    EXPECT_FALSE(window->switchAccessoryEditorToState(1));
    run("select 1 A from dual");
    EXPECT_EQ(panes(), QList<int>({-1}));
    EXPECT_TRUE(window->switchAccessoryEditorToState(2)) << "the state was kept: hex shows again";
    EXPECT_EQ(panes(), QList<int>({2}));
}

TEST_F(ResultAccessoryEditor, PlacementBelowTheEditorSelectsTheEditorAndTheResult)
{
    openWindow();
    window->setShowsResultBelowEditor(true);
    run("select 1 A from dual; select 2 B from dual");
    ASSERT_EQ(tabs("result").size(), 2);
    // Picks the last result and then puts the editor tab in front, so that a switch which always
    // went to the first result would be noticed below.
    window->editorResultTabView()->setCurrentWidget(tabs("result").last());
    window->majorTabView()->setCurrentIndex(0);
    EXPECT_TRUE(window->switchAccessoryEditorToState(1));
    EXPECT_EQ(window->majorTabView()->currentWidget(),
              window->majorTabView()->widget(0)); // the editor tab
    EXPECT_EQ(window->editorResultTabView()->currentWidget(), tabs("result").last());
    EXPECT_EQ(panes(), QList<int>({1, 1}));
}

TEST_F(ResultAccessoryEditor, ThePaneShowsTheCurrentCell)
{
    openWindow();
    sql("CREATE TABLE T (A VARCHAR2(10), N NUMBER)");
    sql("INSERT INTO T VALUES ('first', 1)");
    sql("INSERT INTO T VALUES ('second', 2)");
    sql("COMMIT");
    // The explain mask adds a second grid beside the result. The switch below has to make the
    // result grid current, since the pane belongs to result grids.
    run("select N, A from T order by N", kRunMaskRun | kRunMaskExplain);
    ASSERT_EQ(tabs("result").size(), 1);
    ASSERT_TRUE(window->switchAccessoryEditorToState(1));
    auto *grid = qobject_cast<KRVSQLDatasetView *>(tabs("result").first());
    EXPECT_EQ(window->currentResultDatasetView(), grid) << "the explain grid was the current one";
    // Viewers are looked up by the same number as the pane's state, so 1 is the text viewer that
    // was just switched on.
    auto *text = dynamic_cast<TextEditorController *>(grid->cellValueEditor()->viewer(1));
    ASSERT_TRUE(text);
    QTableView *table = GridTable(grid->datasetViewObject());
    // Row 1, column 1: ordering by N puts the row with N = 2 second, and A is the second selected
    // column, so the cell holds "second".
    table->setCurrentIndex(table->model()->index(1, 1));
    // Lets pending events run before the viewer is read, in case the pane is refreshed through the
    // event loop.
    QApplication::processEvents();
    EXPECT_EQ(text->textView()->string(), "second");
    // Going back to the first row shows that the pane follows each move of the current cell, not
    // only the first one.
    table->setCurrentIndex(table->model()->index(0, 1));
    QApplication::processEvents();
    EXPECT_EQ(text->textView()->string(), "first");
}

TEST_F(ResultAccessoryEditor, TheEditMenuSwitchesGridDisplayAndPlacement)
{
    openWindow();
    window->setShowsResultBelowEditor(true);
    run("select 'x' A from dual");
    bool ignored = true;
    QMenu *edit = window->editMenu(&ignored);
    QAction *text = edit->findChild<QAction *>("action_showTextInGrid");
    QAction *image = edit->findChild<QAction *>("action_showImageInGrid");
    ASSERT_TRUE(text && image);
    EXPECT_TRUE(text->isChecked());
    EXPECT_FALSE(image->isChecked());
    SQLDatasetView *grid = window->currentResultDatasetView()->datasetViewObject();
    // Text in cells starts switched on, so one trigger switches it off. Images start off, and the
    // same kind of trigger switches them on.
    text->trigger();
    EXPECT_FALSE(GridShowsTextInCells(grid));
    image->trigger();
    EXPECT_TRUE(GridShowsImagesInCells(grid));

    QMenu *placement = nullptr;
    // Finds the placement menu as an item with a submenu. The loop keeps the last match, so
    // another submenu added further down the Edit menu would be picked instead.
    for (QAction *item : edit->actions())
        if (item->menu())
            placement = item->menu();
    ASSERT_TRUE(placement);
    QStringList tags;
    for (QAction *item : placement->actions())
        tags << QString("%1 %2").arg(item->data().toInt()).arg(item->isChecked());
    // Each entry is the tag and the check mark: 1002 (results as tabs) is off and 1001 (results
    // below the editor) is on, as set at the start. The order matters, because the items are
    // triggered by position next.
    EXPECT_EQ(tags, QStringList({"1002 0", "1001 1"}));
    placement->actions().at(0)->trigger(); // results as tabs
    EXPECT_FALSE(window->showResultBelowEditor());
    EXPECT_TRUE(placement->actions().at(0)->isChecked());
    EXPECT_FALSE(placement->actions().at(1)->isChecked());
    // The existing result moves at once without another run. It goes to index 1 because the editor
    // tab holds index 0; below the editor it is the first tab again.
    EXPECT_EQ(window->majorTabView()->indexOf(tabs("result").value(0)), 1);
    placement->actions().at(1)->trigger();
    EXPECT_TRUE(window->showResultBelowEditor());
    EXPECT_EQ(window->editorResultTabView()->indexOf(tabs("result").value(0)), 0);
}

// The Edit menu's editor items (zoom, jump to the selection) and Set to NULL for a result cell, each
// enabled only where it acts (a query result of this server is read-only: the cell itself is the
// grid's command, tested with the grid).
TEST_F(ResultAccessoryEditor, TheEditMenuZoomsJumpsAndSetsTheResultCellToNull)
{
    openWindow();
    sql("CREATE TABLE T (ID NUMBER PRIMARY KEY, A VARCHAR2(10))");
    sql("INSERT INTO T VALUES (1, 'one')");
    sql("COMMIT");
    window->setShowsResultBelowEditor(false);
    bool ignored = true;
    QMenu *edit = window->editMenu(&ignored);
    // Items are found by object name, so renaming an action breaks this test even if its label
    // stays. The loop below checks them all first, because the later calls use the result without
    // a null check.
    const auto item = [edit](const char *name) { return edit->findChild<QAction *>(name); };
    for (const char *name : {"action_zoomAction:4900", "action_zoomAction:4901", "action_zoomAction:4902",
                             "action_jumpToSelectionInEditor", "action_setNullToResultCell"})
        ASSERT_TRUE(item(name)) << name;

    KorvaneScintillaView *text = window->editor()->scintillaView();
    const auto zoom = [text] { return text->SendScintilla(QsciScintillaBase::SCI_GETZOOM); };
    const long before = zoom();
    item("action_zoomAction:4901")->trigger();
    EXPECT_GT(zoom(), before);
    item("action_zoomAction:4902")->trigger();
    // Zooming out once would only undo the zoom in; the second step takes the level below where it
    // started.
    item("action_zoomAction:4902")->trigger();
    EXPECT_LT(zoom(), before);
    item("action_zoomAction:4900")->trigger();
    // Zero is Scintilla's unzoomed level, so the reset is absolute and does not depend on the
    // level before.
    EXPECT_EQ(zoom(), 0);

    QString script;
    for (int i = 1; i <= 300; ++i)
        script += QString("select %1 from dual;\n").arg(i);
    window->setSQLEditorString(script);
    // The menu is never opened here, so its signal is sent by hand to bring the enabled states up
    // to date. It must be sent again after each change of selection or tab.
    emit edit->aboutToShow();
    EXPECT_FALSE(item("action_jumpToSelectionInEditor")->isEnabled()) << "no selection";
    text->setSelection(250, 0, 250, 6);
    // Back to the top, because setting the selection may already have scrolled to it and the jump
    // would have nothing to do.
    text->setFirstVisibleLine(0);
    emit edit->aboutToShow();
    ASSERT_TRUE(item("action_jumpToSelectionInEditor")->isEnabled());
    EXPECT_FALSE(item("action_setNullToResultCell")->isEnabled()) << "the editor tab in front";
    item("action_jumpToSelectionInEditor")->trigger();
    const long first = text->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long shown = text->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    // The selected line must lie in the half-open range from first to first + shown. Where on the
    // screen it ends up is left open.
    EXPECT_TRUE(first <= 250 && 250 < first + shown) << first << " " << shown;

    run("select ID, A from T");
    ASSERT_EQ(tabs("result").size(), 1);
    window->majorTabView()->setCurrentWidget(tabs("result")[0]);
    QApplication::processEvents();
    emit edit->aboutToShow();
    EXPECT_TRUE(item("action_setNullToResultCell")->isEnabled());
    EXPECT_FALSE(item("action_jumpToSelectionInEditor")->isEnabled()) << "a result in front";
}

TEST_F(ResultAccessoryEditor, LeavingAResultGridWithANewFilledRowPostsItAndStays)
{
    openWindow();
    sql("CREATE TABLE T (A VARCHAR2(10))");
    sql("INSERT INTO T VALUES ('one')");
    sql("COMMIT");
    window->setShowsResultBelowEditor(false);
    // The explain grid gives the window a second tab to click on when leaving the result.
    run("select A from T", kRunMaskRun | kRunMaskExplain);
    QTabWidget *view = window->majorTabView();
    QWidget *result = tabs("result").value(0);
    ASSERT_TRUE(result);
    EXPECT_EQ(view->currentWidget(), result);
    ASSERT_EQ(window->currentResultDatasetView(), result) << "the result in front is the current grid";
    SQLDatasetView *grid = window->currentResultDatasetView()->datasetViewObject();
    // A real mouse click on the tab, as a user would leave the grid. Plain setCurrentWidget is
    // used only to return to the result.
    const auto clickTab = [view](QWidget *item) {
        QTest::mouseClick(view->tabBar(), Qt::LeftButton, {},
                          view->tabBar()->tabRect(view->indexOf(item)).center());
        QApplication::processEvents();
    };
    // Posting ends later, in the event loop. The wait has a limit and reports nothing itself, so
    // the state is checked again after it.
    const auto waitIdle = [grid] {
        RunEventsUntil([grid] { return GridStateOf(grid) == kGridBrowse; }, 10000);
    };

    // Browsing: any tab may be chosen.
    clickTab(tabs("explain").value(0));
    EXPECT_EQ(view->currentWidget(), tabs("explain").value(0));
    view->setCurrentWidget(result);

    // A new row with a value: posted, and the result stays in front.
    AddGridRow(grid);
    // Without a row in insert state the click would be the browsing case above and prove nothing
    // about posting.
    ASSERT_EQ(GridStateOf(grid), kGridInsert);
    SetGridCurrentRowValue(grid, "A", "two");
    clickTab(tabs("explain").value(0));
    EXPECT_EQ(view->currentWidget(), result);
    waitIdle();
    EXPECT_EQ(GridStateOf(grid), kGridBrowse) << "the row was posted";
    // Staying on the result must come from posting the row, not from an error that interrupted the
    // change of tab.
    EXPECT_FALSE(sheet("errorAlert"));

    // A new row left empty: nothing to keep, the other tab is shown.
    AddGridRow(grid);
    ASSERT_EQ(GridStateOf(grid), kGridInsert);
    clickTab(tabs("explain").value(0));
    EXPECT_EQ(view->currentWidget(), tabs("explain").value(0));
}

TEST_F(ResultAccessoryEditor, TheResultPaneBelowKeepsAtLeast120PointsOrCollapses)
{
    openWindow();
    window->setShowsResultBelowEditor(true);
    run("select 1 A from dual");
    auto *split = qobject_cast<QSplitter *>(window->editor()->parentWidget());
    ASSERT_TRUE(split);
    ASSERT_EQ(split->count(), 2);
    // Each case hands out exactly this sum, so the splitter has no missing or spare space to
    // spread over the two panes.
    const int total = split->sizes().value(0) + split->sizes().value(1);
    // Leaves the upper pane more than 100 when the lower one takes 200, the largest case.
    ASSERT_GT(total, 300);
    struct Case
    {
        int lower;
        int expected;
    };
    // 200 and 121 are above the minimum and stay; 60 is raised to 120; 0 is not raised but
    // collapses the pane.
    const Case cases[] = {{200, 200}, {60, 120}, {121, 121}, {0, 0}};
    for (const Case &c : cases) {
        split->setSizes({total - c.lower, c.lower});
        EXPECT_EQ(split->sizes().value(1), c.expected) << c.lower;
    }
}

} // namespace
