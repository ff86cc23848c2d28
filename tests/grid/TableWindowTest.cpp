// The table data window opened from the main window's object list against the stand-in server: a
// double click on a table shows its rows in a grid tab, paged by the preferences, and closing the
// tab writes the table's state record, which the next opening reads back. With
// KORVANE_SCREENSHOT_DIR set, a picture of the window is saved there.

#include "TableWindowFixture.h"
#include "grid/EditorViewers.h"
#include "grid/FilterView.h"
#include "grid/SearchBarController.h"
#include "grid/view/GridCommands.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/TransferWizardOpener.h"
#include "support/GuiThreadWatched.h"
#include "support/LogCapture.h"
#include "support/WhenModal.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QClipboard>
#include <algorithm>

// Opens the same table three times, and the order matters: the stored checks after a close read
// what that close wrote, and the next opening reads it again. The first round writes a frame but
// no limit, the second writes a limit of 20 and a width of 150, and the third must start from
// both.
TEST_F(TableWindow, ADoubleClickedTableShowsItsFirstPageInATabAndClosingKeepsItsState)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr) << "the table opened in a tab";
    EXPECT_EQ(window->window()->title(), "EMP @SCOTT (KORVANE_DEMO)");
    SQLDatasetView *grid = window->datasetView();
    // The tester listens to the model's signals and checks its consistency on every change. Fatal
    // mode ends the process at the first breach, so a broken model can't slip by as a log line.
    QAbstractItemModelTester tester(grid->tableModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(window->sqlExecuter()->lastErrorMessage(), "");
    EXPECT_EQ(grid->numberOfRows(), 10) << "the preferences' 10 records per page";
    EXPECT_EQ(grid->tableModel()->columnCount(), 2) << "ROWID and the row number stay hidden";
    // Model column 0 is EMPNO and column 1 is ENAME. The hidden columns take no index, so the same
    // numbers serve for the model, the header's sections and the typing helpers in the tests on
    // EMP.
    EXPECT_EQ(grid->tableModel()->index(0, 1).data().toString(), "E1");
    EXPECT_TRUE(grid->dbgrid()->isVisible()) << "the grid is in the tab";
    EXPECT_EQ(grid->dbgrid()->window(), main->window()) << "the tab is in the main window";
    // Checking the statement as well as the row count shows that the server cuts the page, not the
    // grid after reading the whole table.
    EXPECT_TRUE(window->sqlExecuter()->queryString().contains("ROWNUM <= 10"))
        << window->sqlExecuter()->queryString().toStdString();
    EXPECT_TRUE(main->GetSelectedDatabase()->allWindows().contains(window));
    grid->dbgrid()->selectRow(2);
    screenshot("tablewindow-emp");
    // The frame is kept as four numbers parted by spaces: x, y, width and height. The size is
    // asserted first because the indexing below needs four parts.
    const QStringList frame = window->closingState().value("framestring").toString().split(' ');
    ASSERT_EQ(frame.size(), 4);
    EXPECT_EQ(QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt()).center(),
              QApplication::primaryScreen()->availableGeometry().center())
        << "a first opening is centred";

    // As the preferences say: no limit entry; a changed limit is written.
    closeWindow(window);
    EXPECT_FALSE(openWindow());
    EXPECT_TRUE(stored("framestring").isValid());
    // An absent entry is what lets a later opening follow the preferences. Were the unchanged
    // limit of 10 written here, the table would stay at 10 after the user had changed the
    // preference.
    EXPECT_FALSE(stored("limitrecord").isValid());
    EXPECT_FALSE(stored("rowheight").isValid()) << "the default height is not kept";

    window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    window->datasetView()->dbgrid()->horizontalHeader()->resizeSection(1, 150);
    // setText does not emit the signals of a user's edit, such as editingFinished, so the handler
    // that takes over the new limit is called by hand on the next line.
    window->datasetView()->txtRecordsPerPage()->setText("20");
    window->datasetView()->pager().OnLimitRecordChange(window->datasetView()->txtRecordsPerPage());
    closeWindow(window);
    // The limit goes into the record as the field's text, the string "20", although the
    // preferences elsewhere in these tests hold rpp as a number. The map compared here has to use
    // the string too.
    EXPECT_EQ(stored("limitrecord").toMap(), QVariantMap({{"uselimit", true}, {"rpp", "20"}}));
    EXPECT_EQ(stored("fieldwidth").toMap().value("ENAME").toInt(), 150);

    window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    // This is the other half of the round trip: the preferences still say 10, so a limit of 20 can
    // come from nowhere but the table's own record.
    EXPECT_EQ(window->datasetView()->rpp(), 20) << "the stored limit is read back";
    EXPECT_EQ(window->datasetView()->numberOfRows(), 20);
    EXPECT_EQ(window->datasetView()->dbgrid()->horizontalHeader()->sectionSize(1), 150)
        << "a width the user set is kept";
}

// The records-per-page button on the grid's bar opens the limit editor; the page field takes what the
// user types, a page past any 64-bit row number included.
// The tab of a table shows its connection's colour, as the connection's query tabs do.
TEST_F(TableWindow, HoldingAltWhileDoubleClickingOpensTheTableInANewWindow)
{
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        bool newWindow;
    } cases[] = {{Qt::NoModifier, false}, {Qt::AltModifier, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.newWindow ? "Alt held" : "no key held");
        // The count is read anew for each case, so whatever an earlier case left open belongs to
        // the base. With Alt the expected count is one more than this base, without it the same.
        const qsizetype windows = manager->tabControlViews().size();
        TableView *window = openByDoubleClick("EMP", true, c.modifiers);
        ASSERT_TRUE(window);
        // The helper must have let go of the key it simulated. An Alt still held would change the
        // meaning of the clicks that follow, here and in the next case.
        EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
        // The tab may be in the main view or in a new one, so every view is searched for it. The
        // pointer stays null if the tab is in none, which the assertion after the loop catches
        // before the comparison with the main view.
        TabControlView *shownIn = nullptr;
        for (TabControlView *view : manager->tabControlViews())
            if (view->tabView()->indexOfTabViewItemWithIdentifier(window) >= 0)
                shownIn = view;
        ASSERT_TRUE(shownIn);
        EXPECT_EQ(shownIn != manager->mainTabControlView(), c.newWindow);
        EXPECT_EQ(manager->tabControlViews().size(), windows + (c.newWindow ? 1 : 0));
        closeWindow(window);
    }
}

TEST_F(TableWindow, TheTabShowsTheConnectionsColour)
{
    // The colour is set before the opening, so the test covers a tab that takes the colour when it
    // is made, not a tab repainted afterwards.
    main->GetSelectedServer()->setColor(QColor(200, 30, 40));
    TableView *window = openByDoubleClick("EMP");
    ASSERT_TRUE(window);
    // A tab item carries its table window as identifier, so comparing the pointers finds the tab
    // whatever its title or place among the open tabs.
    KRVTabViewItem *tab = nullptr;
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == window)
            tab = item;
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->labelColor(), QColor(200, 30, 40));
}

// The grid draws in the grid font of the preferences: the one the user chose, else the built-in one.
TEST_F(TableWindow, TheGridDrawsInTheGridFontOfThePreferences)
{
    QFont chosen = QApplication::font();
    chosen.setPointSize(20);
    const struct
    {
        const char *what;
        QVariant stored;
        // The second row stores nothing and expects 11, a size that differs from the 20 stored by
        // the row before. A grid that kept the earlier font would therefore fail it.
        int pointSize;
    } rows[] = {{"chosen", chosen.toString(), 20}, {"none stored", QVariant(), 11}};
    for (const auto &row : rows) {
        // The whole dictionary is read, changed and stored again, so the other preferences keep
        // their values. The key is removed first in both cases; otherwise the second would still
        // find the font of the first.
        QVariantMap preferences = GetPreferencesDictionary();
        preferences.remove("gridFontSyntax");
        if (row.stored.isValid())
            preferences.insert("gridFontSyntax", row.stored);
        StorePreferencesDictionary(preferences);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_TRUE(window) << row.what;
        CustomTableView *grid = window->datasetView()->dbgrid();
        EXPECT_EQ(grid->font().pointSize(), row.pointSize) << row.what;
        const QModelIndex cell = grid->model()->index(0, 1);
        // The larger font has to make the rows taller too: with a fixed row height the 20 point
        // text would be cut off while the font check above still passed.
        EXPECT_GE(grid->visualRect(cell).height(), grid->fontMetrics().height()) << row.what;
        closeWindow(window);
    }
}

// Closing the tab with a typed edit asks; Don't Save drops the edit and the tab closes.
TEST_F(TableWindow, DontSaveInTheCloseQuestionDropsTheEditAndClosesTheTab)
{
    // The edit goes through two stages before the close: typing puts it in the cell's editor, and
    // losing the focus moves it into the row. The question is thus asked about a changed row, not
    // about an open editor.
    TableView *window = openByDoubleClick("EMP");
    ASSERT_TRUE(window);
    ASSERT_TRUE(typeIntoCell(window->datasetView(), 0, 1, "CHANGED"));
    // The editor goes as focus leaves it: the row holds the edit, not saved.
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(window->datasetView()->state(), kGridEdit);
    bool asked = false;
    QTimer answer;
    // The question appears while the close is under way, so a timer looks for it every 10 ms. The
    // box is found by its object name and the button by its localized text; a tick that finds
    // neither leaves the timer running for the next.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QAbstractButton *dontSave = nullptr;
        for (QMessageBox *box :
             window->window()->sheetParent()->window()->findChildren<QMessageBox *>("wanttosave"))
            if (box->isVisible())
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == Localized("donotsave"))
                        dontSave = button;
        if (!dontSave)
            return;
        // The timer stops before the click, because the click can run events of its own and
        // another tick would then press the button a second time.
        answer.stop();
        asked = true;
        QTest::mouseClick(dontSave, Qt::LeftButton);
    });
    // The timer has to run before the close starts. If the close waits for the answer, nothing
    // after the next line is reached until the timer has given it.
    answer.start(10);
    closeWindow(window);
    EXPECT_TRUE(RunEventsUntil([] { return openWindow() == nullptr; }, 10000)) << "the tab closes";
    EXPECT_TRUE(asked);
    // The value is asked of the server and not of the grid, since the grid went with the tab and
    // could not show a save that happened on the way.
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 1"), "E1") << "nothing saved";
}

TEST_F(TableWindow, TheLimitButtonChangesTheRecordsPerPageAndThePageFieldTakesAnyNumber)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    auto *button = grid->contentView()->findChild<QToolButton *>("limitrecordbutton");
    ASSERT_NE(button, nullptr) << "the bar has the records-per-page button";
    ASSERT_TRUE(button->isVisible());
    EXPECT_FALSE(grid->vwLimit()->isVisible());
    EXPECT_TRUE(grid->vwPage()->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(grid->vwLimit()->isVisible());
    EXPECT_FALSE(grid->vwPage()->isVisible()) << "the editor stands in place of the page controls";
    screenshot("tablewindow-limit");
    EXPECT_EQ(grid->txtRecordsPerPage()->text(), "10");
    // The field holds "10" at this point. Typing without clearing it would add the 4 to the old
    // digits and ask for a different limit.
    grid->txtRecordsPerPage()->clear();
    QTest::keyClicks(grid->txtRecordsPerPage(), "4");
    // Return applies the limit and reloads the rows, which the next line waits for. The editor
    // stays in view after that: it takes another click on the button to bring the page controls
    // back.
    QTest::keyClick(grid->txtRecordsPerPage(), Qt::Key_Return);
    waitForLoad(window);
    EXPECT_EQ(grid->rpp(), 4);
    EXPECT_EQ(grid->numberOfRows(), 4);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(grid->vwLimit()->isVisible());
    EXPECT_TRUE(grid->vwPage()->isVisible());

    // This is the highest page whose last row number still fits in 64 bits. With four rows a page,
    // 2305843009213693951 times 4 is 9223372036854775804, just below INT64_MAX; one page more
    // would overflow.
    const int64_t lastPage = INT64_MAX / 4;
    const struct
    {
        const char *typed;
        int64_t page;
        // EMP has 25 rows, so at four a page the seventh page holds 25 - 24 = 1 row. The cases
        // share one grid and each starts on the page the one before left: "0", "-5" and "page"
        // come after "1e30" and end on lastPage, where it had gone.
        int rows;
    } cases[] = {
        {"3", 3, 4},         {"7", 7, 1},           {"9000000000000000000", lastPage, 0},
        {"2", 2, 4},         {"1e30", lastPage, 0}, {"0", lastPage, 0},
        {"-5", lastPage, 0}, {"page", lastPage, 0},
    };
    for (const auto &c : cases) {
        grid->pagesettingfield()->clear();
        QTest::keyClicks(grid->pagesettingfield(), c.typed);
        QTest::keyClick(grid->pagesettingfield(), Qt::Key_Return);
        waitForLoad(window);
        EXPECT_EQ(grid->page(), c.page) << c.typed;
        EXPECT_EQ(grid->numberOfRows(), c.rows) << c.typed;
        EXPECT_EQ(window->sqlExecuter()->lastErrorMessage(), "") << c.typed;
        // The field shows the page in effect, not what was typed: after "1e30" it must read as the
        // number of lastPage.
        EXPECT_EQ(grid->pagesettingfield()->text(), QString::number(c.page)) << c.typed;
        // A row number that overflowed would wrap round and appear in the statement with a minus
        // sign. The check catches this even where the server takes the statement without an error
        // and returns no rows.
        EXPECT_FALSE(window->sqlExecuter()->queryString().contains("-"))
            << c.typed << ": " << window->sqlExecuter()->queryString().toStdString();
    }

    QTest::mouseClick(button, Qt::LeftButton);
    grid->chkLimitRecords()->click();
    waitForLoad(window);
    // The value -1 stands for no limit, so code that multiplies rpp by a page number has to treat
    // it apart.
    EXPECT_EQ(grid->rpp(), -1);
    EXPECT_EQ(grid->numberOfRows(), 25) << "no limit: every record";
    // This click closes the limit editor. With a limit it would bring the page controls back, as
    // it did further up; without one there are no pages, so they stay hidden.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(grid->vwPage()->isVisible()) << "no pages without a limit";
}

// The record's frame is the window's at the next opening, and its foreign-key settings outlive a close.
TEST_F(TableWindow, TheStoredFrameIsAppliedAndTheStoredKeySettingsAreKept)
{
    const QVariantList keys{QVariantMap{{"native_fields", QStringList{"ENAME"}},
                                        {"foreign_fields", QStringList{"SCOTT.EMP_V.ENAME"}}}};
    // The record is stored before the opening, because the window takes its frame and key settings
    // from it while it opens.
    SetServerPrefsUserDefaultValue(3, "KORVANE_DEMO", false, "", "", "", "", "SCOTT", "EMP", 1, QString(),
                                   QVariantMap{{"framestring", "40 50 640 380"}, {"foreignkeys", keys}});
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->window()->originalWindow()->geometry(), QRect(40, 50, 640, 380));
    EXPECT_NE(window->datasetView()->foreignKeyPickerForColumn("ENAME"), nullptr) << "the stored picker";
    // All four numbers differ from the stored frame of 40 50 640 380, so a close that wrote back
    // any part of the old frame would be noticed.
    window->window()->originalWindow()->setGeometry(70, 80, 720, 420); // the user moves and resizes it
    closeWindow(window);
    EXPECT_EQ(stored("framestring").toString(), "70 80 720 420");
    // The test does not touch the key settings while the window is open. They must come through a
    // close unchanged, although the close writes the record anew with another frame.
    EXPECT_EQ(stored("foreignkeys").toList(), keys) << "a stored list is written back";

    window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->window()->originalWindow()->geometry(), QRect(70, 80, 720, 420));
}

TEST_F(TableWindow, ALimitChangedInPreferencesWhileTheTableIsOpenAppliesAtTheNextOpening)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->datasetView()->rpp(), 10);
    // The preference drops to 5 while the window still runs with 10. Whether the user changed the
    // limit has to be judged against the 10 the window was opened with; compared with the new 5,
    // the close would store 10 and the next opening would show ten rows instead of five.
    SetUserDefaultValue("preferences", QVariantMap{{"fLimitRecords", true}, {"rpp", 5}});
    closeWindow(window);
    EXPECT_FALSE(stored("limitrecord").isValid()) << "the window kept the limit it was given";
    window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->datasetView()->rpp(), 5);
    EXPECT_EQ(window->datasetView()->numberOfRows(), 5);
}

TEST_F(TableWindow, ClosingDuringTheLoadStopsItAndStillWritesTheState)
{
    // The second argument makes the helper return without waiting for the load, so the close below
    // meets it still running. QPointer turns null when the window is deleted, which makes the
    // check after the close possible without touching freed memory.
    QPointer<TableView> window = openByDoubleClick("EMP", false);
    ASSERT_TRUE(window);
    // The executer is watched through a weak pointer. A shared pointer held by the test would
    // itself keep the object alive, and the wait for it to expire could not end.
    std::weak_ptr<SQLExecuter> executer = window->sqlExecuter()->shared_from_this();
    EXPECT_TRUE(window->sqlExecuter()->isGettingResult()) << "the load runs on its thread";
    closeWindow(window);
    EXPECT_FALSE(window) << "the window went with its tab";
    EXPECT_TRUE(stored("framestring").isValid());
    // The load ends on its own and hands its rows to nobody.
    RunEventsUntil([&] { return executer.expired(); }, 10000);
    EXPECT_TRUE(executer.expired()) << "the executor and its connection are freed when the load ends";
}

TEST_F(TableWindow, ALoadErrorShowsASheetThatKeepsTheWindowOpenUntilAnswered)
{
    // The table goes after it was listed: the load fails with the server's message.
    main->GetSelectedServer()->sqlConnection()->queryString("DROP TABLE EMP");
    ASSERT_EQ(main->GetSelectedServer()->sqlConnection()->getLastErrorMessage(), "");
    QTimer answerAlerts; // an alert of the SELECT building answers at once
    QObject::connect(&answerAlerts, &QTimer::timeout, [] {
        // Two kinds of message can come up here. The timer accepts the application-modal alert,
        // which would hold up the opening, and leaves the window-modal sheet alone, because that
        // one is the subject of the test.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            if (box->windowModality() == Qt::ApplicationModal)
                box->accept();
    });
    answerAlerts.start(10);
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->sqlExecuter()->lastErrorMessage().contains("ORA-00942"))
        << window->sqlExecuter()->lastErrorMessage().toStdString();
    QMessageBox *sheet = nullptr;
    // A message box is a window of its own even when it has a parent, so it is found among the
    // top-level widgets. Window modality tells the sheet from the alerts the timer answers.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top);
            box && box->isVisible() && box->windowModality() == Qt::WindowModal)
            sheet = box;
    ASSERT_NE(sheet, nullptr) << "the error sheet is on the tab window";
    EXPECT_TRUE(sheet->informativeText().contains("ORA-00942"));
    // windowShouldClose is asked twice, before and after the answer. The refusal must come from
    // the sheet alone: once it is answered, the same call agrees.
    EXPECT_FALSE(window->windowShouldClose(window)) << "closing waits for the sheet";
    sheet->accept();
    // Without this turn of the event loop the answer would still be waiting in the queue, and the
    // window would go on refusing to close.
    QCoreApplication::processEvents(); // the sheet's queued answer
    EXPECT_TRUE(window->windowShouldClose(window));
}

// The server's message holds markup (as a raise_application_error text may): the load error's sheet
// shows it as it stands.
class TableWindowFaults : public TableWindow
{
protected:
    // The base class's arguments are kept and one is added, so the server starts with the same
    // settings as in the other tests. The tests here that set faults or hold statements use this
    // fixture.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TableWindow::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
};

TEST_F(TableWindowFaults, ALoadErrorShowsTheServersTextAsPlainText)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->sqlExecuter()->lastErrorMessage(), "");
    // The window is opened before the fault is set, so the first load succeeds and the failure
    // falls on the Refresh below. setFaults returns how often the switches before it struck: 0
    // here, and 1 when they are cleared after the load.
    ASSERT_EQ(server->setFaults({1, 20000, -1, 0}, {}, "<b>refused</b> by <i>policy</i>"), 0);
    window->datasetView()->Refresh();
    waitForLoad(window);
    EXPECT_EQ(server->setFaults({}), 1);
    const QString error = window->sqlExecuter()->lastErrorMessage();
    ASSERT_EQ(error, "ORA-20000: <b>refused</b> by <i>policy</i>");
    QLabel *shown = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            for (QLabel *label : box->findChildren<QLabel *>())
                if (label->text() == error)
                    shown = label;
    ASSERT_NE(shown, nullptr) << "the sheet holds the server's message";
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
}

// Export's page count the server cuts is told once: no wizard opens, the window stays usable and the
// next Export asks its amount.
TEST_F(TableWindowFaults, AFailedExportPageCountIsToldOnceAndTheWindowStaysUsable)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    QList<TransferWizardRequest> requests;
    SetTransferWizardOpener([&](const TransferWizardRequest &request) {
        requests.append(request);
        return true;
    });
    // The opener is global and its function refers to the local list. The guard takes it out on
    // every way out of the test, a failed ASSERT included, and it runs before the list is
    // destroyed because it was declared after it.
    const auto uninstall = qScopeGuard([] { SetTransferWizardOpener(nullptr); });
    standin::FaultSwitches faults;
    faults.dropAfterFetches = 0;
    // The text picks out the statement to fail. The page count is cut, while statements without
    // this text go on, so the grid keeps its rows.
    faults.fetchText = "count(1)";
    faults.fetchFailCode = 1555;
    ASSERT_GE(server->setFaults(faults), 0);
    QTest::mouseClick(window->exportButton(), Qt::LeftButton);
    // The click returns before the count is done, so the test waits for the pager to say that it
    // has ended before it looks for messages.
    ASSERT_TRUE(RunEventsUntil([&] { return !window->datasetView()->pager().isCounting(); }, 20000));
    EXPECT_GT(server->setFaults({}), 0) << "the count's fetch failed";
    // Message boxes are collected in two passes, from the top-level widgets and from the children
    // of the table's window. A box found in both is counted once, otherwise a single message could
    // pass for two.
    QList<QMessageBox *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            shown << box;
    for (QMessageBox *box : window->window()->findChildren<QMessageBox *>())
        if (box->isVisible() && !shown.contains(box))
            shown << box;
    ASSERT_EQ(shown.size(), 1) << "one message";
    const QString text = shown.first()->text() + shown.first()->informativeText();
    EXPECT_TRUE(text.contains("ORA-01555")) << text.toStdString();
    shown.first()->close();
    EXPECT_TRUE(requests.isEmpty()) << "nothing opens on a failed count";
    EXPECT_EQ(window->datasetView()->state(), kGridBrowse);

    // The question for the amount is modal, so the click on Export may not return until it is
    // answered. The timer presses its default button from inside that wait, and checks the object
    // name so that no other box is answered by mistake.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->objectName() == "exportAmount")
            box->defaultButton()->click();
    });
    answer.start(10);
    // The faults were cleared after the first try, so this count succeeds. The test shows that a
    // failed count leaves no state behind that would block a second Export.
    QTest::mouseClick(window->exportButton(), Qt::LeftButton);
    EXPECT_TRUE(RunEventsUntil([&] { return requests.size() == 1; }, 20000)) << "the next Export goes on";
    answer.stop();
}

// The window answers while the server holds a table's rows; closing it then breaks the load and lets
// its executor and connection go at once, and the table opens again as before.
TEST_F(TableWindowFaults, ClosingDuringASlowLoadBreaksItAndTheTableOpensAgain)
{
    const char *pagedSelect = "KORVANE_TABLE";
    // Statements that contain this text are held for 20 seconds. Other statements are not, so the
    // window itself opens normally and only then waits for its page.
    ASSERT_EQ(SlowStatements(*server, pagedSelect, 20000), 0);
    QPointer<TableView> window = openByDoubleClick("EMP", false);
    ASSERT_TRUE(window);
    std::weak_ptr<SQLExecuter> executer = window->sqlExecuter()->shared_from_this();
    LoopTurnsWhile turns([&] {
        // The lock lasts for one call of the function. Capturing the shared pointer instead would
        // keep the executer alive, and the check after the close that it has gone could not pass.
        const std::shared_ptr<SQLExecuter> running = executer.lock();
        return running && running->isGettingResult();
    });
    int held = 0; // the count restarts with each setting
    ASSERT_TRUE(
        RunEventsUntil([&] { return (held += SlowStatements(*server, pagedSelect, 20000)) > 0; }, 20000))
        << "the server holding the page's statement";
    ASSERT_TRUE(RunEventsUntil([&] { return turns.turns() >= 3; }, 20000)) << "the loop turning meanwhile";
    EXPECT_EQ(window->datasetView()->state(), kGridBusy);
    closeWindow(window);
    EXPECT_FALSE(window);
    // There is no wait before this check, unlike in the test that closes during a plain load. The
    // hold lasts 20 seconds, so an executer already gone here shows that the close broke the
    // statement off and did not sit it out.
    EXPECT_TRUE(executer.expired()) << "the close ended the load and let its executor go";
    EXPECT_EQ(SlowStatements(*server, "", 0), 0) << "no statement held since";

    TableView *again = openByDoubleClick("EMP");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->sqlExecuter()->lastErrorMessage(), "");
    EXPECT_EQ(again->datasetView()->numberOfRows(), 10);
}

TEST_F(TableWindow, AViewOpensThroughTheViewersHook)
{
    TableView *window = openView("EMP_V");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isViewObject());
    EXPECT_TRUE(window->sqlExecuter()->isDataSourceAView());
    EXPECT_EQ(window->sqlExecuter()->lastErrorMessage(), "");
    EXPECT_EQ(window->datasetView()->numberOfRows(), 10);
    // In this view column 0 holds the names, where EMP has them in column 1, so row 2 reads E3
    // from column 0.
    EXPECT_EQ(window->datasetView()->tableModel()->index(2, 0).data().toString(), "E3");
}

TEST_F(TableWindow, ToolbarAndTransactionButtonsFollowTheTransactionMode)
{
    // The transaction mode belongs to the connection, so it is stored in the preferences before
    // the table is opened.
    SetUserDefaultValue("preferences",
                        QVariantMap{{"fLimitRecords", true}, {"rpp", 10}, {"fAutoCommit", true}});
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->toolbar());
    EXPECT_EQ(window->toolbar()->objectName(), "tableviewtoolbar_supporttransaction")
        << "an autocommit connection";
    // The names are read from the tool bar at each call, because its items change when a
    // transaction begins or ends. A list taken once would go stale after BeginTransaction.
    const auto items = [&] {
        QStringList names;
        for (QAction *action : window->toolbar()->actions())
            if (!action->objectName().isEmpty())
                names << action->objectName();
        return names;
    };
    EXPECT_TRUE(items().contains("begin-transaction"));
    EXPECT_FALSE(items().contains("commit"));
    ASSERT_TRUE(window->beginTransactionButton());
    // isVisibleTo asks whether the button would show if the bar did. The check thus depends on the
    // button's own state and not on whether the bar is on screen.
    EXPECT_FALSE(window->commitButton()->isVisibleTo(window->bottomBarView()));
    EXPECT_TRUE(window->validateBeginTransaction());
    EXPECT_FALSE(window->validateCommit());

    window->BeginTransaction();
    EXPECT_TRUE(window->datasetView()->transactionInAutoCommit());
    EXPECT_TRUE(items().contains("commit")) << items().join(",").toStdString();
    EXPECT_TRUE(window->commitButton()->isVisibleTo(window->bottomBarView()));
    EXPECT_FALSE(window->beginTransactionButton()->isVisibleTo(window->bottomBarView()));
    EXPECT_TRUE(window->validateRollBack());
    EXPECT_FALSE(window->validateBeginTransaction()) << "already begun";

    // The check list keeps the chosen items under the tool bar's identifier.
    window->setToolbarItemShown("sort-custom", false);
    EXPECT_FALSE(items().contains("sort-custom"));
    // The chosen items are stored under a key that ends in the tool bar's identifier, so another
    // kind of tool bar keeps a list of its own.
    EXPECT_EQ(GetUserDefaultValue(1, "NSToolbar Configuration tableviewtoolbar_supporttransaction")
                  .toMap()
                  .value("TB Item Identifiers")
                  .toStringList()
                  .contains("sort-custom"),
              false);
    // The rollback puts the tool bar back into its other state and so changes its items again. The
    // item hidden before must stay away, which shows that the saved list is applied at such a
    // change too.
    window->Rollback();
    EXPECT_FALSE(window->datasetView()->transactionInAutoCommit());
    EXPECT_FALSE(items().contains("sort-custom")) << "the saved list holds for the identifier";
    closeWindow(window);
    EXPECT_EQ(stored("showeditor").toInt(), -1) << "no value pane was open";
}

// Begin Transaction on a connection that commits by itself: a change saved inside the transaction
// waits for Commit (another session does not see it) and Rollback takes it back on the server.
TEST_F(TableWindow, ChangesSavedAfterBeginTransactionStayUncommitted)
{
    SetUserDefaultValue("preferences",
                        QVariantMap{{"fLimitRecords", true}, {"rpp", 10}, {"fAutoCommit", true}});
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    window->BeginTransaction();
    ASSERT_TRUE(window->datasetView()->transactionInAutoCommit());
    SQLDatasetView *grid = window->datasetView();
    // Rows count from zero, so row 2 is the employee with EMPNO 3 and the name E3. The queries
    // below use that number.
    ASSERT_TRUE(typeIntoCell(grid, 2, 1, "PENDING"));
    ASSERT_TRUE(saveFromTheMenu(window)) << "the save to end";
    // This call takes the column first and the row second, the other way round from the model's
    // index: (1, 2) is the ENAME of row 2.
    EXPECT_EQ(grid->dataSource().objectValueForTableColumn(1, 2).value.toString(), "PENDING");
    EXPECT_TRUE(grid->needCommit());
    // The query runs in a session of its own. It would read PENDING had the save been committed,
    // so the old name shows that the connection really held the change back.
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 3"), "E3") << "not committed";
    // validateMenus brings the enabled states up to date with the grid. Without it the action
    // would still show its state from before the save.
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("Rollback:")->isEnabled());
    window->menuAction("Rollback:")->trigger();
    EXPECT_TRUE(RunEventsUntil([&] { return !grid->isThreadRunning(); }, 10000)) << "the rollback ends";
    EXPECT_FALSE(grid->needCommit());
    EXPECT_FALSE(grid->transactionInAutoCommit());
    // The end of the rollback is not the end of the work: the rows are read again after it. The
    // wait asks for the browse state and for ten rows, so the value checked next comes from the
    // reload.
    EXPECT_TRUE(
        RunEventsUntil([&] { return grid->state() == kGridBrowse && grid->numberOfRows() == 10; }, 10000))
        << "the reload after the rollback";
    EXPECT_EQ(grid->dataSource().objectValueForTableColumn(1, 2).value.toString(), "E3");
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 3"), "E3") << "rolled back";
}

TEST_F(TableWindow, AViewsToolbarHasNoTransactionItems)
{
    SetUserDefaultValue("preferences",
                        QVariantMap{{"fLimitRecords", true}, {"rpp", 10}, {"fAutoCommit", false}});
    TableView *window = openView("EMP_V");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->toolbar());
    // The items are gone through one by one, so a failure names the item that should not be there.
    for (QAction *action : window->toolbar()->actions())
        EXPECT_FALSE(action->objectName() == "begin-transaction" || action->objectName() == "commit")
            << action->objectName().toStdString();
    EXPECT_FALSE(window->beginTransactionButton()->isVisibleTo(window->bottomBarView()));
    // Without automatic commit the bottom bar still commits or rolls back what was saved to the view.
    EXPECT_TRUE(window->commitButton()->isVisibleTo(window->bottomBarView()));
    EXPECT_TRUE(window->rollbackButton()->isVisibleTo(window->bottomBarView()));
}

// A table window in a tab of the main window shows no tool bar: every command of its tool bar is a
// button of the bottom bar the tab shows, in the same state, and a click there runs it.
TEST_F(TableWindow, EveryToolBarCommandIsABottomBarButtonOfTheTab)
{
    // The tool bar as a new user finds it: no items chosen before (another test of this run chose some).
    UserDefaults::standard().removeValue("NSToolbar Configuration tableviewtoolbar_supporttransaction");
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->toolbar());
    ASSERT_TRUE(window->bottomBarView() && window->bottomBarView()->isVisible());
    EXPECT_EQ(window->bottomBarView()->window(), main->window()) << "the bar is in the main window";
    const auto bottomBarButton = [&](const QString &identifier) -> QWidget * {
        const QHash<QString, QWidget *> buttons{
            {"begin-transaction", window->beginTransactionButton()},
            {"commit", window->commitButton()},
            {"rollback", window->rollbackButton()},
            {"text", window->editorButtonForBottomBar()},
            {"import", window->importButton()},
            {"export", window->exportButton()},
            {"sort-custom", window->bottomBarView()->findChild<QPushButton *>("customSortButton")}};
        // An identifier without an entry gives a null pointer. A command added to the tool bar
        // alone is therefore reported by its name below, until it has a button in the bottom bar
        // and a line in this table.
        return buttons.value(identifier);
    };
    // The function checks each item and returns their names in order. It uses EXPECT and continue
    // because gtest's ASSERT macros return without a value and can't stand in a function that
    // returns a string.
    const auto toolBarMatchesBottomBar = [&] {
        EXPECT_FALSE(window->toolbar()->isVisible()) << "no tool bar in the tab";
        QStringList items;
        for (QAction *action : window->toolbar()->actions()) {
            if (action->objectName().isEmpty() || action->objectName().startsWith("NSToolbar"))
                continue; // a space
            items << action->objectName();
            QWidget *button = bottomBarButton(action->objectName());
            EXPECT_TRUE(button) << action->objectName().toStdString();
            if (!button)
                continue;
            EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
            EXPECT_EQ(button->isEnabled(), action->isEnabled()) << action->objectName().toStdString();
        }
        return items.join(' ').toStdString();
    };
    // The string fixes the order of the items as well as their number. After Begin Transaction the
    // first name gives way to "commit rollback" and the other four stay as they are.
    EXPECT_EQ(toolBarMatchesBottomBar(), "begin-transaction text import export sort-custom");
    QTest::mouseClick(window->beginTransactionButton(), Qt::LeftButton);
    EXPECT_EQ(toolBarMatchesBottomBar(), "commit rollback text import export sort-custom")
        << "the transaction begun from the bottom bar";
    QTest::mouseClick(window->rollbackButton(), Qt::LeftButton);
    EXPECT_TRUE(window->beginTransactionButton()->isVisible());
    closeWindow(window);
}

TEST_F(TableWindow, EditorButtonsSwitchTheValuePaneWhichReopensAsLeft)
{
    // Without the viewers the pane would have nothing to show. They are installed for the whole
    // program, so the loop at the end of the test takes them out again.
    InstallEditorViewers();
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->datasetView()->showTextInGrid()) << "first opening: text shown";
    EXPECT_FALSE(window->datasetView()->showImageInGrid()) << "images not";
    EXPECT_EQ(window->datasetView()->editorPane().editorState(), -1) << "and no value pane";
    QStringList items;
    for (QAction *action : window->toolbar()->actions())
        items << action->objectName();
    for (const char *item : {"text", "import", "export"})
        EXPECT_TRUE(items.contains(item)) << item;
    ASSERT_TRUE(window->editorButton());
    auto *pullDown = qobject_cast<PullDownButton *>(window->editorButton());
    ASSERT_TRUE(pullDown && pullDown->pullDownMenu());
    QAction *hex = pullDown->pullDownMenu()->findChild<QAction *>("HexEditor:");
    ASSERT_TRUE(hex);
    hex->trigger();
    SQLDatasetView *grid = window->datasetView();
    // The states used here are -1 for no pane, 1 for the text editor and 2 for the hex editor. The
    // same numbers go into the record as showeditor.
    EXPECT_EQ(grid->editorPane().editorState(), 2);
    EXPECT_TRUE(window->editorShouldOn());
    EXPECT_EQ(window->editorButtonForBottomBar()->text(), Localized("hex"));
    // The hex pane is already open, so this call closes it. HexEditor is a switch: the first call
    // shows the pane, and a second with the same kind hides it.
    window->HexEditor();
    EXPECT_EQ(grid->editorPane().editorState(), -1) << "the same kind again hides the pane";
    EXPECT_FALSE(window->editorShouldOn());
    EXPECT_FALSE(window->editorButtonForBottomBar()->isChecked());
    window->ToggleTextEditor();
    EXPECT_EQ(grid->editorPane().editorState(), 1);
    closeWindow(window);
    EXPECT_EQ(stored("showeditor").toInt(), 1);

    window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    grid = window->datasetView();
    EXPECT_EQ(grid->editorPane().editorState(), 1) << "the stored pane opens again";
    EXPECT_TRUE(window->editorButtonForBottomBar()->isChecked());
    // Moving the current cell is enough to load the pane: row 2 and column 1 give E3, with no cell
    // editor opened.
    grid->dbgrid()->setCurrentIndex(grid->tableModel()->index(2, 1));
    auto *text = dynamic_cast<TextEditorController *>(grid->editor()->getCurrentEditor());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "E3");
    screenshot("tablewindow-viewer");
    closeWindow(window);
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
        SetEditorViewerFactory(kind, nullptr);
}

TEST_F(TableWindow, TheBottomBarsEditorButtonRunsOnAClickAndPullsDownItsMenuOnAHold)
{
    InstallEditorViewers();
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QToolButton *button = window->editorButtonForBottomBar();
    ASSERT_TRUE(button && button->isVisible());
    ASSERT_EQ(grid->editorPane().editorState(), -1);
    const QPoint middle = button->rect().center();
    // The menu is looked up through the active popup and cast, so the function gives null both
    // when there is no popup and when the popup is something other than a menu.
    const auto menuShown = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    const auto closeMenu = [&] {
        if (QMenu *menu = menuShown())
            menu->close();
        QApplication::processEvents();
    };

    // A short click runs the button's kind and opens no menu.
    QTest::mouseClick(button, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(grid->editorPane().editorState(), 1);
    EXPECT_TRUE(button->isChecked());

    // Held past half a second: the menu, and no action when the button goes up.
    QTest::mousePress(button, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(RunEventsUntil(menuShown, 5000)) << "a hold opens the menu";
    QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
    EXPECT_EQ(grid->editorPane().editorState(), 1) << "a hold runs nothing";
    // A kind chosen in the menu takes the pane.
    if (QMenu *menu = menuShown()) {
        QAction *hex = menu->findChild<QAction *>("HexEditor:");
        ASSERT_TRUE(hex);
        // The item is clicked at its place in the menu rather than triggered, so the popup handles
        // the mouse as it does for a user and closes itself.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(hex).center());
        EXPECT_EQ(grid->editorPane().editorState(), 2);
        EXPECT_EQ(button->text(), Localized("hex"));
    }
    closeMenu();

    // Dragged out of the button, and a right click: the menu at once.
    QTest::mousePress(button, Qt::LeftButton, {}, middle);
    // The pointer goes 20 pixels past the right edge at the same height. The menu is checked
    // without any wait, because leaving the button opens it at once and not after the half second.
    QTest::mouseMove(button, QPoint(button->width() + 20, middle.y()));
    EXPECT_TRUE(menuShown()) << "a drag out opens the menu";
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() + 20, middle.y()));
    closeMenu();
    QTest::mouseClick(button, Qt::RightButton, {}, middle);
    EXPECT_TRUE(menuShown()) << "a right click opens the menu";
    closeMenu();
    // The hex pane is open and hex is now the button's own kind, so a run of the button would have
    // hidden the pane and left -1. The 2 shows that none of the three gestures ran it.
    EXPECT_EQ(grid->editorPane().editorState(), 2) << "none of these ran the button";
    closeWindow(window);
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
        SetEditorViewerFactory(kind, nullptr);
}

namespace {

// The last run of touching columns holding dark pixels inside the button's frame: where it lies, how
// many rows it spans, and how wide its top and bottom dark rows are.
struct InkRun
{
    // The columns and rows are pixels of the picture, and left and right both belong to the run. A
    // value of -1 means none: left and right if nothing dark was found, previousRight if the run
    // found is the first. The height goes from the first dark row to the last, with gaps counted.
    int left = -1, right = -1, previousRight = -1, height = 0, topWidth = 0, bottomWidth = 0;
};

InkRun LastInkRun(const QImage &picture)
{
    // The margin leaves the button's frame out, which would otherwise join in as dark columns. It
    // must not be 0: the run starts with right at -1, so a dark column 0 would look like the
    // continuation of a run and left would not be set.
    const int border = 3;
    // Grey values go from 0 for black to 255 for white. The bound of 110 takes in dark text and
    // the arrow, and leaves out light backgrounds and the paler pixels at the edges of smoothed
    // letters.
    const auto ink = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 110; };
    const auto columnHasInk = [&](int x) {
        for (int y = border; y < picture.height() - border; ++y)
            if (ink(x, y))
                return true;
        return false;
    };
    InkRun run;
    for (int x = border; x < picture.width() - border; ++x) {
        if (!columnHasInk(x))
            continue;
        // A run ends at the first column without ink. With ink in columns 5 to 9 and 14 to 20,
        // column 14 finds right at 9 instead of 13, so 9 becomes previousRight and 14 the new
        // left. The last run in the picture is the one that remains.
        if (run.right != x - 1) {
            run.previousRight = run.right;
            run.left = x;
        }
        run.right = x;
    }
    // With no dark column there is no row to measure. Going on would leave top and bottom at -1
    // and read pixels outside the picture.
    if (run.left < 0)
        return run;
    // Dark pixels are counted between left and right of the last run alone, so the letters to its
    // left add nothing to the widths or the height.
    const auto rowWidth = [&](int y) {
        int width = 0;
        for (int x = run.left; x <= run.right; ++x)
            width += ink(x, y) ? 1 : 0;
        return width;
    };
    int top = -1, bottom = -1;
    // The rows are the same ones columnHasInk looked through. A run therefore has at least one
    // dark row, and top and bottom are set when the loop ends.
    for (int y = border; y < picture.height() - border; ++y)
        if (rowWidth(y) > 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    run.height = bottom - top + 1;
    run.topWidth = rowWidth(top);
    run.bottomWidth = rowWidth(bottom);
    return run;
}

// A small arrow pointing down, standing apart right of the text.
bool EndsInADownArrow(const InkRun &run)
{
    // Both ends count, so columns 60 to 66 are 7 wide. With the text ending at 54 the gap is 6;
    // with 4 rows, 7 dark pixels in the top row and 1 in the bottom row, this is an arrow. The
    // shortest gap accepted, a difference of 3, leaves two empty columns.
    const int width = run.right - run.left + 1;
    return run.previousRight >= 0 && run.left - run.previousRight >= 3 && width >= 5 && width <= 8 &&
           run.height >= 2 && run.height <= 6 && run.topWidth > run.bottomWidth;
}

} // namespace

// The bottom bar's text editor button is a pull-down: its small arrow stands right of its text, and a
// plain text button beside it shows none.
TEST_F(TableWindow, TheBottomBarsTextPullDownDrawsItsArrowRightOfItsText)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    QToolButton *pullDown = window->editorButtonForBottomBar();
    QToolButton *plain = window->filterButton();
    ASSERT_TRUE(pullDown && pullDown->isVisible() && plain && plain->isVisible());
    // An icon would add dark pixels of its own. With the text-only style, what is found in the
    // picture belongs to the text or to the arrow.
    ASSERT_EQ(pullDown->toolButtonStyle(), Qt::ToolButtonTextOnly);
    ASSERT_FALSE(pullDown->text().isEmpty());
    const InkRun arrow = LastInkRun(pullDown->grab().toImage());
    EXPECT_TRUE(EndsInADownArrow(arrow))
        << "last dark run at x " << arrow.left << ".." << arrow.right << " after " << arrow.previousRight
        << ", " << arrow.height << " rows, top " << arrow.topWidth << " bottom " << arrow.bottomWidth;
    // previousRight is the last dark column of the text. Were the text cut short to make room for
    // the arrow, that column would lie left of the text's full width.
    EXPECT_LE(QFontMetrics(pullDown->font()).horizontalAdvance(pullDown->text()), arrow.previousRight)
        << "the text stands left of the arrow, whole";
    EXPECT_FALSE(EndsInADownArrow(LastInkRun(plain->grab().toImage()))) << "a plain button has no arrow";
    closeWindow(window);
}

TEST_F(TableWindow, ImportAndExportOpenTheWizardWithTheChosenRows)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    // No wizard is installed yet, so the call has to fail and tell the user why. The box is closed
    // again, so that it isn't in the way of the clicks below.
    EXPECT_FALSE(window->exportWithAmount("alldata"));
    QMessageBox *notAvailable = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == "windowNotAvailable" && top->isVisible())
            notAvailable = qobject_cast<QMessageBox *>(top);
    ASSERT_TRUE(notAvailable) << "without a wizard the window says so";
    notAvailable->close();

    QList<TransferWizardRequest> requests;
    SetTransferWizardOpener([&](const TransferWizardRequest &request) {
        requests.append(request);
        return true;
    });
    const auto uninstall = qScopeGuard([] { SetTransferWizardOpener(nullptr); });
    // 25 rows make three pages and a row is selected: the amount is asked first.
    window->datasetView()->dbgrid()->selectRow(2);
    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "exportAmount")
            return;
        // The amounts are noted before one is chosen. If the list were missing, both steps are
        // skipped and the default button is pressed all the same, so the test fails at its checks
        // instead of hanging in the dialog.
        auto *amount = box->findChild<QComboBox *>("exportAmountPopUp");
        for (int i = 0; amount && i < amount->count(); ++i)
            shown << amount->itemData(i).toString();
        if (amount)
            amount->setCurrentIndex(2);
        box->defaultButton()->click();
    });
    answer.start(10);
    {
        // The page count behind the amount runs on the connection's worker.
        GuiThreadWatched watched;
        QTest::mouseClick(window->exportButton(), Qt::LeftButton);
        EXPECT_TRUE(RunEventsUntil([&] { return requests.size() == 1; }, 20000));
    }
    answer.stop();
    EXPECT_EQ(shown, QStringList({"alldata", "datainthispage", "dataofselectedrows"}));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].exporting);
    EXPECT_EQ(requests[0].object, window->table());
    EXPECT_EQ(requests[0].entityType, 1);
    EXPECT_EQ(requests[0].sourceGrid, window->datasetView());
    // Entry 2 of the list is "dataofselectedrows". The choice reaches the wizard as this flag
    // together with the grid the rows come from; for all data further down, both the flag and the
    // grid are absent.
    EXPECT_TRUE(requests[0].selectedRowsOnly);

    window->exportWithAmount("alldata");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].sourceGrid, nullptr) << "all data: the whole object";
    EXPECT_FALSE(requests[1].selectedRowsOnly);

    window->Import();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_FALSE(requests[2].exporting);
    EXPECT_EQ(requests[2].database, main->GetSelectedDatabase());
    ASSERT_EQ(requests[2].referenceTables.size(), 1);
    EXPECT_EQ(requests[2].referenceTables[0], std::dynamic_pointer_cast<TAdmTable>(window->table()));
}

namespace {

QStringList actionNames(QMenu *menu)
{
    QStringList names;
    // A null menu gives an empty list rather than a crash. Separators and items without an object
    // name are left out, so the positions in the result count named commands alone.
    for (QAction *action : menu ? menu->actions() : QList<QAction *>())
        if (!action->isSeparator() && !action->objectName().isEmpty())
            names << action->objectName();
    return names;
}

} // namespace

TEST_F(TableWindow, TheFileMenuFollowsTheObjectKindAndItsOpeners)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fileMenu(), window->tableviewmenu());
    // The kind's own items first; the application's shared items follow while the tab is in front.
    EXPECT_EQ(actionNames(window->tableviewmenu()).mid(0, 4),
              QStringList({"DesignTable:", "QueryTable:", "Import:", "Export:"}));
    // The flag goes in as true and is handed back changed: the caller learns from it whether it
    // still has to add the default items. A true coming back here would put them into the menu a
    // second time.
    bool append = true;
    EXPECT_EQ(window->editMenu(&append), window->extraeditmenu());
    EXPECT_FALSE(append) << "the default items were merged once, when the tab came to the front";
    window->validateMenus();
    EXPECT_FALSE(window->menuAction("DesignTable:")->isEnabled()) << "no table designer is installed";
    EXPECT_FALSE(window->menuAction("Export:")->isEnabled()) << "no wizard is installed";

    QList<QueryTabRequest> requests;
    SetQueryTabOpener([&](const QueryTabRequest &request) {
        requests.append(request);
        return true;
    });
    // The states were set while no opener was there, so they are worked out again now that one is
    // installed; otherwise QueryTable: would still be disabled.
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("QueryTable:")->isEnabled());
    window->menuAction("QueryTable:")->trigger();
    // The opener's function refers to the local list, so it is taken out as soon as the one
    // request it was meant for has arrived.
    SetQueryTabOpener(nullptr);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].sql, "select * from \"EMP\";");
    ASSERT_TRUE(requests[0].query);
    EXPECT_TRUE(requests[0].query->name().isEmpty());
    EXPECT_EQ(requests[0].query->holder(), main->GetSelectedDatabase());

    closeWindow(window);
    TableView *view = openView("EMP_V");
    ASSERT_NE(view, nullptr);
    const QStringList viewItems = actionNames(view->tableviewmenu());
    EXPECT_EQ(viewItems.mid(0, 2), QStringList({"DesignView:", "Export:"}))
        << viewItems.join(",").toStdString();
    EXPECT_FALSE(viewItems.contains("Import:") || viewItems.contains("QueryTable:"))
        << viewItems.join(",").toStdString();
    EXPECT_FALSE(actionNames(view->extraeditmenu()).contains("Commit:")) << "a view has no transaction";
}

// Raw Mode chosen from the menu while a cell is being typed in keeps the typing: the row shows it as
// its literal and the save writes it.
TEST_F(TableWindow, RawModeFromTheMenuKeepsTheTextBeingTyped)
{
    SetUserDefaultValue("preferences",
                        QVariantMap{{"fLimitRecords", true}, {"rpp", 10}, {"fAutoCommit", true}});
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(typeIntoCell(grid, 2, 1, "JONESY"));
    ASSERT_EQ(grid->dbgrid()->editedColumn(), 1) << "the cell editor is open";
    window->validateMenus();
    QAction *raw = window->menuAction("Raw:");
    ASSERT_TRUE(raw && raw->isEnabled());
    raw->trigger();
    EXPECT_EQ(grid->editMode(), 1);
    // The typed text is turned into an SQL literal with quotes, because in Raw Mode the cell's
    // content goes to the server as an expression. The server evaluates it, so the stored name
    // checked below is JONESY without the quotes.
    EXPECT_EQ(grid->dataSource().objectValueForTableColumn(1, 2).value.toString(), "'JONESY'");
    ASSERT_TRUE(saveFromTheMenu(window)) << "the save to end";
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 3"), "JONESY");
    closeWindow(window);
}

// Return in a cell's editor ends the cell, then saves the row as Return on the grid does, in Raw Mode as
// in the plain mode; the cell's end is not left queued behind the save to find its editor gone.
TEST_F(TableWindow, ReturnInACellEndsItThenSavesTheRowInBothModes)
{
    const struct
    {
        const char *what;
        bool raw;
        const char *typed;
        const char *stored;
    } cases[] = {{"plain", false, "PLAINX", "PLAINX"}, {"raw", true, "'RAW'||'X'", "RAWX"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QTableView *view = grid->dbgrid();
        const QModelIndex cell = grid->tableModel()->index(2, 1);
        // Raw Mode is chosen before the typing here, with the row selected by a click, so the
        // typed text is already the expression. Chosen during the typing, the mode would turn the
        // text into a quoted literal first.
        if (c.raw) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            ASSERT_TRUE(choose(window, "Raw:"));
            ASSERT_EQ(grid->editMode(), 1);
        }
        QLineEdit *editor = clickAndTypeIntoCell(grid, 2, 1, c.typed);
        ASSERT_TRUE(editor) << "the cell's editor opens";
        ASSERT_EQ(grid->state(), kGridEdit);
        EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 3"), "E3") << "nothing saved by typing";
        // The capture starts just before the key, so the lines searched below come from the end of
        // the cell and the save, not from the opening.
        LogCapture log;
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(view->indexWidget(cell)) << "the cell's editor closed";
        ASSERT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000))
            << "the save to end";
        // The save's thread may have queued more work for the window. One turn of the loop brings
        // out a late close of the cell editor, whose warning the log check looks for.
        QCoreApplication::processEvents();
        EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 3"), c.stored);
        EXPECT_TRUE(LogCapture::lines().filter("does not belong to this view").isEmpty())
            << LogCapture::lines().join('|').toStdString();
        closeWindow(window);
        // The name goes back to E3 because the cases share the table: the next one starts by
        // checking that the server still holds E3.
        runAsScott({"UPDATE EMP SET ENAME = 'E3' WHERE EMPNO = 3"});
    }
}

TEST_F(TableWindow, MenuCommandsSaveAndCommitThroughTheGrid)
{
    SetUserDefaultValue("preferences",
                        QVariantMap{{"fLimitRecords", true}, {"rpp", 10}, {"fAutoCommit", false}});
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    window->validateMenus();
    EXPECT_FALSE(window->menuAction("ApplyButton:")->isEnabled()) << "nothing to save";
    EXPECT_FALSE(window->menuAction("Commit:")->isEnabled());
    // The typing alone turns the state to edit, which is what enables the save command. Before it
    // both commands are off: there is no row to save and no saved change to commit.
    ASSERT_TRUE(typeIntoCell(grid, 2, 1, "RENAMED"));
    EXPECT_EQ(grid->state(), kGridEdit);
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("ApplyButton:")->isEnabled());
    window->menuAction("ApplyButton:")->trigger();
    RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000);
    EXPECT_TRUE(grid->needCommit());
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("Commit:")->isEnabled());
    EXPECT_TRUE(window->menuAction("Rollback:")->isEnabled());
    window->menuAction("Commit:")->trigger();
    EXPECT_TRUE(RunEventsUntil([&] { return !grid->isThreadRunning(); }, 10000)) << "the commit ends";
    EXPECT_FALSE(grid->needCommit());
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 3"), "RENAMED") << "another session sees it";
}

// A user who never stored the grid preferences sets a row height and the display switches from the Edit
// menu: the window opened again shows them so.
TEST_F(TableWindow, ARowHeightAndDisplaySwitchesANewUserSetComeBack)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    // The answer is arranged before the commands run, because the row height is asked for in a
    // modal dialog: trigger() would not come back until something inside the dialog's own loop had
    // accepted it.
    WhenModal([](QWidget *modal) {
        if (auto *line = modal->findChild<QLineEdit *>())
            line->setText("30");
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->accept();
    });
    window->validateMenus();
    // One trigger flips each switch. Text starts shown and images hidden, so after the loop they
    // are the other way round, and a reopening that fell back to the defaults would fail the
    // checks below.
    for (const char *item : {"SetRowHeight:", "ShowTextInGrid:", "ShowImageInGrid:"}) {
        ASSERT_TRUE(window->menuAction(item)) << item;
        window->menuAction(item)->trigger();
    }
    ASSERT_EQ(grid->dbgrid()->rowHeight(0), 30);
    ASSERT_FALSE(grid->showTextInGrid());
    ASSERT_TRUE(grid->showImageInGrid());
    closeWindow(window);

    window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    grid = window->datasetView();
    EXPECT_EQ(grid->dbgrid()->rowHeight(0), 30);
    EXPECT_FALSE(grid->showTextInGrid());
    EXPECT_TRUE(grid->showImageInGrid());
    window->validateMenus();
    EXPECT_FALSE(window->menuAction("ShowTextInGrid:")->isChecked());
    EXPECT_TRUE(window->menuAction("ShowImageInGrid:")->isChecked());
    closeWindow(window);
}

TEST_F(TableWindow, DisplaySwitchesChangeOnlyFromTheirMenuItems)
{
    // The starting values are stored outright, so the test does not depend on what a first opening
    // takes for granted.
    SetUserDefaultValue("preferences", QVariantMap{{"fLimitRecords", true},
                                                   {"rpp", 10},
                                                   {"fDefaultShowText", true},
                                                   {"fDefaultShowImage", false}});
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(grid->showTextInGrid());
    // The command looks at who sent it. A call with a button as the sender leaves the switch
    // alone, while the menu item triggered below changes it.
    window->ShowTextInGrid(window->importButton());
    EXPECT_TRUE(grid->showTextInGrid()) << "a button changes nothing";
    QAction *text = window->menuAction("ShowTextInGrid:");
    ASSERT_TRUE(text);
    window->validateMenus();
    EXPECT_TRUE(text->isChecked());
    text->trigger();
    EXPECT_FALSE(grid->showTextInGrid());
    EXPECT_FALSE(text->isChecked());
    QAction *images = window->menuAction("ShowImageInGrid:");
    images->trigger();
    EXPECT_TRUE(grid->showImageInGrid());
    QAction *bfile = window->menuAction("PreviewBFile:");
    ASSERT_TRUE(bfile) << "an Oracle connection previews server files";
    bfile->trigger();
    closeWindow(window);
    EXPECT_EQ(stored("showtextingrid").toBool(), false);
    EXPECT_EQ(stored("showimageingrid").toBool(), true);
    EXPECT_EQ(stored("previewbfile").toBool(), true);
}

TEST_F(TableWindow, TheFilterWizardAndTheEditorsShareThePane)
{
    InstallEditorViewers();
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    window->ToggleTextEditor();
    ASSERT_TRUE(window->editorShouldOn());
    window->ToggleFilterWizard();
    EXPECT_TRUE(window->filterShouldOn());
    EXPECT_TRUE(window->filterButton()->isChecked());
    EXPECT_FALSE(window->editorShouldOn()) << "the wizard switches the editor off";
    EXPECT_FALSE(window->editorButtonForBottomBar()->isChecked());
    ASSERT_TRUE(window->datasetView()->editor());
    EXPECT_EQ(window->datasetView()->editor()->getCurrentEditorEnum(), kEditorNone)
        << "the pane holds no viewer";
    // The exclusion is tried in both directions: the wizard was opened over the editor, and now an
    // editor is opened over the wizard. In both cases the button of the loser has to go up too.
    window->HexEditor();
    EXPECT_TRUE(window->editorShouldOn());
    EXPECT_EQ(window->datasetView()->editor()->getCurrentEditorEnum(), kEditorHex);
    EXPECT_FALSE(window->filterShouldOn()) << "an editor switches the wizard off";
    EXPECT_FALSE(window->filterButton()->isChecked());
    // The busy state is set by hand, so no slow load is needed. It is cleared again before the
    // close, which would otherwise find a grid that seems to be working.
    window->datasetView()->setProcessing(true);
    window->ToggleFilterWizard();
    EXPECT_FALSE(window->filterShouldOn()) << "not while the grid is busy";
    window->datasetView()->setProcessing(false);
    closeWindow(window);
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
        SetEditorViewerFactory(kind, nullptr);
}

// A title search begun while a cell was being edited starts from that cell's column.
TEST_F(TableWindow, TheTitleSearchStartsFromTheEditedColumn)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const QModelIndex cell = grid->tableModel()->index(2, 1);
    grid->dbgrid()->setFocus();
    for (int click = 0; click < 2; ++click) // the row, then its cell's editor
        QTest::mouseClick(grid->dbgrid()->viewport(), Qt::LeftButton, {},
                          grid->dbgrid()->visualRect(cell).center());
    ASSERT_EQ(grid->dbgrid()->editedColumn(), 1) << "ENAME is being edited";
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("Find:")->isEnabled());
    window->menuAction("Find:")->trigger();
    SearchBarController *bar = grid->GetSearchBarController();
    ASSERT_TRUE(bar && bar->isShown());
    QAction *titles = nullptr;
    for (QAction *item : bar->searchMenu()->actions())
        if (item->text() == Localized("findcolumn"))
            titles = item;
    ASSERT_TRUE(titles);
    titles->trigger();
    ASSERT_FALSE(bar->FindDataFlag());
    bar->searchField()->setFocus();
    QTest::keyClicks(bar->searchField(), "E"); // in EMPNO and ENAME: the search stays on ENAME
    // Both titles hold an E. A search from the first column would stop at EMPNO, index 0, so index
    // 1 shows that it began at the edited column.
    EXPECT_EQ(grid->finder().highlightColumnIndex(), 1);
    for (QAction *item : bar->searchMenu()->actions()) // the bars' kept choice back to data
        if (item->text() == Localized("finddata"))
            item->trigger();
    EXPECT_TRUE(bar->FindDataFlag());
    closeWindow(window);
}

// A title search marks the matched column's header, as drawn; with Highlight All Matches its cells
// are marked too, and the marks go when the bar is closed with Done.
TEST_F(TableWindow, ATitleSearchMarksTheMatchedHeaderAndDoneTakesTheCellMarksAway)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    CustomTableView *view = grid->dbgrid();
    QHeaderView *header = view->horizontalHeader();
    // A point of a header section, and of a row's cell, clear of their texts.
    const auto headerPixel = [&](int section) {
        // The point lies 4 pixels in from the section's left edge at half height. It is compared
        // with the same point before the search, so the test needs no knowledge of the colours a
        // style uses.
        return header->grab().toImage().pixelColor(header->sectionViewportPosition(section) + 4,
                                                   header->height() / 2);
    };
    // Row 5 is clear of the first rows, where a current cell might have colours of its own. The
    // rectangle is in the viewport's coordinates, so it still fits when the find bar takes some
    // height above the grid.
    const QRect cell = view->visualRect(grid->tableModel()->index(5, 1));
    const auto cellPixel = [&] {
        return view->viewport()->grab().toImage().pixelColor(cell.right() - 5, cell.center().y());
    };
    // The plain colours are taken before the bar opens. Two equal headers are a condition of the
    // test: if they differed from the start, a difference later would say nothing about the
    // search.
    const QColor plainHeader0 = headerPixel(0), plainHeader1 = headerPixel(1), plainCell = cellPixel();
    ASSERT_EQ(plainHeader0, plainHeader1) << "the two headers draw alike before a search";

    ASSERT_TRUE(choose(window, "Find:"));
    SearchBarController *bar = grid->GetSearchBarController();
    ASSERT_TRUE(bar && bar->isShown());
    const auto option = [&](const char *key) {
        for (QAction *item : bar->searchMenu()->actions())
            if (item->text() == Localized(key))
                item->trigger();
    };
    option("findcolumn");
    ASSERT_FALSE(bar->FindDataFlag());
    const struct
    {
        bool highlightAll;
    } cases[] = {{false}, {true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.highlightAll ? "highlight all" : "one match");
        // The menu item flips the flag, so it is triggered only when the flag differs from the
        // case. The bars keep the choice between windows, and the starting value is therefore not
        // certain.
        if (bar->highlightMatchedCellsFlag() != c.highlightAll)
            option("highlightallmatches");
        ASSERT_EQ(bar->highlightMatchedCellsFlag(), c.highlightAll);
        bar->searchField()->setFocus();
        // The second case finds ENAME already in the field. Selecting it makes the typing replace
        // the text; otherwise the search would be for the name twice over and match nothing.
        bar->searchField()->selectAll();
        QTest::keyClicks(bar->searchField(), "ENAME");
        QApplication::processEvents();
        EXPECT_NE(headerPixel(1), plainHeader1) << "the matched header is marked";
        EXPECT_EQ(headerPixel(0), plainHeader0) << "the other header is not";
        // The header is marked in both cases, the cells only with the option on. One comparison
        // covers both: the colour has to differ exactly when highlightAll is true.
        EXPECT_EQ(cellPixel() != plainCell, c.highlightAll) << "the matched column's cells";
    }
    QTest::mouseClick(bar->doneControl(), Qt::LeftButton);
    ASSERT_FALSE(bar->isShown());
    QApplication::processEvents();
    EXPECT_EQ(cellPixel(), plainCell) << "Done takes the cell marks away";

    // The bars' kept choices back as they were.
    if (bar->highlightMatchedCellsFlag())
        option("highlightallmatches");
    option("finddata");
    EXPECT_TRUE(bar->FindDataFlag());
    closeWindow(window);
}

// Tab from an entry's value goes to the next entry shown, also to one added between two others.
TEST_F(TableWindow, TabInTheFilterEntriesFollowsTheOrderShown)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    FilterViewController *list = window->datasetView()->filterManager()->filterViewController();
    QTest::mouseClick(window->filterButton(), Qt::LeftButton);
    ASSERT_TRUE(list && list->entries().size() == 1);
    QTest::mouseClick(list->entries()[0]->addBtn(), Qt::LeftButton);
    // The second click adds right after entry 0 again. The entry made last thus stands at index 1
    // and the one made before it moves to index 2, so the order on screen differs from the order
    // of creation.
    QTest::mouseClick(list->entries()[0]->addBtn(), Qt::LeftButton); // between the first and the second
    ASSERT_EQ(list->entries().size(), 3);
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            return std::all_of(list->entries().cbegin(), list->entries().cend(),
                               [](FilterEntryViewController *e) { return e->view()->isVisible(); });
        },
        5000))
        << "the new entries shown";
    // This gives the index of the entry whose view holds the widget. It is -1 for a widget outside
    // the list and for null, so the loop below ends when the focus leaves the list or is lost.
    const auto entryOf = [&](QWidget *w) {
        for (qsizetype i = 0; i < list->entries().size(); ++i)
            if (w && list->entries()[i]->view()->isAncestorOf(w))
                return static_cast<int>(i);
        return -1;
    };
    for (int from : {0, 1}) {
        QLineEdit *value = list->entries()[from]->valueTxt();
        ASSERT_TRUE(value->isVisible()) << from;
        value->setFocus();
        ASSERT_TRUE(RunEventsUntil([&] { return value->hasFocus(); }, 5000)) << from;
        QWidget *at = value;
        // An entry has several controls that take the focus, so one Tab may stay inside it. The
        // loop presses on until the entry changes, and the limit of 12 stops it should the focus
        // go round within the same entry.
        for (int step = 0; step < 12 && entryOf(at) == from; ++step) {
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
        }
        EXPECT_EQ(entryOf(at), from + 1) << "Tab from the value of entry " << from << " reached "
                                         << (at ? at->metaObject()->className() : "nothing") << " "
                                         << (at ? at->objectName().toStdString() : "");
    }
    closeWindow(window);
}

// The bottom bar's filter wizard button shows the entry list below the grid; the cell editor's Filter
// menu adds entries from the edited value, and a typed condition, and each reloads the rows at once.
TEST_F(TableWindow, TheFilterButtonShowsTheEntriesAndTheCellMenuFiltersByTheEditedValue)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QWidget *entries = grid->filterManager()->filterView();
    QTest::mouseClick(window->filterButton(), Qt::LeftButton);
    EXPECT_TRUE(window->filterButton()->isChecked());
    EXPECT_TRUE(entries->isVisible()) << "the wizard's entries are below the grid";
    EXPECT_EQ(entries->parentWidget(), static_cast<QWidget *>(grid->splitview()));
    screenshot("tablewindow-filter");
    QTest::mouseClick(window->filterButton(), Qt::LeftButton);
    EXPECT_FALSE(entries->isVisible());

    const auto filterItem = [&](int row, int column, const QString &title) -> QAction * {
        const QModelIndex cell = grid->tableModel()->index(row, column);
        grid->dbgrid()->setFocus();
        grid->dbgrid()->setCurrentIndex(cell);
        // The Filter menu works on the value in a cell editor, so the cell is opened first. A cell
        // that gives no line edit returns null, which the caller's assertion reports with the name
        // of the item it wanted.
        grid->dbgrid()->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->dbgrid()->indexWidget(cell));
        if (!editor)
            return nullptr;
        QMenu *menu = window->menuForFieldEditor(editor, *grid->tableColumnAt(column)->field);
        auto *filter = menu->findChild<QMenu *>("filterByValueMenu");
        for (QAction *item : filter ? filter->actions() : QList<QAction *>())
            if (item->text() == title)
                return item;
        return nullptr;
    };
    const auto names = [&] {
        QStringList shown;
        for (int64_t row = 0; row < grid->numberOfRows(); ++row)
            shown << grid->getRowAtIndex(row).value("ENAME").toString();
        return shown.join(' ');
    };
    const struct
    {
        int row, column;
        const char *title;
        const char *condition;
        const char *rows;
    } cases[] = {
        {1, 1, "filterIncludeFocusedValue", "LIKE '%E2%'", "E2 E20 E21 E22 E23 E24 E25"},
        {0, 1, "filterExcludeFocusedValue", "NOT LIKE '%E2%'", ""},
        {-1, 0, nullptr, nullptr, nullptr}, // all filters removed
        {4, 0, "lessThan", "\"EMPNO\" < '5'", "E1 E2 E3 E4"},
        {2, 0, "notEqualTo", "\"EMPNO\" <> '3'", "E1 E2 E4"},
    };
    for (const auto &c : cases) {
        // A case without a title is the step that removes all filters. It goes back to the first
        // ten rows, from which the row numbers of the cases after it are counted.
        if (!c.title) {
            window->menuAction("RemoveAllFilters:")->trigger();
            waitForLoad(window);
            EXPECT_EQ(grid->numberOfRows(), 10);
            continue;
        }
        QAction *item = filterItem(c.row, c.column, Localized(c.title));
        ASSERT_NE(item, nullptr) << c.title;
        ASSERT_TRUE(item->isEnabled()) << c.title;
        item->trigger();
        waitForLoad(window);
        EXPECT_EQ(window->sqlExecuter()->lastErrorMessage(), "") << c.title;
        EXPECT_TRUE(window->sqlExecuter()->queryString().contains(c.condition))
            << c.title << ": " << window->sqlExecuter()->queryString().toStdString();
        EXPECT_EQ(names(), c.rows) << c.title;
    }
    EXPECT_TRUE(grid->filterManager()->hasFilterApplied());

    // A condition of the user's own, asked for in a dialog.
    window->menuAction("RemoveAllFilters:")->trigger();
    waitForLoad(window);
    // The dialog runs modally inside trigger(), so its answer is queued beforehand and comes out
    // in the dialog's own loop. Nothing between here and the trigger may run the event loop, or
    // the shot would fire before there is a dialog to answer.
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QInputDialog *>(top); dialog && dialog->isVisible()) {
                dialog->setTextValue("EMPNO = 7 OR ENAME = 'E9'");
                dialog->accept();
            }
    });
    QAction *custom = filterItem(0, 1, Localized("customFilter"));
    ASSERT_NE(custom, nullptr);
    custom->trigger();
    waitForLoad(window);
    // The user's condition holds an OR, and both of its sides have to find their row: EMPNO 7
    // gives E7 and the name gives E9.
    EXPECT_EQ(names(), "E7 E9");
}

TEST_F(TableWindow, TheOracleCellEditorMenuStartsWithSaveAndHasNoRawItem)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const QModelIndex cell = grid->tableModel()->index(0, 1);
    grid->dbgrid()->setFocus();
    grid->dbgrid()->setCurrentIndex(cell);
    grid->dbgrid()->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid->dbgrid()->indexWidget(cell));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->contextMenuPolicy(), Qt::CustomContextMenu) << "the window gives the editor its menu";
    // The menu is held in a unique_ptr, so the test owns it and frees it at the end.
    std::unique_ptr<QMenu> menu(window->menuForFieldEditor(editor, *grid->tableColumnAt(1)->field));
    const QList<QAction *> items = menu->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items[0]->objectName(), "SaveLOBAs:");
    EXPECT_TRUE(items[0]->text().startsWith(Localized("saveblobbfileas")));
    const QStringList names = actionNames(menu.get());
    EXPECT_TRUE(names.contains("SetNULL:"));
    EXPECT_FALSE(names.contains("Raw:"));
    EXPECT_FALSE(names.contains("SetNewGUID:"));
    EXPECT_TRUE(window->menuAction("SetNULL:")->isEnabled()) << "a column is being edited";
    // The command acts on the column being edited. The row then counts as edited and its ENAME is
    // null, read here from the current row by the column's identifier and not from the cell on
    // screen.
    window->menuAction("SetNULL:")->trigger();
    EXPECT_EQ(grid->state(), kGridEdit);
    EXPECT_TRUE(IsNullValue(grid->getCurrentRow().value(grid->tableColumnAt(1)->identifier)));
}

// The find key in the window, the grid focused, opens the find bar with its field ready for the text,
// as Edit > Find does.
TEST_F(TableWindow, TheFindKeyOpensTheFindBar)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    SearchBarController *bar = grid->GetSearchBarController();
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->isShown());
    EXPECT_EQ(window->menuAction("Find:")->shortcut(), QKeySequence(QKeySequence::Find));
    QWidget *table = grid->dbgrid();
    ASSERT_TRUE(table);
    // A shortcut reaches its action only through the active window and the widget in focus. The
    // test activates the window and waits until the table really has the focus; a key sent too
    // soon would be lost.
    table->activateWindow();
    table->setFocus();
    ASSERT_TRUE(RunEventsUntil([&] { return table->hasFocus(); }, 5000));
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(RunEventsUntil([&] { return bar->isShown(); }, 5000)) << "Ctrl+F opened no find bar";
    EXPECT_FALSE(bar->forReplace());
    EXPECT_TRUE(bar->searchField()->isVisibleTo(window->contentView()));
}

TEST_F(TableWindow, FindOpensTheBarAboveTheGridAndCountsTheMatches)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    SearchBarController *bar = grid->GetSearchBarController();
    ASSERT_TRUE(bar);
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("Find:")->isEnabled());
    window->menuAction("Find:")->trigger();
    EXPECT_TRUE(bar->isShown());
    EXPECT_FALSE(bar->forReplace());
    EXPECT_EQ(bar->searchField()->placeholderText(), Localized("finddata"));
    QTest::keyClicks(bar->searchField(), "E1");
    // The rows the grid holds (the record limit may differ after other tests kept theirs).
    int matches = 0;
    // The expected count is worked out from the rows in the grid. With ten rows, E1 and E10 match;
    // with twenty it would be E1 and E10 to E19, eleven in all.
    for (int64_t row = 0; row < grid->numberOfRows(); ++row)
        matches += grid->getRowAtIndex(row).value("ENAME").toString().startsWith("E1") ? 1 : 0;
    ASSERT_GE(matches, 2);
    EXPECT_EQ(bar->staticResult()->text(), Localized("numofmatches").arg(matches));
    window->validateMenus();
    EXPECT_TRUE(window->menuAction("FindAndReplace:")->isEnabled());
    // Find and Replace uses the bar that is already open: the same controller switches to its
    // replace form and takes the greater height.
    window->menuAction("FindAndReplace:")->trigger();
    EXPECT_TRUE(bar->forReplace());
    EXPECT_EQ(bar->mainView()->height(), SearchBarController::kReplaceHeight);
    screenshot("tablewindow-findbar");
}

namespace {

// A table of 1,000 columns opens without holding the window still: the probe's queued calls are
// answered while the server holds each statement of the structure and the first page a second.
TEST_F(TableWindowFaults, AThousandColumnTableOpensWhileTheWindowAnswers)
{
    QStringList columns;
    for (int i = 1; i <= 1000; ++i)
        columns << QString("C%1 NUMBER").arg(i);
    QStringList statements{"CREATE TABLE WIDE (" + columns.join(", ") + ")"};
    for (int r = 1; r <= 3; ++r)
        statements << QString("INSERT INTO WIDE (C1, C1000) VALUES (%1, %1)").arg(r);
    runAsScott(statements);
    // The table was made behind the application's back, so the object list has to be read again
    // before WIDE can be double-clicked.
    main->RefreshTable(nullptr);
    standin::StatementDelay held;
    held.milliseconds = 1000;
    // Each statement that names the table is held for a second: those that read its structure as
    // well as the one that reads the page.
    held.text = "WIDE";
    ASSERT_EQ(server->setFaults({}, held), 0);
    EventLoopProbe probe;
    // The probe starts before the double click and stops right after the load, so its answers
    // belong to the opening alone and not to the checks.
    TableView *window = openByDoubleClick("WIDE");
    probe.stop();
    // Clearing the faults also returns how many statements were held. The number is needed below
    // as a measure of how long the server kept the window waiting.
    const int heldStatements = server->setFaults({});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->sqlExecuter()->lastErrorMessage(), "");
    EXPECT_EQ(window->datasetView()->tableModel()->columnCount(), 1000);
    RecordProperty("longest_stall_ms", std::to_string(probe.longestGap()));
    RecordProperty("longest_queued_wait_ms", std::to_string(probe.longestAnswer()));
    ASSERT_GT(heldStatements, 0) << "the open read the table";
    // A loop waiting on the server would answer about one call for each held statement.
    EXPECT_GT(probe.answers(), 3 * heldStatements)
        << "the window answered while the server held " << heldStatements << " statements";
}

} // namespace

namespace {

// The process's resident memory in kilobytes: now, or at its peak since the last reset.
long residentKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The field is given with its colon and has to stand at the start of the line. stol then skips
    // the blanks before the number and stops at the unit after it. A field that is not there gives
    // -1.
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(strlen(field)));
    return -1;
}

void resetPeakResident()
{
    // Writing 5 to this file makes the kernel set the peak, VmHWM, back to the present size. The
    // stream is a temporary, so the text is written out and the file closed by the end of the
    // statement.
    std::ofstream("/proc/self/clear_refs") << "5";
}

constexpr long kLargeTextCharacters = 24000000;

// A table whose one row holds a text of 24,000,000 characters, made on the server.
class TableWindowLargeText : public TableWindow
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE DOC (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), BODY CLOB)",
                QString("INSERT INTO DOC VALUES (1, 'first', REPLACE(HEX(ZEROBLOB(%1)), '0', 'x') || 'END')")
                    .arg(kLargeTextCharacters / 2 - 1),
                // The same table with a short text: what opening such a window costs without the text.
                "CREATE TABLE NOTE (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), BODY CLOB)",
                "INSERT INTO NOTE VALUES (1, 'first', 'short')"};
    }
};

} // namespace

// Opening the table costs far less than the text's size: the cell holds its beginning and its length.
// The value pane reads the whole text; a save of another column leaves the text as it is.
TEST_F(TableWindowLargeText, ALargeTextIsHeldByItsBeginningUntilThePaneReadsIt)
{
    InstallEditorViewers();
    // A guard takes the viewers out here because the test has many assertions that can end it
    // early, and the factories hold for the whole program.
    const auto viewers = qScopeGuard([] {
        for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
            SetEditorViewerFactory(kind, nullptr);
    });
    // The peak growth of opening the short text's window is the window's own cost (code paged in,
    // caches, the editor's analysis): the large text may add only a part of its size to it. A first
    // window takes what only the first one pays for.
    TableView *first = openByDoubleClick("EMP");
    ASSERT_NE(first, nullptr);
    closeWindow(first);
    // The base is the present size, and the peak is reset right after it is read. What the peak
    // shows later is then the growth of this one opening, with nothing left over from the first
    // window.
    long before = residentKilobytes("VmRSS:");
    resetPeakResident();
    TableView *note = openByDoubleClick("NOTE");
    ASSERT_NE(note, nullptr);
    const long windowCost = residentKilobytes("VmHWM:") - before;
    closeWindow(note);
    before = residentKilobytes("VmRSS:");
    resetPeakResident();
    TableView *window = openByDoubleClick("DOC");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_EQ(grid->numberOfRows(), 1) << window->sqlExecuter()->lastErrorMessage().toStdString();
    const long growth = residentKilobytes("VmHWM:") - before;
    std::cout << "opening: a short text's window " << windowCost << " KB, the large text's " << growth
              << " KB\n";
    // The allowance is a quarter of the text counted at one byte a character: 24,000,000 / 1024 /
    // 4 is 5,859 KB. As a QString, the whole text would take two bytes a character, about 46,875
    // KB, so holding it even once would go far beyond the bound.
    EXPECT_LT(growth, windowCost + kLargeTextCharacters / 1024 / 4)
        << "kilobytes more at the peak of the opening; a window of a short text took " << windowCost;
    const int body = 2; // ID, NAME, BODY
    const QModelIndex cell = grid->tableModel()->index(0, body);
    const QString shown = cell.data(Qt::DisplayRole).toString();
    EXPECT_TRUE(shown.startsWith(QString(100, 'x'))) << shown.left(200).toStdString();
    EXPECT_TRUE(shown.endsWith(QString("[%1 characters]").arg(kLargeTextCharacters + 1)))
        << shown.right(60).toStdString();
    grid->dbgrid()->setFocus();
    grid->dbgrid()->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    // The cell holds the beginning and a note of the length. An editor opened on it could save
    // this as the new value and destroy the text, so edit() has to leave the cell without one.
    grid->dbgrid()->edit(cell);
    EXPECT_EQ(grid->dbgrid()->indexWidget(cell), nullptr) << "the beginning is not typed over in the cell";

    // Another column edited and saved: the text on the server stays whole.
    const QModelIndex name = grid->tableModel()->index(0, 1);
    grid->dbgrid()->selectionModel()->setCurrentIndex(name, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    grid->dbgrid()->edit(name);
    auto *editor = qobject_cast<QLineEdit *>(grid->dbgrid()->indexWidget(name));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "renamed");
    window->validateMenus();
    ASSERT_TRUE(window->menuAction("ApplyButton:")->isEnabled());
    window->menuAction("ApplyButton:")->trigger();
    RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 20000);
    // Whether a commit is due depends on the connection's mode. Either way the change has to be
    // visible to the other session that runs the queries below.
    if (grid->needCommit())
        window->menuAction("Commit:")->trigger();
    RunEventsUntil([&] { return !grid->isThreadRunning(); }, 10000);
    EXPECT_EQ(queryAsScott("SELECT NAME FROM DOC WHERE ID = 1"), "renamed");
    // The length and the last four characters together show that the save did not write the
    // shortened text back: that would have changed the length and lost the END.
    EXPECT_EQ(queryAsScott("SELECT LENGTH(BODY) FROM DOC WHERE ID = 1"),
              QString::number(kLargeTextCharacters + 1));
    EXPECT_EQ(queryAsScott("SELECT SUBSTR(BODY, -4) FROM DOC WHERE ID = 1"), "xEND");
    EXPECT_TRUE(grid->tableModel()
                    ->index(0, body)
                    .data(Qt::DisplayRole)
                    .toString()
                    .endsWith(QString("[%1 characters]").arg(kLargeTextCharacters + 1)))
        << "the saved row is read back by its beginning";

    // The text pane shows the whole value once it has read it, the window answering meanwhile.
    window->ToggleTextEditor();
    ASSERT_EQ(grid->editorPane().editorState(), kEditorText);
    grid->dbgrid()->setCurrentIndex(grid->tableModel()->index(0, body));
    auto *text = dynamic_cast<TextEditorController *>(grid->editor()->getCurrentEditor());
    ASSERT_TRUE(text);
    EXPECT_NE(text->getString(), shown) << "no beginning in the pane, where it could be edited as the value";
    // The pane reads the text while the event loop runs, so the test waits for the full length.
    // The limit of a minute is for slow machines; the wait ends as soon as the text is there.
    RunEventsUntil([&] { return text->getString().size() == kLargeTextCharacters + 1; }, 60000);
    const QString whole = text->getString();
    ASSERT_EQ(whole.size(), kLargeTextCharacters + 1);
    EXPECT_TRUE(whole.startsWith("xxxx") && whole.endsWith("xEND"));
    screenshot("tablewindow-large-text");
    closeWindow(window);

    // Opened again, the row holds the beginning; copied, it carries the whole text.
    window = openByDoubleClick("DOC");
    ASSERT_NE(window, nullptr);
    grid = window->datasetView();
    // The window was opened anew so that the row holds just the beginning again. In the earlier
    // window the pane had already read the whole text, and a copy there would not show that
    // copying fetches it.
    ASSERT_TRUE(IsPartialText(grid->tableModel()->index(0, body).data(Qt::EditRole)));
    grid->dbgrid()->selectionModel()->select(grid->tableModel()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QString copied = GridCommands::copyAsValuesText(*grid, true, false);
    EXPECT_TRUE(copied.startsWith("1\trenamed\txxx")) << copied.left(40).toStdString();
    // The first two values with their tabs are 10 characters, so the line must be 24,000,011 long:
    // the whole text, with no length note behind it.
    EXPECT_EQ(copied.size(), QString("1\trenamed\t").size() + kLargeTextCharacters + 1);
    closeWindow(window);

    // Saved to a file from a fresh opening, the text is written whole.
    window = openByDoubleClick("DOC");
    ASSERT_NE(window, nullptr);
    grid = window->datasetView();
    grid->dbgrid()->selectionModel()->setCurrentIndex(grid->tableModel()->index(0, body),
                                                      QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(IsPartialText(grid->tableModel()->index(0, body).data(Qt::EditRole)));
    // The call opens the file panel and returns with the panel still showing, so the test can find
    // it among the top-level widgets.
    grid->largeValues().SaveLOBAs();
    QFileDialog *panel = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible())
            panel = dialog;
    ASSERT_NE(panel, nullptr);
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/body.txt";
    // The panel's signal is sent by hand in place of a user's choice, which spares the test the
    // file dialog's own controls. The text is written by the time the signal returns, as the size
    // is checked without a wait.
    emit panel->fileSelected(path);
    panel->close();
    // The text is plain ASCII, one byte a character in the file, so the size in bytes equals the
    // length in characters.
    EXPECT_EQ(QFileInfo(path).size(), kLargeTextCharacters + 1);
    QFile::remove(path);
    closeWindow(window);
}

// The stored value pane kind reopens; the dynamic column kind has no viewer, but the pane is still
// meant open.
TEST_F(TableWindow, StoredEditorKindReopensThePane)
{
    InstallEditorViewers();
    struct Case
    {
        int stored;
        int editorState;
        bool shouldOn;
    };
    // The stored 3 is the case where the two answers part: no viewer opens, so the state stays -1,
    // but the pane still counts as switched on and the button is pressed. Code that asks whether
    // the pane is on must not go by the state alone.
    for (const Case &c : {Case{-1, -1, false}, Case{2, 2, true}, Case{3, -1, true}}) {
        SCOPED_TRACE(c.stored);
        SetServerPrefsUserDefaultValue(3, "KORVANE_DEMO", false, "", "", "", "", "SCOTT", "EMP", 2,
                                       "showeditor", c.stored);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->datasetView()->editorPane().editorState(), c.editorState);
        EXPECT_EQ(window->editorShouldOn(), c.shouldOn);
        EXPECT_EQ(window->editorButtonForBottomBar()->isChecked(), c.shouldOn);
        closeWindow(window);
    }
    for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
        SetEditorViewerFactory(kind, nullptr);
}

// The stored word wrap is the value pane's, whose text always wraps: whatever was stored, the grid's
// cells keep to one line and the close writes that the pane wraps.
TEST_F(TableWindow, TheStoredWordWrapIsThePanesAndAlwaysWrittenOn)
{
    for (const QVariant &before : {QVariant(), QVariant(false), QVariant(true)}) {
        SCOPED_TRACE(before.toString().toStdString());
        // A record that lacks the entry is a case of its own beside false and true. The record is
        // stored whole for each case, so what the close before wrote is not carried over.
        QVariantMap record{{"showeditor", -1}};
        if (before.isValid())
            record.insert("wordwrap", before);
        SetServerPrefsUserDefaultValue(3, "KORVANE_DEMO", false, "", "", "", "", "SCOTT", "EMP", 1, QString(),
                                       record);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->datasetView()->dbgrid()->wordWrap());
        closeWindow(window);
        // The value is compared as text, which fits both a stored boolean and a stored string.
        EXPECT_EQ(stored("wordwrap").toString(), "true");
    }
}

// The stored column map: a column it does not list (one added since) starts hidden; without a map,
// or with an empty one (nothing hidden was ever stored), every column shows.
TEST_F(TableWindow, TheStoredColumnMapHidesColumnsAddedSince)
{
    const struct
    {
        const char *name;
        QVariant stored; // invalid: nothing stored
        QStringList shown;
    } cases[] = {
        {"no map", QVariant(), {"EMPNO", "ENAME"}},
        {"an empty map", QVariantMap(), {"EMPNO", "ENAME"}},
        {"ENAME added since", QVariantMap{{"EMPNO", true}}, {"EMPNO"}},
        {"EMPNO hidden", QVariantMap{{"EMPNO", false}, {"ENAME", true}}, {"ENAME"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isValid())
            SetServerPrefsUserDefaultValue(3, "KORVANE_DEMO", false, "", "", "", "", "SCOTT", "EMP", 2,
                                           "showcolumns", c.stored);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QStringList shown;
        // The model counts visible columns only, so going through its columns and noting their
        // identifiers gives what the user sees, in order.
        for (int column = 0; column < grid->tableModel()->columnCount(); ++column)
            shown << grid->tableColumnAt(column)->identifier;
        EXPECT_EQ(shown, c.shown);
        closeWindow(window);
    }
}

// Text pasted over the selected row shows at once in that row; the server refuses to save it, and
// Discard puts the row's old values back on screen.
// Escape gives up the row chosen by a click on one of its cells: nothing stays selected, and the
// paste that follows adds a row instead of asking to replace the selected one.
TEST_F(TableWindow, EscapeAfterAClickOnACellDeselectsItsRowAndThePasteAddsARow)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QTableView *view = grid->dbgrid();
    const int64_t rows = grid->numberOfRows();
    ASSERT_GT(rows, 1);
    // The click goes to a cell and not to a row header, since selecting by way of a cell is what
    // Escape has to undo. The selected row is asserted before the key is sent.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(1, 1)).center());
    ASSERT_EQ(grid->selectedRow(), 1);
    // The key goes to whatever has the focus, as it does for a user, and to the view when nothing
    // has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_Escape);
    EXPECT_EQ(grid->selectedRow(), -1);
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());

    // A pasted line is one row, with its values parted by tabs: 90 goes into EMPNO and NEW into
    // ENAME.
    QApplication::clipboard()->setText("90\tNEW\n");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_V,
                    Qt::ControlModifier);
    QApplication::processEvents();
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == "pasteOverwriteAlert" && w->isVisible()) {
            // The alert is reported and also closed, so that a failure here doesn't leave a
            // message box waiting over the rest of the test.
            ADD_FAILURE() << "asked to replace the selected rows";
            w->close();
        }
    // One row more than before shows that the paste added and did not replace. The batch edit
    // state says that the row still waits to be saved, and the cancel at the end drops it.
    EXPECT_EQ(grid->numberOfRows(), rows + 1);
    EXPECT_EQ(grid->state(), kGridBatchEdit);
    window->validateMenus();
    window->menuAction("CancelButton:")->trigger();
}

TEST_F(TableWindow, APasteOverTheSelectedRowShowsAndDiscardAfterARefusedSaveTakesItBack)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QTableView *view = grid->dbgrid();
    view->setFocus();
    view->selectRow(0);
    QApplication::clipboard()->setText("2\tDUP\n"); // EMPNO 2 is taken: the UPDATE breaks the key
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QMessageBox *ask = waitForBoxNamed("pasteOverwriteAlert");
    ASSERT_TRUE(ask);
    // Return presses the default button of the question, which here means to replace the selected
    // row.
    QTest::keyClick(ask, Qt::Key_Return);
    ASSERT_TRUE(RunEventsUntil([&] { return grid->state() == kGridBatchEdit; }, 5000));
    EXPECT_EQ(grid->tableModel()->index(0, 1).data().toString(), "DUP") << "the selected row shows the paste";

    window->validateMenus();
    ASSERT_TRUE(window->menuAction("ApplyButton:")->isEnabled());
    window->menuAction("ApplyButton:")->trigger();
    QMessageBox *error = nullptr;
    // The wait needs both the message and the end of the save's thread. The message alone may come
    // while the thread is still running, and the state checked afterwards would then not be
    // settled.
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w);
                    box && box->isVisible() && box->informativeText().contains("ORA-00001"))
                    error = box;
            return error != nullptr && !grid->isThreadRunning();
        },
        10000))
        << "the save is refused";
    QTest::keyClick(error, Qt::Key_Return);
    ASSERT_TRUE(RunEventsUntil([&] { return !error->isVisible(); }, 5000));
    // A refused save must not throw the typed data away: the row stays as pasted until the user
    // mends it or discards it.
    EXPECT_EQ(grid->state(), kGridBatchEdit) << "the pasted row still waits";

    window->validateMenus();
    ASSERT_TRUE(window->menuAction("CancelButton:")->isEnabled());
    window->menuAction("CancelButton:")->trigger();
    EXPECT_EQ(grid->state(), kGridBrowse);
    // Both columns are checked, as the paste had changed both: row 0 showed 2 and DUP and must
    // show 1 and E1 again.
    EXPECT_EQ(grid->tableModel()->index(0, 0).data().toString(), "1");
    EXPECT_EQ(grid->tableModel()->index(0, 1).data().toString(), "E1") << "the old value is back";
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 1"), "E1");
}

// A value typed into the form and not yet left is saved by what the user presses next: the post
// button above the form, or a record button (which moves on once the row is saved). The buttons take
// no focus, so the field never reports the end of its editing by itself.
TEST_F(TableWindow, AValueTypedIntoTheFormIsSavedByThePostAndTheRecordButtons)
{
    const struct
    {
        const char *name;
        const char *button; // object name of the tool button pressed
        int rowAfter;
    } cases[] = {{"post", "post", 0}, {"next row", "nextrow", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QTest::mouseClick(grid->formViewButton(), Qt::LeftButton);
        ASSERT_FALSE(grid->isGridView());
        ASSERT_EQ(grid->formControls().size(), 2);
        auto *name = qobject_cast<QLineEdit *>(grid->formControls()[1]);
        ASSERT_TRUE(name);
        ASSERT_FALSE(name->text().isEmpty()) << "the form shows the first row";
        // The text differs by case, F0 and then F1, because both cases write to the same employee.
        // The second would prove nothing if the name were already there.
        const QString typed = QString("F%1").arg(c.rowAfter);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, typed);
        ASSERT_EQ(grid->state(), kGridEdit);
        QToolButton *button = grid->contentView()->findChild<QToolButton *>(c.button);
        ASSERT_TRUE(button && button->isVisible());
        // A mouse click is used on purpose: it leaves the focus in the field, so the button itself
        // has to fetch the typed value before it saves.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(RunEventsUntil(
            [&] {
                return !grid->isThreadRunning() && grid->state() == kGridBrowse &&
                       grid->selectedRow() == c.rowAfter;
            },
            10000));
        EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 1"), typed) << "saved";
        // After "post" the form stays on the first row and shows the typed name. After "next row"
        // it has moved on and shows E2, while the query above finds the typed name saved in the
        // row it left.
        EXPECT_EQ(name->text(), c.rowAfter == 0 ? typed : QString("E2"));
        closeWindow(window);
    }
}

// A cell edited in place and saved with Return, keypad Enter or the post button leaves its row selected
// on the edited cell, also when the saved row cannot be read back (its error is told) and in Raw Mode,
// whose save reloads the rows: the next key acts on that row.
TEST_F(TableWindowFaults, ACellSavedWithReturnKeepsItsRowAndCellSelected)
{
    enum class Save { Return, Enter, PostButton };
    const struct
    {
        const char *what;
        Save save;
        int row;
        const char *typed;
        const char *stored;
        const char *refusedFetch; // the read-back the server refuses, or none
        bool raw;                 // Raw Mode chosen from the menu before the edit
    } cases[] = {{"Return", Save::Return, 2, "RET3", "RET3", nullptr, false},
                 {"keypad Enter", Save::Enter, 3, "ENT4", "ENT4", nullptr, false},
                 {"post button", Save::PostButton, 1, "BTN2", "BTN2", nullptr, false},
                 {"read back refused", Save::Return, 4, "RET5", "RET5", "\"EMP\" where ROWID", false},
                 {"raw mode", Save::Return, 5, "'RAW'||'6'", "RAW6", nullptr, true}};
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QTableView *view = grid->dbgrid();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        standin::FaultSwitches faults;
        if (c.refusedFetch) {
            faults.dropAfterFetches = 0;
            faults.fetchText = c.refusedFetch;
            faults.fetchFailCode = 1555;
        }
        // The faults are set before the edit in each case, with empty switches where none is
        // wanted. The 0 expected back says that nothing struck since they were last cleared.
        ASSERT_EQ(server->setFaults(faults), 0);
        const QModelIndex cell = grid->tableModel()->index(c.row, 1);
        const QPoint at = view->visualRect(cell).center();
        // Two clicks at the same point do different things: the first selects the row, and the
        // second, on a row already selected, opens the cell's editor. Choosing Raw Mode in between
        // needs the row to be selected.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at); // selects the row
        if (c.raw) {
            ASSERT_TRUE(choose(window, "Raw:"));
            ASSERT_EQ(grid->editMode(), 1);
        }
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at); // opens the cell's editor
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        ASSERT_TRUE(editor) << "a click on the selected row edits the cell";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.typed);
        ASSERT_EQ(grid->state(), kGridEdit);
        if (c.save == Save::Return) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (c.save == Save::Enter) {
            QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            QToolButton *post = grid->contentView()->findChild<QToolButton *>("post");
            ASSERT_TRUE(post && post->isVisible());
            QTest::mouseClick(post, Qt::LeftButton);
        }
        ASSERT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000))
            << "the save to end";
        QCoreApplication::processEvents(); // the save's queued updates
        // The faults are cleared before the query below, and the call also tells how often they
        // struck. That number separates a read-back that was really refused from one that was not
        // tried.
        const int struck = server->setFaults({});
        QMessageBox *error = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w);
                box && box->isVisible() && box->informativeText().contains("ORA-01555"))
                error = box;
        if (c.refusedFetch) {
            EXPECT_GT(struck, 0) << "the read-back's fetch failed";
            ASSERT_TRUE(error) << "the read-back's error is told";
            QTest::keyClick(error, Qt::Key_Return);
            ASSERT_TRUE(RunEventsUntil([&] { return !error->isVisible(); }, 5000));
        } else {
            EXPECT_EQ(error, nullptr);
        }
        EXPECT_EQ(queryAsScott(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(c.row + 1)), c.stored);
        EXPECT_EQ(grid->selectedRow(), c.row) << "the saved row stays selected";
        EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
        // The row and column are compared as one pair, so a failure shows both at once. The
        // selection and the current cell are separate in Qt: the row can be selected while the
        // current cell, where the next key acts, is elsewhere.
        EXPECT_EQ(std::make_pair(view->currentIndex().row(), view->currentIndex().column()),
                  std::make_pair(c.row, 1))
            << "on the edited cell";
        EXPECT_EQ(grid->tableModel()->index(c.row, 1).data().toString(), c.stored);
    }
}

// A page button pressed while the server is down tells the error and leaves the pager on the page whose
// rows it shows; once the server is back every button moves from there.
TEST_F(TableWindow, APageMoveThatFailsKeepsThePageItShowsAndEveryButtonWorksOnceTheServerIsBack)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const auto button = [&](const char *name) { return grid->contentView()->findChild<QToolButton *>(name); };
    ASSERT_TRUE(button("firstpage") && button("previouspage") && button("nextpage"));
    // The error as it is told: the rebuild's alert runs modally, a failed count or load opens a sheet.
    QString told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // An alert with a text view keeps the server's message there; one without has it in the
        // informative text. The alert runs modally and is rejected at once, since the click that
        // caused it can't return before that.
        if (auto *alert = qobject_cast<KRVScrollableAlert *>(QApplication::activeModalWidget())) {
            told = alert->accessoryTextView() ? alert->accessoryTextView()->toPlainText()
                                              : alert->informativeText();
            alert->reject();
        }
        for (QMessageBox *box : window->window()->sheetParent()->window()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->icon() == QMessageBox::Warning) {
                told = box->informativeText();
                box->close();
            }
    });
    answer.start(10);
    const auto click = [&](const char *name) {
        // The message is cleared before each click, so what the checks read afterwards belongs to
        // this move and not to an earlier failure.
        told.clear();
        QTest::mouseClick(button(name), Qt::LeftButton);
        waitForLoad(window);
        // A move can need a count of the pages besides the rows, and the count ends on its own
        // time. The test waits for both, so that one click is fully over before the next.
        RunEventsUntil([&] { return !grid->pager().isCounting(); }, 20000);
    };
    // The page the pager is on, its field, and its rows: ten a page, the third holding the last five.
    const auto shows = [&](int page) {
        EXPECT_EQ(grid->page(), page);
        EXPECT_EQ(grid->pagesettingfield()->text(), QString::number(page));
        EXPECT_EQ(grid->numberOfRows(), page == 3 ? 5 : 10);
        // The first row shows which page is loaded: page 1 starts with E1, page 2 with E11 and
        // page 3 with E21.
        EXPECT_EQ(grid->tableModel()->index(0, 1).data().toString(), QString("E%1").arg(10 * page - 9));
    };

    const struct
    {
        const char *button;
        std::vector<const char *> toStart; // from the page the case before ended on
        // In the first round the pages go 1 to 3 and back to 1, then to 3 and back to 2, then on
        // to 3. The second round therefore begins on page 3, where two more clicks on Next must
        // leave the pager, as that is the last page.
        int from, to;
    } cases[] = {
        {"firstpage", {"nextpage", "nextpage"}, 3, 1},
        {"previouspage", {"nextpage", "nextpage"}, 3, 2},
        {"nextpage", {}, 2, 3},
    };
    // The executer's session ended before the move, or the server killed under it.
    for (const bool sessionEnded : {true, false})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.button) +
                         (sessionEnded ? ", the session ended" : ", the session open"));
            for (const char *name : c.toStart)
                click(name);
            shows(c.from);
            if (sessionEnded)
                window->sqlExecuter()->connection()->disconnect(); // the move connects again
            server->kill();
            click(c.button);
            EXPECT_TRUE(RunEventsUntil([&] { return told.contains("ORA-"); }, 20000))
                << "the failure is told";
            // The server comes back on the same port, because the connection tries again at the
            // address it already has.
            ASSERT_TRUE(server->start(server->port()));
            // The pager is checked between the failure and the second try. Had it moved ahead in
            // spite of the error, the next click would count from the wrong page: from 3, Previous
            // would end on 1 instead of 2.
            shows(c.from);
            click(c.button);
            shows(c.to);
        }
    answer.stop();
}

// The server fails a page's rows after the move's load started (the session cut, or the fetch refused):
// the grid keeps the rows of the page it showed with that page's number, the failure is told once, and
// the same button moves once the server answers again.
TEST_F(TableWindowFaults, APageWhoseRowsFailWhileTheyComeLeavesTheGridOnThePageItShowed)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const auto button = [&](const char *name) { return grid->contentView()->findChild<QToolButton *>(name); };
    // The messages are gathered in a list and not in one string, because this test also counts
    // them: a failure told by both an alert and a sheet would show up as two.
    QStringList told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *alert = qobject_cast<KRVScrollableAlert *>(QApplication::activeModalWidget())) {
            told << (alert->accessoryTextView() ? alert->accessoryTextView()->toPlainText()
                                                : alert->informativeText());
            alert->reject();
        }
        for (QMessageBox *box : window->window()->sheetParent()->window()->findChildren<QMessageBox *>())
            if (box->isVisible() && box->icon() == QMessageBox::Warning) {
                told << box->informativeText();
                box->close();
            }
    });
    answer.start(10);
    const auto click = [&](const char *name) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        waitForLoad(window);
        RunEventsUntil([&] { return !grid->pager().isCounting(); }, 20000);
    };
    const auto shows = [&](int page) {
        EXPECT_EQ(grid->state(), kGridBrowse);
        EXPECT_EQ(grid->page(), page);
        EXPECT_EQ(grid->pagesettingfield()->text(), QString::number(page));
        // This is an ASSERT so that the cell below is not read from an empty grid. It leaves only
        // this function; the test itself goes on with the next step.
        ASSERT_EQ(grid->numberOfRows(), page == 3 ? 5 : 10);
        EXPECT_EQ(grid->tableModel()->rowCount(), page == 3 ? 5 : 10);
        EXPECT_EQ(grid->tableModel()->index(0, 1).data().toString(), QString("E%1").arg(10 * page - 9));
    };
    const struct
    {
        const char *fault;
        uint32_t fetchFailCode; // 0: the session is dropped unanswered
        const char *expected;
    } faults[] = {{"the session cut", 0, "ORA-"}, {"the fetch refused", 1555, "ORA-01555"}};
    const struct
    {
        const char *button;
        int to;
    } moves[] = {{"nextpage", 3}, {"firstpage", 1}};

    // The moves start from page 2 because both buttons can then go somewhere: Next to 3 and First
    // to 1.
    click("nextpage");
    shows(2);
    for (const auto &f : faults)
        for (const auto &m : moves) {
            SCOPED_TRACE(std::string(m.button) + ", " + f.fault);
            standin::FaultSwitches cut;
            cut.dropAfterFetches = 0;
            // The text keeps the fault to the statement that reads the rows. The load has then
            // begun when it fails, which is harder to undo than a move refused before it starts.
            cut.fetchText = "KORVANE_TABLE"; // the page's own rows, not the count
            cut.fetchFailCode = f.fetchFailCode;
            ASSERT_GE(server->setFaults(cut), 0);
            told.clear();
            click(m.button);
            EXPECT_TRUE(RunEventsUntil([&] { return !told.isEmpty(); }, 20000)) << "the failure is told";
            // The number shows that the fault really hit the page's read. Without this check the
            // test could pass on an error that came from somewhere else.
            EXPECT_GT(server->setFaults({}), 0) << "the page's read was cut";
            ASSERT_EQ(told.size(), 1) << "told once: " << told.join(" | ").toStdString();
            EXPECT_TRUE(told.first().contains(f.expected)) << told.first().toStdString();
            // Number, field and rows must still belong together after the failure: page 2 with ten
            // rows from E11 on.
            shows(2);
            // The second page of ten ends at row 20. The statement has to go back along with the
            // page number, otherwise a later refresh would load the page that failed under the
            // number of the one shown.
            EXPECT_TRUE(window->sqlExecuter()->queryString().contains("ROWNUM <= 20"))
                << "a reload reloads the page shown";

            click(m.button);
            shows(m.to);
            // The way back to page 2 depends on where the move ended: Previous from page 3, Next
            // from page 1. Each pass of the loops thus begins where the one before it did.
            click(m.to == 3 ? "previouspage" : "nextpage");
            shows(2);
        }
    answer.stop();
}
