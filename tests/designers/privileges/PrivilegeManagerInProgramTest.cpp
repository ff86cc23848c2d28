// The privilege manager as a new user reaches it: the program's whole install list, the demo
// connection as the demo set-up saves it (no saved password), the Tools menu and the Set Privileges
// items of the object list; the window's grid, panels and Save checked through the server's views.
// With KORVANE_SCREENSHOT_DIR set, pictures of the window and its panels are saved there.

#include "MainWindowFixture.h"
#include "access/SQLResult.h"
#include "designers/privileges/PrivilegeManager_oracle.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "model/TAdmUser.h"
#include "program/InstallHooks.h"
#include "standins/server/Faults.h"
#include "support/GuiThreadWatched.h"
#include "support/HeaderTitlesFit.h"
#include "support/InstallHooksOnce.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "ui/controls/OwnIcons.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QComboBox>
#include <QDialog>

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <functional>

// GoogleTest looks for PrintTo by argument-dependent lookup, so it stands in the global namespace
// beside QString; inside the unnamed namespace below it would not be found. With it a failed
// comparison prints the text in quotes, and an empty string shows as "" in the message.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The result says whether the condition came true, so callers wrap it in EXPECT_TRUE or
// ASSERT_TRUE. The events keep running meanwhile, which the answers of the connection's worker
// need to arrive. Ten seconds is the default limit; the waits for server jobs pass 60000.
bool WaitUntil(const std::function<bool()> &condition, int milliseconds = 10000)
{
    return RunEventsUntil(condition, milliseconds);
}

// Runs the step on the modal window of that object name whenever one shows, and records its texts.
class ModalStep
{
public:
    // The object must exist before the call that opens the modal window: that call blocks in the
    // window's own event loop, and the timer started here goes on firing inside it. The step
    // therefore runs while the caller still stands in its call.
    ModalStep(const QString &name, std::function<void(QWidget *)> step) : m_step(std::move(step))
    {
        // The name is captured by value because the argument is often a temporary. The slot also
        // holds this; the timer is a member, so the connection ends with the object, and the timer
        // member keeps the object from being copied away from that pointer.
        QObject::connect(&m_poll, &QTimer::timeout, [this, name] {
            QWidget *w = QApplication::activeModalWidget();
            // A tick does nothing while no modal window is up or another one is in front, so
            // several steps for different names can wait side by side. The busy flag stops a tick
            // that arrives while a step itself runs events, which would otherwise start the step
            // again.
            if (!w || w->objectName() != name || m_busy)
                return;
            m_busy = true;
            // Runs of the step are counted, not windows. A step that left its window open would
            // run again about 10 ms later and count 2, so each step ends its window with done() or
            // a button, and the cases can compare this number with 1.
            ++shown;
            // The texts are copied before the step runs, since the step usually closes the window
            // and its editors may be gone afterwards.
            for (auto *text : w->findChildren<QPlainTextEdit *>())
                texts << text->toPlainText();
            m_step(w);
            m_busy = false;
        });
        m_poll.start(10);
    }
    // Zero means that no window of that name came up, which some cases assert as their result.
    int shown = 0;
    QStringList texts;

private:
    std::function<void(QWidget *)> m_step;
    QTimer m_poll;
    bool m_busy = false;
};

// The button is found by the text it shows, so callers pass the localized title. When none
// matches, the failure is recorded and the box stays open.
void pressButton(QWidget *box, const QString &text)
{
    for (auto *button : box->findChildren<QAbstractButton *>())
        if (button->text() == text) {
            // The click can close the box and take its buttons with it, so the search ends here
            // and does not touch the rest of the list.
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Each case gets a fresh server and a started program with the demo connection open. The helpers
// below drive the window through its tree, grid and panels by real clicks, and read the result
// back through sessions apart from the window's, so a case compares what is shown with what the
// server holds.
class PrivilegeManagerInProgram : public DemoMainWindow
{
protected:
    // These options go on top of the base fixture's. Each added login has its own name as
    // password, which rowsAs() relies on when it logs in with the same text twice. The dictionary
    // script is found through KORVANE_SOURCE_DIR, so that variable has to be set for the run.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoMainWindow::serverArgs();
        args.insert(args.end(), {"--user", "clerk:clerk", "--user", "sales:sales", "--user",
                                 "admin:admin:dba", "--fault-control", "--dictionary",
                                 qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() +
                                     "/tests/designers/privileges/data/demo-java.sql"});
        return args;
    }
    // The order matters: the objects and grants exist before the program starts, beforeStart() may
    // add more logins' objects or saved connections, and then the main window comes up and opens
    // the demo connection. A manager opened by a case finds all of this at its first read.
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        InstallHooksOnce();
        // The starting state many cases compare with: on EMP, grants() gives "CLERK UPDATE YES"
        // and "SALES ENAME INSERT NO"; on DEPT, PUBLIC holds SELECT without the grant option. A
        // change here changes the expected lists of those cases.
        runAsDemo({"CREATE SEQUENCE ORDER_SEQ", "CREATE PACKAGE PAY AS PROCEDURE RUN; END;",
                   "GRANT SELECT ON DEPT TO PUBLIC", "GRANT UPDATE ON EMP TO CLERK WITH GRANT OPTION",
                   "GRANT INSERT (ENAME) ON EMP TO SALES"});
        beforeStart();
        main = started();
        // The saved connection has no password, so opening it asks. The answer object has to live
        // until the wait below is over, as the prompt may come at any time within it.
        PasswordPromptAnswer answer(QString("demo"));
        QAbstractItemModel *tree = main->connectionTreeModel();
        main->connectionTree()->setCurrentIndex(ChildNamed(tree, {}, "KORVANE_DEMO"));
        main->OpenConnection(nullptr);
        // Opening finishes through the event loop, so the server is looked up anew at each check;
        // it may still be null at the first ones.
        ASSERT_TRUE(
            WaitUntil([&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }));
    }
    void TearDown() override
    {
        // The main window's own tab is left alone; it goes with the main window further down.
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->tabView() && item->identifier() != main->controllerObject()) {
                // An enabled Save button stands for unsaved edits, and closing a tab with edits
                // asks a modal question. With the button disabled, a case that failed halfway
                // through its edits is not left waiting for an answer here.
                if (auto *manager = qobject_cast<PrivilegeManager *>(item->identifier()))
                    manager->saveButton()->setEnabled(false);
                item->tabView()->tabControl()->closeTab(item);
            }
        // Objects handed to deleteLater() are destroyed now, while the main window still exists.
        // Left for later they would go after main.reset() and could reach for what it took with
        // it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        DemoMainWindow::TearDown();
    }
    // A hook for derived fixtures, called after the demo grants and before the main window starts.
    // A connection saved here is in the connection tree from the beginning.
    virtual void beforeStart() {}
    static QList<PrivilegeManager_oracle *> managers()
    {
        // The tab's identifier is the object that controls it, so the cast picks the privilege
        // managers and passes over other tabs. The list follows the order of the tabs; openFrom()
        // takes its last entry as the newest.
        QList<PrivilegeManager_oracle *> found;
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *manager = qobject_cast<PrivilegeManager_oracle *>(item->identifier()))
                found << manager;
        return found;
    }
    // The manager is compared as a pointer and not used, and null comes back once its tab is gone.
    // closeDuringJob() waits for that change.
    static KRVTabViewItem *tabOf(PrivilegeManager *m)
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == m)
                return item;
        return nullptr;
    }
    // Closes the manager's tab as its close button does.
    static void closeTab(PrivilegeManager *m)
    {
        // A manager whose tab has already gone is passed over, so the call may be repeated.
        if (KRVTabViewItem *item = tabOf(m))
            item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QMenu *toolsMenu() { return MainMenuTitled(*main, "tools"); }
    // Menu items are matched by their full visible title: the localized text followed by the
    // ellipsis character. An item without the ellipsis does not match, and a null menu gives null
    // as an empty one does.
    static QAction *itemTitled(QMenu *menu, const QString &key)
    {
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->text() == Localized(key) + QString::fromUtf8("\u2026"))
                return item;
        return nullptr;
    }
    // Triggers the item as a click does (the password of the window's own connection answered);
    // the manager it opened.
    PrivilegeManager_oracle *openFrom(QMenu *menu, const char *key, const QString &password = "demo")
    {
        QAction *item = itemTitled(menu, key);
        EXPECT_TRUE(item) << key;
        if (!item)
            return nullptr;
        // A menu brings its items up to date when it is about to show. A test triggers the action
        // without showing the menu, so the signal is sent by hand first; otherwise the enabled
        // state checked next could be that of an earlier selection.
        emit menu->aboutToShow();
        EXPECT_TRUE(item->isEnabled());
        PasswordPromptAnswer answer(password);
        // Whether a manager opened is told by the count: with one open before and one after, the
        // existing window came forward and null is returned. A refused or cancelled password ends
        // the same way.
        const qsizetype before = managers().size();
        item->trigger();
        QCoreApplication::processEvents();
        // Kept in the fixture because the answer object ends with this call; the first case reads
        // it to prove that no prompt came.
        passwordAsked = answer.asked;
        if (managers().size() == before)
            return nullptr;
        // The window is handed out after its first reads have ended, so a case can look at the
        // tree and the grid at once.
        settle(managers().last());
        return managers().last();
    }
    // The menu acts on the connection selected in the main tree. The selection handler is called
    // directly after the index is set, so the selected server is the right one before the menu is
    // asked.
    PrivilegeManager_oracle *openFromTools(const QString &connection = "KORVANE_DEMO",
                                           const QString &password = "demo")
    {
        main->connectionTree()->setCurrentIndex(ChildNamed(main->connectionTreeModel(), {}, connection));
        main->didSelectConnectionTree();
        return openFrom(toolsMenu(), "privilegemanager", password);
    }
    // Lists the kind in the object list, selects the row and opens Set Privileges from its menu.
    PrivilegeManager_oracle *setPrivilegesOn(int typeId, const QString &name)
    {
        // The kind is set before the schema is selected, so the object list is filled with that
        // kind when the selection is handled.
        main->setSelectedType(typeId);
        QAbstractItemModel *tree = main->connectionTreeModel();
        main->connectionTree()->setCurrentIndex(
            ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO"), "DEMO"));
        main->didSelectConnectionTree();
        QCoreApplication::processEvents();
        ColorOutlineView *list = main->majoroutlineview();
        QAbstractItemModel *model = main->objectListModel();
        int row = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name)
                row = r;
        // The failure is recorded here and null returned, so the caller's ASSERT_TRUE on the
        // manager ends the case instead of a click on row -1.
        EXPECT_GE(row, 0) << name.toStdString() << " is not listed";
        if (row < 0)
            return nullptr;
        // Both the selection and the current index are set, as a real click does. ClearAndSelect
        // drops a row selected by an earlier call, so the menu is built for one object.
        list->selectionModel()->select(model->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->setCurrentIndex(model->index(row, 0));
        list->setFocus();
        QCoreApplication::processEvents();
        return openFrom(list->colorDelegate().menuForRow(list, row), "setprivilege");
    }
    // The tree row under the parent that shows the text, loaded as an expansion does.
    static QModelIndex rowNamed(PrivilegeManager *m, const QModelIndex &parent, const QString &text)
    {
        PrivilegeTreeModel *tree = m->treeModel();
        // The rows are requested as the view would request them and arrive later as a job of the
        // window. Without the wait the search below would run over an empty list and report the
        // row as missing.
        if (tree->canFetchMore(parent)) {
            tree->fetchMore(parent);
            EXPECT_TRUE(WaitUntil([m] { return !m->isLoadingTree(); }, 60000)) << "the tree's rows to come";
        }
        for (int r = 0; r < tree->rowCount(parent); ++r)
            if (tree->index(r, 0, parent).data().toString() == text)
                return tree->index(r, 0, parent);
        return {};
    }
    static QModelIndex pathTo(PrivilegeManager *m, const QStringList &texts)
    {
        // The walk starts at the invisible root and reads each level on its way: system, then
        // schemas, then DEMO takes three steps. A text that is not found gives an invalid index,
        // so callers check the result before they click it.
        QModelIndex at;
        for (const QString &text : texts) {
            at = rowNamed(m, at, text);
            if (!at.isValid())
                return {};
        }
        return at;
    }
    // The window's reads and save run on its connection's worker: back once none is on its way.
    static void settle(PrivilegeManager *m)
    {
        EXPECT_TRUE(WaitUntil([m] { return !m->isProcessing(); }, 60000)) << "the window's jobs to end";
    }
    // Clicks the tree row as the user does; back once what it reads is shown, unless told not to wait.
    static void clickRow(PrivilegeManager *m, const QModelIndex &index, bool settled = true)
    {
        // The click goes to the viewport at the middle of the row's rectangle. scrollTo() has to
        // come first: it opens collapsed parents and brings the row into view, and without it the
        // rectangle could be empty or lie outside the visible part.
        QTreeView *tree = m->privObjectOutlineView();
        tree->scrollTo(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
        // Without settling, the events run once and the call returns with the read still on its
        // way, which the cases on the slow server need.
        if (settled)
            settle(m);
        else
            QCoreApplication::processEvents();
    }
    // Opens the demo schema and selects the object of the group.
    static void selectObject(PrivilegeManager *m, const QString &group, const QString &object)
    {
        // The schema is clicked open first and the full path then looked up afresh, because the
        // object's row does not exist until the schema and its group have been read.
        const QModelIndex schema = pathTo(m, {Localized("system"), Localized("schemas"), "DEMO"});
        ASSERT_TRUE(schema.isValid());
        clickRow(m, schema);
        const QModelIndex row = pathTo(m, {Localized("system"), Localized("schemas"), "DEMO", group, object});
        ASSERT_TRUE(row.isValid()) << object.toStdString();
        clickRow(m, row);
        // A question about unsaved edits, or a click that missed, would leave the old row current;
        // the helper stops there rather than let later steps work on the wrong object.
        ASSERT_EQ(m->privObjectOutlineView()->currentIndex(), row);
    }
    // The titles in their shown order. The first is empty and the second the user name; for an
    // object the grantor follows. The cases therefore skip two leading columns at the server level
    // and three on an object to reach the privileges.
    static QStringList headers(PrivilegeManager *m)
    {
        QStringList out;
        for (const PrivilegeColumn &column : m->gridModel()->columns())
            out << column.header;
        return out;
    }
    // Clicks the cell of the grantee row and the privilege column.
    static void clickCell(PrivilegeManager *m, const QString &key, const QString &privilege)
    {
        // The keys stand in the order of the grid's rows. A system privilege row has the grantee
        // alone as key, as "CLERK"; an object's row adds the grantor, as "CLERK@DEMO". One click
        // moves the state on by one: 0 to 1, 1 to 2, and 2 back to 0.
        const int row = int(m->privilegeKeys().indexOf(key));
        const int column = int(headers(m).indexOf(privilege));
        ASSERT_GE(row, 0) << key.toStdString();
        ASSERT_GE(column, 0) << privilege.toStdString();
        QTableView *grid = m->privTableView();
        const QModelIndex cell = m->gridModel()->index(row, column);
        // At the server level the grid has a column for each system privilege, so most cells start
        // outside the viewport and would not be hit without scrolling.
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
        QCoreApplication::processEvents();
    }
    // The grid's state of the cell as its picture's cache key stands for it.
    static int cellState(PrivilegeManager *m, const QString &key, const QString &privilege)
    {
        // The states the cases use are 0 for not held, 1 for held and 2 for held with the grant or
        // admin option. A missing row or column gives -1 as index and so no cell, whose empty
        // picture is looked up like the others.
        const int row = int(m->privilegeKeys().indexOf(key));
        const int column = int(headers(m).indexOf(privilege));
        const QIcon shown = m->gridModel()->index(row, column).data(Qt::DecorationRole).value<QIcon>();
        // QIcon has no comparison operator. Copies of one icon share a cache key, so the key tells
        // which of the four state pictures the cell shows, and -1 says that it shows none of them.
        for (int state = 0; state <= 3; ++state)
            if (shown.cacheKey() == m->GetPrivImage(state).cacheKey())
                return state;
        return -1;
    }
    // The first column of the query's rows, read on a connection of the login's own.
    QStringList rowsAs(const QString &login, const QString &sql)
    {
        // A server object of its own gives a session apart from the window's, so the rows show
        // what reached the server and not what the window remembers.
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address(login, login));
        EXPECT_TRUE(s->Activate());
        QStringList rows;
        std::unique_ptr<SQLResult> result = s->sqlConnection()->queryString(sql);
        // An invalid QVariant marks the end of the rows. When no result came at all the loop does
        // not start, and the list stays empty.
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray())
            rows << row.toList().value(0).toString();
        // The result is told that its reading is over before the connection closes beneath it.
        if (result)
            result->fetchIsOver();
        s->Close();
        return rows;
    }
    // What the owner sees of the table's grants: "grantee [column] privilege grantable", sorted.
    QStringList grants(const QString &table)
    {
        // Table grants and column grants come from two views, and both are needed: the INSERT on
        // ENAME is absent from the first. Table rows have three words, as "CLERK UPDATE YES",
        // column rows four, as "SALES ENAME INSERT NO". Sorting the joined list makes it
        // independent of the order in which the server returns the rows.
        QStringList rows =
            rowsAs("demo", QString("SELECT GRANTEE || ' ' || PRIVILEGE || ' ' || GRANTABLE FROM "
                                   "SYS.ALL_TAB_PRIVS WHERE TABLE_SCHEMA = 'DEMO' AND TABLE_NAME = '%1'")
                               .arg(table)) +
            rowsAs("demo", QString("SELECT GRANTEE || ' ' || COLUMN_NAME || ' ' || PRIVILEGE || ' ' || "
                                   "GRANTABLE FROM SYS.ALL_COL_PRIVS WHERE TABLE_SCHEMA = 'DEMO' AND "
                                   "TABLE_NAME = '%1'")
                               .arg(table));
        rows.sort();
        return rows;
    }
    // The session number tells two connections apart even when both belong to the same login.
    // Without a result the text is empty, so a caller has to rule that out before it takes two
    // values as different.
    static QString sessionOf(SQLConnectionBase *connection)
    {
        std::unique_ptr<SQLResult> result = connection->queryString("SELECT USERENV('SID') FROM DUAL");
        const QString sid = result ? result->fetchRowAsArray().toList().value(0).toString() : QString();
        if (result)
            result->fetchIsOver();
        return sid;
    }
    // Runs the add panel: checks the grantees and the privilege states, and confirms.
    static void addGrantees(PrivilegeManager *m, const QStringList &grantees,
                            const QMap<QString, QString> &checks, const char *screenshot = nullptr)
    {
        // Ticks go through the models, as a click in the check box does. The user table's rows run
        // parallel to userList(), so the index of an entry is also its row.
        ModalStep step("addPrivilegePanel", [&](QWidget *panel) {
            for (int r = 0; r < m->userList().size(); ++r)
                if (grantees.contains(m->userList().at(r).user->name()))
                    m->userTableView()->model()->setData(m->userTableView()->model()->index(r, 0),
                                                         Qt::Checked, Qt::CheckStateRole);
            QAbstractItemModel *privileges = m->addPrivTableView()->model();
            // Each pair names a privilege and the column to tick: {"Select", "Grant Option"} finds
            // the row whose first cell reads Select and the column with that title. A name that
            // matches nothing ticks nothing, and the case then sees the wrong statements.
            for (auto it = checks.cbegin(); it != checks.cend(); ++it)
                for (int r = 0; r < privileges->rowCount(); ++r)
                    if (privileges->index(r, 0).data().toString() == it.key())
                        for (int c = 0; c < privileges->columnCount(); ++c)
                            if (privileges->headerData(c, Qt::Horizontal).toString() == it.value())
                                privileges->setData(privileges->index(r, c), Qt::Checked, Qt::CheckStateRole);
            if (screenshot)
                saveScreenshot(panel, screenshot);
            // The panel is ended with 1 to confirm; the cases that cancel use 0.
            static_cast<QDialog *>(panel)->done(1);
        });
        // The call blocks in the panel's event loop, in which the step above runs. When it
        // returns, the grid already has the new rows, but nothing has been sent to the server yet.
        m->AddPrivilege();
        EXPECT_EQ(step.shown, 1);
    }
    // Saves and answers the error window, if one shows; its text.
    static QString save(PrivilegeManager *m, bool *errorsVisible = nullptr)
    {
        // The text stays empty when no error window shows, so comparing the result with an empty
        // string means that the save went through.
        QString errors;
        ModalStep step("window", [&](QWidget *window) {
            const auto *text = window->findChild<QPlainTextEdit *>();
            errors = text->toPlainText();
            // The visibility is read while the window is still open, since after done() every
            // widget in it counts as hidden.
            if (errorsVisible)
                *errorsVisible = text->isVisible();
            static_cast<QDialog *>(window)->done(0);
        });
        // The click starts the save as a job and returns. The error window comes up during
        // settle(), so the step above has to stay alive until then.
        m->saveButton()->click();
        settle(m);
        return errors;
    }

    // Held by pointer so that TearDown() can destroy the main window before the base class takes
    // down what it runs on.
    std::unique_ptr<MainWindowUnderTest> main;
    int passwordAsked = 0;
};

} // namespace

// The first look at a freshly opened manager: the title, a session of its own, the shape of the
// tree before and after a schema is opened, and the grid of the selected server node.
TEST_F(PrivilegeManagerInProgram, ToolsMenuOpensTheServerLevelOnAConnectionOfItsOwn)
{
    // The system privileges of the selected server level are read off the GUI thread.
    const GuiThreadWatched watched;
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    EXPECT_EQ(passwordAsked, 0) << "the session open in the main window holds the password";
    EXPECT_EQ(m->tabTitle(), "Privilege Manager @ KORVANE_DEMO");
    QString help;
    // Called by name through the meta-object, so it succeeds as long as the method is declared a
    // slot or invokable. A plain C++ call would not notice that declaration going missing, hence
    // the comparison of both results.
    EXPECT_TRUE(
        QMetaObject::invokeMethod(m, "getDocumentURL", Qt::DirectConnection, Q_RETURN_ARG(QString, help)))
        << "the Help menu reaches the window's page";
    EXPECT_EQ(help, m->getDocumentURL());
    KRVTabViewItem *tab = nullptr;
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == m)
            tab = item;
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->isSelected());
    const QString windowSession = sessionOf(m->server()->sqlConnection().get());
    // Without this check an empty number would also differ from the main window's and let the next
    // expectation pass for no reason.
    EXPECT_FALSE(windowSession.isEmpty());
    EXPECT_NE(windowSession, sessionOf(main->GetSelectedServer()->sqlConnection().get()))
        << "the window's statements run on a session of its own";

    PrivilegeTreeModel *tree = m->treeModel();
    const QModelIndex root = tree->index(0, 0);
    EXPECT_EQ(root.data().toString(), Localized("system"));
    // The two children of the root are the schemas and the directories, in that order; the rows
    // below are addressed by these positions.
    ASSERT_EQ(tree->rowCount(root), 2);
    EXPECT_EQ(tree->index(0, 0, root).data().toString(), Localized("schemas"));
    EXPECT_EQ(tree->index(1, 0, root).data().toString(), Localized("directories"));
    EXPECT_TRUE(rowNamed(m, tree->index(0, 0, root), "DEMO").isValid());
    const QModelIndex demo = rowNamed(m, tree->index(0, 0, root), "DEMO");
    EXPECT_TRUE(tree->hasChildren(demo)) << "a schema shows its arrow before it opened";
    clickRow(m, demo);
    QStringList groups;
    for (int r = 0; r < tree->rowCount(demo); ++r)
        groups << tree->index(r, 0, demo).data().toString();
    EXPECT_EQ(groups, QStringList({Localized("tables"), Localized("views"), Localized("procedureandfunction"),
                                   Localized("java"), Localized("materializedviews"), Localized("packages"),
                                   Localized("sequences"), Localized("types")}));
    const QModelIndex emp =
        pathTo(m, {Localized("system"), Localized("schemas"), "DEMO", Localized("tables"), "EMP"});
    ASSERT_TRUE(emp.isValid());
    EXPECT_TRUE(rowNamed(m, emp, "ENAME").isValid()) << "a table opens to its columns";

    // The server node: one column per system privilege, a row for the user, who reads only its own.
    clickRow(m, root);
    const QStringList columns = headers(m);
    EXPECT_EQ(columns.mid(0, 2), QStringList({"", Localized("username")}));
    // Two columns are not privileges: the picture without a title and the user name. The rest has
    // to match the list of privileges the server object supports, one for one.
    EXPECT_EQ(columns.size() - 2, m->server()->GetSupportedPrivs().size());
    EXPECT_TRUE(columns.contains("Create Session"));
    EXPECT_EQ(m->privilegeKeys(), QStringList({"DEMO"})) << "USER_SYS_PRIVS: the user's own privileges";
    EXPECT_EQ(cellState(m, "DEMO", "Create Session"), 1);
}

// A selected row draws the grid's headers bold: every title still shows whole ("dminister SQL Tuning
// Se" was left of a system privilege's), and the grantor's beside them.
TEST_F(PrivilegeManagerInProgram, TheGridsTitlesShowWholeOverASelectedRow)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    PrivilegeTreeModel *tree = m->treeModel();
    clickRow(m, tree->index(0, 0));
    QTableView *grid = m->privTableView();
    ASSERT_GT(grid->model()->rowCount(), 0);
    ASSERT_GT(grid->model()->columnCount(), 10) << "the system privileges";
    // The click goes to column 1, the user name. A click on a privilege column would select the
    // row too, but change its state at the same time.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(0, 1)).center());
    ASSERT_TRUE(grid->selectionModel()->isRowSelected(0, {}));
    // The list names the titles that do not fit, so a failure prints which ones were cut.
    EXPECT_EQ(CutHeaderTitles(grid->horizontalHeader()), QStringList());
    selectObject(m, Localized("tables"), "EMP");
    ASSERT_TRUE(headers(m).contains(Localized("grantor")));
    if (grid->model()->rowCount() > 0)
        grid->selectRow(0);
    EXPECT_EQ(CutHeaderTitles(grid->horizontalHeader()), QStringList());
}

// A closed connection holds no password: the window asks for it.
TEST_F(PrivilegeManagerInProgram, ACancelledOrRefusedPasswordOpensNoWindow)
{
    // The connection opened in SetUp() is closed again, so the program holds no password it could
    // reuse. The same menu item is then triggered three times: with a cancelled prompt, a wrong
    // password and the right one.
    main->connectionTree()->setCurrentIndex(ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO"));
    main->didSelectConnectionTree();
    main->CloseConnection(nullptr);
    ASSERT_FALSE(main->GetSelectedServer()->Active());
    QAction *item = itemTitled(toolsMenu(), "privilegemanager");
    ASSERT_TRUE(item);
    {
        // No value stands for a cancelled prompt, while an empty string would be an answer.
        PasswordPromptAnswer cancel(std::nullopt);
        ConfirmationAnswer boxes("none");
        item->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(cancel.asked, 1);
        EXPECT_EQ(cancel.title, Localized("enterpassword").replace("%@", "KORVANE_DEMO"));
        EXPECT_TRUE(boxes.alerts.isEmpty()) << "a cancelled prompt shows nothing";
    }
    EXPECT_TRUE(managers().isEmpty());
    {
        PasswordPromptAnswer wrong(QString("wrong"));
        QString message;
        // The logon failure shows in a modal message box, and trigger() does not return before it
        // is closed. The text is copied first, since the box may not outlive done().
        ModalStep failed("connectionfail", [&](QWidget *box) {
            message = static_cast<QMessageBox *>(box)->text();
            static_cast<QMessageBox *>(box)->done(0);
        });
        item->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(failed.shown, 1);
        // ORA-01017 is the server's answer to a wrong name or password, so the user sees the
        // reason itself and not just that the connection failed.
        EXPECT_TRUE(message.contains("ORA-01017")) << message.toStdString();
    }
    EXPECT_TRUE(managers().isEmpty());
    EXPECT_FALSE(main->GetSelectedServer()->Active()) << "the main window's connection is untouched";
    {
        PasswordPromptAnswer right(QString("demo"));
        item->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(right.asked, 1);
    }
    EXPECT_EQ(managers().size(), 1) << "the right password opens the window";
    // Opening a manager leaves the main window's connection closed, as the manager logged on by
    // itself.
    EXPECT_FALSE(main->GetSelectedServer()->Active());
}

TEST_F(PrivilegeManagerInProgram, SetPrivilegesSelectsTheObjectInTheTree)
{
    // One object per kind: the number selects the kind in the object list, the name is the row to
    // pick, the group is the localization key of its parent in the tree, and the column is a
    // privilege that the grid has to offer for it.
    struct Case
    {
        int typeId;
        const char *name;
        const char *group;
        const char *column;
    };
    const Case cases[] = {
        {22, "ORDER_SEQ", "sequences", "Select"},
        {51, "PAY", "packages", "Execute"},
        {70, "Hello", "java", "Execute"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrivilegeManager_oracle *m = setPrivilegesOn(c.typeId, c.name);
        ASSERT_TRUE(m);
        // The path is checked upwards from the selected row: object, group, schema. A row with the
        // right name under another group would fail at the second step.
        const QModelIndex current = m->privObjectOutlineView()->currentIndex();
        EXPECT_EQ(current.data().toString(), c.name);
        EXPECT_EQ(current.parent().data().toString(), Localized(c.group));
        EXPECT_EQ(current.parent().parent().data().toString(), "DEMO");
        EXPECT_TRUE(headers(m).contains(c.column));
        EXPECT_TRUE(headers(m).contains(Localized("grantor")));
        // The next case opens a manager of its own: an open one would only come forward.
        closeTab(m);
    }
}

// One manager per connection: asking again brings the open one forward, and Set Privileges then
// selects nothing in it.
TEST_F(PrivilegeManagerInProgram, AskingAgainBringsTheConnectionsManagerForward)
{
    PrivilegeManager_oracle *first = openFromTools();
    ASSERT_TRUE(first);
    const QString selectedBefore = first->privObjectOutlineView()->currentIndex().data().toString();
    // The main tab is brought to the front first; otherwise the manager would still be selected
    // and the check after the second request would prove nothing.
    main->mainTabControlView()->selectMainTab();
    EXPECT_FALSE(openFromTools()) << "a second manager opened";
    EXPECT_EQ(managers(), QList<PrivilegeManager_oracle *>{first});
    KRVTabViewItem *tab = tabOf(first);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->isSelected()) << "the open manager comes forward";

    main->mainTabControlView()->selectMainTab();
    // The sequence is a valid target, yet no new window opens and null comes back. The last line
    // then compares the tree's selection with the one noted at the start.
    EXPECT_FALSE(setPrivilegesOn(22, "ORDER_SEQ"));
    EXPECT_EQ(managers().size(), 1);
    EXPECT_TRUE(tab->isSelected());
    EXPECT_EQ(first->privObjectOutlineView()->currentIndex().data().toString(), selectedBefore);
}

// The window on a slow server, with a table of another schema that DEMO may read.
class PrivilegeManagerOnSlowServer : public PrivilegeManagerInProgram
{
protected:
    void beforeStart() override
    {
        // The table is created by the sales login itself, so LEADS belongs to the SALES schema and
        // the grant to DEMO has SALES as its grantor.
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("sales", "sales"));
        ASSERT_TRUE(s->Activate());
        for (const char *statement : {"CREATE TABLE LEADS (ID NUMBER)", "GRANT SELECT ON LEADS TO DEMO"}) {
            s->sqlConnection()->queryString(statement);
            // A failed statement shows through the connection's last error message, so that is
            // checked after each one; the returned result is not used.
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement;
        }
        s->Close();
    }
    int slow(const char *text, uint32_t milliseconds = 1500)
    {
        // Statements that contain the text are held back for the given time. The returned number
        // counts those the previous setting struck, so a call without a delay both ends the
        // slowness and tells how many there were: 1 after one slow save, 2 after two reads.
        return SlowStatements(*server, text, milliseconds);
    }
    // Closed as the user closes it while a job is on its way: the window stays until the job ended,
    // then goes.
    void closeDuringJob(const QPointer<PrivilegeManager_oracle> &m)
    {
        // The tab must still be there right after the close request, which shows that closing
        // waited. The wait then ends either when the manager is destroyed or when its tab is gone,
        // whichever the check sees first.
        KRVTabViewItem *item = tabOf(m);
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        EXPECT_TRUE(tabOf(m)) << "the window stays until its job ended";
        EXPECT_TRUE(WaitUntil([&] { return !m || !tabOf(m); }, 60000)) << "the window to close";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(managers().isEmpty());
    }

public:
    // What the cases' commands reach.
    using PrivilegeManagerInProgram::clickCell;
    using PrivilegeManagerInProgram::clickRow;
    using PrivilegeManagerInProgram::pathTo;
    // The table's row, its schema opened as a click does.
    QModelIndex tableRow(PrivilegeManager *m, const QString &schema, const QString &table)
    {
        // The schema is clicked open when it exists, then the path is looked up anew down to the
        // table, because the rows below the schema came with that click.
        const QModelIndex row = pathTo(m, {Localized("system"), Localized("schemas"), schema});
        if (row.isValid())
            clickRow(m, row);
        return pathTo(m, {Localized("system"), Localized("schemas"), schema, Localized("tables"), table});
    }
};

// A command of the window, the text of its slow statement, and the command as the user starts it on
// the window showing DEMO.EMP (it does not wait for the window's jobs).
struct SlowManagerJob
{
    // Shown in the trace of a failure, to tell which of the jobs was running.
    const char *kind;
    const char *slowText;
    // A plain function pointer takes lambdas without captures, so the fixture and the window are
    // passed in as arguments. Such a lambda is no member of the fixture, which is why the helpers
    // are made public above.
    void (*start)(PrivilegeManagerOnSlowServer &, PrivilegeManager_oracle *);
};

TEST_F(PrivilegeManagerOnSlowServer, TheWindowAnswersWhileItReadsAndSaves)
{
    // Each job pairs a command with a piece of the statement it sends. The text has to match one
    // statement of the job, as the count at the end of each round expects exactly 1.
    const SlowManagerJob jobs[] = {
        {"another schema's object privileges", "ALL_TAB_PRIVS WHERE TABLE_SCHEMA",
         [](PrivilegeManagerOnSlowServer &t, PrivilegeManager_oracle *m) {
             t.clickRow(m, t.pathTo(m, {Localized("system"), Localized("schemas"), "SALES"}), false);
         }},
        {"a save", "REVOKE Update",
         [](PrivilegeManagerOnSlowServer &t, PrivilegeManager_oracle *m) {
             t.clickCell(m, "CLERK@DEMO", "Update");
             m->saveButton()->click();
         }},
    };
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    for (const SlowManagerJob &job : jobs) {
        SCOPED_TRACE(job.kind);
        // Each round starts from DEMO.EMP again, because the first job moved the selection to the
        // SALES schema.
        const QModelIndex emp = tableRow(m, "DEMO", "EMP");
        ASSERT_TRUE(emp.isValid());
        clickRow(m, emp);
        // The delay is set after EMP has been read and settled, so that read is neither slowed nor
        // counted.
        slow(job.slowText);
        // It has to be watching before the command starts, to count the turns of the event loop
        // from the beginning. With the statement held for 1500 ms, a loop that still runs makes
        // three turns easily, while a blocked one makes none.
        LoopTurnsWhile waiting([m] { return m->isProcessing(); });
        job.start(*this, m);
        // This line is reached while the server still holds the statement back. Had the command
        // waited for its answer, the job would be over by now.
        EXPECT_TRUE(m->isProcessing()) << "the command came back before the server answered";
        // A save reads the lists again after it.
        EXPECT_FALSE(m->privTableView()->isEnabled()) << "the grid takes no edit a read would lose";
        settle(m);
        EXPECT_TRUE(m->privTableView()->isEnabled());
        EXPECT_GE(waiting.turns(), 3) << "the loop turned while the server was slow";
        EXPECT_EQ(slow("", 0), 1) << "the job's statement was the slow one";
    }
    // CLERK's UPDATE was the one table privilege on EMP. The column grant to SALES belongs to the
    // row of ENAME, so the table's own grid has no row left.
    EXPECT_EQ(m->privilegeKeys(), QStringList()) << "the grid shows what the save left";
    EXPECT_FALSE(grants("EMP").contains("CLERK UPDATE YES")) << "the save reached the server";
}

// The user clicks a table of DEMO, then at once one of SALES: the DEMO list comes back after the
// SALES read began and is dropped, so the window never shows it.
TEST_F(PrivilegeManagerOnSlowServer, ANewerReadOfAListDropsTheOlderOnesAnswer)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    const QModelIndex emp = tableRow(m, "DEMO", "EMP");
    // Both rows are looked up before the delay is set, as the lookup reads lists of its own and
    // those would count as slow statements.
    const QModelIndex leads = tableRow(m, "SALES", "LEADS");
    ASSERT_TRUE(emp.isValid() && leads.isValid());
    int demoShown = 0;
    // The grid's model is reset whenever it shows a new list. Each reset at which the window holds
    // an entry for EMP is counted; the connection is made after both schemas were opened, so
    // earlier lists do not matter.
    QObject::connect(m->gridModel(), &QAbstractItemModel::modelReset,
                     [&] { demoShown += m->originalObjectPrivilegeList().entries.contains("EMP") ? 1 : 0; });
    slow("ALL_TAB_PRIVS WHERE TABLE_SCHEMA");
    // Neither click waits, so the second read is requested while the first still hangs on the
    // server. Both answers come back, and which one is shown must depend on the request, not on
    // the arrival.
    clickRow(m, emp, false);
    clickRow(m, leads, false);
    settle(m);
    EXPECT_EQ(slow("", 0), 2) << "both reads reached the server";
    EXPECT_EQ(demoShown, 0) << "the DEMO privileges came back late and were shown";
    EXPECT_EQ(m->currentSchema(), "SALES");
    // The single row stands for DEMO as the grantee and SALES as the grantor.
    EXPECT_EQ(m->privilegeKeys(), QStringList({"DEMO@SALES"}));
}

// Closed during a save: the window stays until the save ended, then goes; the server holds the save.
TEST_F(PrivilegeManagerOnSlowServer, AWindowClosedDuringASaveWaitsForIt)
{
    // A guarded pointer, because the window deletes itself during the case and the checks
    // afterwards need to see that.
    QPointer<PrivilegeManager_oracle> m = openFromTools();
    ASSERT_TRUE(m);
    selectObject(m, Localized("tables"), "EMP");
    clickCell(m, "CLERK@DEMO", "Update");
    slow("REVOKE Update");
    m->saveButton()->click();
    // The case has a meaning only while the save is running, so it stops here if the save has
    // already ended.
    ASSERT_TRUE(m->isProcessing());
    closeDuringJob(m);
    EXPECT_EQ(slow("", 0), 1) << "the save reached the server";
    EXPECT_FALSE(grants("EMP").contains("CLERK UPDATE YES"));
}

// A click on another row while the save of this one is on its way leaves the selection, and the keys,
// where the edits belong; once the save ended the click moves it.
TEST_F(PrivilegeManagerOnSlowServer, TheSelectionWaitsForTheSaveOnItsWay)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    selectObject(m, Localized("tables"), "EMP");
    const QModelIndex emp = m->privObjectOutlineView()->currentIndex();
    // The target row is looked up before the save starts, so the click during the save needs no
    // read of its own.
    const QModelIndex dept = rowNamed(m, emp.parent(), "DEPT");
    clickCell(m, "CLERK@DEMO", "Update");
    m->privObjectOutlineView()->setFocus();
    slow("REVOKE Update");
    // No question is expected. The step still answers one with Cancel, so that a wrongly shown box
    // fails the count below instead of blocking the case in its event loop.
    ModalStep ask("wanttosave", [](QWidget *box) { pressButton(box, Localized("cancel")); });
    m->saveButton()->click();
    ASSERT_TRUE(m->isSaving());
    // The view handles the press while the save holds the selection, so the current row must be
    // EMP as before. The keyboard focus is checked too, since keys typed next should go on working
    // on the tree.
    clickRow(m, dept, false);
    EXPECT_EQ(m->privObjectOutlineView()->currentIndex(), emp) << "the selection moved during the save";
    EXPECT_EQ(ask.shown, 0);
    EXPECT_TRUE(m->privObjectOutlineView()->hasFocus());
    settle(m);
    EXPECT_EQ(slow("", 0), 1) << "the save was the slow one";
    // The click is made anew after the save; this time the row changes and, with no edits left, no
    // question comes.
    clickRow(m, dept);
    EXPECT_EQ(m->privObjectOutlineView()->currentIndex(), dept);
    EXPECT_EQ(ask.shown, 0) << "nothing was left to save";
}

// The tree's rows are read as the window's jobs: the window answers while a group's list is slow and
// shows the rows once they came; a window closed during a read stays until it ended, then goes.
TEST_F(PrivilegeManagerOnSlowServer, TheTreeReadsItsRowsAsJobs)
{
    QPointer<PrivilegeManager_oracle> m = openFromTools();
    ASSERT_TRUE(m);
    const QStringList schema{Localized("system"), Localized("schemas"), "SALES"};
    ASSERT_TRUE(pathTo(m, schema).isValid());
    // The text is a piece of the statement that lists a schema's tables, so the groups above it
    // are read at normal speed.
    slow("T.TABLE_NAME, T.TABLESPACE_NAME");
    {
        // The inner block ends the watching before the second half, which slows down the views
        // instead.
        LoopTurnsWhile turns([&] { return m && m->isLoadingTree(); });
        // The schema opened as a click does: its groups, then the tables group as the view asks.
        clickRow(m, pathTo(m, schema), false);
        EXPECT_TRUE(WaitUntil([&] { return !m->isLoadingTree(); }, 60000)) << "the schema's groups";
        const QModelIndex tables = pathTo(m, schema + QStringList{Localized("tables")});
        ASSERT_TRUE(tables.isValid());
        // The request returns at once with no rows; they are inserted when the job ends. Both
        // checks after it depend on this call not waiting.
        m->treeModel()->fetchMore(tables);
        EXPECT_TRUE(m->isLoadingTree()) << "the tables were read before the view came back";
        EXPECT_EQ(m->treeModel()->rowCount(tables), 0);
        EXPECT_TRUE(WaitUntil([&] { return !m->isLoadingTree(); }, 60000)) << "the tables to come";
        EXPECT_GE(turns.turns(), 3) << "the loop turned while the server was slow";
        EXPECT_TRUE(rowNamed(m, tables, "LEADS").isValid());
    }
    EXPECT_EQ(slow("", 0), 1) << "the tables' read was the slow statement";

    slow("V.VIEW_NAME, V.TEXT_LENGTH");
    const QModelIndex views = pathTo(m, schema + QStringList{Localized("views")});
    ASSERT_TRUE(views.isValid());
    m->treeModel()->fetchMore(views);
    ASSERT_TRUE(m->isLoadingTree());
    // The window is closed while its tree still reads, which has to hold it back just as a save
    // does.
    closeDuringJob(m);
    EXPECT_EQ(slow("", 0), 1) << "the views' read reached the server";
}

// A schema not yet opened shows its arrow; opening it there (the Right key) opens the schema with its
// eight groups, whose names are not cut in the window as it opens.
TEST_F(PrivilegeManagerInProgram, ASchemaOpensFromItsArrowAndItsGroupNamesFit)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    QTreeView *tree = m->privObjectOutlineView();
    const QModelIndex schemas = pathTo(m, {Localized("system"), Localized("schemas")});
    ASSERT_TRUE(schemas.isValid());
    const QModelIndex demo = rowNamed(m, schemas, "DEMO");
    ASSERT_TRUE(demo.isValid());
    // Opening the group makes the schemas visible rows, which the arrow keys below need, as
    // Key_Down moves over visible rows.
    tree->expand(schemas);
    ASSERT_EQ(m->treeModel()->rowCount(demo), 0) << "not opened yet";
    EXPECT_TRUE(m->treeModel()->hasChildren(demo)) << "the arrow shows";
    // The arrow key opens what shows an arrow: from the schemas group down to DEMO, then right.
    clickRow(m, schemas);
    // One press leads from the group to its first child, so the loop runs once more than the row
    // number: a schema in row 2 takes three presses.
    for (int r = 0; r <= demo.row(); ++r)
        QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentIndex(), demo);
    // On a closed row with children the Right key expands it. The row has no children in the model
    // yet, so the expansion has to trigger the read and show the rows once they are there.
    QTest::keyClick(tree, Qt::Key_Right);
    ASSERT_TRUE(WaitUntil([&] { return m->treeModel()->rowCount(demo) > 0 && tree->isExpanded(demo); }))
        << "the arrow opened the schema";
    settle(m);
    const QStringList groups{
        "tables",    "views", "procedureandfunction", "java", "materializedviews", "packages",
        "sequences", "types"};
    ASSERT_EQ(m->treeModel()->rowCount(demo), groups.size());
    // The room for a name is the row's rectangle less the icon and the margins around the text.
    // With a rectangle of 150 pixels, an icon of 16 and a focus margin of 2, the margins come to 2
    // * (2 + 1) = 6, so the name may take 128.
    const QFontMetrics metrics(tree->font());
    const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int r = 0; r < groups.size(); ++r) {
        const QModelIndex group = m->treeModel()->index(r, 0, demo);
        SCOPED_TRACE(groups[r].toStdString());
        EXPECT_EQ(group.data().toString(), Localized(groups[r]));
        EXPECT_LE(metrics.horizontalAdvance(group.data().toString()),
                  tree->visualRect(group).width() - icon - margins)
            << "the name is cut";
    }
}

// With the server killed, a row whose children are still unread (a schema not opened yet, clicked; a
// group of an open schema, double-clicked) tells the failure once and stays unread: no empty list passing
// for the server's. Once the server is started again the same gesture lists the rows.
TEST_F(PrivilegeManagerInProgram, ARowReadWithTheServerGoneIsToldOnceAndReadAgainOnceItIsBack)
{
    const QStringList demo{Localized("system"), Localized("schemas"), "DEMO"};
    // The two ways differ in the gesture and in the depth of the unread row. A group exists once
    // its schema has been read, so the second way opens DEMO while the server still runs.
    const struct
    {
        const char *name;
        QStringList path;     // the row the user opens
        bool openSchemaFirst; // DEMO clicked open before the server goes
        bool doubleClick;
        QString listed; // a child the row shows once read
    } ways[] = {
        {"an unopened schema clicked", demo, false, false, Localized("tables")},
        {"a group double-clicked", demo + QStringList{Localized("tables")}, true, true, "EMP"},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        PrivilegeManager_oracle *m = openFromTools();
        ASSERT_TRUE(m);
        if (way.openSchemaFirst)
            clickRow(m, pathTo(m, demo));
        // Kept as a persistent index, since the row is used over a failed read, a restart and a
        // new read, and a plain index is not kept up to date when rows change around it.
        const QPersistentModelIndex row = pathTo(m, way.path);
        ASSERT_TRUE(row.isValid());
        PrivilegeTreeModel *model = m->treeModel();
        ASSERT_EQ(model->rowCount(row), 0) << "not read yet";
        QTreeView *tree = m->privObjectOutlineView();
        // The same gesture is used with the server gone and with it back, so a difference in the
        // outcome comes from the server alone.
        const auto open = [&] {
            tree->scrollTo(row);
            // The layout is brought up to date before the rectangle is read; with a pending one
            // the click could land on the row's former place.
            tree->doItemsLayout();
            const QPoint at = tree->visualRect(row).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            if (way.doubleClick) {
                // As the window system delivers a double click: press, release, double click, release.
                QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }
            settle(m);
        };
        // The port is noted because the window's connection keeps its address, and the restarted
        // server has to answer at the same one.
        const int port = server->port();
        server->kill();
        ASSERT_FALSE(server->running());
        {
            // The object answers and records the boxes, so the failure can be counted by its
            // alerts and none of them blocks the case.
            ConfirmationAnswer told("connectionLinkLost");
            open();
            EXPECT_TRUE(
                RunEventsUntil([&] { return told.alerts.size() + told.confirmations.size() > 0; }, 20000))
                << "the failure is told";
            RunPostedCalls(3); // a second box would come queued after the first
            // The window's connection is its own: the box is the server's message, not the main window's
            // link-lost one.
            EXPECT_EQ(told.confirmations, QStringList());
            EXPECT_EQ(told.alerts.size(), 1) << told.alerts.join("; ").toStdString();
            for (const QString &alert : told.alerts)
                EXPECT_TRUE(alert.startsWith("ORA-")) << alert.toStdString();
        }
        EXPECT_EQ(model->rowCount(row), 0);
        // These four checks describe an unread row: no children, not marked as read, the arrow
        // still there, and the model still willing to fetch. If the failed read had set the mark,
        // the row would look like an empty schema for as long as the window is open.
        EXPECT_FALSE(model->nodeOf(row)->active) << "marked read though its read failed";
        EXPECT_TRUE(model->hasChildren(row)) << "the arrow is gone";
        EXPECT_TRUE(model->canFetchMore(row)) << "nothing would read it again";

        ASSERT_TRUE(server->start(port));
        ASSERT_EQ(server->port(), port);
        ASSERT_EQ(server->setFaults({}), 0);
        {
            ConfirmationAnswer told("connectionLinkLost");
            open();
            // Read by the gesture alone: the rows looked at without asking for them.
            const auto listed = [&] {
                for (int r = 0; r < model->rowCount(row); ++r)
                    if (model->index(r, 0, row).data().toString() == way.listed)
                        return true;
                return false;
            };
            EXPECT_TRUE(RunEventsUntil(listed, 20000)) << "the rows once the server is back";
            EXPECT_TRUE(tree->isExpanded(row));
            EXPECT_EQ(told.alerts + told.confirmations, QStringList());
        }
        // Each way starts with a manager of its own, because a tree that has been read once no
        // longer has the unread rows the next way needs.
        closeTab(m);
    }
}

// Edits through the grid and the add panel, saved and read back from the server's views.
TEST_F(PrivilegeManagerInProgram, SaveRunsTheEditsAndTheGridShowsTheServer)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    // The starting point of the steps: on EMP, CLERK holds UPDATE with the grant option, so its
    // cell shows state 2 and the table has the marked picture.
    selectObject(m, Localized("tables"), "EMP");
    EXPECT_EQ(headers(m).mid(0, 3), QStringList({"", Localized("username"), Localized("grantor")}));
    EXPECT_EQ(m->privilegeKeys(), QStringList({"CLERK@DEMO"}));
    EXPECT_EQ(cellState(m, "CLERK@DEMO", "Update"), 2);
    EXPECT_EQ(m->treeModel()
                  ->index(m->privObjectOutlineView()->currentIndex().row(), 0,
                          m->privObjectOutlineView()->currentIndex().parent())
                  .data(Qt::DecorationRole)
                  .value<QIcon>()
                  .cacheKey(),
              OwnIcon("OV_Table_Priv").cacheKey())
        << "a table someone holds privileges on";

    // A step is an edit, the statements the window plans for it and the server's grants after the
    // save.
    struct Step
    {
        const char *what;
        std::function<void()> edit;
        QStringList statements;
        QStringList held;
    };
    // The steps build on each other, so their order is fixed. Taking back only the grant option
    // needs two statements, since the server cannot revoke the option alone: the privilege is
    // revoked and granted again without it. The opposite way, 1 to 2, needs a single grant.
    const Step steps[] = {
        {"SELECT with the grant option to a new grantee",
         [&] {
             // The panel adds a row for SALES although it already holds INSERT on ENAME, as a
             // column grant gives it no row at the table level.
             addGrantees(m, {"SALES"}, {{"Select", "Grant Option"}}, "privilege-manager-add");
         },
         {R"(GRANT Select ON "DEMO"."EMP" TO "SALES" WITH GRANT OPTION)"},
         {"CLERK UPDATE YES", "SALES ENAME INSERT NO", "SALES SELECT YES"}},
        {"2 to 0 on a click",
         [&] { clickCell(m, "CLERK@DEMO", "Update"); },
         {R"(REVOKE Update ON "DEMO"."EMP" FROM "CLERK")"},
         {"SALES ENAME INSERT NO", "SALES SELECT YES"}},
        {"0 to 1, then 2 to 1",
         [&] {
             // Select goes from 2 over 0 to 1 with two clicks, and Insert from 0 to 1 with one.
             // The plan depends on the first and the last state: Select is revoked, then both go
             // into one GRANT.
             clickCell(m, "SALES@DEMO", "Select");
             clickCell(m, "SALES@DEMO", "Select");
             clickCell(m, "SALES@DEMO", "Insert");
         },
         {R"(REVOKE Select ON "DEMO"."EMP" FROM "SALES")",
          R"(GRANT Insert, Select ON "DEMO"."EMP" TO "SALES")"},
         {"SALES ENAME INSERT NO", "SALES INSERT NO", "SALES SELECT NO"}},
        {"1 to 2 gives only the option grant",
         [&] { clickCell(m, "SALES@DEMO", "Select"); },
         {R"(GRANT Select ON "DEMO"."EMP" TO "SALES" WITH GRANT OPTION)"},
         {"SALES ENAME INSERT NO", "SALES INSERT NO", "SALES SELECT YES"}},
        {"a deleted row revokes all it held",
         [&] {
             // The row stands for INSERT and SELECT on the table, and both are revoked in one
             // statement. Revoking INSERT on the table also takes the column grant on ENAME, so
             // nothing is left on EMP.
             m->privTableView()->selectRow(int(m->privilegeKeys().indexOf("SALES@DEMO")));
             m->DeletePrivilege();
         },
         {R"(REVOKE Insert, Select ON "DEMO"."EMP" FROM "SALES")"},
         {}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.edit();
        EXPECT_TRUE(m->saveButton()->isEnabled());
        // The statements are read before the save, because afterwards the edits match the server
        // and the list is empty.
        EXPECT_EQ(m->statementsForSelection(), s.statements);
        EXPECT_EQ(save(m), QString()) << "no error";
        EXPECT_FALSE(m->saveButton()->isEnabled());
        EXPECT_EQ(grants("EMP"), s.held);
        // After the save the privileges are read again, and the comparison of the grid with them
        // yields no work. A grid that kept its old starting state would plan the same statements a
        // second time.
        EXPECT_TRUE(m->statementsForSelection().isEmpty()) << "the grid shows what the server holds";
    }
    // Nothing changed: Save runs nothing.
    EXPECT_EQ(save(m), QString());
    // The save before had no statements to run, so the grants are still as the last step left
    // them.
    EXPECT_TRUE(grants("EMP").isEmpty());
}

// Save clicked with the mouse takes the focus and turns grey once the statements ran: the focus stays in
// the window, on the grid, and a key typed next edits nothing elsewhere.
TEST_F(PrivilegeManagerInProgram, TheFocusStaysOnTheGridWhenSaveTurnsGrey)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    selectObject(m, Localized("tables"), "EMP");
    clickCell(m, "CLERK@DEMO", "Update");
    ASSERT_TRUE(m->saveButton()->isEnabled());
    // focusWidget() gives null while no window of the program is active, so the window has to be
    // active before the focus can be judged.
    m->privTableView()->window()->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return m->privTableView()->window()->isActiveWindow(); }));
    // A real mouse click, since click() on the button would not move the focus to it. A focused
    // widget that gets disabled loses the focus, and that is the moment under test.
    QTest::mouseClick(m->saveButton(), Qt::LeftButton);
    settle(m);
    ASSERT_FALSE(m->saveButton()->isEnabled());
    EXPECT_EQ(grants("EMP"), QStringList({"SALES ENAME INSERT NO"})) << "the revoke ran";
    QWidget *focused = QApplication::focusWidget();
    EXPECT_EQ(focused, m->privTableView()) << (focused ? focused->objectName().toStdString() : "none");
}

// PUBLIC and the roles are not in the user list of an account without the dictionary rights: their
// rows keep the name the server reported, and their statements name it (PUBLIC bare).
TEST_F(PrivilegeManagerInProgram, AGranteeTheUserListLacksIsNamedAsTheServerReportedIt)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    // This proves the premise: PUBLIC is missing from the user list, so its name below can come
    // from nowhere but the privileges read from the server.
    for (const SelectedUser &entry : m->userList())
        EXPECT_NE(entry.user->name(), "PUBLIC");
    selectObject(m, Localized("tables"), "DEPT");
    ASSERT_EQ(m->privilegeKeys(), QStringList({"PUBLIC@DEMO"}));
    EXPECT_EQ(m->gridModel()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              OwnIcon("OV_Public").cacheKey());
    // Insert goes from 0 to 1 and plans a grant. It is not saved, which matters for the deletion
    // that follows.
    clickCell(m, "PUBLIC@DEMO", "Insert");
    EXPECT_EQ(m->statementsForSelection(), QStringList({R"(GRANT Insert ON "DEMO"."DEPT" TO PUBLIC)"}));
    // The row held SELECT on the server and an unsaved INSERT in the grid. Deleting it revokes
    // SELECT alone, as there is nothing to take back for a grant that was not sent.
    m->privTableView()->selectRow(0);
    m->DeletePrivilege();
    EXPECT_EQ(m->statementsForSelection(), QStringList({R"(REVOKE Select ON "DEMO"."DEPT" FROM PUBLIC)"}));
    EXPECT_EQ(save(m), QString());
    EXPECT_TRUE(grants("DEPT").isEmpty());
}

// A save does not stop at the first error: each statement runs by itself, and the log reports them
// in their order.
TEST_F(PrivilegeManagerInProgram, AFailingStatementAmongThreeIsLoggedAndTheOthersRun)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    selectObject(m, Localized("tables"), "EMP");
    // Revokes come before grants in the plan, and the edits are chosen so that the failing
    // statement is in the middle, with one success on each side.
    addGrantees(m, {"SALES"}, {{"Select", Localized("grant")}});
    clickCell(m, "CLERK@DEMO", "Update"); // 2 -> 0
    clickCell(m, "CLERK@DEMO", "Select"); // a grant
    const QStringList statements = m->statementsForSelection();
    ASSERT_EQ(statements, QStringList({R"(REVOKE Update ON "DEMO"."EMP" FROM "CLERK")",
                                       R"(GRANT Select ON "DEMO"."EMP" TO "CLERK")",
                                       R"(GRANT Select ON "DEMO"."EMP" TO "SALES")"}));
    standin::FaultSwitches faults;
    // The second statement after the switches are set fails with ORA-01031. The switches are set
    // just before the save, so the three planned statements are the ones counted.
    faults.failStatement = 2;
    faults.failCode = 1031;
    server->setFaults(faults);
    bool shown = false;
    const QString log = save(m, &shown);
    // The switches are cleared before the case opens a session of its own to read the grants.
    server->setFaults({});
    EXPECT_TRUE(shown) << "the log is the error window's whole message: open, not behind Show Details";
    EXPECT_TRUE(log.startsWith("SQL Succeeded: " + statements[0] +
                               "\n\nSQL Error Occurred For: " + statements[1] + "\nError ORA-01031"))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith("SQL Succeeded: " + statements[2] + "\n\n")) << log.toStdString();
    EXPECT_EQ(log.count("SQL Error Occurred For"), 1);
    // The outcome per statement: the revoke took CLERK's UPDATE, its SELECT was refused, and SALES
    // got SELECT. CLERK thus holds nothing, and its row disappears although its edit failed.
    EXPECT_EQ(grants("EMP"), QStringList({"SALES ENAME INSERT NO", "SALES SELECT NO"}));
    EXPECT_EQ(m->privilegeKeys(), QStringList({"SALES@DEMO"})) << "the grid shows the server's state";
}

TEST_F(PrivilegeManagerInProgram, ACancelledSelectionChangeKeepsTheEdits)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    selectObject(m, Localized("tables"), "EMP");
    const QModelIndex emp = m->privObjectOutlineView()->currentIndex();
    clickCell(m, "CLERK@DEMO", "Select");
    ASSERT_TRUE(m->saveButton()->isEnabled());
    const QModelIndex dept = rowNamed(m, emp.parent(), "DEPT");
    // The picture of the grantee is noted before the question, to compare it with what the grid
    // draws while the question is open.
    const QIcon clerk = m->gridModel()
                            ->index(int(m->privilegeKeys().indexOf("CLERK@DEMO")), 0)
                            .data(Qt::DecorationRole)
                            .value<QIcon>();
    {
        // Behind the question the grid still shows the edit, and the user as a user.
        int behind = -1;
        qint64 icon = 0;
        QModelIndex treeRow;
        QString asked;
        // The question runs its own event loop, and the grid may be painted behind it. The step
        // forces a reload and reads the cells at that moment, which shows whether the window
        // already switched to the new row before it had the answer.
        ModalStep cancel("wanttosave", [&](QWidget *box) {
            asked = static_cast<QMessageBox *>(box)->text();
            m->gridModel()->reload();
            behind = cellState(m, "CLERK@DEMO", "Select");
            icon = m->gridModel()
                       ->index(int(m->privilegeKeys().indexOf("CLERK@DEMO")), 0)
                       .data(Qt::DecorationRole)
                       .value<QIcon>()
                       .cacheKey();
            treeRow = m->privObjectOutlineView()->currentIndex();
            pressButton(box, Localized("cancel"));
        });
        clickRow(m, dept);
        EXPECT_EQ(cancel.shown, 1);
        EXPECT_EQ(behind, 1);
        EXPECT_EQ(icon, clerk.cacheKey());
        EXPECT_EQ(treeRow, emp) << "the tree shows the row the edits belong to";
        EXPECT_EQ(asked, LocalizedWithArguments("wanttosaveprivileges", {"EMP"}));
    }
    // The row names the grantee; the grantor is in its own column.
    const QList<PrivilegeColumn> &columns = m->gridModel()->columns();
    // The names are gathered over all rows, so the expected pair also proves that there is one
    // row, with CLERK as the grantee and DEMO as the grantor.
    QStringList shownNames;
    for (int row = 0; row < m->gridModel()->rowCount(); ++row)
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].identifier == "Username" || columns[c].identifier == "Grantor")
                shownNames << m->gridModel()->index(row, c).data().toString();
    EXPECT_EQ(shownNames, QStringList({"CLERK", "DEMO"}));
    EXPECT_EQ(m->privObjectOutlineView()->currentIndex(), emp);
    EXPECT_TRUE(m->saveButton()->isEnabled());
    EXPECT_EQ(cellState(m, "CLERK@DEMO", "Select"), 1) << "the edit survived";
    {
        // This time the edit is given up. The selection moves on, and on return to EMP the cell
        // shows 0 again while the server's grants are unchanged.
        ModalStep discard("wanttosave", [](QWidget *box) { pressButton(box, Localized("donotsave")); });
        clickRow(m, dept);
        EXPECT_EQ(discard.shown, 1);
    }
    EXPECT_EQ(m->privObjectOutlineView()->currentIndex(), dept);
    EXPECT_FALSE(m->saveButton()->isEnabled());
    clickRow(m, emp);
    EXPECT_EQ(cellState(m, "CLERK@DEMO", "Select"), 0) << "dropped";
    EXPECT_EQ(grants("EMP"), QStringList({"CLERK UPDATE YES", "SALES ENAME INSERT NO"}));
}

// Closing the tab with edits asks as leaving their row does: Cancel keeps the tab, Save writes the edits
// and then the tab goes.
TEST_F(PrivilegeManagerInProgram, ClosingWithEditsSavesThemBeforeTheTabGoes)
{
    QPointer<PrivilegeManager_oracle> m = openFromTools();
    ASSERT_TRUE(m);
    selectObject(m, Localized("tables"), "EMP");
    clickCell(m, "CLERK@DEMO", "Select"); // a grant
    KRVTabViewItem *tab = nullptr;
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == m)
            tab = item;
    ASSERT_TRUE(tab);
    // The order matters: Cancel has to leave both the tab and its edits in place, since the second
    // round closes the same tab and saves them.
    for (const char *answer : {"cancel", "save"}) {
        SCOPED_TRACE(answer);
        ModalStep ask("wanttosave", [answer](QWidget *box) { pressButton(box, Localized(answer)); });
        tab->tabView()->tabControl()->closeTab(tab);
        // The wait covers both answers: the manager still exists and is idle after Cancel, while
        // after Save it may already be gone, so the pointer is tested first.
        EXPECT_TRUE(WaitUntil([&] { return ask.shown == 1 && (!m || !m->isProcessing()); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (QString(answer) == "cancel") {
            ASSERT_TRUE(m) << "Cancel keeps the tab";
            EXPECT_TRUE(m->saveButton()->isEnabled());
        }
    }
    // The deferred deletions are run inside the condition, because the tab is closed by the end of
    // the save and that can fall into any turn of the loop.
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return managers().isEmpty();
    })) << "the tab went once saved";
    EXPECT_TRUE(grants("EMP").contains("CLERK SELECT NO")) << "the edit reached the server";
}

TEST_F(PrivilegeManagerInProgram, PanelsAddGranteesAndFilterTheColumns)
{
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    // A group has no privilege column: no panel, an alert.
    clickRow(m, pathTo(m, {Localized("system"), Localized("schemas")}));
    // The call returns with the message still open, so the box is looked up by its name among the
    // window's children and closed by hand, with no step waiting for it.
    m->AddPrivilege();
    auto *alert = m->view()->window()->findChild<QMessageBox *>("noprivilegeavailable");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->informativeText(), Localized("noprivilegeavailable"));
    alert->done(0);

    selectObject(m, Localized("tables"), "EMP");
    saveScreenshot(m->view()->window(), "privilege-manager-table");
    // Users come first (the account reads no roles); a grantee is offered until it has a row.
    QStringList offered;
    for (const SelectedUser &entry : m->userList())
        offered << entry.user->name();
    EXPECT_TRUE(offered.contains("CLERK") && offered.contains("SALES") && offered.contains("DEMO"));
    // CLERK holds UPDATE on EMP: its box is unchecked and disabled; the others can be ticked.
    {
        // In the panel's user table column 0 has the check box and column 2 the name. The step
        // looks at every row and then cancels, which the check of the keys afterwards relies on.
        ModalStep look("addPrivilegePanel", [&](QWidget *panel) {
            QAbstractItemModel *users = m->userTableView()->model();
            for (int r = 0; r < users->rowCount(); ++r) {
                const QString name = users->index(r, 2).data().toString();
                const Qt::ItemFlags flags = users->index(r, 0).flags();
                EXPECT_EQ(bool(flags & Qt::ItemIsEnabled), name != "CLERK") << name.toStdString();
                EXPECT_EQ(users->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
            }
            static_cast<QDialog *>(panel)->done(0);
        });
        m->AddPrivilege();
        EXPECT_EQ(look.shown, 1);
    }
    EXPECT_EQ(m->privilegeKeys(), QStringList({"CLERK@DEMO"})) << "a cancelled panel adds nothing";
    const QStringList before = headers(m);
    ASSERT_TRUE(before.indexOf("Select") < before.indexOf("Update"));
    ASSERT_TRUE(before.contains("Insert"));

    // In the filter list column 0 has the check box and column 1 the privilege's name. The row is
    // looked up at each use, since dragging changes the order; -1 means that the name is not
    // listed.
    auto filterRow = [m](const QString &name) {
        QAbstractItemModel *list = m->filterPrivTableView()->model();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->index(r, 1).data().toString() == name)
                return r;
        return -1;
    };
    // A drag is played through the model: the row is packed as the view packs it and dropped in
    // front of the row "to". mimeData() hands over a new object, which the caller has to delete.
    auto dragAbove = [m](int from, int to) {
        QAbstractItemModel *list = m->filterPrivTableView()->model();
        std::unique_ptr<QMimeData> data(list->mimeData({list->index(from, 0), list->index(from, 1)}));
        EXPECT_TRUE(data && data->hasFormat("PboardType for privilege reordering"));
        list->dropMimeData(data.get(), Qt::MoveAction, to, 0, {});
    };
    // Cancel restores what was in force.
    {
        // All privileges are unticked before the panel is cancelled, so headers equal to the
        // earlier ones prove that the changes were taken back.
        ModalStep cancel("filterPrivilegePanel", [&](QWidget *panel) {
            EXPECT_EQ(m->privTypeButton()->currentText(), "Table");
            m->DeselectAll();
            static_cast<QDialog *>(panel)->done(0);
        });
        m->FilterPrivilege();
    }
    EXPECT_EQ(headers(m), before);
    // Unticking Insert hides its column; Update dragged above Select comes first.
    {
        // Two changes are confirmed at once: one hides a column, the other moves one. The result
        // must have one column less, with Update in front of Select.
        ModalStep confirm("filterPrivilegePanel", [&](QWidget *panel) {
            QAbstractItemModel *list = m->filterPrivTableView()->model();
            list->setData(list->index(filterRow("Insert"), 0), Qt::Unchecked, Qt::CheckStateRole);
            dragAbove(filterRow("Update"), filterRow("Select"));
            saveScreenshot(panel, "privilege-manager-filter");
            static_cast<QDialog *>(panel)->done(1);
        });
        m->FilterPrivilege();
    }
    const QStringList after = headers(m);
    EXPECT_FALSE(after.contains("Insert"));
    EXPECT_TRUE(after.indexOf("Update") >= 0 && after.indexOf("Update") < after.indexOf("Select"));
    EXPECT_EQ(after.size(), before.size() - 1);
}

// A column privilege is taken away at table level; the grants on the table's other columns come back.
TEST_F(PrivilegeManagerInProgram, RevokingOnAColumnRestoresTheOtherColumns)
{
    // Granted before the window opens, so the first read includes it. SALES now holds INSERT on
    // ENAME and UPDATE on JOB, two columns of the same table.
    runAsDemo({"GRANT UPDATE (JOB) ON EMP TO SALES"});
    PrivilegeManager_oracle *m = openFromTools();
    ASSERT_TRUE(m);
    selectObject(m, Localized("tables"), "EMP");
    const QModelIndex ename = rowNamed(m, m->privObjectOutlineView()->currentIndex(), "ENAME");
    ASSERT_TRUE(ename.isValid());
    // A column with a grant on it has the marked picture, and SAL, on which nobody holds anything,
    // the plain one.
    EXPECT_EQ(ename.data(Qt::DecorationRole).value<QIcon>().cacheKey(), OwnIcon("OV_Column_Priv").cacheKey());
    EXPECT_EQ(rowNamed(m, ename.parent(), "SAL").data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              OwnIcon("OV_Column").cacheKey());
    clickRow(m, ename);
    // After the picture, the user name and the grantor come the three privileges that can be
    // granted on a single column.
    EXPECT_EQ(headers(m).mid(3), QStringList({"Insert", "References", "Update"}));
    ASSERT_EQ(m->privilegeKeys(), QStringList({"SALES@DEMO"}));
    clickCell(m, "SALES@DEMO", "Insert"); // 1 -> 2
    EXPECT_EQ(m->statementsForSelection(),
              QStringList({R"(GRANT Insert("ENAME") ON "DEMO"."EMP" TO "SALES" WITH GRANT OPTION)"}));
    EXPECT_EQ(save(m), QString());
    EXPECT_EQ(grants("EMP"),
              QStringList({"CLERK UPDATE YES", "SALES ENAME INSERT YES", "SALES JOB UPDATE NO"}));
    // From 2 the click goes to 0. The server takes column privileges back for the whole table, so
    // the REVOKE names no column, and what SALES holds on JOB is granted again. The grant has to
    // follow the revoke, as one put before it would be lost when both name the same privilege.
    clickCell(m, "SALES@DEMO", "Insert"); // 2 -> 0
    EXPECT_EQ(m->statementsForSelection(),
              QStringList({R"(REVOKE Insert ON "DEMO"."EMP" FROM "SALES")",
                           R"(GRANT Update("JOB") ON "DEMO"."EMP" TO "SALES")"}));
    EXPECT_EQ(save(m), QString());
    EXPECT_EQ(grants("EMP"), QStringList({"CLERK UPDATE YES", "SALES JOB UPDATE NO"}));
    EXPECT_TRUE(m->privilegeKeys().isEmpty());
}

// An account with the dictionary rights reads the DBA_ views: every grantee's system privileges, the
// roles in the grantee list, and the directories' grants, which it changes.
class PrivilegeManagerAsDba : public PrivilegeManagerInProgram
{
protected:
    // A directory and a role need the admin login. The role gets its privilege with the admin
    // option, which shows as state 2 in the grid. The connection is saved here, before the program
    // starts, so the tree lists it when openFromTools() looks for it.
    void beforeStart() override
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("admin", "admin"));
        ASSERT_TRUE(s->Activate());
        for (const char *statement :
             {"CREATE DIRECTORY EXPORTS AS '/tmp/exports'", "GRANT READ ON DIRECTORY EXPORTS TO CLERK",
              "CREATE ROLE AUDITORS", "GRANT SELECT ANY TABLE TO AUDITORS WITH ADMIN OPTION"}) {
            s->sqlConnection()->queryString(statement);
            ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement;
        }
        s->Close();
        saveConnection("ADMIN_CONNECTION", "admin");
    }
    // Reads through the admin login, as the DBA_ views are open to an account with those rights.
    QStringList adminRows(const QString &sql) { return rowsAs("admin", sql); }
};

TEST_F(PrivilegeManagerAsDba, ReadsEveryGrantAndChangesSystemAndDirectoryPrivileges)
{
    // This connection has not been opened in the main window, so its password is asked for and
    // answered with the second argument.
    PrivilegeManager_oracle *m = openFromTools("ADMIN_CONNECTION", "admin");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->server()->DBAUser());
    QStringList users, roles;
    // The list has users and roles under a common type; the cast tells them apart, so each name
    // goes into one of the two lists.
    for (const SelectedUser &entry : m->userList())
        (dynamic_cast<const TAdmUser *>(entry.user.get()) ? users : roles) << entry.user->name();
    EXPECT_TRUE(users.contains("CLERK") && users.contains("DEMO"));
    EXPECT_TRUE(roles.contains("PUBLIC") && roles.contains("AUDITORS"));
    EXPECT_EQ(m->userList().first().user->name(), users.first()) << "users first, then roles";

    clickRow(m, m->treeModel()->index(0, 0));
    EXPECT_TRUE(m->privilegeKeys().contains("AUDITORS") && m->privilegeKeys().contains("CLERK") &&
                m->privilegeKeys().contains("DEMO"))
        << "DBA_SYS_PRIVS: every grantee";
    EXPECT_EQ(cellState(m, "AUDITORS", "Select Any Table"), 2);
    // System privileges have no grantor, so the keys are plain names. Two clicks on Create View
    // lead from 0 to 2 and give one GRANT with the admin option, not one statement per click; the
    // revoke goes first.
    clickCell(m, "AUDITORS", "Select Any Table"); // 2 -> 0
    clickCell(m, "CLERK", "Create View");         // 0 -> 1
    clickCell(m, "CLERK", "Create View");         // 1 -> 2
    EXPECT_EQ(m->statementsForSelection(),
              QStringList({R"(REVOKE Select Any Table FROM "AUDITORS")",
                           R"(GRANT Create View TO "CLERK" WITH ADMIN OPTION)"}));
    EXPECT_EQ(save(m), QString());
    EXPECT_EQ(
        adminRows("SELECT GRANTEE || ' ' || PRIVILEGE || ' ' || ADMIN_OPTION FROM SYS.DBA_SYS_PRIVS WHERE "
                  "GRANTEE IN ('AUDITORS', 'CLERK') AND PRIVILEGE IN ('SELECT ANY TABLE', 'CREATE VIEW')"),
        QStringList({"CLERK CREATE VIEW YES"}));

    const QModelIndex exports = pathTo(m, {Localized("system"), Localized("directories"), "EXPORTS"});
    ASSERT_TRUE(exports.isValid());
    clickRow(m, exports);
    EXPECT_EQ(headers(m).mid(1), QStringList({Localized("username"), Localized("grantor"), "Read", "Write"}));
    // The grantor is SYS although the admin login made the grant, as directories belong to SYS.
    ASSERT_EQ(m->privilegeKeys(), QStringList({"CLERK@SYS"}));
    EXPECT_EQ(cellState(m, "CLERK@SYS", "Read"), 1);
    // Read stays at 1 and Write goes from 0 to 1, so the plan names Write alone.
    clickCell(m, "CLERK@SYS", "Write");
    EXPECT_EQ(m->statementsForSelection(), QStringList({R"(GRANT Write ON DIRECTORY "EXPORTS" TO "CLERK")"}));
    EXPECT_EQ(save(m), QString());
    EXPECT_EQ(
        adminRows("SELECT GRANTEE || ' ' || PRIVILEGE FROM SYS.DBA_TAB_PRIVS WHERE TABLE_NAME = 'EXPORTS' "
                  "ORDER BY 1"),
        QStringList({"CLERK READ", "CLERK WRITE"}));
    EXPECT_EQ(cellState(m, "CLERK@SYS", "Write"), 1) << "the grid shows what the server holds";
}

// The server row edited (a grant to a user, a revoke from a role), then another row clicked: the
// question shows once, and Save writes the edits of the row they belong to before the selection
// moves. When the link breaks under that save, the window stays on the row with its edits, says the
// failure once and shows nothing as saved; a later Save writes them.
TEST_F(PrivilegeManagerAsDba, SaveOnLeavingARowWritesItsEdits)
{
    // One query covers both edits: before them it lists the role's privilege, after them CLERK's,
    // so a half-done save would match neither list.
    const QString held =
        "SELECT GRANTEE || ' ' || PRIVILEGE FROM SYS.DBA_SYS_PRIVS WHERE GRANTEE IN "
        "('AUDITORS', 'CLERK') AND PRIVILEGE IN ('SELECT ANY TABLE', 'CREATE SYNONYM') ORDER BY 1";
    const QStringList before{"AUDITORS SELECT ANY TABLE"}, after{"CLERK CREATE SYNONYM"};
    struct Case
    {
        const char *what;
        bool dropped;
    };
    // The case with the broken link comes last on purpose of the data: it leaves the new grants in
    // place, while the first case restores the old ones for the check at the top of the loop.
    for (const Case &c : {Case{"the server answers", false}, Case{"the link breaks under the save", true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(adminRows(held), before);
        PrivilegeManager_oracle *m = openFromTools("ADMIN_CONNECTION", "admin");
        ASSERT_TRUE(m);
        const QModelIndex serverRow = m->treeModel()->index(0, 0);
        clickRow(m, serverRow);
        clickCell(m, "CLERK", "Create Synonym");      // 0 -> 1
        clickCell(m, "AUDITORS", "Select Any Table"); // 2 -> 0
        ASSERT_EQ(m->statementsForSelection(), QStringList({R"(REVOKE Select Any Table FROM "AUDITORS")",
                                                            R"(GRANT Create Synonym TO "CLERK")"}));
        const QModelIndex directories = rowNamed(m, serverRow, Localized("directories"));
        ASSERT_TRUE(directories.isValid());
        QStringList questions;
        int struck = -1;
        {
            // Both steps wait during the same click: the question is answered with Save, and the
            // error window, if the link broke, is closed when it comes.
            ModalStep errors("window", [](QWidget *window) { static_cast<QDialog *>(window)->done(0); });
            ModalStep ask("wanttosave", [&](QWidget *box) {
                // The message label is recognized by the part of the localized text before its
                // placeholder, so the check does not depend on the name filled in. The icon's
                // label and others are passed over.
                for (auto *label : box->findChildren<QLabel *>())
                    if (label->text().startsWith(Localized("wanttosaveprivileges").section("%1", 0, 0)))
                        questions << label->text();
                // The session drops at the first statement and its new logon is refused.
                if (c.dropped) {
                    // The faults are set while the question is open, so the first statement they
                    // meet is the save's own. The returned 0 says that no earlier fault had
                    // struck.
                    ASSERT_EQ(server->setFaults({1, 3113, -1, 1}), 0);
                }
                pressButton(box, Localized("save"));
            });
            clickRow(m, directories);
            settle(m);
            // Clearing the faults returns how many struck, which must be 2 here: the dropped
            // session and the refused logon. The check further down thereby proves that the
            // failure took the intended way.
            if (c.dropped)
                struck = server->setFaults({});
            EXPECT_EQ(ask.shown, 1);
            EXPECT_EQ(questions.size(), 1) << "the question shows once";
            EXPECT_EQ(errors.shown, c.dropped ? 1 : 0) << "the failure is told once";
            if (c.dropped) {
                EXPECT_TRUE(errors.texts.join("").contains("ORA-03113"))
                    << errors.texts.join("").toStdString();
            }
        }
        if (!c.dropped) {
            // The server has the edits and the selection has moved on. Going back to the server
            // row reads the list afresh, where AUDITORS no longer has a row.
            EXPECT_EQ(adminRows(held), after);
            EXPECT_EQ(m->privObjectOutlineView()->currentIndex(), directories) << "moved once saved";
            EXPECT_FALSE(m->saveButton()->isEnabled());
            clickRow(m, serverRow);
            EXPECT_EQ(cellState(m, "CLERK", "Create Synonym"), 1) << "the grid shows the server";
            EXPECT_FALSE(m->privilegeKeys().contains("AUDITORS")) << "the role holds nothing now";
            // Back to the fixture's grants for the next case.
            auto s = TAdmServer::GetInstanceByServerType(3);
            s->sqlConnection()->setAddressNoCopy(address("admin", "admin"));
            ASSERT_TRUE(s->Activate());
            for (const char *statement : {"REVOKE CREATE SYNONYM FROM CLERK",
                                          "GRANT SELECT ANY TABLE TO AUDITORS WITH ADMIN OPTION"}) {
                s->sqlConnection()->queryString(statement);
                EXPECT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement;
            }
            s->Close();
        } else {
            EXPECT_EQ(struck, 2) << "the drop and the refused logon struck";
            EXPECT_EQ(adminRows(held), before) << "nothing reached the server";
            EXPECT_EQ(m->privObjectOutlineView()->currentIndex(), serverRow)
                << "the window stays on the edits";
            EXPECT_TRUE(m->saveButton()->isEnabled());
            EXPECT_EQ(cellState(m, "CLERK", "Create Synonym"), 1) << "the edits stay on screen";
            EXPECT_EQ(cellState(m, "AUDITORS", "Select Any Table"), 0);
            // The edits were kept with the window, so a plain Save is enough; the first attempt
            // sent nothing that could clash with it.
            EXPECT_EQ(save(m), QString()) << "saved once the server is back";
            EXPECT_EQ(adminRows(held), after);
        }
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == m)
                item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next case needs a manager of its own, and an open one for the same connection would
        // just come forward.
        ASSERT_TRUE(WaitUntil([] { return managers().isEmpty(); }));
    }
}

// Every kind of object the tree lists shows its marked picture while someone holds a privilege on it,
// its plain one otherwise; directories too.
TEST_F(PrivilegeManagerAsDba, TheTreeMarksWhatSomeoneHoldsPrivilegesOn)
{
    // The objects are created by their owner before the manager opens, so its first read of the
    // tree finds them. For each kind there is one object with a grant to CLERK and a spare without
    // one.
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(s->Activate());
    for (const char *statement :
         {"CREATE SEQUENCE SPARE_SEQ", "GRANT SELECT ON ORDER_SEQ TO CLERK", "GRANT EXECUTE ON PAY TO CLERK",
          "CREATE PACKAGE SPARE AS PROCEDURE RUN; END;", "CREATE TYPE POINT_T AS OBJECT (X NUMBER)",
          "CREATE TYPE SPARE_T AS OBJECT (X NUMBER)", "GRANT EXECUTE ON POINT_T TO CLERK",
          "CREATE MATERIALIZED VIEW EMP_MV AS SELECT * FROM EMP",
          "CREATE MATERIALIZED VIEW SPARE_MV AS SELECT * FROM DEPT", "GRANT SELECT ON EMP_MV TO CLERK",
          "GRANT EXECUTE ON \"Hello\" TO CLERK"}) {
        s->sqlConnection()->queryString(statement);
        ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "") << statement;
    }
    s->Close();
    PrivilegeManager_oracle *m = openFromTools("ADMIN_CONNECTION", "admin");
    ASSERT_TRUE(m);
    // The picture is compared by its cache key, as in cellState(). A row that is missing is
    // reported with its whole path, and its empty picture then fails the comparison as well.
    const auto iconOf = [m](const QStringList &path) {
        const QModelIndex row = pathTo(m, path);
        EXPECT_TRUE(row.isValid()) << path.join("/").toStdString();
        return row.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    const QStringList directories{Localized("system"), Localized("directories")};
    EXPECT_EQ(iconOf(directories + QStringList{"EXPORTS"}), OwnIcon("OV_Directory_Priv").cacheKey());
    clickRow(m, pathTo(m, {Localized("system"), Localized("schemas"), "DEMO"}));
    // The marked picture has the name of the plain one with "_Priv" added, so one entry serves
    // both checks: OV_Sequence_Priv for ORDER_SEQ and OV_Sequence for SPARE_SEQ.
    const struct
    {
        const char *group, *held, *spare, *picture;
    } kinds[] = {
        {"sequences", "ORDER_SEQ", "SPARE_SEQ", "OV_Sequence"},
        {"packages", "PAY", "SPARE", "OV_Package"},
        {"types", "POINT_T", "SPARE_T", "OV_ObjectType"},
        {"materializedviews", "EMP_MV", "SPARE_MV", "OV_MaterializedView"},
    };
    const QStringList demo{Localized("system"), Localized("schemas"), "DEMO"};
    // Java objects stand outside the table because the group mixes kinds: Hello has the class
    // picture and HelloSource the source picture, so the plain name cannot be derived from the
    // marked one.
    EXPECT_EQ(iconOf(demo + QStringList{Localized("java"), "Hello"}),
              OwnIcon("OV_JavaClass_Priv").cacheKey());
    EXPECT_EQ(iconOf(demo + QStringList{Localized("java"), "HelloSource"}),
              OwnIcon("OV_JavaSource").cacheKey());
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.group);
        EXPECT_EQ(iconOf(demo + QStringList{Localized(kind.group), kind.held}),
                  OwnIcon(QString(kind.picture) + "_Priv").cacheKey());
        EXPECT_EQ(iconOf(demo + QStringList{Localized(kind.group), kind.spare}),
                  OwnIcon(kind.picture).cacheKey());
    }
}
