#pragma once

// The main window over the stand-in with SCOTT's tables listed, from which a test opens a table data
// window by a double click on the object list.

#include "MainWindowFixture.h"
#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "grid/DatasetFilterManager.h"
#include "grid/Editor.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/SearchBarController.h"
#include "grid/TableView.h"
#include "grid/TextEditorController.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"
#include "support/EventLoopProbe.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/PullDownButton.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <fstream>
#include <string>

// The steps on an open table data window, as a user takes them: shared by the fixtures of the
// window over scott's tables and over the demo schema.
struct TableWindowSteps
{
    // Opens a view of the schema selected in the main window through the views' viewer hook and waits
    // for its rows.
    template <class Main> static TableView *openViewOfSelectedSchema(Main &main, const QString &name)
    {
        auto schema = std::dynamic_pointer_cast<TAdmSchema>(main.GetSelectedDatabase());
        if (!schema)
            return nullptr;
        auto view = TAdmView::GetInstanceByContext(schema->sqlConnection())
                        ->setupViewBaseWithName(name, schema, schema->sqlConnection());
        return TAdmView::openViewerViewWithEntity(view) ? waitForLoad(openWindow()) : nullptr;
    }
    // Double-clicks the object list's row of that name in the main window and, when asked, waits for
    // the window's load to end.
    template <class Main>
    static TableView *openListedByDoubleClick(Main &main, const QString &name, bool waitForTheLoad = true,
                                              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QAbstractItemModel *list = main.objectListModel();
        EXPECT_TRUE(RunEventsUntil([&] { return list->rowCount() > 0; }, 60000)) << "the object list to fill";
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->index(r, 0).data().toString() == name)
                row = r;
        EXPECT_GE(row, 0) << name.toStdString() << " is listed among " << list->rowCount();
        ColorOutlineView *view = main.majoroutlineview();
        view->selectRowAlone(row);
        const QPoint at = view->visualRect(list->index(row, 0)).center();
        // As the window system delivers a double click: a click, then the double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, modifiers, at);
        if (modifiers != Qt::NoModifier) // the keys are let go: later opens read the keyboard again
            QTest::keyRelease(view, Qt::Key_Alt);
        return waitForTheLoad ? waitForLoad(openWindow()) : openWindow();
    }
    // Every table data window's tab closed, as the user closes them.
    static void closeTableWindows()
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (qobject_cast<TableView *>(item->identifier()))
                item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The first value of a query as the login sees it on a session of its own.
    static QString firstValueAs(int port, const char *login, const char *password, const QString &sql)
    {
        SQLConnection c(3, "127.0.0.1", login, password, port);
        c.setServiceName("ORCL");
        if (!c.connect())
            return "<no connection>";
        std::unique_ptr<SQLResult> r = c.queryString(sql);
        const QString value = r ? r->fetchRowAsArray().toList().value(0).toString() : QString("<none>");
        if (r)
            r->fetchIsOver();
        c.disconnect();
        return value;
    }
    static TableView *waitForLoad(TableView *window)
    {
        RunEventsUntil(
            [&] {
                return !window || (!window->sqlExecuter()->isGettingResult() &&
                                   window->datasetView()->state() != kGridBusy);
            },
            20000);
        QCoreApplication::processEvents(); // the grid's queued updates of the load
        return window;
    }
    static TableView *openWindow()
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *window = qobject_cast<TableView *>(item->identifier()))
                return window;
        return nullptr;
    }
    static void closeWindow(TableView *window)
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == window)
                item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The visible message box of that name once it shows; none when it does not come.
    static QMessageBox *waitForBoxNamed(const QString &name)
    {
        QMessageBox *box = nullptr;
        RunEventsUntil(
            [&] {
                for (QWidget *w : QApplication::allWidgets())
                    if (w->objectName() == name && w->isVisible())
                        box = qobject_cast<QMessageBox *>(w);
                return box != nullptr;
            },
            5000);
        return box;
    }
    // Types a value into a cell as the user does: the row selected, the cell's editor open.
    static bool typeIntoCell(SQLDatasetView *grid, int row, int column, const QString &text)
    {
        const QModelIndex cell = grid->tableModel()->index(row, column);
        grid->dbgrid()->setFocus();
        grid->dbgrid()->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
        grid->dbgrid()->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->dbgrid()->indexWidget(cell));
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return true;
    }
    // Types over a cell's value as the user does with the mouse: a click selects the row, a click on the
    // selected row opens the cell's editor. The editor, or none when it did not open.
    static QLineEdit *clickAndTypeIntoCell(SQLDatasetView *grid, int row, int column, const QString &text)
    {
        QTableView *view = grid->dbgrid();
        const QModelIndex cell = grid->tableModel()->index(row, column);
        const QPoint at = view->visualRect(cell).center();
        if (view->selectionModel()->currentIndex().row() != row)
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        if (!editor)
            return nullptr;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        return editor;
    }
    // The grid bar's delete button pressed and its question answered OK: false when the button is not
    // enabled or no question comes.
    static bool deleteConfirmed(SQLDatasetView *grid)
    {
        QToolButton *remove = grid->contentView()->findChild<QToolButton *>("delete");
        if (!remove || !remove->isEnabled())
            return false;
        QTest::mouseClick(remove, Qt::LeftButton);
        QMessageBox *question = waitForBoxNamed("rusuredelrow");
        auto *ok = question ? question->findChild<QPushButton *>("ok") : nullptr;
        if (!ok)
            return false;
        QTest::mouseClick(ok, Qt::LeftButton);
        return true;
    }
    // A menu command of the window, as the user chooses it: false when it is not enabled.
    static bool choose(TableView *window, const char *action)
    {
        window->validateMenus();
        QAction *item = window->menuAction(action);
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    }
    // Find and Replace from the menu, the two texts typed, Replace All pressed: the batch waits.
    static bool replaceAll(TableView *window, const QString &find, const QString &replacement)
    {
        SQLDatasetView *grid = window->datasetView();
        if (!choose(window, "FindAndReplace:"))
            return false;
        SearchBarController *bar = grid->GetSearchBarController();
        if (!bar || !bar->forReplace())
            return false;
        bar->searchField()->selectAll();
        QTest::keyClicks(bar->searchField(), find);
        bar->replaceTextField()->selectAll();
        QTest::keyClicks(bar->replaceTextField(), replacement);
        QTest::mouseClick(bar->replaceAllButton(), Qt::LeftButton);
        return RunEventsUntil([&] { return grid->state() == kGridBatchEdit; }, 5000);
    }
    // The grid column under that header, or -1.
    static int columnNamed(SQLDatasetView *grid, const QString &name)
    {
        QAbstractItemModel *model = grid->tableModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == name)
                return c;
        return -1;
    }
    // Apply chosen from the window's menu, as the user does: false when it is not enabled or the save
    // does not end.
    static bool saveFromTheMenu(TableView *window)
    {
        window->validateMenus();
        QAction *apply = window->menuAction("ApplyButton:");
        if (!apply || !apply->isEnabled())
            return false;
        apply->trigger();
        SQLDatasetView *grid = window->datasetView();
        return RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; },
                              10000);
    }
};

class TableWindow : public MainWindow, public TableWindowSteps
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        QStringList statements{"CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10))",
                               "CREATE VIEW EMP_V AS SELECT ENAME FROM EMP"};
        for (int i = 1; i <= 25; ++i)
            statements << QString("INSERT INTO EMP VALUES (%1, 'E%1')").arg(i);
        runAsScott(statements + moreTables());
        // Saved edits commit at once, as another session checks them; the manual-commit tests store
        // their own preferences.
        SetUserDefaultValue("preferences",
                            QVariantMap{{"fLimitRecords", true}, {"rpp", 10}, {"fAutoCommit", true}});
        saveConnection("KORVANE_DEMO", "scott", connectionSettings());
        InstallTableDataWindow();
        main = started();
        openSchema();
    }
    // Tables a group of tests adds to the schema before the window starts.
    virtual QStringList moreTables() const { return {}; }
    // Settings of the saved connection beyond the stand-in's address.
    virtual QVariantMap connectionSettings() const { return {}; }
    void TearDown() override
    {
        closeTableWindows();
        main.reset();
        MainWindow::TearDown();
    }
    // Opens the connection from the tree (answering the password prompt) and lists SCOTT's tables.
    void openSchema()
    {
        QAbstractItemModel *tree = main->connectionTreeModel();
        main->connectionTree()->setCurrentIndex(tree->index(0, 0));
        PasswordPromptAnswer answer(QString("tiger"));
        main->OnDoubleClickConnectionTree();
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000))
            << "the connection to open";
        RunEventsUntil(
            [&] {
                const QModelIndex connection = tree->index(0, 0);
                for (int r = 0; r < tree->rowCount(connection); ++r)
                    if (tree->index(r, 0, connection).data().toString() == "SCOTT")
                        return true;
                return false;
            },
            60000); // the schemas listed below the connection
        selectChild(tree->index(0, 0), "SCOTT");
    }
    // Selecting a row rebuilds the rows below the connection, so the index is looked up first.
    void selectChild(const QModelIndex &parent, const QString &text)
    {
        QAbstractItemModel *tree = main->connectionTreeModel();
        QModelIndex found;
        for (int r = 0; r < tree->rowCount(parent) && !found.isValid(); ++r)
            if (tree->index(r, 0, parent).data().toString() == text)
                found = tree->index(r, 0, parent);
        ASSERT_TRUE(found.isValid()) << text.toStdString();
        main->connectionTree()->setCurrentIndex(found);
        QCoreApplication::processEvents(); // the selection's queued updates
    }
    // Double-clicks the object list's row of that name and waits for the window's load to end.
    TableView *openByDoubleClick(const QString &name, bool waitForTheLoad = true,
                                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return openListedByDoubleClick(*main, name, waitForTheLoad, modifiers);
    }
    // Opens a view through the views' viewer hook and waits for its rows.
    TableView *openView(const QString &name) { return openViewOfSelectedSchema(*main, name); }
    // One entry of the table's state record.
    static QVariant stored(const QString &key)
    {
        return GetServerPrefsUserDefaultValue(3, "KORVANE_DEMO", false, "", "", "", "SCOTT", "EMP", 2, key);
    }
    // A value as scott sees it on a session of his own.
    QString queryAsScott(const QString &sql) const
    {
        return firstValueAs(server->port(), "scott", "tiger", sql);
    }
    void screenshot(const char *name) const
    {
        const QByteArray dir = qgetenv("KORVANE_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            main->window()->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }

    std::unique_ptr<MainWindowUnderTest> main;
};
